// Reading a loaded form's controls as a script meets them: names, kinds, values, ranges, units and list entries.
#pragma once

#include "workbench/commands/Commands.h"

#include <vector>

class QWidget;

namespace wb {

// Every text box, list, check box and option button of the form that a script can name, in the form's order.
std::vector<commands::ControlInfo> ReadControls(QWidget* form);

} // namespace wb
