// An edge through points of a curve that lies on the surfaces of the faces it bounds, built without a boolean.
#pragma once

#include <Geom_Surface.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

#include <vector>

namespace wb::geometry {

// The curve's points in one surface's parameters; the surface placed by `location`.
struct SurfaceTrace {
    Handle(Geom_Surface) surface;
    TopLoc_Location location;
    std::vector<gp_Pnt2d> uv;
};

// The edge from `first` to `last` through the points at the given parameters, interpolated in space and on each
// traced surface alike. Its tolerance is how far those curves stray from one another between the points. Throws
// Standard_Failure when an interpolation fails.
TopoDS_Edge InterpolatedEdge(const std::vector<gp_Pnt>& points, const std::vector<double>& params,
                             const std::vector<SurfaceTrace>& traces, const TopoDS_Vertex& first,
                             const TopoDS_Vertex& last);

} // namespace wb::geometry
