// Point prompts on a terminal.
#include "workbench/app/TerminalPrompt.h"

#include "workbench/commands/PointText.h"

#include <unistd.h>

#include <iostream>
#include <stdexcept>

namespace wb::app {

commands::PointSource TerminalPointSource() {
    return [](const std::string& prompt) -> host::OptPoint {
        if (!isatty(STDIN_FILENO)) return std::nullopt;
        // On a terminal the user answers the prompt; an empty line or end of input cancels, as Escape does.
        for (;;) {
            std::cerr << prompt << ' ' << std::flush;
            std::string line;
            if (!std::getline(std::cin, line) || line.empty()) return std::nullopt;
            try {
                return ParsePoint(line);
            } catch (const std::invalid_argument& e) {
                std::cerr << e.what() << "; type X,Y,Z or an empty line to cancel\n";
            }
        }
    };
}

} // namespace wb::app
