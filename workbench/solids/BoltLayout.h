// Where the bolts of a bolt group sit, what they clamp and how long they are.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/records/CatalogLookup.h"
#include "workbench/records/ModelRecords.h"
#include "workbench/solids/ShapeCache.h"

#include <Bnd_Box.hxx>

#include <map>
#include <utility>
#include <vector>

namespace wb::geometry {

struct BuildContext;
struct BuiltElement;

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

// The stack of material a bolt's line passes through: from `lo` to `hi` along the line, in the parts given by their
// places in the list of parts looked at. Found once for every bolt group that meets its parts alike.
struct BoltStack {
    bool found = false;
    double lo = 0, hi = 0;
    std::vector<std::size_t> parts;
};

// Where each built part lies, to find what a bolt's line may pass through without measuring every part for every
// bolt group: each distinct solid is boxed once in its own axes and the box moved to where the part stands.
class PartBoxes {
public:
    // `kept` holds the boxes of solids kept from earlier builds (a rail swept in pieces is slow to box).
    PartBoxes(const std::map<int, BuiltElement>& built, KeyedCache<Bnd_Box>* kept);
    const std::vector<std::pair<int, Bnd_Box>>& All() const { return boxes_; }

private:
    std::vector<std::pair<int, Bnd_Box>> boxes_;
};

// From the built solids: along each bolt's line, the listed parts and every solid stacked against them without a
// gap are clamped; the head bears on the outer face of the stack, the nut on the inner one. Holes cut since the
// boxes were taken leave them as they were.
BoltLayout ClampBolts(const BoltsRecord& r, const BuildContext& ctx, const PartBoxes& boxes);

// Cuts each bolt's clearance hole through every part it clamps.
void CutBoltHoles(const BoltLayout& layout, std::map<int, BuiltElement>& built, ShapeCache* cache);

// The clearance hole's diameter for the record, document units.
double BoltHoleDiameter(const BoltsRecord& r, const ModelRecords& records, const Catalogs& catalogs);

} // namespace wb::geometry
