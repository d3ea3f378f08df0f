// Solids seen from one side with hidden lines removed, as line segments in the view's own x and y (model units).
#pragma once

#include "workbench/fabrication/sheets/Sheet.h"

#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>

#include <utility>
#include <vector>

namespace wb::sheets {

struct ViewLines {
    std::vector<std::pair<Pt, Pt>> lines;
    Box extent{1e300, 1e300, -1e300, -1e300};
};

// `viewer`: the view's direction towards the eye, its x direction the view's x.
ViewLines Project(const std::vector<TopoDS_Shape>& shapes, const gp_Ax2& viewer, double deflection);
// A model point in the view's x and y.
Pt ProjectPoint(const gp_Pnt& p, const gp_Ax2& viewer);

} // namespace wb::sheets
