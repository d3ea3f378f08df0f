// Reading a part's solid the way the shop reads it: holes, end cuts and the outlines a plate is cut to.
#include "workbench/fabrication/PartGeometry.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <GProp_GProps.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <stdexcept>

namespace wb::fabrication {

namespace {

constexpr double kPi = std::numbers::pi;

Vec3 V(const gp_Pnt& p) { return {p.X(), p.Y(), p.Z()}; }
Vec3 V(const gp_Dir& d) { return {d.X(), d.Y(), d.Z()}; }

// The face's outward normal at the middle of its parameters.
bool OutwardNormal(const TopoDS_Face& face, gp_Pnt& point, gp_Vec& normal) {
    // The normal is the cross product of the surface's partial derivatives at the middle of its
    // parameter range, turned round for a reversed face; a zero cross product returns false and
    // the caller skips the face.
    BRepAdaptor_Surface s(face);
    const double u = (s.FirstUParameter() + s.LastUParameter()) / 2, v = (s.FirstVParameter() + s.LastVParameter()) / 2;
    gp_Vec du, dv;
    s.D1(u, v, point, du, dv);
    normal = du.Crossed(dv);
    if (normal.Magnitude() < 1e-12) return false;
    normal.Normalize();
    if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
    return true;
}

double FaceArea(const TopoDS_Face& f) {
    GProp_GProps p;
    BRepGProp::SurfaceProperties(f, p);
    return p.Mass();
}

gp_Pnt FaceCentre(const TopoDS_Face& f) {
    GProp_GProps p;
    BRepGProp::SurfaceProperties(f, p);
    return p.CentreOfMass();
}

// Turns v into a count of steps, so 5.00004 at step 1e-4 gives "50000|"; the bar keeps joined keys
// apart, and -0 is written as 0.
std::string Rounded(double v, double step) {
    char buf[32];
    const double q = std::round(v / step);
    std::snprintf(buf, sizeof buf, "%.0f|", q == 0 ? 0.0 : q);
    return buf;
}

// Splits a circular edge into pieces of at most a quarter turn, each added as its start vertex
// with a bulge: a half-turn sweep makes 2 pieces, and the 1e-9 keeps an exact quarter turn from
// becoming 2.
void AddArcPieces(Contour& out, const BRepAdaptor_Curve& c, double u0, double u1, bool reversed) {
    const double sweep = u1 - u0;
    const int n = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 2) - 1e-9)));
    for (int k = 0; k < n; ++k) {
        const int i = reversed ? n - 1 - k : k;
        double a = u0 + sweep * i / n, b = u0 + sweep * (i + 1) / n;
        // A reversed edge is walked from its last piece, with each piece's ends swapped, so
        // vertices follow the wire's direction.
        if (reversed) std::swap(a, b);
        const gp_Pnt p0 = c.Value(a), p1 = c.Value(b), pm = c.Value((a + b) / 2);
        const double dx = p1.X() - p0.X(), dy = p1.Y() - p0.Y();
        const double L = std::hypot(dx, dy);
        double bulge = 0;
        if (L > 1e-12) {
            // left is the signed distance of the arc's middle from its chord, positive to the
            // chord's left; a counter-clockwise arc lies to the right, so (1,0) to (-1,0) through
            // (0,1) gives left = -1 and bulge 1.
            const double left = (dx * (pm.Y() - p0.Y()) - dy * (pm.X() - p0.X())) / L;
            bulge = -2 * left / L;
        }
        out.push_back({p0.X(), p0.Y(), bulge});
    }
}

} // namespace

// Volume is made positive; when the solid's volume comes out negative the inertia terms are
// flipped with it, and an empty solid leaves centroid and inertia unset.
SolidFigures FiguresOf(const TopoDS_Shape& shape) {
    SolidFigures f;
    GProp_GProps v;
    BRepGProp::VolumeProperties(shape, v);
    f.volume = std::abs(v.Mass());
    if (f.volume > 0) {
        f.centroid = V(v.CentreOfMass());
        const gp_Mat m = v.MatrixOfInertia();
        const double s = v.Mass() < 0 ? -1 : 1;
        f.inertia = {s * m(1, 1), s * m(2, 2), s * m(3, 3), s * m(1, 2), s * m(1, 3), s * m(2, 3)};
    }
    GProp_GProps a;
    BRepGProp::SurfaceProperties(shape, a);
    f.area = a.Mass();
    return f;
}

// Cylindrical faces are grouped by radius and axis line, so a hole split into several faces is
// found once; a group is a hole only if its walls face the axis and together make a full turn.
std::vector<PartHole> HolesOf(const TopoDS_Shape& shape, double maxDiameter) {
    struct Group {
        double turn = 0, vMin = 1e300;
        gp_Ax1 axis;
        double radius = 0;
    };
    std::map<std::string, Group> groups;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face face = TopoDS::Face(ex.Current());
        BRepAdaptor_Surface s(face);
        if (s.GetType() != GeomAbs_Cylinder) continue;
        const gp_Cylinder cyl = s.Cylinder();
        if (2 * cyl.Radius() > maxDiameter + 1e-9) continue;
        gp_Pnt p;
        gp_Vec n;
        if (!OutwardNormal(face, p, n)) continue;
        // A hole's wall faces its axis; a pin's faces away.
        const gp_Lin axisLine(cyl.Axis());
        // foot is p projected onto the axis; a normal pointing towards it means a concave wall.
        const gp_Pnt foot = axisLine.Location().Translated(
            gp_Vec(axisLine.Direction()) * gp_Vec(axisLine.Location(), p).Dot(gp_Vec(axisLine.Direction())));
        if (n.Dot(gp_Vec(p, foot)) <= 0) continue;
        gp_Dir d = cyl.Axis().Direction();
        // The axis is turned so its first clear component is positive: (0, 0, -1) and (0, 0, 1)
        // give one key.
        const double lead = std::abs(d.X()) > 1e-6 ? d.X() : std::abs(d.Y()) > 1e-6 ? d.Y() : d.Z();
        if (lead < 0) d.Reverse();
        // The axis's point nearest the origin names the line whichever way its surface was set up.
        const gp_Pnt o = cyl.Axis().Location();
        const gp_Vec ov(o.XYZ());
        // o minus its part along d: the axis point nearest the origin, the same for any location
        // the surface was set up with.
        const gp_Pnt near = o.Translated(gp_Vec(d) * -ov.Dot(gp_Vec(d)));
        // Radius and direction are rounded to 1e-4 and position to 1e-3; faces equal to those
        // steps join one group.
        const std::string key = Rounded(cyl.Radius(), 1e-4) + Rounded(d.X(), 1e-4) + Rounded(d.Y(), 1e-4) +
                                Rounded(d.Z(), 1e-4) + Rounded(near.X(), 1e-3) + Rounded(near.Y(), 1e-3) +
                                Rounded(near.Z(), 1e-3);
        Group& g = groups[key];
        g.axis = gp_Ax1(near, d);
        g.radius = cyl.Radius();
        double u0, u1, v0, v1;
        BRepTools::UVBounds(face, u0, u1, v0, v1);
        // On a cylinder u is the angle, so two half faces of π each give the 2π a hole needs.
        g.turn += u1 - u0;
        // Where the hole begins along its axis: the face's lowest point along it.
        for (const double u : {u0, u1, (u0 + u1) / 2})
            for (const double v : {v0, v1}) {
                const gp_Pnt q = s.Value(u, v);
                // Six points of the face are sampled; the smallest distance along d from the axis
                // point is where the hole begins.
                g.vMin = std::min(g.vMin, gp_Vec(near, q).Dot(gp_Vec(d)));
            }
    }
    std::vector<PartHole> out;
    for (const auto& [key, g] : groups) {
        // Part turns, such as rounded corners or slot ends, are not holes.
        if (g.turn < 2 * kPi - 1e-3) continue;
        PartHole h;
        h.axis = V(g.axis.Direction());
        h.centre = V(g.axis.Location().Translated(gp_Vec(g.axis.Direction()) * g.vMin));
        h.diameter = 2 * g.radius;
        out.push_back(h);
    }
    // Sorted by x, then y, then z, so the order does not depend on the order faces are visited in.
    std::sort(out.begin(), out.end(), [](const PartHole& a, const PartHole& b) {
        return std::tie(a.centre.x(), a.centre.y(), a.centre.z()) < std::tie(b.centre.x(), b.centre.y(), b.centre.z());
    });
    return out;
}

// The member runs along z from 0 to length; a face whose centre lies below length/2 belongs to the
// start, any other to the end.
EndCuts EndCutsOf(const TopoDS_Shape& shape, double length) {
    EndCuts cuts;
    double bestStart = 0, bestEnd = 0;
    bool planarStart = false, planarEnd = false, curvedStart = false, curvedEnd = false;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face face = TopoDS::Face(ex.Current());
        BRepAdaptor_Surface s(face);
        const gp_Pnt c = FaceCentre(face);
        const bool atStart = c.Z() < length / 2;
        if (s.GetType() == GeomAbs_Plane) {
            gp_Dir n = s.Plane().Axis().Direction();
            if (std::abs(n.Z()) < 0.05) continue;  // a flat side along the member
            // Normals are made to point towards +z, so angles at both ends are measured the same
            // way; |n.Z| ≥ 0.05 keeps them under about 87 degrees.
            if (n.Z() < 0) n.Reverse();
            const double area = FaceArea(face);
            const double angle = std::acos(std::min(1.0, n.Z())) * 180 / kPi;
            // A normal of (sin 30°, 0, cos 30°) gives an angle of 30, a web angle of 30 and a
            // flange angle of 0.
            const double web = std::atan2(n.X(), n.Z()) * 180 / kPi, flange = std::atan2(n.Y(), n.Z()) * 180 / kPi;
            if (atStart && area > bestStart) {
                bestStart = area;
                planarStart = true;
                cuts.start = angle;
                cuts.startWeb = web;
                cuts.startFlange = flange;
            } else if (!atStart && area > bestEnd) {
                bestEnd = area;
                planarEnd = true;
                cuts.end = angle;
                cuts.endWeb = web;
                cuts.endFlange = flange;
            }
            continue;
        }
        // A cylinder along z runs along the member, like a tube wall, so it is no end shape; any
        // other curved face marks its end as coped.
        if (s.GetType() == GeomAbs_Cylinder && std::abs(s.Cylinder().Axis().Direction().Z()) > 1 - 1e-6) continue;
        (atStart ? curvedStart : curvedEnd) = true;
    }
    cuts.coped = curvedStart || curvedEnd;
    // An end with no cut face reads as square.
    if (!planarStart) cuts.start = cuts.startWeb = cuts.startFlange = 0;
    if (!planarEnd) cuts.end = cuts.endWeb = cuts.endFlange = 0;
    return cuts;
}

// Walks the wire's edges in order on the face and keeps x and y: lines give their start point,
// circles give arc pieces and other curves give sampled points; each edge leaves out its end
// point, which the next edge starts at.
Contour ContourOf(const TopoDS_Wire& wire, const TopoDS_Face& face, double deflection) {
    Contour out;
    for (BRepTools_WireExplorer ex(wire, face); ex.More(); ex.Next()) {
        const TopoDS_Edge& edge = ex.Current();
        BRepAdaptor_Curve c(edge);
        const bool reversed = ex.Orientation() == TopAbs_REVERSED;
        const double u0 = c.FirstParameter(), u1 = c.LastParameter();
        if (c.GetType() == GeomAbs_Line) {
            const gp_Pnt p = c.Value(reversed ? u1 : u0);
            out.push_back({p.X(), p.Y(), 0});
        } else if (c.GetType() == GeomAbs_Circle) {
            AddArcPieces(out, c, u0, u1, reversed);
        } else {
            GCPnts_QuasiUniformDeflection pts(c, deflection, u0, u1);
            if (!pts.IsDone() || pts.NbPoints() < 2) throw std::runtime_error("an outline's curve could not be followed");
            const int n = pts.NbPoints();
            for (int k = 0; k < n - 1; ++k) {
                // Sample points are numbered from 1, so a forward edge takes 1 to n-1 and a
                // reversed one takes n down to 2.
                const gp_Pnt p = pts.Value(reversed ? n - k : k + 1);
                out.push_back({p.X(), p.Y(), 0});
            }
        }
    }
    // Pieces that end where they start (a short edge of a split) leave doubled vertices: drop them.
    Contour clean;
    for (const auto& v : out) {
        if (!clean.empty() && std::hypot(clean.back().x - v.x, clean.back().y - v.y) < 1e-7) {
            // The zero-length piece is dropped; the real piece starts at v, so its bulge goes on
            // the vertex that is kept.
            clean.back().bulge = v.bulge;
            continue;
        }
        clean.push_back(v);
    }
    // The contour is closed implicitly, so a last vertex equal to the first is dropped.
    while (clean.size() > 1 && std::hypot(clean.back().x - clean.front().x, clean.back().y - clean.front().y) < 1e-7)
        clean.pop_back();
    return clean;
}

// Signed area, positive for counter-clockwise: the shoelace sum of the chords plus, for each arc,
// its circular segment r²/2·(θ − sin θ). A unit circle of two bulge-1 pieces gives 0 from the
// chords and π/2 twice from the arcs, that is π.
double ContourArea(const Contour& c) {
    double a = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const auto& p = c[i];
        const auto& q = c[(i + 1) % c.size()];
        a += (p.x * q.y - q.x * p.y) / 2;
        if (p.bulge != 0) {
            const double L = std::hypot(q.x - p.x, q.y - p.y);
            const double theta = 4 * std::atan(std::abs(p.bulge));
            const double r = L / (2 * std::sin(theta / 2));
            a += (p.bulge > 0 ? 1 : -1) * r * r / 2 * (theta - std::sin(theta));
        }
    }
    return a;
}

// [A(b1), B(b2), C(b3)] becomes [A(-b3), C(-b2), B(-b1)]: each vertex takes the negated bulge of
// the piece that used to end there.
void Reverse(Contour& c) {
    if (c.empty()) return;
    Contour r;
    const std::size_t n = c.size();
    for (std::size_t k = 0; k < n; ++k) {
        // The piece from vertex i to i+1 becomes the piece from i+1 to i, turning the other way.
        const std::size_t i = (n - k) % n;
        const std::size_t prev = (i + n - 1) % n;
        r.push_back({c[i].x, c[i].y, -c[prev].bulge});
    }
    c = std::move(r);
}

// The centre lies off the chord's middle, towards the chord's left, by (L/2)(1 − b²)/(2b); p =
// (0,0), q = (2,0) and b = 1 give (1, 0). This needs a nonzero bulge and distinct points.
void ArcCentre(const ContourVertex& p, const ContourVertex& q, double& cx, double& cy) {
    const double dx = q.x - p.x, dy = q.y - p.y, L = std::hypot(dx, dy);
    const double b = p.bulge;
    const double off = L / 2 * (1 - b * b) / (2 * b);
    cx = (p.x + q.x) / 2 - dy / L * off;
    cy = (p.y + q.y) / 2 + dx / L * off;
}

// Covers the vertices and every point at a multiple of 90 degrees that an arc passes inside its
// span; an empty contour leaves the box at ±1e300.
void ContourBox(const Contour& c, double& xMin, double& yMin, double& xMax, double& yMax) {
    xMin = yMin = 1e300;
    xMax = yMax = -1e300;
    const auto add = [&](double x, double y) {
        xMin = std::min(xMin, x);
        yMin = std::min(yMin, y);
        xMax = std::max(xMax, x);
        yMax = std::max(yMax, y);
    };
    for (std::size_t i = 0; i < c.size(); ++i) {
        const auto& p = c[i];
        const auto& q = c[(i + 1) % c.size()];
        add(p.x, p.y);
        if (p.bulge == 0) continue;
        double cx, cy;
        ArcCentre(p, q, cx, cy);
        const double r = std::hypot(p.x - cx, p.y - cy);
        const double a0 = std::atan2(p.y - cy, p.x - cx);
        const double sweep = 4 * std::atan(p.bulge);
        // The quarter points the arc passes.
        for (int k = -8; k <= 8; ++k) {
            const double a = k * kPi / 2;
            double along = (a - a0) / sweep;
            if (along > 1e-12 && along < 1 - 1e-12) add(cx + r * std::cos(a), cy + r * std::sin(a));
        }
    }
}

// A circle has only arc pieces, turns ±2π in all, and keeps every vertex at the distance from the
// first piece's centre to its start.
bool IsCircle(const Contour& c, double& cx, double& cy, double& diameter) {
    if (c.size() < 2) return false;
    double turn = 0;
    for (const auto& v : c) {
        if (v.bulge == 0) return false;
        turn += 4 * std::atan(v.bulge);
    }
    if (std::abs(std::abs(turn) - 2 * kPi) > 1e-6) return false;
    const auto& p = c[0];
    ArcCentre(p, c[1 % c.size()], cx, cy);
    const double r = std::hypot(p.x - cx, p.y - cy);
    for (const auto& v : c)
        if (std::abs(std::hypot(v.x - cx, v.y - cy) - r) > 1e-6 * std::max(1.0, r)) return false;
    diameter = 2 * r;
    return true;
}

namespace {

// The largest face square to z, and the outline of a face as contours and drilled holes.
TopoDS_Face LargestFlatFace(const TopoDS_Shape& shape, double* zOut = nullptr) {
    // A solid fused from pieces (a tread and its nosing) keeps one face per piece on a common plane: join them
    // first, or the outline is only the largest piece's.
    ShapeUpgrade_UnifySameDomain unify(shape, true, true, false);
    unify.Build();
    // If joining gives no shape, the solid is searched as it was given.
    const TopoDS_Shape joined = unify.Shape().IsNull() ? shape : unify.Shape();
    TopoDS_Face best;
    double bestArea = -1;
    for (TopExp_Explorer ex(joined, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face face = TopoDS::Face(ex.Current());
        BRepAdaptor_Surface s(face);
        // Only planes whose normal lies along z, within 1e-9, can be the face a plate is cut from.
        if (s.GetType() != GeomAbs_Plane || std::abs(s.Plane().Axis().Direction().Z()) < 1 - 1e-9) continue;
        const double area = FaceArea(face);
        // Equal faces (a plate's top and bottom): the upper one, so the choice does not depend on their order.
        const double z = s.Plane().Location().Z();
        // The first face always wins, since bestArea starts at -1; with zOut, a face of equal area
        // within 1e-9 replaces the current one only when it lies higher, and without zOut the
        // first of equal faces stays.
        if (area > bestArea * (1 + 1e-9) || (std::abs(area - bestArea) <= bestArea * 1e-9 && zOut && z > *zOut)) {
            bestArea = area;
            best = face;
            if (zOut) *zOut = z;
        }
    }
    // A solid with no horizontal plane cannot be laid flat.
    if (best.IsNull()) throw std::runtime_error("the plate has no flat face to cut it from");
    return best;
}

void FillFromFace(FlatPattern& flat, const TopoDS_Face& face, double drillLimit, double deflection) {
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    flat.outer = ContourOf(outer, face, deflection);
    // The outer contour is made counter-clockwise; inner contours below are made clockwise, which
    // gives the signs FinishArea relies on.
    if (ContourArea(flat.outer) < 0) Reverse(flat.outer);
    for (TopExp_Explorer ex(face, TopAbs_WIRE); ex.More(); ex.Next()) {
        const TopoDS_Wire w = TopoDS::Wire(ex.Current());
        if (w.IsSame(outer)) continue;
        Contour c = ContourOf(w, face, deflection);
        if (c.size() < 2) continue;
        double cx, cy, d;
        // Circular openings up to the drill limit are drilled; larger ones and any other shape are
        // cut as inner contours.
        if (IsCircle(c, cx, cy, d) && d <= drillLimit + 1e-9) {
            flat.holes.push_back({Vec3(cx, cy, 0), Vec3::UnitZ(), d});
            continue;
        }
        if (ContourArea(c) > 0) Reverse(c);
        flat.inner.push_back(std::move(c));
    }
}

// The area is the outer contour's (positive) plus the inner contours' (negative) minus each hole's
// disc; holes are then sorted by x, then y.
void FinishArea(FlatPattern& flat) {
    flat.area = ContourArea(flat.outer);
    for (const auto& c : flat.inner) flat.area += ContourArea(c);  // clockwise: negative
    for (const auto& h : flat.holes) flat.area -= kPi * h.diameter * h.diameter / 4;
    std::sort(flat.holes.begin(), flat.holes.end(), [](const PartHole& a, const PartHole& b) {
        return std::tie(a.centre.x(), a.centre.y()) < std::tie(b.centre.x(), b.centre.y());
    });
}

} // namespace

FlatPattern PlateFlat(const TopoDS_Shape& plate, double thickness, double drillLimit) {
    FlatPattern flat;
    flat.thickness = thickness;
    const TopoDS_Face face = LargestFlatFace(plate);
    // Curved edges are sampled to a thousandth of the thickness: 0.01 for a 10 mm plate.
    FillFromFace(flat, face, drillLimit, thickness * 1e-3);
    FinishArea(flat);
    return flat;
}

FlatPattern TreadFlat(const TopoDS_Shape& plate, const TreadFold& fold, double drillLimit) {
    FlatPattern flat;
    flat.thickness = fold.thickness;
    double top = fold.top;
    // top starts at fold.top and is replaced by the chosen face's height, so the leg rectangle
    // below lies in that face's plane and can be fused with it.
    TopoDS_Face face = LargestFlatFace(plate, &top);
    const double t = fold.thickness;
    if (fold.depth > t && fold.halfLength > 0) {
        // The leg unfolded about its neutral line: it reaches `depth - t/2` past the fold at radius - t/2.
        const double x0 = fold.radius - t, x1 = fold.radius + fold.depth - t, h = fold.halfLength;
        BRepBuilderAPI_MakePolygon poly(gp_Pnt(x0, -h, top), gp_Pnt(x1, -h, top), gp_Pnt(x1, h, top),
                                        gp_Pnt(x0, h, top), true);
        const TopoDS_Face leg = BRepBuilderAPI_MakeFace(poly.Wire(), true).Face();
        BRepAlgoAPI_Fuse fuse(face, leg);
        if (!fuse.IsDone()) throw std::runtime_error("the tread's flat pattern could not be laid out");
        ShapeUpgrade_UnifySameDomain unify(fuse.Shape(), true, true, false);
        unify.Build();
        TopoDS_Face joined;
        double area = -1;
        // After the fuse and join, the largest face is taken as the plate and leg as one outline.
        for (TopExp_Explorer ex(unify.Shape(), TopAbs_FACE); ex.More(); ex.Next()) {
            const double a = FaceArea(TopoDS::Face(ex.Current()));
            if (a > area) {
                area = a;
                joined = TopoDS::Face(ex.Current());
            }
        }
        face = joined;
        // The bend line runs across the full width at x = radius − t/2: 8.5 for radius 10 and t 3.
        flat.bends.push_back({fold.radius - t / 2, -h, fold.radius - t / 2, h, 90, 0});
    }
    FillFromFace(flat, face, drillLimit, t * 1e-3);
    // Holes through the leg (their axis across it, along x) lie in the flat where the leg was unfolded to.
    for (const PartHole& h : HolesOf(plate, drillLimit)) {
        // Only holes across the leg, with their axis along x, are added here; the others come from
        // the face's own circles.
        if (std::abs(h.axis.x()) < 1 - 1e-6) continue;
        // A hole depth below the top lands that far out along the unfolded leg: top 40, centre z
        // 25 and radius 10, t 3 give x = 22.
        const double depth = top - h.centre.z();
        flat.holes.push_back({Vec3(fold.radius - t + depth, h.centre.y(), 0), Vec3::UnitZ(), h.diameter});
    }
    // Run after the leg holes are added, so they are counted in the area and sorted with the rest.
    FinishArea(flat);
    return flat;
}

} // namespace wb::fabrication
