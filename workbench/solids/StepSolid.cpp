// Steps: a tread plate shaped as a sector of the step angle, its sleeve round the tube, its nosing and the
// down-turned edge at its outer end that the railing plates are bolted to.
#include "workbench/solids/SolidBuilders.h"

#include "workbench/records/CatalogLookup.h"

#include <TopoDS_Wire.hxx>
#include <TopoDS_Face.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Circ.hxx>

#include <cmath>
#include <numbers>

namespace wb::geometry {

namespace {

gp_Pnt Polar(double r, double phi, double z) { return gp_Pnt(r * std::cos(phi), r * std::sin(phi), z); }

// Sector from angle a0 to a1 between the radii rIn and rOut, in the plane z.
TopoDS_Face SectorFace(double rIn, double rOut, double a0, double a1, double z) {
    const double am = (a0 + a1) / 2;
    BRepBuilderAPI_MakeWire w;
    const auto outer = GC_MakeArcOfCircle(Polar(rOut, a0, z), Polar(rOut, am, z), Polar(rOut, a1, z)).Value();
    w.Add(BRepBuilderAPI_MakeEdge(outer).Edge());
    if (rIn > 1e-9) {
        w.Add(BRepBuilderAPI_MakeEdge(Polar(rOut, a1, z), Polar(rIn, a1, z)).Edge());
        const auto inner = GC_MakeArcOfCircle(Polar(rIn, a1, z), Polar(rIn, am, z), Polar(rIn, a0, z)).Value();
        w.Add(BRepBuilderAPI_MakeEdge(inner).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(Polar(rIn, a0, z), Polar(rOut, a0, z)).Edge());
    } else {
        w.Add(BRepBuilderAPI_MakeEdge(Polar(rOut, a1, z), gp_Pnt(0, 0, z)).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, z), Polar(rOut, a0, z)).Edge());
    }
    return BRepBuilderAPI_MakeFace(w.Wire(), true).Face();
}

TopoDS_Face RingFace(double rIn, double rOut, double z) {
    const auto circle = [z](double r) {
        return BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(0, 0, z), gp::DZ()), r))).Wire();
    };
    BRepBuilderAPI_MakeFace f(circle(rOut), true);
    if (rIn > 1e-9) {
        TopoDS_Wire hole = circle(rIn);
        hole.Reverse();
        f.Add(hole);
    }
    return f.Face();
}

TopoDS_Shape Slab(const TopoDS_Face& f, double t) { return BRepPrimAPI_MakePrism(f, gp_Vec(0, 0, t)).Shape(); }

} // namespace

BuiltElement BuildStep(const ElementRecord& e, const UserObjectRecord& r, const BuildContext& ctx, int turnSense) {
    const StepGeometry g = LookupStep(ctx.catalogs, r.database, r.name, ctx.records.MillimetresPerUnit());
    const double R = g.radius, t = g.shape.plateThickness;
    const double rs = std::max(0.0, g.shape.sleeveRadius);
    // A thin sleeve wall (half the tread) clears the tube sizes a step is sold for.
    const double bore = rs > t / 2 ? rs - t / 2 : 0.0;
    const double half = g.angle / 2 * std::numbers::pi / 180;

    // Every step of one kind is the same solid in its own axes: built once, placed many times.
    const std::string key = ShapeKey("step|" + r.database + "|" + r.name, {double(turnSense)});
    const TopoDS_Shape local = Shared(ctx, key, [&] {
        // Built about the local z with the step's direction along x; its top lies at the insertion point.
        const TopoDS_Shape tread = Slab(SectorFace(bore, R, -half, half, -t), t);
        TopTools_ListOfShape tools;
        if (rs > bore && g.shape.sleeveLength > t)
            tools.Append(Slab(RingFace(bore, rs, -g.shape.sleeveLength), g.shape.sleeveLength));
        if (g.shape.nosing > 0) {
            // The overhang beyond the start edge, the edge a climber comes up over.
            const double phi = -turnSense * half;
            const gp_Vec radial(std::cos(phi), std::sin(phi), 0);
            const gp_Vec away = gp_Vec(-std::sin(phi), std::cos(phi), 0) * (-turnSense * g.shape.nosing);
            const double r0 = std::max(rs, bore);
            const gp_Pnt a = gp_Pnt(0, 0, -t).Translated(radial * r0), b = gp_Pnt(0, 0, -t).Translated(radial * R);
            BRepBuilderAPI_MakePolygon poly(a, b, b.Translated(away), a.Translated(away), true);
            tools.Append(Slab(BRepBuilderAPI_MakeFace(poly.Wire(), true).Face(), t));
        }
        if (g.shape.edgeDepth > t && g.shape.edgeLength > 0) {
            // Flat where a railing plate meets it: its outer face is the plane tangent to the step's radius at the
            // step's middle, which is where the component puts the plates.
            const double along = g.shape.edgeLength / 2;
            BRepBuilderAPI_MakePolygon poly(gp_Pnt(R - t, -along, 0), gp_Pnt(R, -along, 0), gp_Pnt(R, along, 0),
                                            gp_Pnt(R - t, along, 0), true);
            tools.Append(BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(poly.Wire(), true).Face(),
                                               gp_Vec(0, 0, -g.shape.edgeDepth))
                             .Shape());
        }
        TopoDS_Shape local = tread;
        if (!tools.IsEmpty()) {
            BRepAlgoAPI_Fuse fuse;
            TopTools_ListOfShape args;
            args.Append(tread);
            fuse.SetArguments(args);
            fuse.SetTools(tools);
            fuse.Build();
            if (!fuse.IsDone()) throw RecordError("the step's solid failed");
            local = fuse.Shape();
        }
        return local;
    });

    const gp_Ax3 frame = MemberPlane(ToPnt(r.insertion), ToDir(r.normal), ToDir(r.direction));
    // MemberPlane gives x = normal, z = direction; the step wants z = normal, x = direction.
    const gp_Ax3 stepAxes(frame.Location(), frame.Direction(), frame.YDirection());
    gp_Trsf place;
    place.SetDisplacement(gp_Ax3(gp::XOY()), stepAxes);
    BuiltElement out;
    out.id = e.id;
    out.shape = local.Moved(TopLoc_Location(place));
    return out;
}

} // namespace wb::geometry
