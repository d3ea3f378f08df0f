// Edges interpolated through computed points, with their curves on the faces they bound.
#include "workbench/solids/InterpolatedEdge.h"

#include <BRep_Builder.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>

#include <algorithm>

namespace wb::geometry {

TopoDS_Edge InterpolatedEdge(const std::vector<gp_Pnt>& points, const std::vector<double>& params,
                             const std::vector<SurfaceTrace>& traces, const TopoDS_Vertex& first,
                             const TopoDS_Vertex& last) {
    constexpr double kTolerance = 1e-7;
    const int n = static_cast<int>(points.size());
    Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, n);
    Handle(TColStd_HArray1OfReal) ts = new TColStd_HArray1OfReal(1, n);
    for (int i = 0; i < n; ++i) {
        pts->SetValue(i + 1, points[i]);
        ts->SetValue(i + 1, params[i]);
    }
    GeomAPI_Interpolate curve(pts, ts, false, 1e-9);
    curve.Perform();
    if (!curve.IsDone()) throw Standard_Failure("interpolation failed");
    BRep_Builder b;
    TopoDS_Edge edge;
    b.MakeEdge(edge, curve.Curve(), kTolerance);
    double apart = 0;
    for (const SurfaceTrace& t : traces) {
        Handle(TColgp_HArray1OfPnt2d) uv = new TColgp_HArray1OfPnt2d(1, n);
        for (int i = 0; i < n; ++i) uv->SetValue(i + 1, t.uv[i]);
        Geom2dAPI_Interpolate onSurface(uv, ts, false, 1e-12);
        onSurface.Perform();
        if (!onSurface.IsDone()) throw Standard_Failure("interpolation failed");
        b.UpdateEdge(edge, onSurface.Curve(), t.surface, t.location, kTolerance);
        const gp_Trsf place = t.location.Transformation();
        for (int i = 0; i <= 4 * n; ++i) {
            const double s = params.front() + (params.back() - params.front()) * i / (4 * n);
            const gp_Pnt2d q = onSurface.Curve()->Value(s);
            apart = std::max(apart, curve.Curve()->Value(s).Distance(t.surface->Value(q.X(), q.Y()).Transformed(place)));
        }
    }
    b.Add(edge, first.Oriented(TopAbs_FORWARD));
    b.Add(edge, last.Oriented(TopAbs_REVERSED));
    b.Range(edge, params.front(), params.back());
    b.UpdateEdge(edge, 1.5 * apart + kTolerance);
    b.SameParameter(edge, true);
    b.SameRange(edge, true);
    return edge;
}

} // namespace wb::geometry
