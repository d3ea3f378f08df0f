// Fitted member ends: each end that meets another element is coped to that element's surface.
#include "workbench/solids/SolidBuilders.h"

#include "workbench/solids/NearPiece.h"
#include "workbench/solids/Placement.h"

#include <TopoDS_Wire.hxx>
#include <TopoDS_Face.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Lin.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <limits>

namespace wb::geometry {

double PointDistance(const gp_Pnt& p, const TopoDS_Shape& s) {
    BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(p).Vertex(), s);
    return d.IsDone() && d.NbSolution() > 0 ? d.Value() : std::numeric_limits<double>::infinity();
}

namespace {

bool Inside(const TopoDS_Shape& tool, const gp_Pnt& p) {
    BRepClass3d_SolidClassifier c(tool, p, 1e-6);
    return c.State() == TopAbs_IN;
}

// The point of a member's path nearest to `near`, and the path's direction there.
void NearestOnPath(const MemberAxis& ax, const gp_Pnt& near, gp_Pnt& p, gp_Dir& tangent) {
    BRepAdaptor_Curve curve(ax.path);
    double first = 0, last = 0;
    const Handle(Geom_Curve) c = BRep_Tool::Curve(ax.path, first, last);
    double u = first;
    if (!c.IsNull()) {
        GeomAPI_ProjectPointOnCurve proj(near, c, first, last);
        if (proj.NbPoints() > 0) u = proj.LowerDistanceParameter();
    }
    gp_Vec t;
    curve.D1(u, p, t);
    tangent = gp_Dir(t);
}

// Everything on the far side of the other member's centre line, seen from the fitted member, over a width that
// takes in the fitted member whole: with the outline it copes a wider member to the other's outline.
TopoDS_Shape BeyondCentre(const MemberAxis& member, const BuiltElement& to, const gp_Pnt& fittedEnd,
                          const gp_Dir& towardsEnd) {
    gp_Pnt p;
    gp_Dir t;
    NearestOnPath(*to.axis, fittedEnd, p, t);
    gp_Vec n(towardsEnd);
    n -= gp_Vec(t) * n.Dot(gp_Vec(t));
    if (n.Magnitude() < 1e-9) return {};
    const gp_Dir z(n);
    const double size = 4 * std::max({member.section.width, member.section.depth, to.axis->section.width,
                                      to.axis->section.depth});
    const gp_Dir y = z.Crossed(t);
    const gp_Pnt corner = p.Translated(gp_Vec(t) * (-size / 2) + gp_Vec(y) * (-size / 2));
    return BRepPrimAPI_MakeBox(gp_Ax2(corner, z, t), size, size, size).Shape();
}

// The cut solid's piece that holds `keep` (or comes nearest to it).
TopoDS_Shape PieceHolding(const TopoDS_Shape& cut, const gp_Pnt& keep, int against) {
    TopoDS_Shape best;
    int pieces = 0;
    for (TopExp_Explorer ex(cut, TopAbs_SOLID); ex.More() && pieces < 2; ex.Next(), ++pieces) best = ex.Current();
    if (pieces == 1) return best;  // measuring distances to a rail of many faces costs more than its cut
    best.Nullify();
    double bestDistance = std::numeric_limits<double>::infinity();
    for (TopExp_Explorer ex(cut, TopAbs_SOLID); ex.More(); ex.Next()) {
        const double d = PointDistance(keep, ex.Current());
        if (d < bestDistance) {
            bestDistance = d;
            best = ex.Current();
        }
    }
    if (best.IsNull()) throw RecordError("fitting to element " + std::to_string(against) + " left nothing");
    return best;
}

} // namespace

TopoDS_Shape FitTool(const BuiltElement& to, const gp_Pnt& near, double gap) {
    if (!to.axis) return to.shape;
    const MemberAxis& ax = *to.axis;
    // A clearance also keeps equal tubes from touching tangentially, which the boolean cut cannot resolve.
    const SectionSpec outline = gap != 0 ? GrownOutline(ax.section, gap) : ax.section;
    BRepAdaptor_Curve curve(ax.path);
    if (curve.GetType() == GeomAbs_Line) {
        const TopoDS_Face f = MakeSectionFace(outline, ax.SectionPlane(ax.start, ax.startTangent), true);
        return BRepPrimAPI_MakePrism(f, gp_Vec(ax.startTangent) * ax.length).Shape();
    }
    const double len = 4 * std::max(ax.section.width, ax.section.depth);
    // A curved member is met only locally: a straight piece of its outline along the tangent there will do.
    gp_Pnt p;
    gp_Dir td;
    NearestOnPath(ax, near, p, td);
    const gp_Pnt from = p.Translated(gp_Vec(td) * (-len / 2));
    const TopoDS_Face f = MakeSectionFace(outline, ax.SectionPlane(from, td), true);
    return BRepPrimAPI_MakePrism(f, gp_Vec(td) * len).Shape();
}

namespace {

// Cuts `shape` by the tools and keeps the piece that holds `keep`.
TopoDS_Shape CutKeeping(const TopoDS_Shape& shape, const TopTools_ListOfShape& tools, const gp_Pnt& keep, int against) {
    TopTools_ListOfShape args;
    args.Append(shape);
    BRepAlgoAPI_Cut cut;
    cut.SetArguments(args);
    cut.SetTools(tools);
    cut.SetNonDestructive(true);  // partners are shared by members fitted side by side
    cut.Build();
    if (!cut.IsDone()) throw RecordError("fitting to element " + std::to_string(against) + " failed");
    // Cutting may leave stubs beyond the other elements.
    return PieceHolding(cut.Shape(), keep, against);
}

// The end of the member nearer to the partner.
bool FittedAtStart(const MemberAxis& member, const BuiltElement& to) {
    const TopoDS_Shape reference = to.axis ? TopoDS_Shape(to.axis->path) : to.shape;
    return PointDistance(member.start, reference) <= PointDistance(member.end, reference);
}

// The clearance a fitted end keeps from its partner's outline. A straight piece stands in for a curved partner: the
// clearance grows by how far the curve strays from it across this member's width, so the fitted end never reaches
// into the curve.
double Clearance(const MemberAxis& member, const FitPartner& f) {
    double gap = std::max(0.0, f.gap);
    const BuiltElement& to = *f.to;
    if (to.helix && to.axis) {
        const HelixRecord& h = *to.helix;
        const Vec3 n = h.axis.normalized(), d = h.start - h.center;
        const double r = (d - d.dot(n) * n).norm(), c = std::abs(h.sweep) > 1e-12 ? h.rise / h.sweep : 0;
        const double halfWidth = std::max(member.section.width, member.section.depth) / 2;
        gap += halfWidth * halfWidth * r / (r * r + c * c) / 2 + 0.01 * halfWidth;
    }
    return gap;
}

// The axis of a round section's tube through the path's point `at`: the section may stand off the path.
gp_Ax1 TubeAxis(const MemberAxis& ax, const gp_Pnt& at, const gp_Dir& tangent) {
    const gp_Ax3 plane = ax.SectionPlane(at, tangent);
    const SectionSpec& s = ax.section;
    return gp_Ax1(at.Translated(gp_Vec(plane.XDirection()) * (s.yMin + s.width / 2) +
                                gp_Vec(plane.YDirection()) * (s.zMin + s.depth / 2)),
                  tangent);
}

// A straight round post reaching across the one round member it is fitted to, and wider than it (a post under the
// handrail), is coped without a boolean. None for any other layout.
std::optional<TopoDS_Shape> CopePostTop(const BuiltElement& member, const std::vector<FitPartner>& partners) {
    const MemberAxis& ax = *member.axis;
    if (partners.size() != 1 || member.helix || ax.section.shape != SectionShape::CircularHollow ||
        ax.section.dims.size() < 2 || BRepAdaptor_Curve(ax.path).GetType() != GeomAbs_Line)
        return std::nullopt;
    const BuiltElement& to = *partners.front().to;
    if (!to.axis || to.axis->section.shape != SectionShape::CircularHollow ||
        ax.section.width <= 0.9 * to.axis->section.width)
        return std::nullopt;
    const bool atStart = FittedAtStart(ax, to);
    const gp_Pnt fitted = atStart ? ax.start : ax.end;
    const gp_Dir towardsEnd = atStart ? ax.startTangent.Reversed() : ax.endTangent;
    const gp_Ax1 tube = TubeAxis(ax, atStart ? ax.end : ax.start, ax.startTangent);
    gp_Pnt p;
    gp_Dir t;
    NearestOnPath(*to.axis, fitted, p, t);
    gp_Vec beyond(towardsEnd);
    beyond -= gp_Vec(t) * beyond.Dot(gp_Vec(t));
    if (beyond.Magnitude() < 1e-9) return std::nullopt;
    const gp_Ax1 other = TubeAxis(*to.axis, p, t);
    const double outer = ax.section.width / 2, radius = to.axis->section.width / 2 + Clearance(ax, partners.front());
    // Only a post that reaches into the other's outline is coped to it; the boolean leaves one short of it alone.
    if (gp_Lin(other).Distance(TubeAxis(ax, fitted, ax.startTangent).Location()) > radius) return std::nullopt;
    return CopeAcross(tube.Location(), towardsEnd, outer, outer - ax.section.dims[1], other, radius, p,
                      gp_Dir(beyond));
}

// A round rail whose every fitted end meets a straight round post wider than itself is coped without a boolean,
// which would cost a hundred times as much. None when any end asks for more.
std::optional<TopoDS_Shape> CopeRailEnds(const BuiltElement& member, const std::vector<FitPartner>& partners) {
    const MemberAxis& ax = *member.axis;
    if (!member.helix || ax.section.shape != SectionShape::CircularHollow) return std::nullopt;
    TopoDS_Shape shape = member.shape;
    for (const FitPartner& f : partners) {
        const BuiltElement& to = *f.to;
        if (!to.axis || to.axis->section.shape != SectionShape::CircularHollow ||
            ax.section.width > 0.9 * to.axis->section.width)
            return std::nullopt;
        BRepAdaptor_Curve path(to.axis->path);
        if (path.GetType() != GeomAbs_Line) return std::nullopt;
        const gp_Lin line = path.Line();
        const gp_Pnt end = FittedAtStart(ax, to) ? ax.start : ax.end;
        const auto coped = CopeTubeEnd(shape, end, TubeAxis(*to.axis, line.Location(), line.Direction()),
                                       to.axis->section.width / 2 + Clearance(ax, f));
        if (!coped) return std::nullopt;
        shape = *coped;
    }
    return shape;
}

// The member with its ends coped to the partners, wherever they stand.
BuiltElement FitEndsHere(const BuiltElement& member, const std::vector<FitPartner>& partners) {
    BuiltElement out = member;
    if (!member.axis) return out;
    const MemberAxis& ax = *member.axis;
    if (auto coped = CopeRailEnds(member, partners)) {
        out.shape = *coped;
        return out;
    }
    if (auto coped = CopePostTop(member, partners)) {
        out.shape = *coped;
        return out;
    }
    BRepAdaptor_Curve path(ax.path);
    const gp_Pnt middle = path.Value((path.FirstParameter() + path.LastParameter()) / 2);

    TopTools_ListOfShape tools;
    int last = 0;
    for (const FitPartner& f : partners) {
        const BuiltElement& to = *f.to;
        const bool atStart = FittedAtStart(ax, to);
        const gp_Pnt fitted = atStart ? ax.start : ax.end;
        tools.Append(FitTool(to, fitted, Clearance(ax, f)));
        // A member wider than the other's outline is cut to it over its whole width, leaving no strips beside it.
        if (to.axis && ax.section.width > 0.9 * to.axis->section.width) {
            const gp_Dir towardsEnd = atStart ? ax.startTangent.Reversed() : ax.endTangent;
            const TopoDS_Shape beyond = BeyondCentre(ax, to, fitted, towardsEnd);
            if (!beyond.IsNull()) tools.Append(beyond);
        }
        last = to.id;
    }
    // A helix member is cut whole: it is swept in short pieces, so the boolean meets only the pieces at its ends.
    out.shape = CutKeeping(member.shape, tools, middle, last);
    return out;
}

} // namespace

BuiltElement FitEnds(const BuiltElement& member, const std::vector<FitPartner>& partners, const BuildContext& ctx) {
    if (!ctx.shapes || !member.axis) return FitEndsHere(member, partners);
    // Worked out in the member's own axes against the parts of the partners it meets: every post under the handrail
    // and every rail between two posts that meet alike is coped once.
    const gp_Trsf place = PlacementOf(member.shape), toLocal = place.Inverted();
    std::string key = ShapeKey("fit", member.shape);
    std::vector<MetPartner> met;
    met.reserve(partners.size());
    for (const FitPartner& f : partners) {
        met.push_back(AsMet(*f.to, member, 6 * LargerSection(member, *f.to) + 2 * f.gap, toLocal));
        key += met.back().key + ShapeKey("", {f.gap});
    }
    if (ctx.keyOnly) {
        *ctx.keyOnly = key;
        return member;
    }
    const TopoDS_Shape own = ctx.shapes->Get(key, [&] {
        std::vector<FitPartner> local;
        for (std::size_t i = 0; i < partners.size(); ++i) local.push_back({&met[i].element, partners[i].gap});
        return FitEndsHere(Transformed(member, toLocal), local).shape;
    });
    BuiltElement out = member;
    out.shape = own.Moved(TopLoc_Location(place));
    return out;
}

void TrimHelixEnd(const BuiltElement& member, const BuiltElement& to, double gap, HelixTrim& trim) {
    if (!member.axis) return;
    BRepAdaptor_Curve curve(member.axis->path);
    const double u0 = curve.FirstParameter(), u1 = curve.LastParameter();
    const auto at = [&](double f) { return curve.Value(u0 + f * (u1 - u0)); };
    const TopoDS_Shape reference = to.axis ? TopoDS_Shape(to.axis->path) : to.shape;
    const bool fromStart = PointDistance(at(trim.from), reference) <= PointDistance(at(trim.to), reference);
    const double end = fromStart ? trim.from : trim.to, other = fromStart ? trim.to : trim.from;
    const TopoDS_Shape tool = FitTool(to, at(end), std::max(0.0, gap));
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
