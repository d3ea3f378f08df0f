// The solids of the element records, one per element, in creation order; elements that cannot be built are reported.
#pragma once

#include <Bnd_Box.hxx>

#include "workbench/catalogs/Catalogs.h"
#include "workbench/solids/BuildProgress.h"
#include "workbench/records/ModelRecords.h"
#include "workbench/solids/SolidBuilders.h"

#include <TopoDS_Shape.hxx>
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace wb::geometry {

struct ElementSolid {
    int id = 0;
    std::string kind;     // KindName
    std::string name;     // "<kind> <id>", the name exported nodes carry
    std::size_t record = 0;  // index into ModelSolids::records.elements
    TopoDS_Shape shape;
    std::optional<MemberAxis> axis;  // members: the path the section was swept along
    double cutLength = 0;            // members: the stock length the fitted member is cut from
    std::optional<BoltLayout> bolts; // bolt groups: what they clamp, grip and length
    double weldLength = 0;           // welds: length along the joint as built
};

struct ModelSolids {
    ModelRecords records;
    std::vector<ElementSolid> solids;

    const ElementSolid* Find(int id) const;
    const ElementRecord& RecordOf(const ElementSolid& s) const { return records.elements[s.record]; }
};

// Solids and welds kept from one build for the next, found again by what they are made of: a window keeps one
// while its document is open, so showing an update rebuilds only what changed. Builds may share one side by side.
// Keys do not cover the catalogues or the document's units: a cache serves one document with its catalogues.
struct SolidCache {
    ShapeCache shapes;
    KeyedCache<WeldPiece> welds;
    KeyedCache<BoltStack> clamps;
    KeyedCache<double> cutLengths;  // of the solids kept in `shapes`, by solid and where the axis lies on it
    KeyedCache<Bnd_Box> boxes;      // of the solids kept in `shapes`, in their own axes
};

// `progress` hears the stages (parts, fitted ends, bolts, welds) and how far each has come. Without a cache, one
// lives as long as the build.
ModelSolids BuildModelSolids(ModelRecords records, const Catalogs& catalogs, std::ostream& messages,
                             const BuildProgress& progress = {}, SolidCache* cache = nullptr);
ModelSolids BuildModelSolids(const nlohmann::json& dump, const Catalogs& catalogs, std::ostream& messages);

} // namespace wb::geometry
