// Welds: a fillet ring where a member end meets the other element, or a fillet along a given line.
#include "workbench/solids/SolidBuilders.h"

#include "workbench/solids/LineCylinder.h"
#include "workbench/solids/NearPiece.h"
#include "workbench/solids/Placement.h"

#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>
#include <TopoDS_Face.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <gp_Lin.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRep_Builder.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopExp_Explorer.hxx>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

namespace wb::geometry {

namespace {

// Leg length of a fillet of the given throat thickness.
double Leg(double throat) { return throat * std::numbers::sqrt2; }

const BuiltElement& Partner(const BuildContext& ctx, int id) {
    const auto it = ctx.built.find(id);
    if (it == ctx.built.end()) throw RecordError("element " + std::to_string(id) + " has no solid to weld to");
    return it->second;
}

struct Joint {
    const BuiltElement* member = nullptr;
    const BuiltElement* other = nullptr;
    gp_Pnt end;
    gp_Dir inward;  // into the member from its end
    gp_Dir along;   // the member's own direction at that end
    double distance = std::numeric_limits<double>::infinity();
};

// The member end nearest to the other element decides where the weld goes.
Joint FindJoint(const BuiltElement& a, const BuiltElement& b) {
    Joint best;
    for (auto [m, o] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        if (!m->axis) continue;
        const TopoDS_Shape ref = o->axis ? TopoDS_Shape(o->axis->path) : o->shape;
        const MemberAxis& ax = *m->axis;
        const double ds = PointDistance(ax.start, ref), de = PointDistance(ax.end, ref);
        if (ds < best.distance) best = {m, o, ax.start, ax.startTangent, ax.startTangent, ds};
        if (de < best.distance) best = {m, o, ax.end, ax.endTangent.Reversed(), ax.endTangent, de};
    }
    return best;
}

// From the member's end inwards to where it leaves the other element's outline.
gp_Pnt SurfacePoint(const Joint& j, const TopoDS_Shape& tool) {
    const double size = std::max(j.member->axis->section.width, j.member->axis->section.depth);
    const double reach = std::min(j.member->axis->length, 4 * size + 1);
    const auto inside = [&](double t) {
        BRepClass3d_SolidClassifier c(tool, j.end.Translated(gp_Vec(j.inward) * t), 1e-6);
        return c.State() == TopAbs_IN;
    };
    if (!inside(0)) return j.end;
    double lo = 0, hi = -1;
    const int steps = 40;
    for (int i = 1; i <= steps; ++i) {
        const double t = reach * i / steps;
        if (!inside(t)) { hi = t; break; }
        lo = t;
    }
    if (hi < 0) return j.end;
    for (int i = 0; i < 20; ++i) {
        const double mid = (lo + hi) / 2;
        (inside(mid) ? lo : hi) = mid;
    }
    return j.end.Translated(gp_Vec(j.inward) * hi);
}

TopoDS_Shape Ring(const Joint& j, const gp_Pnt& at, double leg) {
    const MemberAxis& ax = *j.member->axis;
    const SectionSpec& s = ax.section;
    const gp_Ax3 plane = ax.SectionPlane(at, j.along);
    const gp_Vec y(plane.XDirection()), z(plane.YDirection()), u(j.inward);
    if (s.shape == SectionShape::CircularHollow) {
        const gp_Pnt c = at.Translated(y * (s.yMin + s.width / 2) + z * (s.zMin + s.depth / 2));
        const double r = s.width / 2;
        BRepBuilderAPI_MakePolygon tri(c.Translated(y * r), c.Translated(y * (r + leg)), c.Translated(y * r + u * leg),
                                       true);
        const TopoDS_Face f = BRepBuilderAPI_MakeFace(tri.Wire(), true).Face();
        return BRepPrimAPI_MakeRevol(f, gp_Ax1(c, j.inward), 2 * std::numbers::pi).Shape();
    }
    // Other sections: a collar round the section's outline.
    const auto rect = [&](double grow) {
        const double y0 = s.yMin - grow, y1 = s.yMin + s.width + grow, z0 = s.zMin - grow, z1 = s.zMin + s.depth + grow;
        BRepBuilderAPI_MakePolygon p(at.Translated(y * y0 + z * z0), at.Translated(y * y1 + z * z0),
                                     at.Translated(y * y1 + z * z1), at.Translated(y * y0 + z * z1), true);
        return p.Wire();
    };
    BRepBuilderAPI_MakeFace f(rect(leg), true);
    TopoDS_Wire hole = rect(0);
    hole.Reverse();
    f.Add(hole);
    return BRepPrimAPI_MakePrism(f.Face(), u * leg).Shape();
}

// The collar a fillet fills round a member: its outline grown by the leg, less the outline.
SectionSpec Collar(const SectionSpec& s, double leg) {
    SectionSpec c = GrownOutline(s, leg);
    if (c.shape == SectionShape::CircularHollow && c.dims.size() >= 2) c.dims[1] = leg;
    return c;
}

// The member's collar over the last `reach` of its length up to the fitted end, straight along the end's
// direction: over the few centimetres a saddle spans, a rail's curve strays a fraction of a millimetre from it, and
// planes and cylinders keep the boolean quick.
TopoDS_Shape EndCollar(const Joint& j, double leg, double reach) {
    const MemberAxis& ax = *j.member->axis;
    const SectionSpec collar = Collar(ax.section, leg);
    const double len = std::min(reach, ax.length);
    const gp_Pnt from = j.end.Translated(gp_Vec(j.inward) * len);
    const gp_Dir out = j.inward.Reversed();
    const TopoDS_Face f = MakeSectionFace(collar, ax.SectionPlane(from, out));
    return BRepPrimAPI_MakePrism(f, gp_Vec(out) * len).Shape();
}

// The other's axis as a straight line where the member's end meets it.
std::optional<gp_Lin> OtherAxisNearEnd(const Joint& j) {
    double first = 0, last = 0;
    const Handle(Geom_Curve) oc = BRep_Tool::Curve(j.other->axis->path, first, last);
    if (oc.IsNull()) return std::nullopt;
    GeomAPI_ProjectPointOnCurve proj(j.end, oc, first, last);
    if (proj.NbPoints() == 0) return std::nullopt;
    gp_Pnt p;
    gp_Vec t;
    oc->D1(proj.LowerDistanceParameter(), p, t);
    if (t.Magnitude() < 1e-12) return std::nullopt;
    return gp_Lin(p, gp_Dir(t));
}

// Round the member's end, with both tubes taken straight there (see EndCollar): where a line along the member
// surface leaves the other's outline. The distance from the other's axis squared is a quadratic along the line, so
// each exit is a root of one.
class RoundTheEnd {
public:
    RoundTheEnd(const Joint& j, const gp_Lin& otherAxis)
        : in_(j.inward), w_(otherAxis.Direction()), q_(otherAxis.Location()) {
        const MemberAxis& ax = *j.member->axis;
        rm_ = ax.section.width / 2;
        const gp_Ax3 plane = ax.SectionPlane(j.end, j.along);
        y_ = gp_Vec(plane.XDirection());
        z_ = gp_Vec(plane.YDirection());
        centre_ = j.end.Translated(y_ * (ax.section.yMin + rm_) + z_ * (ax.section.zMin + rm_));
    }

    double MemberRadius() const { return rm_; }
    gp_Vec Inward() const { return in_; }
    gp_Pnt Centre() const { return centre_; }  // on the member's axis at its end

    // The point `out` off the member's axis at its end, `psi` round from the section's y axis.
    gp_Pnt At(double psi, double out) const {
        return centre_.Translated(y_ * (out * std::cos(psi)) + z_ * (out * std::sin(psi)));
    }

    // How far in from the end the line through `from` leaves the cylinder of `radius` round the other's axis;
    // none when it starts outside it, runs along it, or leaves it beyond `reach`.
    std::optional<double> Exit(const gp_Pnt& from, double radius, double reach) const {
        const gp_Vec a(q_, from);
        const double uw = in_.Dot(w_);
        if (1 - uw * uw < 1e-6 || a.SquareMagnitude() - a.Dot(w_) * a.Dot(w_) >= radius * radius) return std::nullopt;
        const auto crossings = LineMeetsCylinder(from, in_, gp_Ax1(q_, gp_Dir(w_)), radius);
        if (!crossings || crossings->second > reach) return std::nullopt;
        return crossings->second;
    }

private:
    gp_Vec in_, w_, y_, z_;
    gp_Pnt q_, centre_;
    double rm_ = 0;
};

// Length of the line where the member's outer surface meets the other's round outline, sampled round the member.
double SaddleLength(const Joint& j, double reach) {
    const auto axis = OtherAxisNearEnd(j);
    if (!axis) return 0;
    const RoundTheEnd end(j, *axis);
    const double ro = j.other->axis->section.width / 2;
    std::vector<gp_Pnt> line;
    const int samples = 96;
    for (int i = 0; i < samples; ++i) {
        const gp_Pnt rim = end.At(2 * std::numbers::pi * i / samples, end.MemberRadius());
        // A side of the member that never reaches the other's outline leaves no point.
        if (const auto t = end.Exit(rim, ro, reach)) line.push_back(rim.Translated(end.Inward() * *t));
    }
    double length = 0;
    for (std::size_t i = 0; i < line.size(); ++i) length += line[i].Distance(line[(i + 1) % line.size()]);
    return line.size() > 1 ? length : 0;
}

// The fillet between two round tubes built from its cross-sections round the member, rather than by a boolean
// between two tubes at an angle, which costs a hundred times as much. Each section joins where the member's surface,
// and the surface one leg out, leave the other's outline and that outline grown by the leg; the loft through them
// closes round the member. Empty where the member's end does not lie wholly inside the other's outline (a post
// wider than the handrail on it: see FilletsUnderneath).
std::optional<TopoDS_Shape> LoftedSaddle(const Joint& j, const gp_Lin& otherAxis, double inner, double leg, double reach) {
    const RoundTheEnd end(j, otherAxis);
    const double rm = end.MemberRadius(), len = std::min(reach, j.member->axis->length);
    const gp_Vec in = end.Inward();
    const auto exit = [&](const gp_Pnt& from, double radius) { return end.Exit(from, radius, len); };
    const int sections = 32;
    std::vector<TopoDS_Wire> wires;
    for (int i = 0; i < sections; ++i) {
        const double psi = 2 * std::numbers::pi * i / sections;
        const gp_Pnt onMember = end.At(psi, rm), onCollar = end.At(psi, rm + leg);
        const auto t1 = exit(onMember, inner), t2 = exit(onCollar, inner);
        const auto t3 = exit(onCollar, inner + leg), t4 = exit(onMember, inner + leg);
        if (!t1 || !t2 || !t3 || !t4) return std::nullopt;
        BRepBuilderAPI_MakePolygon section(onMember.Translated(in * *t1), onCollar.Translated(in * *t2),
                                           onCollar.Translated(in * *t3), onMember.Translated(in * *t4), true);
        if (!section.IsDone()) return std::nullopt;
        wires.push_back(section.Wire());
    }
    // Lofted as a shell, closed round the member by the same section again; made a solid here and turned by its
    // volume's sign, where the loft's own solid would classify a point against itself to orient it.
    BRepOffsetAPI_ThruSections loft(false, false, 1e-6);
    loft.CheckCompatibility(false);  // every section starts at the same corner and runs the same way
    for (const TopoDS_Wire& w : wires) loft.AddWire(w);
    loft.AddWire(wires.front());
    loft.Build();
    if (!loft.IsDone()) return std::nullopt;
    TopExp_Explorer shells(loft.Shape(), TopAbs_SHELL);
    if (!shells.More()) return std::nullopt;
    TopoDS_Shell shell = TopoDS::Shell(shells.Current());
    shells.Next();
    if (shells.More() || !BRep_Tool::IsClosed(shell)) return std::nullopt;
    const auto solidOf = [](const TopoDS_Shell& sh) {
        BRep_Builder b;
        TopoDS_Solid solid;
        b.MakeSolid(solid);
        b.Add(solid, sh);
        return solid;
    };
    TopoDS_Solid solid = solidOf(shell);
    // Topology only: the loft's walls run between sections it was given.
    if (!BRepCheck_Analyzer(solid, false).IsValid()) return std::nullopt;
    // Only the sign matters here: a coarse adaptive integration tells it fifty times as fast as the exact one.
    GProp_GProps props;
    BRepGProp::VolumeProperties(solid, props, 0.01, true);
    if (props.Mass() < 0) solid = solidOf(TopoDS::Shell(shell.Reversed()));
    if (props.Mass() == 0) return std::nullopt;
    return TopoDS_Shape(solid);
}

// The fillets where a round member wider than the round other (a post under the handrail) meets it: along the two
// stretches of the saddle where the other lies over the member's wall, each from its sections square across the
// corner between the wall and the other's surface, one leg along each. Under a sloping handrail the corner is
// narrow on the side down the slope and wide on the side up it; a fillet stops where the corner is narrower than 30
// degrees or wider than 150, or where the member's wall stops more than half a leg short of the other.
std::optional<WeldPiece> FilletsUnderneath(const Joint& j, const gp_Lin& otherAxis, double radius, double leg) {
    const RoundTheEnd end(j, otherAxis);
    const gp_Pnt centre = end.Centre(), q = otherAxis.Location();
    const double rm = end.MemberRadius();
    const gp_Vec d = end.Inward().Reversed(), w(otherAxis.Direction());
    const gp_Vec across = d.Crossed(w);
    if (across.Magnitude() < 0.1) return std::nullopt;  // meeting at a glancing angle
    const gp_Vec n = across.Normalized(), z = (d - w * d.Dot(w)).Normalized(), side = d.Crossed(n);
    // The point of the other's outline at `phi` round it (0 beneath, facing the member) on the member's wall.
    const auto saddle = [&](double phi, bool front) -> std::optional<gp_Pnt> {
        const gp_Pnt x0 = q.Translated(z * (-radius * std::cos(phi)) + n * (radius * std::sin(phi)));
        const auto crossings = LineMeetsCylinder(x0, w, gp_Ax1(centre, gp_Dir(d)), rm);
        if (!crossings) return std::nullopt;
        for (const double tau : {crossings->second, crossings->first}) {
            const gp_Pnt p = x0.Translated(w * tau);
            if ((gp_Vec(centre, p).Dot(side) > 0) == front) return p;
        }
        return std::nullopt;
    };
    // The corner at a saddle point: down the wall, and along the other's surface away from the wall. The member was
    // fitted with a clearance, so its wall stops short of the other by `gap` there; the fillet bridges it.
    struct Corner {
        gp_Pnt at;
        gp_Vec down, out;
        double gap = 0;
    };
    // How far below `p`, on the member's wall, the fitted member ends: its last crossing of the line down the wall,
    // taken a hair inside it.
    IntCurvesFace_ShapeIntersector member;  // loaded once: the lines below are many
    member.Load(j.member->shape, 1e-7);
    const auto gapBelow = [&](const gp_Pnt& p, const gp_Vec& radial) -> std::optional<double> {
        member.Perform(gp_Lin(p.Translated(radial * -0.01), gp_Dir(d)), -RealLast(), RealLast());
        std::optional<double> top;
        for (int i = 1; member.IsDone() && i <= member.NbPnt(); ++i)
            if (!top || member.WParameter(i) > *top) top = member.WParameter(i);
        if (!top) return std::nullopt;
        return -*top;
    };
    const auto corner = [&](double phi, bool front) -> std::optional<Corner> {
        const auto p = saddle(phi, front);
        if (!p) return std::nullopt;
        gp_Vec fromMember(centre, *p), fromOther(q, *p);
        fromMember -= d * fromMember.Dot(d);
        fromOther -= w * fromOther.Dot(w);
        if (fromMember.Magnitude() < 1e-9 || fromOther.Magnitude() < 1e-9) return std::nullopt;
        const gp_Vec n1 = fromMember.Normalized(), n2 = fromOther.Normalized();
        gp_Vec out = n1 - n2 * n1.Dot(n2);
        const auto gap = gapBelow(*p, n1);
        if (out.Magnitude() < 1e-9 || !gap) return std::nullopt;
        return Corner{*p, d.Reversed(), out.Normalized(), std::max(0.0, *gap)};
    };
    const double narrowest = std::cos(std::numbers::pi / 6), widest = -narrowest;
    const auto narrowEnough = [&](double phi, bool front) {
        const auto c = corner(phi, front);
        return c && c->down.Dot(c->out) >= widest && c->down.Dot(c->out) <= narrowest && c->gap <= leg / 2;
    };
    // Halving towards each end of the stretch from beneath the other.
    const auto reach = [&](double towards, bool front) {
        double in = 0, out = towards;
        if (narrowEnough(out, front)) return out;
        for (int i = 0; i < 30; ++i) {
            const double mid = (in + out) / 2;
            (narrowEnough(mid, front) ? in : out) = mid;
        }
        return in;
    };
    BRep_Builder builder;
    TopoDS_Compound fillets;
    builder.MakeCompound(fillets);
    double length = 0;
    const double quarter = std::numbers::pi / 2 * (1 - 1e-6);
    for (const bool front : {true, false}) {
        if (!narrowEnough(0, front)) return std::nullopt;
        const double from = reach(-quarter, front), to = reach(quarter, front);
        if (to - from < 1e-3) return std::nullopt;
        BRepOffsetAPI_ThruSections loft(true, false, 1e-6);
        loft.CheckCompatibility(false);  // every section starts at the same corner and runs the same way
        const int sections = 16;
        for (int k = 0; k <= sections; ++k) {
            const auto c = corner(from + (to - from) * k / sections, front);
            if (!c) return std::nullopt;
            BRepBuilderAPI_MakePolygon triangle(c->at, c->at.Translated(c->down * (c->gap + leg)),
                                                c->at.Translated(c->out * leg), true);
            if (!triangle.IsDone()) return std::nullopt;
            loft.AddWire(triangle.Wire());
        }
        loft.Build();
        if (!loft.IsDone()) return std::nullopt;
        TopExp_Explorer solid(loft.Shape(), TopAbs_SOLID);
        if (!solid.More() || !BRepCheck_Analyzer(solid.Current(), false).IsValid()) return std::nullopt;
        GProp_GProps props;
        BRepGProp::VolumeProperties(solid.Current(), props, 0.01, true);
        if (props.Mass() <= 0) return std::nullopt;
        builder.Add(fillets, solid.Current());
        for (int k = 0; k < 64; ++k) {  // the length runs along the root, where the fillet meets both
            const auto a = saddle(from + (to - from) * k / 64, front), b = saddle(from + (to - from) * (k + 1) / 64, front);
            if (a && b) length += a->Distance(*b);
        }
    }
    return WeldPiece{fillets, length};
}

// The weld between the two parts, wherever they stand.
BuiltElement WeldParts(int id, const BuiltElement& a, const BuiltElement& b, double thickness) {
    const double leg = Leg(thickness);
    BuiltElement out;
    out.id = id;

    const Joint j = FindJoint(a, b);
    if (j.member && j.other->axis && j.other->axis->section.shape == SectionShape::CircularHollow) {
        // A tube meeting a tube: the fillet follows the true intersection, in the corner between the member's
        // outer surface and the other's outline.
        const SectionSpec& ms = j.member->axis->section;
        const SectionSpec& os = j.other->axis->section;
        const double reach = os.width / 2 + ms.width + leg;
        // Tubes of one size crossing meet in curves that touch, which the boolean cannot resolve reliably: the
        // fillet then sinks a hair into the other tube, which is welded to it anyway.
        const double rm = ms.width / 2, ro = os.width / 2;
        const double sink = std::abs(rm - ro) < 0.05 * rm ? 0.05 * ro : 0.0;
        if (ms.shape == SectionShape::CircularHollow)
            if (const auto axis = OtherAxisNearEnd(j)) {
                if (rm > ro) {
                    if (auto fillets = FilletsUnderneath(j, *axis, ro - sink, leg)) {
                        out.shape = fillets->shape;
                        out.weldLength = fillets->length;
                        return out;
                    }
                } else if (auto lofted = LoftedSaddle(j, *axis, ro - sink, leg, reach)) {
                    out.shape = *lofted;
                    out.weldLength = SaddleLength(j, reach);
                    return out;
                }
            }
        const TopoDS_Shape collar = EndCollar(j, leg, reach);
        // Straight pieces of the other's outline: a weld may lie a hair into the parts it joins.
        TopoDS_Shape shell = FitTool(*j.other, j.end, leg - sink);
        shell = BRepAlgoAPI_Cut(shell, FitTool(*j.other, j.end, -sink)).Shape();
        BRepAlgoAPI_Common common(collar, shell);
        if (!common.IsDone()) throw RecordError("the weld's solid failed");
        if (TopExp_Explorer(common.Shape(), TopAbs_SOLID).More()) {
            out.shape = common.Shape();
            out.weldLength = SaddleLength(j, reach);
            return out;
        }
        // The tubes do not meet: a ring where the member's end comes nearest.
    }
    if (j.member) {
        const gp_Pnt at = SurfacePoint(j, FitTool(*j.other, j.end, 0));
        out.shape = Ring(j, at, leg);
        const SectionSpec& ms = j.member->axis->section;
        out.weldLength = ms.shape == SectionShape::CircularHollow ? std::numbers::pi * ms.width : 2 * (ms.width + ms.depth);
        return out;
    }
    // Two parts without a member end: a short fillet block at their closest points.
    BRepExtrema_DistShapeShape d(a.shape, b.shape);
    if (!d.IsDone() || d.NbSolution() == 0) throw RecordError("the welded parts have no joint");
    const gp_Pnt p1 = d.PointOnShape1(1), p2 = d.PointOnShape2(1);
    const gp_Pnt mid((p1.XYZ() + p2.XYZ()) / 2);
    const double len = 10 * leg;
    out.shape = BRepPrimAPI_MakeBox(mid.Translated(gp_Vec(-len / 2, -leg / 2, -leg / 2)), len, leg, leg).Shape();
    out.weldLength = len;
    return out;
}

} // namespace

BuiltElement BuildWeld(const ElementRecord& e, const WeldRecord& r, const BuildContext& ctx) {
    const BuiltElement& a = Partner(ctx, r.first);
    const BuiltElement& b = Partner(ctx, r.second);
    if (!ctx.welds) return WeldParts(e.id, a, b, r.thickness);
    // Worked out in the axes of a part that is not a long helix, against the piece of the helix it meets: every
    // post and rail that meet alike share one weld.
    const bool fromSecond = a.helix && !b.helix && b.axis;
    const gp_Trsf place = PlacementOf(fromSecond ? b.shape : a.shape), toLocal = place.Inverted();
    const double reach = 6 * LargerSection(a, b) + 4 * Leg(r.thickness);
    const MetPartner la = AsMet(a, b, reach, toLocal), lb = AsMet(b, a, reach, toLocal);
    const std::string key = ShapeKey("weld", {r.thickness}) + la.key + lb.key;
    if (ctx.keyOnly) {
        *ctx.keyOnly = key;
        return {};
    }
    const WeldPiece piece = ctx.welds->Get(key, [&] {
        // Worked in millimetres whatever the document's units: the boolean's tolerances are absolute, and at a
        // twenty-fifth of the size the weld round a post under the handrail came out with faces no mesher covers.
        const double mm = ctx.records.MillimetresPerUnit();
        const BuiltElement local = WeldParts(e.id, Scaled(la.element, mm), Scaled(lb.element, mm), r.thickness * mm);
        return WeldPiece{Scaled(local.shape, 1 / mm), local.weldLength / mm};
    });
    BuiltElement out;
    out.id = e.id;
    out.shape = piece.shape.Moved(TopLoc_Location(place));
    out.weldLength = piece.length;
    return out;
}

namespace {

TopoDS_Shape LineWeldSolid(const LineWeldRecord& r) {
    const double leg = Leg(r.thickness);
    BRep_Builder builder;
    TopoDS_Compound all;
    builder.MakeCompound(all);
    for (std::size_t i = 0; i + 1 < r.line.size(); ++i) {
        const gp_Pnt a = ToPnt(r.line[i]), b = ToPnt(r.line[i + 1]);
        if (a.Distance(b) < 1e-9) continue;
        const gp_Dir run(gp_Vec(a, b));
        // The fillet sits on the side of the line (sides) and back from the face it is laid on (faces).
        Vec3 face = !r.faces.empty() ? r.faces[std::min(i, r.faces.size() - 1)] : r.direction;
        if (face.norm() < 1e-12) face = Vec3(0, 0, 1);
        gp_Vec f = ToVec(face.normalized());
        f -= gp_Vec(run) * f.Dot(gp_Vec(run));
        if (f.Magnitude() < 1e-9) throw RecordError("the weld's face runs along its line");
        f.Normalize();
        gp_Vec side = !r.sides.empty() ? ToVec(r.sides[std::min(i, r.sides.size() - 1)]) : f.Crossed(gp_Vec(run));
        side -= gp_Vec(run) * side.Dot(gp_Vec(run)) + f * side.Dot(f);
        if (side.Magnitude() < 1e-9) side = f.Crossed(gp_Vec(run));
        side.Normalize();
        BRepBuilderAPI_MakePolygon tri(a, a.Translated(side * leg), a.Translated(-f * leg), true);
        const TopoDS_Face t = BRepBuilderAPI_MakeFace(tri.Wire(), true).Face();
        builder.Add(all, BRepPrimAPI_MakePrism(t, gp_Vec(a, b)).Shape());
    }
    if (r.line.size() != 2) return all;
    // A single segment is its own solid rather than a one-item compound.
    TopoDS_Iterator it(all);
    if (!it.More()) throw RecordError("the weld line has no length");
    return it.Value();
}

// A line weld's own axes: from its first point along its first run, upright from the face it is laid on. The plates
// under the treads are welded alike, and in these axes their welds are one solid placed many times.
gp_Trsf LineWeldAxes(const LineWeldRecord& r) {
    for (std::size_t i = 0; i + 1 < r.line.size(); ++i) {
        const gp_Vec run(ToPnt(r.line[i]), ToPnt(r.line[i + 1]));
        if (run.Magnitude() < 1e-9) continue;
        const Vec3 face = !r.faces.empty() ? r.faces.front() : r.direction;
        gp_Vec up = face.norm() > 1e-12 ? ToVec(face.normalized()) : gp_Vec(0, 0, 1);
        up -= run.Normalized() * up.Dot(run.Normalized());
        if (up.Magnitude() < 1e-9) break;
        gp_Trsf toLocal;
        toLocal.SetTransformation(gp_Ax3(ToPnt(r.line.front()), gp_Dir(up), gp_Dir(run)));
        return toLocal.Inverted();
    }
    return {};
}

} // namespace

BuiltElement BuildLineWeld(const ElementRecord& e, const LineWeldRecord& r, const BuildContext& ctx) {
    const gp_Trsf place = LineWeldAxes(r);
    const LineWeldRecord local = Transformed(r, place.Inverted());
    if (ctx.keyOnly) {
        *ctx.keyOnly = LineWeldKey(local);
        return {};
    }
    BuiltElement out;
    out.id = e.id;
    out.shape = Shared(ctx, LineWeldKey(local), [&] { return LineWeldSolid(local); }).Moved(TopLoc_Location(place));
    for (std::size_t i = 0; i + 1 < r.line.size(); ++i) out.weldLength += (r.line[i + 1] - r.line[i]).norm();
    return out;
}

} // namespace wb::geometry
