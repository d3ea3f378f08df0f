// What the shop needs to know of a part's solid in its own axes: mass figures, holes, end cuts and flat outlines.
#pragma once

#include "workbench/fabrication/PartMarks.h"

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>

#include <array>
#include <string>
#include <vector>

namespace wb::fabrication {

// Volume, surface, centre of mass and the second moments about it (xx, yy, zz, xy, xz, yz).
struct SolidFigures {
    double volume = 0, area = 0;
    Vec3 centroid = Vec3::Zero();
    std::array<double, 6> inertia{};
};
SolidFigures FiguresOf(const TopoDS_Shape& shape);

// Round holes through the solid: cylindrical faces that close all round (split halves taken together), of at most
// `maxDiameter`. A partial cylinder (a cope's saddle, a rounded corner) is no hole.
std::vector<PartHole> HolesOf(const TopoDS_Shape& shape, double maxDiameter);

// End cuts of a member running along its own z from 0 to `length`: degrees off square at each end, and whether an
// end is cut to a curved surface (coped).
struct EndCuts {
    double start = 0, end = 0;
    double startWeb = 0, startFlange = 0, endWeb = 0, endFlange = 0;  // the start and end cut split about y and x
    bool coped = false;
};
EndCuts EndCutsOf(const TopoDS_Shape& shape, double length);

// The closed contour of a wire on a face in the plane z = const: lines as they are, circular arcs by bulges (split
// so that no piece turns more than a quarter), other curves as short lines within `deflection`.
Contour ContourOf(const TopoDS_Wire& wire, const TopoDS_Face& face, double deflection);
// Signed area: positive counter-clockwise.
double ContourArea(const Contour& c);
void Reverse(Contour& c);
// The contour's extent: its vertices and the arcs' outermost points.
void ContourBox(const Contour& c, double& xMin, double& yMin, double& xMax, double& yMax);
// The centre of the arc from a to b of bulge b.bulge (a.bulge != 0).
void ArcCentre(const ContourVertex& a, const ContourVertex& b, double& cx, double& cy);
// Whether the contour is one circle, and its centre and diameter.
bool IsCircle(const Contour& c, double& cx, double& cy, double& diameter);

// The flat pattern of a plate lying in its own x-y plane: the outline of its largest face square to z. Round
// openings up to `drillLimit` across become drilled holes, larger ones stay openings.
FlatPattern PlateFlat(const TopoDS_Shape& plate, double thickness, double drillLimit);

// A tread plate unfolded: its top face (at z = top) with the down-turned edge laid out past the fold, which runs
// along x = radius - thickness/2 for |y| <= half the edge's length; the edge's holes follow it into the flat.
struct TreadFold {
    double radius = 0, thickness = 0, depth = 0, halfLength = 0, top = 0;
};
FlatPattern TreadFlat(const TopoDS_Shape& plate, const TreadFold& fold, double drillLimit);

} // namespace wb::fabrication
