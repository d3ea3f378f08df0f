// Plates: a box in the plate's axes, moved by its offset, with its hole patterns cut through.
#include "workbench/solids/SolidBuilders.h"

#include <TopoDS_Wire.hxx>
#include <TopoDS_Face.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

namespace wb::geometry {

namespace {

// Plate axes: origin, x, z = normal, y = z × x.
gp_Ax3 PlateAxes(const PlateRecord& r) {
    const gp_Dir z = ToDir(r.normal);
    gp_Vec x = ToVec(r.xDirection);
    x -= gp_Vec(z) * x.Dot(gp_Vec(z));
    return gp_Ax3(ToPnt(r.origin), z, gp_Dir(x));
}

// The body's extent across the thickness, from the plate's plane.
double ThicknessStart(const PlateRecord& r) {
    switch (r.code) {
    case 1: return -r.thickness;
    case 2: return 0.0;
    default: return -r.thickness / 2;
    }
}

gp_Pnt InAxes(const gp_Ax3& ax, double x, double y, double z) {
    return ax.Location().Translated(gp_Vec(ax.XDirection()) * x + gp_Vec(ax.YDirection()) * y +
                                    gp_Vec(ax.Direction()) * z);
}

} // namespace

BuiltElement BuildPlate(const ElementRecord& e, const PlateRecord& r, const BuildContext& ctx) {
    // Built in the plate's own axes, so equal plates with equal holes are one solid placed many times.
    std::string key = ShapeKey("plate", {r.width, r.height, r.thickness, double(r.code), r.offset.x(), r.offset.y(),
                                         r.offset.z()});
    for (const HoleRecord& h : r.holes)
        key += ShapeKey("hole", {h.diameter, h.pitch1, h.pitch2, double(h.rows), double(h.columns), h.first.x(),
                                 h.first.y(), h.first.z(), h.normal.x(), h.normal.y(), h.normal.z()});
    const TopoDS_Shape local = Shared(ctx, key, [&] {
        const gp_Ax3 ax(gp::XOY());
        const gp_Pnt corner = InAxes(ax, r.offset.x() - r.width / 2, r.offset.y() - r.height / 2,
                                     r.offset.z() + ThicknessStart(r));
        TopoDS_Shape body =
            BRepPrimAPI_MakeBox(gp_Ax2(corner, ax.Direction(), ax.XDirection()), r.width, r.height, r.thickness).Shape();

        TopTools_ListOfShape tools;
        const double through = r.thickness * 4 + std::abs(r.offset.z()) * 2 + 1;
        for (const HoleRecord& h : r.holes) {
            // The hole axis is given in plate axes; (0, 0, 0) means across the plate.
            Vec3 n = h.normal.norm() > 1e-12 ? h.normal.normalized() : Vec3(0, 0, 1);
            const gp_Dir dir(n.x(), n.y(), n.z());
            for (int row = 0; row < h.rows; ++row)
                for (int col = 0; col < h.columns; ++col) {
                    const gp_Pnt c = InAxes(ax, h.first.x() + col * h.pitch2, h.first.y() - row * h.pitch1, h.first.z());
                    const gp_Pnt base = c.Translated(gp_Vec(dir) * (-through / 2));
                    tools.Append(BRepPrimAPI_MakeCylinder(gp_Ax2(base, dir), h.diameter / 2, through).Shape());
                }
        }
        if (tools.IsEmpty()) return body;
        BRepAlgoAPI_Cut cut;
        TopTools_ListOfShape args;
        args.Append(body);
        cut.SetArguments(args);
        cut.SetTools(tools);
        cut.Build();
        if (!cut.IsDone()) throw RecordError("cutting the plate's holes failed");
        return cut.Shape();
    });
    gp_Trsf place;
    place.SetDisplacement(gp_Ax3(gp::XOY()), PlateAxes(r));
    BuiltElement out;
    out.id = e.id;
    out.shape = local.Moved(TopLoc_Location(place));
    return out;
}

} // namespace wb::geometry
