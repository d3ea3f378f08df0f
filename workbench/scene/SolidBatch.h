// Solids of the document's staircases built and meshed off the user-interface thread, one staircase per task.
#pragma once

#include "workbench/catalogs/Catalogs.h"

#include <TopoDS_Shape.hxx>
#include <nlohmann/json.hpp>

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

// The elements of each macro object of the dump (key 0 for loose ones), as the dump lists them.
std::map<int, std::vector<nlohmann::json>> ElementsByMacro(const nlohmann::json& dump);

// Builds the listed staircases of the dump with the exports' builder, in parallel; meshes with `deflection`
// (document units) so the presentations reuse the mesh.
std::vector<StaircaseShapes> BuildStaircases(const nlohmann::json& dump, const std::vector<int>& macros,
                                             const Catalogs& catalogs, double deflection);

} // namespace wb::scene
