// Measuring the solid's edges along the member's path; the extreme positions bound the stock.
#include "workbench/solids/MemberLength.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace wb::geometry {

namespace {

// The least and greatest `along(p)` over points sampled on every edge of the solid; none when a point has no
// position along the path or the solid has no extent.
template <class Along>
std::optional<std::pair<double, double>> ExtentAlong(const TopoDS_Shape& solid, Along&& along) {
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (TopExp_Explorer ex(solid, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
        if (BRep_Tool::Degenerated(edge)) continue;
        BRepAdaptor_Curve e(edge);
        const int n = e.GetType() == GeomAbs_Line ? 1 : 16;
        for (int i = 0; i <= n; ++i) {
            const std::optional<double> u = along(e.Value(e.FirstParameter() + (e.LastParameter() - e.FirstParameter()) * i / n));
            if (!u) return std::nullopt;
            lo = std::min(lo, *u);
            hi = std::max(hi, *u);
        }
    }
    if (!(hi > lo)) return std::nullopt;
    return std::pair{lo, hi};
}

} // namespace

double CutLength(const TopoDS_Shape& solid, const MemberAxis& axis, const HelixRecord* helix) {
    if (helix && std::abs(helix->sweep) >= 1e-9) {
        // Along a helix by the turn of each point's nearest point on it, times the helix's length per radian.
        double radius = 0;
        HelixFrame(*helix, radius);
        const auto turns = ExtentAlong(solid, [&](const gp_Pnt& p) -> std::optional<double> {
            const auto near = NearestOnHelix(*helix, p);
            return near ? std::optional(near->turn) : std::nullopt;
        });
        if (!turns) return axis.length;
        const double climb = helix->rise / helix->sweep;
        return (turns->second - turns->first) * std::sqrt(radius * radius + climb * climb);
    }
    if (BRepAdaptor_Curve(axis.path).GetType() != GeomAbs_Line) return axis.length;  // only helices bend
    const gp_Pnt origin = axis.start;
    const gp_Vec along(axis.startTangent);
    const auto extent = ExtentAlong(solid, [&](const gp_Pnt& p) { return std::optional(gp_Vec(origin, p).Dot(along)); });
    return extent ? extent->second - extent->first : axis.length;
}

} // namespace wb::geometry
