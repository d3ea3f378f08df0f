// The dialogs' side on Qt: what the commands library runs the component with (workbench/commands/DialogSide.h).
#pragma once

#include "workbench/commands/DialogSide.h"

#include <memory>

namespace wb {

// The program, the window, the tests and the benchmarks each make one and hand it to the commands that run the
// component; it makes the Qt application only when a command with a dialog asks for it.
std::shared_ptr<DialogSide> MakeInteractiveSide();

} // namespace wb
