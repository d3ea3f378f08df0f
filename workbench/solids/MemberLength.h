// The stock length a fitted member is cut from: how far its solid reaches along its own path.
#pragma once

#include "workbench/solids/SolidBuilders.h"

namespace wb::geometry {

// Length of the path between the solid's outermost points along it (its coped ends included). A helix member
// passes its record, in the solid's axes, so its points are found on the exact helix; without one only a straight
// path is measured, and a bent one gives its own length.
double CutLength(const TopoDS_Shape& solid, const MemberAxis& axis, const HelixRecord* helix = nullptr);

} // namespace wb::geometry
