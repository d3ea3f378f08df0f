// Point prompts on a terminal.
#include "workbench/app/TerminalPrompt.h"

#include "workbench/commands/PointText.h"

#include <unistd.h>

#include <iostream>
#include <memory>
#include <stdexcept>

namespace wb::app {

commands::PointSource TerminalPointSource() {
    // The staircase's points come in a pair: once the lower one is cancelled, the upper one is not asked for.
    auto cancelled = std::make_shared<bool>(false);
    return [cancelled](const std::string& prompt) -> host::OptPoint {
        if (!isatty(STDIN_FILENO)) return std::nullopt;
        if (*cancelled) {
            *cancelled = false;
            return std::nullopt;
        }
        // On a terminal the user answers the prompt; an empty line or end of input cancels, as Escape does.
        for (;;) {
            std::cerr << prompt << ' ' << std::flush;
            std::string line;
            if (!std::getline(std::cin, line) || line.find_first_not_of(" \t\r") == std::string::npos) {
                *cancelled = true;
                std::cerr << (std::cin ? "" : "\n") << "cancelled\n";
                return std::nullopt;
            }
            try {
                return ParsePoint(line);
            } catch (const std::invalid_argument& e) {
                std::cerr << e.what() << "; type X,Y,Z or an empty line to cancel\n";
            }
        }
    };
}

} // namespace wb::app
