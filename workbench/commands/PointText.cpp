// Parsing "X,Y,Z" points.
#include "workbench/commands/PointText.h"
#include "workbench/common/EchoText.h"
#include "workbench/common/NumberText.h"

#include <stdexcept>
#include <string_view>

namespace wb {

// Each coordinate is read as --set reads a number: decimal only (no hex, no "inf"), blanks around it allowed.
// The commas are the separators, so "1,2,3," has a fourth, empty coordinate and is refused.
host::Point ParsePoint(const std::string& text) {
    host::Point p{};
    std::string_view rest(text);
    int i = 0;
    for (;;) {
        const auto comma = rest.find(',');
        const std::string_view part = rest.substr(0, comma);
        if (i == 3) throw std::invalid_argument(Echo(text) + " is not a point X,Y,Z");
        const auto value = ParseUserNumber(part);
        if (!value) throw std::invalid_argument(Echo(text) + " is not a point X,Y,Z (decimal numbers)");
        p[i++] = *value;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (i != 3) throw std::invalid_argument(Echo(text) + " is not a point X,Y,Z");
    return p;
}

} // namespace wb
