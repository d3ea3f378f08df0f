// The staircase as a STEP assembly: one product per distinct solid, named and coloured by its kind, and one named,
// placed instance of it per element.
#pragma once

#include "workbench/solids/ModelSolids.h"

#include <STEPControl_Writer.hxx>

namespace wb::geometry {

// Transfers the model into the writer's STEP model. Throws std::runtime_error when the transfer fails.
void TransferAssembly(const ModelSolids& model, STEPControl_Writer& writer);

} // namespace wb::geometry
