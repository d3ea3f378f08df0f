// Where the bolts of a bolt group sit and how long they are, from the records alone (shared by solids and BOM).
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/geometry/CatalogLookup.h"
#include "workbench/geometry/ModelRecords.h"

#include <vector>

namespace wb::geometry {

struct BoltLayout {
    BoltGeometry bolt;
    double length = 0;   // shank length under the head, document units
    double grip = 0;
    Vec3 axis;           // unit; the head bears against the clamped parts on this side
    std::vector<Vec3> headPoints;  // where each head meets the parts
};

// The grip is the thickness of the plates listed as parts; a single listed part is taken to clamp against a
// counterpart as thick as itself, because a bolt always holds two plies.
BoltLayout LayoutBolts(const BoltsRecord& r, const ModelRecords& records, const Catalogs& catalogs);

} // namespace wb::geometry
