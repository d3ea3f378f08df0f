// Splitting closed and large faces with the shape healing tools.
#include "workbench/geometry/SplitClosed.h"

#include <ShapeUpgrade_ShapeDivideArea.hxx>
#include <ShapeUpgrade_ShapeDivideClosed.hxx>

namespace wb::geometry {

TopoDS_Shape SplitClosedFaces(const TopoDS_Shape& shape, double maxFaceArea) {
    if (shape.IsNull()) return shape;
    TopoDS_Shape out = shape;
    ShapeUpgrade_ShapeDivideClosed divide(shape);
    divide.SetNbSplitPoints(1);
    if (divide.Perform() && !divide.Result().IsNull()) out = divide.Result();
    if (maxFaceArea > 0) {
        ShapeUpgrade_ShapeDivideArea pieces(out);
        pieces.MaxArea() = maxFaceArea;
        if (pieces.Perform() && !pieces.Result().IsNull()) out = pieces.Result();
    }
    return out;
}

} // namespace wb::geometry
