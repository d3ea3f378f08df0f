// Parsing "X,Y,Z" points.
#include "workbench/commands/PointText.h"
#include "workbench/common/EchoText.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace wb {

host::Point ParsePoint(const std::string& text) {
    host::Point p{};
    std::stringstream in(text);
    std::string part;
    int i = 0;
    while (std::getline(in, part, ',')) {
        if (i == 3) throw std::invalid_argument(Echo(text) + " is not a point X,Y,Z");
        char* end = nullptr;
        p[i] = std::strtod(part.c_str(), &end);
        while (end && (*end == ' ' || *end == '\t')) ++end;
        if (part.empty() || end == part.c_str() || *end != '\0' || !std::isfinite(p[i]))
            throw std::invalid_argument(Echo(text) + " is not a point X,Y,Z");
        ++i;
    }
    if (i != 3) throw std::invalid_argument(Echo(text) + " is not a point X,Y,Z");
    return p;
}

} // namespace wb
