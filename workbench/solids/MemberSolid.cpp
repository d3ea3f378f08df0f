// Straight members: the catalogue section swept along the member's axis.
#include "workbench/solids/SolidBuilders.h"

#include "workbench/solids/Placement.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <gp.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <cmath>

namespace wb::geometry {

gp_Ax3 MemberPlane(const gp_Pnt& origin, const gp_Dir& axis, const gp_Dir& up) {
    gp_Vec x(axis), z(up);
    z -= x * z.Dot(x);
    if (z.Magnitude() < 1e-9) {
        // The orientation runs along the member: take the world direction least aligned with it.
        z = std::abs(x.Z()) < 0.9 ? gp_Vec(0, 0, 1) : gp_Vec(1, 0, 0);
        z -= x * z.Dot(x);
    }
    const gp_Dir zd(z);
    const gp_Dir yd = zd.Crossed(gp_Dir(x));
    return gp_Ax3(origin, gp_Dir(x), yd);
}

gp_Ax3 MemberAxis::SectionPlane(const gp_Pnt& p, const gp_Dir& tangent) const {
    return MemberPlane(p, tangent, upHint);
}

BuiltElement BuildMember(const ElementRecord& e, const MemberRecord& r, const BuildContext& ctx) {
    const SectionSpec section = ResolveSection(ctx.catalogs, ctx.records, r.profile);
    const gp_Dir x = ToDir(r.axis);
    const gp_Pnt start = ToPnt(r.start);
    const gp_Pnt end = start.Translated(gp_Vec(x) * r.length);

    MemberAxis axis;
    axis.section = section;
    axis.start = start;
    axis.end = end;
    axis.startTangent = axis.endTangent = x;
    // A zero orientation leaves the choice of the section's z to MemberPlane.
    axis.upHint = r.orientation.norm() > 1e-12 ? ToDir(r.orientation) : x;
    axis.length = r.length;
    axis.path = BRepBuilderAPI_MakeEdge(start, end).Edge();

    // Built along z in its own axes (the section plane at the start), so equal members are one solid placed many times.
    const TopoDS_Shape local = Shared(ctx, SectionKey(section) + ShapeKey("|member", {r.length}), [&] {
        const TopoDS_Face face = MakeSectionFace(section, gp_Ax3(gp::XOY()));
        BRepPrimAPI_MakePrism prism(face, gp_Vec(0, 0, r.length));
        if (!prism.IsDone()) throw RecordError("the member's solid failed");
        return prism.Shape();
    });
    gp_Trsf place;
    place.SetDisplacement(gp_Ax3(gp::XOY()), axis.SectionPlane(start, x));

    BuiltElement out;
    out.id = e.id;
    out.shape = local.Moved(TopLoc_Location(place));
    out.axis = std::move(axis);
    return out;
}

} // namespace wb::geometry
