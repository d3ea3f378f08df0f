// Point prompts: parsing "X,Y,Z" and asking on standard input when it is a terminal.
#include "workbench/app/PointPrompt.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace wb {

host::Point ParsePoint(const std::string& text) {
    host::Point p{};
    std::stringstream in(text);
    std::string part;
    int i = 0;
    while (std::getline(in, part, ',')) {
        if (i == 3) throw std::invalid_argument("'" + text + "' is not a point X,Y,Z");
        char* end = nullptr;
        p[i] = std::strtod(part.c_str(), &end);
        while (end && (*end == ' ' || *end == '\t')) ++end;
        if (part.empty() || end == part.c_str() || *end != '\0' || !std::isfinite(p[i]))
            throw std::invalid_argument("'" + text + "' is not a point X,Y,Z");
        ++i;
    }
    if (i != 3) throw std::invalid_argument("'" + text + "' is not a point X,Y,Z");
    return p;
}

std::function<host::OptPoint(const std::string&)> MakePointSource(std::deque<host::Point> given) {
    auto queue = std::make_shared<std::deque<host::Point>>(std::move(given));
    return [queue](const std::string& prompt) -> host::OptPoint {
        if (!queue->empty()) {
            const auto p = queue->front();
            queue->pop_front();
            return p;
        }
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

} // namespace wb
