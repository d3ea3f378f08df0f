// Headroom and tread thickness from the solids of the treads, as the exports build them.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/geometry/ModelRecords.h"

#include <string>
#include <vector>

namespace wb::checks {

// A tread as the staircase places it: its record, the top of its walking surface and its plan direction.
struct PlacedTread {
    const geometry::ElementRecord* record = nullptr;
    geometry::Vec3 top;   // insertion point: on the stair axis at the level of the walking surface
    double angle = 0;     // plan direction, radians
};

struct TreadClearance {
    double headroom = 0;   // least vertical clearance over any tread's walking area
    double thickness = 0;  // thickest part of a tread within the walking area
    std::string where;
};

// Treads in climbing order. The walking area of a tread is its sector between the radii rIn and rOut. Above the
// top tread the stair's own pattern goes on (the next turn), so that every tread has a turn above it.
TreadClearance MeasureTreadClearance(const geometry::ModelRecords& records, const std::vector<PlacedTread>& treads,
                                     const Catalogs& catalogs, int sense, double stepAngle, double treadAngle,
                                     double rise, double nosing, double rIn, double rOut);

} // namespace wb::checks
