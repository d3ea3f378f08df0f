// Splitting closed faces with the shape healing tools.
#include "workbench/geometry/SplitClosed.h"

#include <ShapeUpgrade_ShapeDivideClosed.hxx>

namespace wb::geometry {

TopoDS_Shape SplitClosedFaces(const TopoDS_Shape& shape) {
    if (shape.IsNull()) return shape;
    TopoDS_Shape out = shape;
    ShapeUpgrade_ShapeDivideClosed divide(shape);
    divide.SetNbSplitPoints(1);
    if (divide.Perform() && !divide.Result().IsNull()) out = divide.Result();
    return out;
}

} // namespace wb::geometry
