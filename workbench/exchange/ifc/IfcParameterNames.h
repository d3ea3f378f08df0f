// Readable names of the staircase's stored parameters, for the property set that carries them all.
#pragma once

#include <string>

namespace wb::geometry::ifc {

// "StepNumber" for 18, "RailingBoltsGrade" for 113, ...; "Parameter<id>" for an id without a name.
std::string ParameterName(int id);

} // namespace wb::geometry::ifc
