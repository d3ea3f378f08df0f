// The fillet's leg is its throat times the square root of two; AWS sizes by the leg in sixteenths of an inch.
#include "workbench/fabrication/sheets/WeldSymbol.h"

#include "workbench/fabrication/sheets/SheetLayout.h"

#include <cmath>
#include <numeric>

namespace wb::sheets {

std::string WeldSizeText(double throat, bool imperial) {
    if (!imperial) return "a" + Fixed(throat, throat == std::round(throat) ? 0 : 1);
    const int sixteenths = std::max(1, static_cast<int>(std::lround(throat * std::sqrt(2.0) * 16)));
    const int g = std::gcd(sixteenths, 16);
    if (sixteenths % 16 == 0) return std::to_string(sixteenths / 16);
    return std::to_string(sixteenths / g) + "/" + std::to_string(16 / g);
}

Box WeldSymbol(Page& page, Pt tip, double throat, bool imperial) {
    const Pt knee{tip.x + 5, tip.y + 5};
    page.Line(tip, knee, 0.25);
    // Arrow head at the tip.
    page.paths.push_back({{tip, {tip.x + 1.9, tip.y + 0.9}, {tip.x + 0.9, tip.y + 1.9}}, true, true, 0.1, {}});
    const double length = 22;
    page.Line(knee, {knee.x + length, knee.y}, 0.3);
    if (!imperial) page.Line({knee.x, knee.y + 1.2}, {knee.x + length, knee.y + 1.2}, 0.2, {1.5, 0.8});
    // The fillet triangle under the line: the weld on the arrow side.
    const double tx = knee.x + 11, s = 3;
    page.paths.push_back({{{tx, knee.y}, {tx, knee.y - s}, {tx + s, knee.y}}, true, false, 0.3, {}});
    page.Write({tx - 1, knee.y - s + 0.2}, WeldSizeText(throat, imperial), 2.5, Anchor::End);
    return {tip.x, tip.y, knee.x + length, knee.y + 1.5};
}

} // namespace wb::sheets
