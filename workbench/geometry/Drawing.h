// The staircase drawing: plan and elevation with hidden lines removed, and its overall dimensions, as SVG text.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/geometry/ModelSolids.h"

#include <optional>
#include <string>
#include <vector>

namespace wb::geometry {

struct Segment2 {
    double x0, y0, x1, y1;
};

struct DrawingView {
    std::vector<Segment2> lines;  // visible edges and outlines, in model units
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

struct Drawing {
    DrawingView plan, elevation;
    std::optional<double> diameter, levelDifference, rotation;  // model units; degrees
    std::string unit;                                           // "mm" or "in"
    double axisX = 0;                                           // the stair axis in both views
    double axisY = 0;
    double lowerLevel = 0;
};

Drawing MakeDrawing(const ModelSolids& model, const Catalogs& catalogs);
std::string DrawingSvg(const Drawing& d, double width = 1200, double height = 700);

} // namespace wb::geometry
