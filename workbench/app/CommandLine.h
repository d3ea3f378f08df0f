// How the helko program shows a command's messages and progress, and the exit code each outcome gives.
#pragma once

#include "workbench/commands/Commands.h"

namespace wb::app {

// Messages to standard error as they come ("helko: " before the program's own lines, "message: " before a
// message box's text); progress as one line rewritten in place, on a terminal only.
commands::Feedback TerminalFeedback(bool showProgress);

// One line of helko controls: name, kind, value, then the range or the entries; "(switched off)" when it is.
std::string ControlLine(const commands::ControlInfo& control);

// 0 done, 1 failed, 2 refused, 3 written with elements left out.
int ExitCode(commands::Outcome outcome);

} // namespace wb::app
