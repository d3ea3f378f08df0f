// The stock length a fitted member is cut from: how far its solid reaches along its own path.
#pragma once

#include "workbench/geometry/SolidBuilders.h"

namespace wb::geometry {

// Length of the path between the solid's outermost points along it (its coped ends included).
double CutLength(const TopoDS_Shape& solid, const MemberAxis& axis);

} // namespace wb::geometry
