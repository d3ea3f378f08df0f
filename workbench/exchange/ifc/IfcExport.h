// IFC4 export of the records' staircases: each an IfcStair with its flight, tube, plates, railing, fasteners and
// connections, with materials, property sets, base quantities and geometry.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/solids/ModelSolids.h"

#include <ostream>
#include <string_view>

namespace wb::geometry {

// The stored parameter texts come with the records (MacroRecord::texts); `documentKey` goes into every GlobalId so
// that two documents give different ids (empty: ids depend on the staircase and element ids alone). Elements that
// cannot be described are named on `messages` and left out.
void WriteIfc(const ModelSolids& model, const Catalogs& catalogs, std::ostream& out, std::ostream& messages,
              std::string_view documentKey = {});

} // namespace wb::geometry
