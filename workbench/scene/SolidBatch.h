// Solids of the document's staircases built and meshed off the user-interface thread, one staircase per task.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/records/ModelRecords.h"
#include "workbench/solids/ModelSolids.h"

#include <TopoDS_Shape.hxx>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace wb::scene {

// One element as the scene shows it.
struct ElementShape {
    int id = 0;
    std::string kind;      // "tube", "step", "post", ... (geometry::KindName)
    TopoDS_Shape shape;    // meshed; null when the element could not be built
    std::set<int> partners;  // elements its solid depends on (fit targets, welded or bolted parts)
};

struct StaircaseShapes {
    int macro = 0;  // 0: elements that belong to no staircase
    std::vector<ElementShape> elements;  // creation order
    std::string messages;                // elements that could not be built, one line each
};

// The element records of each macro object (key 0 for loose ones), in creation order; a macro object without
// elements has an empty list.
std::map<int, std::vector<const geometry::ElementRecord*>> ElementsByMacro(const geometry::ModelRecords& records);

// Builds the listed staircases of the records with the exports' builder, in parallel, keeping what is built in
// `solids` for the next time; then meshes each distinct solid once as the exports do, so the presentations and the
// window's exports take that mesh as it is.
std::vector<StaircaseShapes> BuildStaircases(const geometry::ModelRecords& records, const std::vector<int>& macros,
                                             const Catalogs& catalogs, geometry::SolidCache& solids);

} // namespace wb::scene
