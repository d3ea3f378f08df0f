// Writers of the solid exchange formats: STEP, glTF binary and STL.
#pragma once

#include "workbench/solids/ModelSolids.h"

#include <ostream>

namespace wb::geometry {

void WriteStep(const ModelSolids& model, std::ostream& out);
void WriteGlb(const ModelSolids& model, std::ostream& out);
void WriteStl(const ModelSolids& model, std::ostream& out);

} // namespace wb::geometry
