// The dialogs' side on Qt: what the commands library runs the component with (workbench/commands/DialogSide.h).
#pragma once

#include "workbench/commands/DialogSide.h"

#include <memory>

namespace wb {

std::shared_ptr<DialogSide> MakeInteractiveSide();
// Installs it for every command of the process; the program calls this once at start.
void InstallInteractiveSide();

} // namespace wb
