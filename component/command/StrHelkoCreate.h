// StrHelkoCreate: the create command of the spiral staircase, under both macro protocols.
#pragma once

#include "component/command/MacroCommand.h"

namespace helko {

class StrHelkoCreate : public DialogCommand {
public:
    std::string ProgId() const override { return "StrHelko4.StrHelkoCreate"; }

protected:
    Driver driver() const noexcept override;
};

} // namespace helko
