// Where the bolts of a bolt group sit, what they clamp and how long they are.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/geometry/CatalogLookup.h"
#include "workbench/geometry/ModelRecords.h"

#include <map>
#include <vector>

namespace wb::geometry {

struct BuildContext;
struct BuiltElement;
class ShapeCache;

struct BoltLayout {
    BoltGeometry bolt;
    double hole = 0;     // clearance hole diameter, document units
    double length = 0;   // shank length under the head, document units
    double grip = 0;
    Vec3 axis;           // unit; the head bears against the clamped parts on this side
    std::vector<Vec3> headPoints;  // where each head meets the parts
    std::vector<int> clamped;      // the parts the bolts pass through, by element id
};

// From the records alone: the grip is the thickness of the plates listed as parts; a single listed part is taken
// to clamp against a counterpart as thick as itself, because a bolt always holds two plies.
BoltLayout LayoutBolts(const BoltsRecord& r, const ModelRecords& records, const Catalogs& catalogs);

// From the built solids: along each bolt's line, the listed parts and every solid stacked against them without a
// gap are clamped; the head bears on the outer face of the stack, the nut on the inner one.
BoltLayout ClampBolts(const BoltsRecord& r, const BuildContext& ctx);

// Cuts each bolt's clearance hole through every part it clamps.
void CutBoltHoles(const BoltLayout& layout, std::map<int, BuiltElement>& built, ShapeCache* cache);

// The clearance hole's diameter for the record, document units.
double BoltHoleDiameter(const BoltsRecord& r, const ModelRecords& records, const Catalogs& catalogs);

} // namespace wb::geometry
