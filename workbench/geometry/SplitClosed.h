// Closed (periodic) faces split in two, long ones into pieces, so every reader's mesher covers them completely.
#pragma once

#include <TopoDS_Shape.hxx>

namespace wb::geometry {

// A tube swept along a helix has walls that are each one periodic face with a seam; other programs' meshers
// leave most of such a face empty. Splitting every closed face once keeps the solid and its volume unchanged.
// With `maxFaceArea` > 0 the faces are cut further into pieces no larger than that: a long swept wall meshed with
// a deflection relative to its size otherwise comes out as a coarse polygon around the section.
TopoDS_Shape SplitClosedFaces(const TopoDS_Shape& shape, double maxFaceArea = 0);

} // namespace wb::geometry
