// Writer of the bill of materials (CSV).
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/solids/ModelSolids.h"

#include <ostream>

namespace wb::geometry {

void WriteBom(const ModelSolids& model, const Catalogs& catalogs, std::ostream& out, std::ostream& messages);

} // namespace wb::geometry
