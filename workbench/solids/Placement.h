// Elements seen from another element's own axes, and the keys that find arrangements alike whatever their place:
// a fit or a weld worked out once serves every staircase part that meets its partners the same way.
#pragma once

#include "workbench/solids/SolidBuilders.h"

#include <gp_Trsf.hxx>

#include <string>

namespace wb::geometry {

// Where a shape's own axes stand in the model.
gp_Trsf PlacementOf(const TopoDS_Shape& shape);

// A placement rounded far below any length or angle that matters, as a key.
std::string PlacementKey(const gp_Trsf& placement);

// A line through a point, rounded as placements are.
std::string LineKey(const gp_Pnt& point, const gp_Dir& direction);

// Everything that makes a section what it is.
std::string SectionKey(const SectionSpec& section);

MemberAxis Transformed(const MemberAxis& axis, const gp_Trsf& t);
HelixRecord Transformed(const HelixRecord& helix, const gp_Trsf& t);
LineWeldRecord Transformed(const LineWeldRecord& weld, const gp_Trsf& t);
// The element moved by `t`: its solid, axis and helix (bolt layouts are not carried: fits and welds never use them).
BuiltElement Transformed(const BuiltElement& element, const gp_Trsf& t);

// The element enlarged `by` times about the origin, section and solid too (a copy of its geometry).
BuiltElement Scaled(const BuiltElement& element, double by);
// The shape enlarged `by` times about the origin, as a copy.
TopoDS_Shape Scaled(const TopoDS_Shape& shape, double by);

// Everything that makes a line weld's solid, rounded as placements are: alike welds in their own axes meet.
std::string LineWeldKey(const LineWeldRecord& weld);

// The element's own solid and where it stands once moved by `toLocal`: equal keys, equal elements in equal places.
std::string ArrangementKey(const BuiltElement& element, const gp_Trsf& toLocal);

} // namespace wb::geometry
