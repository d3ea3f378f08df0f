// Splitting closed faces with the shape healing tools.
#include "workbench/solids/SplitClosed.h"

#include <BRepLib.hxx>
#include <BRep_Tool.hxx>
#include <ShapeUpgrade_ShapeDivideClosed.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

namespace wb::geometry {

namespace {

// A face closed round its surface runs into itself along a seam: an edge the face holds twice.
bool HasSeam(const TopoDS_Shape& shape) {
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next())
            if (BRep_Tool::IsClosed(TopoDS::Edge(e.Current()), face)) return true;
    }
    return false;
}

} // namespace

TopoDS_Shape SplitClosedFaces(const TopoDS_Shape& shape) {
    // The healing tool looks at every face's surface; most solids (plates, treads, rail pieces) have no seam at all.
    if (shape.IsNull() || !HasSeam(shape)) return shape;
    TopoDS_Shape out = shape;
    ShapeUpgrade_ShapeDivideClosed divide(shape);
    divide.SetNbSplitPoints(1);
    if (divide.Perform() && !divide.Result().IsNull()) out = divide.Result();
    // The split leaves some edges' curves on the faces running over other parameter ranges than the edges' own
    // curves; the mesher then leaves triangles out beside them (a tread sleeve's half wall beside its notch).
    for (TopExp_Explorer e(out, TopAbs_EDGE); e.More(); e.Next()) BRepLib::SameRange(TopoDS::Edge(e.Current()));
    return out;
}

} // namespace wb::geometry
