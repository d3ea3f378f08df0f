// Whether a window can be shown: asked before Qt is started, which ends the process when it finds no display.
#pragma once

#include <optional>
#include <string>

namespace wb::app {

// Empty when a display is there to show windows on; else the one line that says why not (without "helko: "),
// starting with `what` ("--gui", "the window").
std::optional<std::string> WhyNoDisplay(const std::string& what);

} // namespace wb::app
