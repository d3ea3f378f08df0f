// Bolt groups: per bolt a hexagon head, a shank through the parts and a nut, as one assembly.
#include "workbench/geometry/SolidBuilders.h"

#include "workbench/geometry/BoltLayout.h"

#include <TopoDS_Wire.hxx>
#include <TopoDS_Face.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>

#include <cmath>
#include <numbers>

namespace wb::geometry {

namespace {

// A hexagon prism of the given width across flats from `base` along `dir` for `height`.
TopoDS_Shape Hexagon(const gp_Ax3& plane, double acrossFlats, double height) {
    // The corner radius: a regular hexagon's width across flats is rc·√3, so 24 across flats gives
    // rc ≈ 13.86. The corners start on the plane's X direction and step by 60 degrees.
    const double rc = acrossFlats / std::sqrt(3.0);
    BRepBuilderAPI_MakePolygon poly;
    for (int i = 0; i < 6; ++i) {
        const double a = i * std::numbers::pi / 3;
        poly.Add(plane.Location().Translated(gp_Vec(plane.XDirection()) * (rc * std::cos(a)) +
                                             gp_Vec(plane.YDirection()) * (rc * std::sin(a))));
    }
    poly.Close();
    // The true flag asks for a planar face, which the six coplanar corners allow. The prism then
    // rises from it along the plane's normal.
    const TopoDS_Face f = BRepBuilderAPI_MakeFace(poly.Wire(), true).Face();
    return BRepPrimAPI_MakePrism(f, gp_Vec(plane.Direction()) * height).Shape();
}

} // namespace

BuiltElement BuildBolts(const ElementRecord& e, const BoltsRecord& r, const BuildContext& ctx) {
    // The layout comes from the records and catalogs alone, not from built solids.
    const BoltLayout layout = LayoutBolts(r, ctx.records, ctx.catalogs);
    const gp_Dir axis = ToDir(layout.axis);
    const auto& b = layout.bolt;

    BRep_Builder builder;
    TopoDS_Compound group;
    // Head, shank and nut stay separate shapes in one compound, and nothing is fused.
    builder.MakeCompound(group);
    for (const Vec3& p : layout.headPoints) {
        const gp_Pnt head = ToPnt(p);
        const gp_Ax3 up(head, axis);
        builder.Add(group, Hexagon(up, b.headAcrossFlats, b.headHeight));
        // The shank runs from `length` below the head point up to it, so it ends where the head
        // prism begins rising along the axis.
        const gp_Pnt tip = head.Translated(gp_Vec(axis) * -layout.length);
        builder.Add(group, BRepPrimAPI_MakeCylinder(gp_Ax2(tip, axis), b.diameter / 2, layout.length).Shape());
        // The nut starts grip + nut height below the head and rises toward it, so its top meets
        // the far side of the clamped stack. For example, grip 20 and nut height 8 span 28 to 20
        // below the head.
        const gp_Pnt nut = head.Translated(gp_Vec(axis) * -(layout.grip + b.nutHeight));
        builder.Add(group, Hexagon(gp_Ax3(nut, axis), b.headAcrossFlats, b.nutHeight));
    }
    BuiltElement out;
    out.id = e.id;
    out.shape = group;
    return out;
}

} // namespace wb::geometry
