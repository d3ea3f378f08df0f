// Fitted member ends: the end nearer to the other element is cut back to that element's outline.
#include "workbench/geometry/SolidBuilders.h"

#include <TopoDS_Wire.hxx>
#include <TopoDS_Face.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <limits>

namespace wb::geometry {

namespace {

double Distance(const gp_Pnt& p, const TopoDS_Shape& s) {
    BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(p).Vertex(), s);
    return d.IsDone() && d.NbSolution() > 0 ? d.Value() : std::numeric_limits<double>::infinity();
}

bool Inside(const TopoDS_Shape& tool, const gp_Pnt& p) {
    BRepClass3d_SolidClassifier c(tool, p, 1e-6);
    return c.State() == TopAbs_IN;
}

} // namespace

TopoDS_Shape FitTool(const BuiltElement& to, const gp_Pnt& near, double gap) {
    if (!to.axis) return to.shape;
    const MemberAxis& ax = *to.axis;
    // A clearance also keeps equal tubes from touching tangentially, which the boolean cut cannot resolve.
    const SectionSpec outline = gap > 0 ? GrownOutline(ax.section, gap) : ax.section;
    BRepAdaptor_Curve curve(ax.path);
    if (curve.GetType() == GeomAbs_Line) {
        const TopoDS_Face f = MakeSectionFace(outline, ax.SectionPlane(ax.start, ax.startTangent), true);
        return BRepPrimAPI_MakePrism(f, gp_Vec(ax.startTangent) * ax.length).Shape();
    }
    // A curved member is met only locally: a straight piece of its outline along the tangent there will do.
    double first = 0, last = 0;
    const Handle(Geom_Curve) c = BRep_Tool::Curve(ax.path, first, last);
    double u = first;
    if (!c.IsNull()) {
        GeomAPI_ProjectPointOnCurve proj(near, c, first, last);
        if (proj.NbPoints() > 0) u = proj.LowerDistanceParameter();
    }
    gp_Pnt p;
    gp_Vec t;
    curve.D1(u, p, t);
    const gp_Dir td(t);
    const double len = 4 * std::max(ax.section.width, ax.section.depth);
    const gp_Pnt from = p.Translated(gp_Vec(td) * (-len / 2));
    const TopoDS_Face f = MakeSectionFace(outline, ax.SectionPlane(from, td), true);
    return BRepPrimAPI_MakePrism(f, gp_Vec(td) * len).Shape();
}

void TrimMemberEnd(BuiltElement& member, const BuiltElement& to, double gap) {
    if (!member.axis) return;
    const TopoDS_Shape reference = to.axis ? TopoDS_Shape(to.axis->path) : to.shape;
    const double dStart = Distance(member.axis->start, reference);
    const double dEnd = Distance(member.axis->end, reference);
    const gp_Pnt fitted = dStart <= dEnd ? member.axis->start : member.axis->end;
    const gp_Pnt kept = dStart <= dEnd ? member.axis->end : member.axis->start;

    BRepAlgoAPI_Cut cut(member.shape, FitTool(to, fitted, gap));
    if (!cut.IsDone()) throw RecordError("fitting to element " + std::to_string(to.id) + " failed");
    // Cutting may leave a stub beyond the other element: keep the piece that holds the member's other end.
    TopoDS_Shape best;
    double bestDistance = std::numeric_limits<double>::infinity();
    int pieces = 0;
    for (TopExp_Explorer ex(cut.Shape(), TopAbs_SOLID); ex.More(); ex.Next(), ++pieces) {
        const double d = Distance(kept, ex.Current());
        if (d < bestDistance) {
            bestDistance = d;
            best = ex.Current();
        }
    }
    if (pieces == 0) throw RecordError("fitting to element " + std::to_string(to.id) + " left nothing");
    member.shape = best;
}

} // namespace wb::geometry

namespace wb::geometry {

void TrimHelixEnd(const BuiltElement& member, const BuiltElement& to, double gap, HelixTrim& trim) {
    if (!member.axis) return;
    BRepAdaptor_Curve curve(member.axis->path);
    const double u0 = curve.FirstParameter(), u1 = curve.LastParameter();
    const auto at = [&](double f) { return curve.Value(u0 + f * (u1 - u0)); };
    const TopoDS_Shape reference = to.axis ? TopoDS_Shape(to.axis->path) : to.shape;
    const bool fromStart = Distance(at(trim.from), reference) <= Distance(at(trim.to), reference);
    const double end = fromStart ? trim.from : trim.to, other = fromStart ? trim.to : trim.from;
    const TopoDS_Shape tool = FitTool(to, at(end), gap);
    if (!Inside(tool, at(end))) return;

    // Walk from the fitted end towards the other until the path leaves the outline, then close in on the exit.
    const int steps = 64;
    double inside = end, outside = end;
    bool found = false;
    for (int i = 1; i <= steps && !found; ++i) {
        const double f = end + (other - end) * i / steps;
        if (Inside(tool, at(f))) inside = f;
        else {
            outside = f;
            found = true;
        }
    }
    if (!found) return;  // the whole member lies inside: leave it rather than remove it
    for (int i = 0; i < 30; ++i) {
        const double mid = (inside + outside) / 2;
        (Inside(tool, at(mid)) ? inside : outside) = mid;
    }
    (fromStart ? trim.from : trim.to) = outside;
}

HelixRecord SubHelix(const HelixRecord& r, const HelixTrim& trim) {
    HelixRecord out = r;
    const Vec3 n = r.axis.normalized();
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(ToPnt(r.center), ToDir(n)), r.sweep * trim.from);
    const gp_Pnt start = ToPnt(r.start).Transformed(turn);
    const Vec3 lift = n * (r.rise * trim.from);
    out.start = Vec3(start.X(), start.Y(), start.Z()) + lift;
    out.center = r.center + lift;
    out.sweep = r.sweep * (trim.to - trim.from);
    out.rise = r.rise * (trim.to - trim.from);
    return out;
}

} // namespace wb::geometry
