// Bolt groups: per bolt a hexagon head, a shank through the parts and a nut, as one assembly.
#include "workbench/solids/SolidBuilders.h"

#include "workbench/solids/BoltLayout.h"

#include <TopoDS_Wire.hxx>
#include <TopoDS_Face.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>

#include <gp_Trsf.hxx>

#include <cmath>
#include <vector>
#include <numbers>

namespace wb::geometry {

namespace {

// A hexagon prism of the given width across flats from `base` along `dir` for `height`.
TopoDS_Shape Hexagon(const gp_Ax3& plane, double acrossFlats, double height) {
    const double rc = acrossFlats / std::sqrt(3.0);
    BRepBuilderAPI_MakePolygon poly;
    for (int i = 0; i < 6; ++i) {
        const double a = i * std::numbers::pi / 3;
        poly.Add(plane.Location().Translated(gp_Vec(plane.XDirection()) * (rc * std::cos(a)) +
                                             gp_Vec(plane.YDirection()) * (rc * std::sin(a))));
    }
    poly.Close();
    const TopoDS_Face f = BRepBuilderAPI_MakeFace(poly.Wire(), true).Face();
    return BRepPrimAPI_MakePrism(f, gp_Vec(plane.Direction()) * height).Shape();
}

} // namespace

BuiltElement BuildBolts(const ElementRecord& e, const BoltLayout& layout, const BuildContext& ctx) {
    BuiltElement out;
    out.id = e.id;
    out.bolts = layout;
    if (layout.headPoints.empty()) throw RecordError("the bolt group has no bolts");
    const auto& b = layout.bolt;
    // The group in its own axes (z along the bolts, x towards the second bolt), so equal groups share a solid.
    const gp_Dir axis = ToDir(layout.axis);
    const gp_Pnt origin = ToPnt(layout.headPoints.front());
    gp_Vec row = layout.headPoints.size() > 1 ? gp_Vec(origin, ToPnt(layout.headPoints[1])) : gp_Vec();
    row -= gp_Vec(axis) * row.Dot(gp_Vec(axis));
    const gp_Ax3 frame = row.Magnitude() > 1e-9 ? gp_Ax3(origin, axis, gp_Dir(row)) : gp_Ax3(origin, axis);
    gp_Trsf place;
    place.SetDisplacement(gp_Ax3(gp::XOY()), frame);
    const gp_Trsf toLocal = place.Inverted();

    std::vector<gp_Pnt> heads;
    std::string key = ShapeKey("bolts|" + b.name, {b.diameter, b.headAcrossFlats, b.headHeight, b.nutHeight,
                                                   layout.length, layout.grip});
    for (const Vec3& p : layout.headPoints) {
        heads.push_back(ToPnt(p).Transformed(toLocal));
        key += ShapeKey("", {heads.back().X(), heads.back().Y(), heads.back().Z()});
    }
    const TopoDS_Shape local = Shared(ctx, key, [&] {
        BRep_Builder builder;
        TopoDS_Compound group;
        builder.MakeCompound(group);
        for (const gp_Pnt& head : heads) {
            const gp_Dir up = gp::DZ();
            builder.Add(group, Hexagon(gp_Ax3(head, up), b.headAcrossFlats, b.headHeight));
            const gp_Pnt tip = head.Translated(gp_Vec(up) * -layout.length);
            builder.Add(group, BRepPrimAPI_MakeCylinder(gp_Ax2(tip, up), b.diameter / 2, layout.length).Shape());
            const gp_Pnt nut = head.Translated(gp_Vec(up) * -(layout.grip + b.nutHeight));
            builder.Add(group, Hexagon(gp_Ax3(nut, up), b.headAcrossFlats, b.nutHeight));
        }
        return TopoDS_Shape(group);
    });
    out.shape = local.Moved(TopLoc_Location(place));
    return out;
}

} // namespace wb::geometry
