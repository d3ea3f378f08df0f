// IFC4 export of the records' staircases: each an IfcStair with its flight, tube, plates, railing, fasteners and
// connections, with materials, property sets, base quantities and geometry.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/solids/ModelSolids.h"

#include <map>
#include <ostream>
#include <string>
#include <string_view>

namespace wb::geometry {

// The stored parameter texts come with the records (MacroRecord::texts); `documentKey` goes into every GlobalId so
// that two documents give different ids (empty: ids depend on the staircase and element ids alone). Elements that
// cannot be described are named on `messages` and left out.
// Marks of a shop package: each element's Tag, and the shop assembly (parts joined by shop welds) it goes into.
struct IfcMarks {
    std::map<int, std::string> tags;        // element or staircase id -> its mark
    std::map<int, std::string> assemblies;  // element id -> the mark of its shop assembly
};

// With `marks`, every element's Tag is its mark and the parts welded together in the shop stand in the stair as an
// IfcElementAssembly made in the factory.
void WriteIfc(const ModelSolids& model, const Catalogs& catalogs, std::ostream& out, std::ostream& messages,
              std::string_view documentKey = {}, const IfcMarks* marks = nullptr);

} // namespace wb::geometry
