// The text that describes a bolt group ("diameter=16;grade=4.6;hole=18;count=2;units=mm") and the hole it needs.
#pragma once

#include "workbench/catalogs/Catalogs.h"

#include <cstdint>
#include <string>

namespace wb {

struct BoltGroupText {
    double diameter = 0;
    std::string grade;
    double hole = 0;
    std::int32_t count = 0;
    UnitSystem units = UnitSystem::Metric;
};

std::string FormatBoltText(const BoltGroupText& bolts);

// Normal clearance hole of the catalogue's bolt size; sizes not in the catalogue get the usual allowance
// (2 mm up to M24, 3 mm above; 1/16 in).
double HoleDiameter(const Catalogs& catalogs, UnitSystem units, double diameter);

} // namespace wb
