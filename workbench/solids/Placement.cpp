// Moving built elements between axes, and keys of their arrangement.
#include "workbench/solids/Placement.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <TopoDS.hxx>
#include <gp.hxx>

#include <cmath>
#include <cstdio>

namespace wb::geometry {

namespace {

// Fixed decimals rather than significant digits: a zero that comes out as 1e-17 or -1e-17 is the same zero.
void AppendRounded(std::string& key, double v, double quantum) {
    // With a quantum of 1e-8, 0.123456789 becomes 12345679. A tiny negative value rounds to -0,
    // which compares equal to 0 and is replaced, so it prints as 0.
    double r = std::round(v / quantum);
    if (r == 0) r = 0;  // no negative zero
    char buf[40];
    std::snprintf(buf, sizeof buf, "|%.0f", r);
    key += buf;
}

// The point takes the whole transformation, translation included.
Vec3 Moved(const Vec3& p, const gp_Trsf& t) {
    const gp_Pnt q = ToPnt(p).Transformed(t);
    return {q.X(), q.Y(), q.Z()};
}

// gp_Vec ignores the translation part, so a direction is only turned.
Vec3 Turned(const Vec3& v, const gp_Trsf& t) {
    const gp_Vec q = ToVec(v).Transformed(t);
    return {q.X(), q.Y(), q.Z()};
}

} // namespace

gp_Trsf PlacementOf(const TopoDS_Shape& shape) { return shape.Location().Transformation(); }

// The 3 by 4 matrix is keyed row by row: the rotation entries to 1e-8 and the translation column
// to 1e-6, so placements closer than that share a key.
std::string PlacementKey(const gp_Trsf& placement) {
    std::string key = "@";
    for (int row = 1; row <= 3; ++row) {
        for (int col = 1; col <= 3; ++col) AppendRounded(key, placement.Value(row, col), 1e-8);
        AppendRounded(key, placement.Value(row, 4), 1e-6);
    }
    return key;
}

// Opposite directions along one line give different keys.
std::string LineKey(const gp_Pnt& p, const gp_Dir& d) {
    std::string key = "line";
    for (double v : {p.X(), p.Y(), p.Z()}) AppendRounded(key, v, 1e-6);
    for (double v : {d.X(), d.Y(), d.Z()}) AppendRounded(key, v, 1e-8);
    return key;
}

// The name and the shape kind come first, then every dimension and the four extents, each to 1e-7.
std::string SectionKey(const SectionSpec& s) {
    std::string key = "section|" + s.name + "|" + std::to_string(static_cast<int>(s.shape));
    for (double d : s.dims) AppendRounded(key, d, 1e-7);
    for (double d : {s.width, s.depth, s.yMin, s.zMin}) AppendRounded(key, d, 1e-7);
    return key;
}

// Length, section and the remaining fields are copied as they stand, since a rigid motion keeps
// them. The path edge is given a new location.
MemberAxis Transformed(const MemberAxis& a, const gp_Trsf& t) {
    MemberAxis out = a;
    out.path = TopoDS::Edge(a.path.Moved(TopLoc_Location(t)));
    out.start = a.start.Transformed(t);
    out.end = a.end.Transformed(t);
    out.startTangent = a.startTangent.Transformed(t);
    out.endTangent = a.endTangent.Transformed(t);
    out.upHint = a.upHint.Transformed(t);
    return out;
}

HelixRecord Transformed(const HelixRecord& r, const gp_Trsf& t) {
    HelixRecord out = r;
    out.start = Moved(r.start, t);
    out.center = Moved(r.center, t);
    out.axis = Turned(r.axis, t);  // a rigid motion keeps the sense of turn, so sweep and rise stand
    return out;
}

// Line points are moved, while the face and side vectors and the direction are only turned.
LineWeldRecord Transformed(const LineWeldRecord& r, const gp_Trsf& t) {
    LineWeldRecord out = r;
    for (Vec3& p : out.line) p = Moved(p, t);
    for (auto* vectors : {&out.faces, &out.sides})
        for (Vec3& v : *vectors) v = Turned(v, t);
    out.direction = Turned(r.direction, t);
    return out;
}

// The key holds the thickness, then the line points to 1e-6, then the face and side vectors to
// 1e-8, with each group opened by a bar, and then the direction.
std::string LineWeldKey(const LineWeldRecord& r) {
    std::string key = "lineweld";
    AppendRounded(key, r.thickness, 1e-7);
    for (const auto& [points, quantum] : {std::pair{&r.line, 1e-6}, std::pair{&r.faces, 1e-8}, std::pair{&r.sides, 1e-8}}) {
        key += "|";
        for (const Vec3& p : *points)
            for (double v : {p.x(), p.y(), p.z()}) AppendRounded(key, v, quantum);
    }
    for (double v : {r.direction.x(), r.direction.y(), r.direction.z()}) AppendRounded(key, v, 1e-8);
    return key;
}

// The result carries the id, shape, axis, helix and both lengths; every other field of
// BuiltElement keeps its default.
BuiltElement Transformed(const BuiltElement& e, const gp_Trsf& t) {
    BuiltElement out;
    out.id = e.id;
    out.shape = e.shape.Moved(TopLoc_Location(t));
    if (e.axis) out.axis = Transformed(*e.axis, t);
    if (e.helix) out.helix = Transformed(*e.helix, t);
    out.weldLength = e.weldLength;
    out.cutLength = e.cutLength;
    return out;
}

TopoDS_Shape Scaled(const TopoDS_Shape& shape, double by) {
    // A null shape or a factor of 1 returns the shape itself; otherwise the copy flag applies the
    // scale to a copy of the geometry.
    if (shape.IsNull() || by == 1) return shape;
    gp_Trsf scale;
    scale.SetScale(gp::Origin(), by);
    return BRepBuilderAPI_Transform(shape, scale, true).Shape();
}

// Points, lengths and section sizes are multiplied. Tangents and the up hint stay, since scaling
// about the origin keeps directions. A helix keeps its sweep while its start, centre and rise
// grow.
BuiltElement Scaled(const BuiltElement& e, double by) {
    if (by == 1) return e;
    gp_Trsf scale;
    scale.SetScale(gp::Origin(), by);
    BuiltElement out = e;
    out.shape = Scaled(e.shape, by);
    if (e.axis) {
        MemberAxis& a = *out.axis;
        a.path = TopoDS::Edge(Scaled(e.axis->path, by));
        a.start = e.axis->start.Transformed(scale);
        a.end = e.axis->end.Transformed(scale);
        a.length *= by;
        SectionSpec& s = a.section;
        for (double& d : s.dims) d *= by;
        s.width *= by;
        s.depth *= by;
        s.yMin *= by;
        s.zMin *= by;
    }
    if (e.helix) {
        out.helix->start = e.helix->start * by;
        out.helix->center = e.helix->center * by;
        out.helix->rise *= by;
    }
    out.weldLength *= by;
    out.cutLength *= by;
    return out;
}

// Two placements of one solid that stand alike in the working axes give one key.
std::string ArrangementKey(const BuiltElement& e, const gp_Trsf& toLocal) {
    return ShapeKey("", e.shape) + PlacementKey(toLocal.Multiplied(PlacementOf(e.shape)));
}

} // namespace wb::geometry
