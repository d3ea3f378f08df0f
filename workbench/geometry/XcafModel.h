// An XCAF document of the solids: one named, coloured free shape per element (for STEP and glTF).
#pragma once

#include "workbench/geometry/ModelSolids.h"

#include <TDocStd_Document.hxx>

namespace wb::geometry {

Handle(TDocStd_Document) MakeXcafDocument(const ModelSolids& model);

} // namespace wb::geometry
