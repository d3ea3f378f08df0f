// Reading a part's STEP file back and measuring the solid in it.
#include "PartSolids.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Cylinder.hxx>

#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>
#include <tuple>

namespace fabrication_test {

ReadPart ReadPartStep(const std::filesystem::path& file) {
    STEPControl_Reader reader;
    // Read in millimetres whatever unit the file declares (and whatever this process wrote last).
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");
    // Anything short of a completed read throws with the path.
    if (reader.ReadFile(file.c_str()) != IFSelect_RetDone) throw std::runtime_error("cannot read " + file.string());
    reader.TransferRoots();
    ReadPart p;
    p.shape = reader.OneShape();
    // Counts every solid in the combined shape of all transferred roots.
    for (TopExp_Explorer ex(p.shape, TopAbs_SOLID); ex.More(); ex.Next()) ++p.solids;
    GProp_GProps g;
    BRepGProp::VolumeProperties(p.shape, g);
    // The absolute value, since the computed mass can come out negative depending on the shape's
    // orientation.
    p.volume = std::abs(g.Mass());
    Bnd_Box box;
    // Bounds from the exact geometry, without triangulation or shape tolerances added.
    BRepBndLib::AddOptimal(p.shape, box, false, false);
    box.Get(p.xMin, p.yMin, p.zMin, p.xMax, p.yMax, p.zMax);

    // Faces of one cylinder taken together; a hole closes all round.
    std::map<std::tuple<long, long, long, long, long, long, long>, std::pair<double, SolidHole>> cylinders;
    for (TopExp_Explorer ex(p.shape, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face face = TopoDS::Face(ex.Current());
        BRepAdaptor_Surface s(face);
        if (s.GetType() != GeomAbs_Cylinder) continue;
        const gp_Cylinder c = s.Cylinder();
        double u0, u1, v0, v1;
        BRepTools::UVBounds(face, u0, u1, v0, v1);
        gp_Pnt pt;
        gp_Vec du, dv;
        // Normal at the middle of the face's parameter range, flipped below for a reversed face so
        // it points out of the material.
        s.D1((u0 + u1) / 2, (v0 + v1) / 2, pt, du, dv);
        gp_Vec n = du.Crossed(dv);
        if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
        const gp_Ax1 axis = c.Axis();
        gp_Dir d = axis.Direction();
        // One canonical sign for the axis, chosen by X then Y then Z, so faces whose axes point
        // opposite ways share a key.
        if (d.X() + d.Y() * 1e-3 + d.Z() * 1e-6 < 0) d.Reverse();
        const gp_Vec toPoint(axis.Location(), pt);
        const gp_Pnt foot = axis.Location().Translated(gp_Vec(d) * toPoint.Dot(gp_Vec(d)));
        // Pointing toward the axis means material lies outside the surface: a concave wall.
        if (n.Dot(gp_Vec(pt, foot)) <= 0) continue;  // faces away from its axis: no hole
        const gp_Pnt o = axis.Location();
        // The axis point nearest the origin, so faces with different axis origins on the same line
        // land on the same key.
        const gp_Pnt near = o.Translated(gp_Vec(d) * -gp_Vec(o.XYZ()).Dot(gp_Vec(d)));
        const auto r = [](double v) { return std::lround(v * 100); };
        // Radius, direction and point rounded to hundredths form the key.
        auto& entry = cylinders[{r(c.Radius()), r(d.X()), r(d.Y()), r(d.Z()), r(near.X()), r(near.Y()), r(near.Z())}];
        entry.first += u1 - u0;
        entry.second = {near.X(), near.Y(), near.Z(), d.X(), d.Y(), d.Z(), 2 * c.Radius()};
    }
    for (const auto& [key, e] : cylinders)
        if (e.first > 2 * std::numbers::pi - 1e-3) p.holes.push_back(e.second);
    return p;
}

} // namespace fabrication_test
