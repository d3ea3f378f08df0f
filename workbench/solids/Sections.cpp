// Section faces and areas: circular and rectangular hollow sections, flats, angles and I sections.
#include "workbench/solids/Sections.h"

#include "workbench/records/CatalogLookup.h"

#include <TopoDS_Wire.hxx>
#include <TopoDS_Face.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <numbers>

namespace wb::geometry {

namespace {

// Each of the first n dimensions must exist and exceed 0. A NaN fails too, since the test is !(d >
// 0).
void Need(const SectionSpec& s, std::size_t n) {
    if (s.dims.size() < n) throw RecordError("profile \"" + s.name + "\" lacks dimensions");
    for (std::size_t i = 0; i < n; ++i)
        if (!(s.dims[i] > 0)) throw RecordError("profile \"" + s.name + "\" has a dimension not greater than 0");
}

// The points lie in the z = 0 plane, and Close joins the last back to the first.
TopoDS_Wire Polygon(const std::vector<std::pair<double, double>>& pts) {
    BRepBuilderAPI_MakePolygon poly;
    for (const auto& [u, v] : pts) poly.Add(gp_Pnt(u, v, 0));
    poly.Close();
    return poly.Wire();
}

// A circle as one closed edge, or as two halves: a sweep of the halves has no closed faces.
TopoDS_Wire Circle(double cu, double cv, double r, bool halves) {
    const gp_Circ c(gp_Ax2(gp_Pnt(cu, cv, 0), gp::DZ()), r);
    if (!halves) return BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(c)).Wire();
    // The halves meet at parameters 0 and π.
    const TopoDS_Edge first = BRepBuilderAPI_MakeEdge(c, 0, std::numbers::pi),
                      second = BRepBuilderAPI_MakeEdge(c, std::numbers::pi, 2 * std::numbers::pi);
    return BRepBuilderAPI_MakeWire(first, second).Wire();
}

// The inner wire is reversed so that, added to the face on the outer wire, it bounds a hole. The
// true flag asks for a planar face only.
TopoDS_Face FaceWithHole(const TopoDS_Wire& outer, const TopoDS_Wire& inner) {
    BRepBuilderAPI_MakeFace f(outer, true);
    TopoDS_Wire hole = inner;
    hole.Reverse();
    f.Add(hole);
    return f.Face();
}

std::vector<std::pair<double, double>> Rect(double u0, double v0, double u1, double v1) {
    return {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
}

// The face in the XY plane, its extent from (0, 0) to (width, depth).
TopoDS_Face LocalFace(const SectionSpec& s, bool filled, bool halves) {
    const double W = s.width, H = s.depth;
    switch (s.shape) {
    case SectionShape::CircularHollow: {
        // dims[0] is the outer diameter and dims[1] the wall. A wall reaching the radius leaves no
        // bore, so the face is solid.
        const double r = s.dims[0] / 2, t = s.dims[1];
        const TopoDS_Wire outer = Circle(W / 2, H / 2, r, halves);
        if (filled || t >= r) return BRepBuilderAPI_MakeFace(outer, true).Face();
        return FaceWithHole(outer, Circle(W / 2, H / 2, r - t, halves));
    }
    case SectionShape::Flat:
        return BRepBuilderAPI_MakeFace(Polygon(Rect(0, 0, W, H)), true).Face();
    case SectionShape::Angle: {
        // The legs run along the bottom and the left side, with the inner corner at (t, t).
        const double t = s.dims[2];
        if (filled) return BRepBuilderAPI_MakeFace(Polygon(Rect(0, 0, W, H)), true).Face();
        return BRepBuilderAPI_MakeFace(Polygon({{0, 0}, {W, 0}, {W, t}, {t, t}, {t, H}, {0, H}}), true).Face();
    }
    case SectionShape::ISection: {
        // dims[2] is the web and dims[3] the flange thickness. The web is centred: W 100 and tw 6
        // give a = 47 and b = 53.
        const double tw = s.dims[2], tf = s.dims[3];
        if (filled) return BRepBuilderAPI_MakeFace(Polygon(Rect(0, 0, W, H)), true).Face();
        const double a = (W - tw) / 2, b = (W + tw) / 2;
        return BRepBuilderAPI_MakeFace(Polygon({{0, 0}, {W, 0}, {W, tf}, {b, tf}, {b, H - tf}, {W, H - tf}, {W, H},
                                                {0, H}, {0, H - tf}, {a, H - tf}, {a, tf}, {0, tf}}),
                                       true)
            .Face();
    }
    case SectionShape::RectangularHollow: {
        const double t = s.dims[2];
        const TopoDS_Wire outer = Polygon(Rect(0, 0, W, H));
        // Walls meeting in the middle leave no hollow, matching SectionArea's rule.
        if (filled || 2 * t >= std::min(W, H)) return BRepBuilderAPI_MakeFace(outer, true).Face();
        return FaceWithHole(outer, Polygon(Rect(t, t, W - t, H - t)));
    }
    }
    // This is reached only for a shape value outside the five cases handled.
    throw RecordError("profile \"" + s.name + "\" has an unknown shape");
}

} // namespace

SectionSpec ResolveSection(const Catalogs& catalogs, const ModelRecords& records, const std::string& profile) {
    const Profile* p = LookupProfile(catalogs, profile);
    if (!p) throw RecordError("profile \"" + profile + "\" is not in the catalogue");
    SectionSpec s;
    s.name = profile;
    s.shape = p->shape;
    // The factor converts catalogue dimensions into document units. A millimetre catalogue in a
    // document of 1000 mm per unit gives f = 1/1000.
    const double f = MillimetresPer(p->units) / records.MillimetresPerUnit();
    for (double d : p->dims) s.dims.push_back(d * f);

    switch (s.shape) {
    case SectionShape::CircularHollow:
        Need(s, 2);
        s.width = s.depth = s.dims[0];
        break;
    case SectionShape::Flat:
        Need(s, 2);
        s.width = s.dims[0];
        s.depth = s.dims[1];
        break;
    case SectionShape::Angle:
        Need(s, 3);
        s.depth = s.dims[0];
        s.width = s.dims[1];
        // A leg as thick as the shorter side would make the six-point outline degenerate.
        if (s.dims[2] >= std::min(s.width, s.depth)) throw RecordError("profile \"" + profile + "\" is too thick");
        break;
    case SectionShape::ISection:
        Need(s, 4);
        s.depth = s.dims[0];
        s.width = s.dims[1];
        // The web must fit inside the width, and both flanges inside the depth.
        if (s.dims[2] >= s.width || 2 * s.dims[3] >= s.depth) throw RecordError("profile \"" + profile + "\" is too thick");
        break;
    case SectionShape::RectangularHollow:
        Need(s, 3);
        s.depth = s.dims[0];
        s.width = s.dims[1];
        break;
    }

    // The section box places the section about the member's axis; without one the section is centred.
    const double boxW = (p->boxMax[1] - p->boxMin[1]) * f, boxH = (p->boxMax[2] - p->boxMin[2]) * f;
    // The box matches with width and depth exchanged, and the section is not square. Only flats
    // are turned to fit; for other shapes the box test below then fails and they are centred.
    const bool swapped = std::abs(boxW - s.depth) < 1e-6 * (1 + s.depth) &&
                         std::abs(boxH - s.width) < 1e-6 * (1 + s.width) && std::abs(s.width - s.depth) > 1e-9;
    if (swapped && s.shape == SectionShape::Flat) std::swap(s.width, s.depth);
    // Both box sides must match the section within a relative 1e-6. Taking the min of each pair
    // accepts boxes given max-first.
    if (boxW > 0 && boxH > 0 && std::abs(boxW - s.width) < 1e-6 * (1 + s.width) &&
        std::abs(boxH - s.depth) < 1e-6 * (1 + s.depth)) {
        s.yMin = std::min(p->boxMin[1], p->boxMax[1]) * f;
        s.zMin = std::min(p->boxMin[2], p->boxMax[2]) * f;
    } else {
        s.yMin = -s.width / 2;
        s.zMin = -s.depth / 2;
    }
    return s;
}

double SectionArea(const SectionSpec& s) {
    const auto& d = s.dims;
    switch (s.shape) {
    case SectionShape::CircularHollow: {
        // The inner radius is clamped at 0 when the wall reaches the centre.
        const double r = d[0] / 2, ri = std::max(0.0, r - d[1]);
        return std::numbers::pi * (r * r - ri * ri);
    }
    case SectionShape::Flat: return s.width * s.depth;
    // Two legs overlap in a t² corner counted once: a 50×50×5 angle gives 5·95 = 475.
    case SectionShape::Angle: return d[2] * (s.width + s.depth - d[2]);
    // Two full flanges plus the web between them: W 100, D 200, tw 6, tf 10 gives 2000 + 180·6 =
    // 3080.
    case SectionShape::ISection: return 2 * s.width * d[3] + (s.depth - 2 * d[3]) * d[2];
    case SectionShape::RectangularHollow: {
        const double t = d[2];
        if (2 * t >= std::min(s.width, s.depth)) return s.width * s.depth;
        return s.width * s.depth - (s.width - 2 * t) * (s.depth - 2 * t);
    }
    }
    // A shape none of the cases match gives area 0 rather than throwing.
    return 0;
}

SectionSpec GrownOutline(const SectionSpec& s, double by) {
    SectionSpec g = s;
    // The extent grows by 2·by while the minimum corner moves back by `by`, so the growth is equal
    // on each side.
    g.width += 2 * by;
    g.depth += 2 * by;
    g.yMin -= by;
    g.zMin -= by;
    // The circle's diameter grows with its box. Other shapes become Flat so LocalFace draws just
    // their grown rectangle.
    if (g.shape == SectionShape::CircularHollow) g.dims[0] += 2 * by;
    else g.shape = SectionShape::Flat;  // the filled outline of the others is their box
    return g;
}

TopoDS_Face MakeSectionFace(const SectionSpec& s, const gp_Ax3& plane, bool filled, bool halvedCircles) {
    const TopoDS_Face local = LocalFace(s, filled, halvedCircles);
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(s.yMin, s.zMin, 0));
    gp_Trsf place;
    place.SetDisplacement(gp_Ax3(gp::XOY()), plane);
    // place * shift applies the shift first. It moves the face's (0, 0) corner to (yMin, zMin),
    // then maps local x, y and z onto the plane's x direction, y direction and main direction. The
    // true flag makes the transform copy the geometry.
    return TopoDS::Face(BRepBuilderAPI_Transform(local, place * shift, true).Shape());
}

} // namespace wb::geometry
