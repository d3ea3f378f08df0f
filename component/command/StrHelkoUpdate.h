// StrHelkoUpdate: regenerates a stored staircase without a dialog; plain protocol only.
#pragma once

#include "component/command/MacroCommand.h"

namespace helko {

class StrHelkoUpdate : public host::Dispatch, public host::QuorMacro {
public:
    std::string ProgId() const override { return "StrHelko4.StrHelkoUpdate"; }
    bool QuorMacro_Run(std::shared_ptr<host::StructApp>& objTolp, std::shared_ptr<host::CadApp>& objMirv) noexcept override;
    bool QuorMacro_Activate() noexcept override;
};

} // namespace helko
