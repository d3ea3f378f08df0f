// Bolt group text and clearance holes.
#include "workbench/modelserver/BoltText.h"

#include "component/host/Variant.h"

#include <cmath>

namespace wb {

// Keys come in a fixed order, and the grade is inserted as given; any unit system other than
// Metric is written as "in".
std::string FormatBoltText(const BoltGroupText& b) {
    using host::Variant;
    return "diameter=" + Variant::FormatNumber(b.diameter) + ";grade=" + b.grade +
           ";hole=" + Variant::FormatNumber(b.hole) + ";count=" + std::to_string(b.count) +
           ";units=" + (b.units == UnitSystem::Metric ? "mm" : "in");
}

double HoleDiameter(const Catalogs& catalogs, UnitSystem units, double diameter) {
    for (const auto& size : catalogs.bolts.sizes)
        if (size.units == units && std::abs(size.diameter - diameter) < 1e-9) return size.holeDiameter;
    // Outside the catalogue, imperial sizes add 1/16 and metric sizes add 2 up to and including 24
    // and 3 above, so 24 gives 26 and 30 gives 33.
    if (units == UnitSystem::Imperial) return diameter + 0.0625;
    return diameter + (diameter > 24 ? 3.0 : 2.0);
}

} // namespace wb
