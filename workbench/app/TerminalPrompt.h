// Point prompts answered on a terminal: the person types X,Y,Z; an empty line cancels.
#pragma once

#include "workbench/commands/Commands.h"

namespace wb::app {

// Asks on standard error and reads standard input when it is a terminal; otherwise every prompt is cancelled.
commands::PointSource TerminalPointSource();

} // namespace wb::app
