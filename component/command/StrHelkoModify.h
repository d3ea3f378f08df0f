// StrHelkoModify: the modify command of the spiral staircase, under both macro protocols.
#pragma once

#include "component/command/MacroCommand.h"

namespace helko {

class StrHelkoModify : public DialogCommand {
public:
    std::string ProgId() const override { return "StrHelko4.StrHelkoModify"; }

protected:
    Driver driver() const noexcept override;
};

} // namespace helko
