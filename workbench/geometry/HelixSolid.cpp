// Helix members: the section swept along the true helix, kept upright (Frenet frame: its normal is horizontal).
#include "workbench/geometry/SolidBuilders.h"

#include "workbench/geometry/Placement.h"

#include <TopoDS_Wire.hxx>
#include <TopoDS_Face.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <gp.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace wb::geometry {

std::optional<gp_Ax3> HelixFrame(const HelixRecord& r, double& radius) {
    const gp_Dir n = ToDir(r.axis);
    const gp_Vec toStart(ToPnt(r.center), ToPnt(r.start));
    const gp_Vec radial = toStart - gp_Vec(n) * toStart.Dot(gp_Vec(n));
    radius = radial.Magnitude();
    if (radius < 1e-9) return std::nullopt;
    // The axis point at the start's height: the given centre moved along the axis to the start.
    const gp_Pnt centre = ToPnt(r.center).Translated(gp_Vec(n) * toStart.Dot(gp_Vec(n)));
    return gp_Ax3(centre, n, gp_Dir(radial));
}

// By Newton's method from the point of the turn level with `p`. In the helix's axes the path is (R cos t, R sin t, k t).
std::optional<HelixNearest> NearestOnHelix(const HelixRecord& r, const gp_Pnt& p) {
    double radius = 0;
    const auto frame = HelixFrame(r, radius);
    if (!frame || std::abs(r.sweep) < 1e-9) return std::nullopt;
    gp_Trsf toHelix;
    toHelix.SetTransformation(*frame);
    const gp_Pnt q = p.Transformed(toHelix);
    const double k = r.rise / r.sweep;
    double t = std::atan2(q.Y(), q.X());
    if (std::abs(k) > 1e-12) t += 2 * std::numbers::pi * std::round((q.Z() / k - t) / (2 * std::numbers::pi));
    for (int i = 0; i < 30; ++i) {
        const double g = radius * (q.X() * std::sin(t) - q.Y() * std::cos(t)) + k * k * t - k * q.Z();
        const double dg = radius * (q.X() * std::cos(t) + q.Y() * std::sin(t)) + k * k;
        if (dg <= 1e-12) break;  // not a minimum here: callers that must be sure check the distance
        const double step = g / dg;
        t -= step;
        if (std::abs(step) < 1e-14) break;
    }
    t = std::clamp(t, std::min(0.0, r.sweep), std::max(0.0, r.sweep));
    const gp_Pnt h(radius * std::cos(t), radius * std::sin(t), k * t);
    return HelixNearest{t, h.Distance(q)};
}

namespace {

// The helix on its cylinder: u is the turn (right-hand about the axis), v the climb. Its parameter runs along the
// line in (u, v); the edge covers [from, to] of it.
TopoDS_Edge HelixEdge(const HelixRecord& r, double from, double to) {
    double radius = 0;
    const auto found = HelixFrame(r, radius);
    if (!found) throw RecordError("the helix has no radius");
    Handle(Geom_CylindricalSurface) surface = new Geom_CylindricalSurface(*found, radius);
    Handle(Geom2d_Line) uvLine = new Geom2d_Line(gp_Pnt2d(0, 0), gp_Dir2d(r.sweep, r.rise));
    const double len2d = std::hypot(r.sweep, r.rise);
    BRepBuilderAPI_MakeEdge edge(uvLine, surface, from * len2d, to * len2d);
    if (!edge.IsDone()) throw RecordError("the helix path failed");
    TopoDS_Edge e = edge.Edge();
    BRepLib::BuildCurves3d(e, 1.0e-5, GeomAbs_C2, 8, 64);
    return e;
}

// The path in `pieces` edges end to end, so the sweep's walls come in pieces of the same length.
TopoDS_Wire HelixSpine(const HelixRecord& r, int pieces) {
    BRepBuilderAPI_MakeWire wire;
    for (int i = 0; i < pieces; ++i) wire.Add(HelixEdge(r, double(i) / pieces, double(i + 1) / pieces));
    if (!wire.IsDone()) throw RecordError("the helix path failed");
    return wire.Wire();
}

} // namespace

MemberAxis HelixAxis(const HelixRecord& r, const SectionSpec& section) {
    const gp_Dir up = ToDir(r.axis);
    MemberAxis axis;
    axis.section = section;
    axis.upHint = up;
    if (std::abs(r.sweep) < 1e-9) {
        // No turn: a straight piece along the axis.
        const double len = std::abs(r.rise);
        const gp_Dir x = r.rise > 0 ? up : up.Reversed();
        axis.start = ToPnt(r.start);
        axis.end = axis.start.Translated(gp_Vec(x) * len);
        axis.startTangent = axis.endTangent = x;
        axis.upHint = gp_Dir(gp_Vec(ToPnt(r.start), ToPnt(r.center)).Magnitude() > 1e-9
                                 ? gp_Vec(ToPnt(r.start), ToPnt(r.center))
                                 : gp_Vec(1, 0, 0));
        axis.length = len;
        axis.path = BRepBuilderAPI_MakeEdge(axis.start, axis.end).Edge();
        return axis;
    }
    axis.path = HelixEdge(r, 0, 1);
    BRepAdaptor_Curve curve(axis.path);
    gp_Vec t0, t1;
    curve.D1(curve.FirstParameter(), axis.start, t0);
    curve.D1(curve.LastParameter(), axis.end, t1);
    axis.startTangent = gp_Dir(t0);
    axis.endTangent = gp_Dir(t1);
    axis.length = GCPnts_AbscissaPoint::Length(curve);
    return axis;
}

namespace {

// A reader that meshes each face to a deflection relative to its size turns a long wall into a thin polygon, and
// a closed wall leaves some meshers with nothing. Walls are swept from half circles, in pieces as long as the
// helix's bend allows: meshed coarsely (a tenth of each edge, half a radian) a tube on a helix keeps at least 95.9 %
// of its volume with pieces sqrt(0.79 R / d) section sizes long (R the helix's radius, d the section's size), from
// 42.4 on radius 800 to 60.3 on 400. One long wall keeps 90 %, and cutting it into pieces afterwards costs twice
// the sweep.
int WallPieces(const MemberAxis& axis, double radius) {
    const double size = std::max(axis.section.width, axis.section.depth);
    if (!(size > 0) || !(axis.length > 0) || !(radius > 0)) return 1;
    const double sizes = std::clamp(std::sqrt(0.79 * radius / size), 2.0, 6.0);
    return static_cast<int>(std::clamp(std::ceil(axis.length / (sizes * size)), 1.0, 1000.0));
}

TopoDS_Shape SweepSection(const HelixRecord& r, const MemberAxis& axis, bool filled) {
    const bool turns = std::abs(r.sweep) >= 1e-9;
    const TopoDS_Face face =
        MakeSectionFace(axis.section, axis.SectionPlane(axis.start, axis.startTangent), filled, turns);
    double radius = 0;
    const bool bends = turns && HelixFrame(r, radius);
    const TopoDS_Wire spine =
        bends ? HelixSpine(r, WallPieces(axis, radius)) : BRepBuilderAPI_MakeWire(axis.path).Wire();
    BRepOffsetAPI_MakePipe pipe(spine, face, turns ? GeomFill_IsFrenet : GeomFill_IsFixed);
    pipe.Build();
    if (!pipe.IsDone()) throw RecordError("the helix member's solid failed");
    // The joins of the pieces are smooth, and marked so: drawings and views leave them out as they do seams.
    BRepLib::EncodeRegularity(pipe.Shape(), 1e-3);
    return pipe.Shape();
}

} // namespace

BuiltElement BuildHelixMember(const ElementRecord& e, const HelixRecord& r, const BuildContext& ctx) {
    const SectionSpec section = ResolveSection(ctx.catalogs, ctx.records, r.profile);
    // Swept in the helix's own axes, so equal rails share one solid.
    double radius = 0;
    const auto frame = HelixFrame(r, radius);
    if (!ctx.shapes) return SweepAlongHelix(e.id, r, section);
    if (std::abs(r.sweep) < 1e-9 || !frame) {
        // No turn or no radius: built where it stands, and kept all the same, since later keys name its solid.
        BuiltElement out;
        out.id = e.id;
        out.axis = HelixAxis(r, section);
        out.helix = r;
        out.shape = Shared(ctx,
                           SectionKey(section) + ExactKey("|helix at", {r.start.x(), r.start.y(), r.start.z(),
                                                                        r.center.x(), r.center.y(), r.center.z(),
                                                                        r.axis.x(), r.axis.y(), r.axis.z(), r.sweep,
                                                                        r.rise}),
                           [&] { return SweepAlongHelix(e.id, r, section).shape; });
        return out;
    }
    HelixRecord local = r;
    local.start = Vec3(radius, 0, 0);
    local.center = Vec3(0, 0, 0);
    local.axis = Vec3(0, 0, 1);
    const TopoDS_Shape own = Shared(ctx, SectionKey(section) + ShapeKey("|helix", {radius, r.sweep, r.rise}),
                                    [&] { return SweepAlongHelix(e.id, local, section).shape; });
    gp_Trsf place;
    place.SetDisplacement(gp_Ax3(gp::XOY()), *frame);
    BuiltElement out;
    out.id = e.id;
    out.shape = own.Moved(TopLoc_Location(place));
    out.axis = HelixAxis(r, section);
    out.helix = r;
    return out;
}

BuiltElement SweepAlongHelix(int id, const HelixRecord& r, const SectionSpec& section, bool filled) {
    BuiltElement out;
    out.id = id;
    out.axis = HelixAxis(r, section);
    out.shape = SweepSection(r, *out.axis, filled);
    out.helix = r;
    return out;
}

} // namespace wb::geometry
