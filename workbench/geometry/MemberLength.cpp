// Projecting the solid's edges onto the member's path; the extreme parameters bound the stock.
#include "workbench/geometry/MemberLength.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <Extrema_LocateExtPC.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

namespace wb::geometry {

namespace {

// Along a helix, by the turn of each point's nearest point: a helix member swept in pieces has hundreds of edges,
// and projecting their points onto the path's curve cost more than building the member.
double CutLengthAlongHelix(const TopoDS_Shape& solid, const HelixRecord& helix) {
    double radius = 0;
    HelixFrame(helix, radius);
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (TopExp_Explorer ex(solid, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
        if (BRep_Tool::Degenerated(edge)) continue;
        BRepAdaptor_Curve e(edge);
        const int n = e.GetType() == GeomAbs_Line ? 1 : 16;
        for (int i = 0; i <= n; ++i) {
            const auto near = NearestOnHelix(helix, e.Value(e.FirstParameter() + (e.LastParameter() - e.FirstParameter()) * i / n));
            if (!near) return 0;
            lo = std::min(lo, near->turn);
            hi = std::max(hi, near->turn);
        }
    }
    if (!(hi > lo)) return 0;
    const double climb = helix.rise / helix.sweep;  // per radian
    return (hi - lo) * std::sqrt(radius * radius + climb * climb);
}

} // namespace

double CutLength(const TopoDS_Shape& solid, const MemberAxis& axis, const HelixRecord* helix) {
    if (helix && std::abs(helix->sweep) >= 1e-9)
        if (const double along = CutLengthAlongHelix(solid, *helix); along > 0) return along;
    double first = 0, last = 0;
    const Handle(Geom_Curve) c = BRep_Tool::Curve(axis.path, first, last);
    if (c.IsNull()) return axis.length;
    const GeomAdaptor_Curve path(c, first, last);
    const bool straight = path.GetType() == GeomAbs_Line;
    const gp_Pnt origin = path.Value(first);
    const gp_Vec along(axis.startTangent);
    // Along a straight path a projection is a dot product; along a helix it starts from the nearest sample.
    const int samples = 64;
    std::vector<gp_Pnt> onPath(samples + 1);
    for (int i = 0; i <= samples; ++i) onPath[i] = path.Value(first + (last - first) * i / samples);
    const auto parameter = [&](const gp_Pnt& p) {
        if (straight) return gp_Vec(origin, p).Dot(along);
        int best = 0;
        for (int i = 1; i <= samples; ++i)
            if (p.SquareDistance(onPath[i]) < p.SquareDistance(onPath[best])) best = i;
        const double guess = first + (last - first) * best / samples;
        Extrema_LocateExtPC ext(p, path, guess, 1e-9);
        return ext.IsDone() ? ext.Point().Parameter() : guess;
    };

    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (TopExp_Explorer ex(solid, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
        if (BRep_Tool::Degenerated(edge)) continue;
        BRepAdaptor_Curve e(edge);
        const int n = e.GetType() == GeomAbs_Line ? 1 : 16;
        for (int i = 0; i <= n; ++i) {
            const double u = parameter(e.Value(e.FirstParameter() + (e.LastParameter() - e.FirstParameter()) * i / n));
            lo = std::min(lo, u);
            hi = std::max(hi, u);
        }
    }
    if (!(hi > lo)) return axis.length;
    if (straight) return hi - lo;
    return GCPnts_AbscissaPoint::Length(path, std::max(lo, first), std::min(hi, last));
}

} // namespace wb::geometry
