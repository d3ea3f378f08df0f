// The staircase's stored parameters named for other programs, by the stored parameters' table.
#include "workbench/exchange/ifc/IfcParameterNames.h"

#include "component/host/StoredParameters.h"

namespace wb::geometry::ifc {

std::string ParameterName(int id) {
    if (const auto* p = host::params::FindParameter(id)) return std::string(p->name);
    return "Parameter" + std::to_string(id);
}

} // namespace wb::geometry::ifc
