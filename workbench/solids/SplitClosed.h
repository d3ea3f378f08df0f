// Closed (periodic) faces split in two, so every reader's mesher covers them completely.
#pragma once

#include <TopoDS_Shape.hxx>

namespace wb::geometry {

// A tube's wall is one periodic face with a seam; other programs' meshers leave most of such a face empty.
// Splitting every closed face once keeps the solid and its volume unchanged.
TopoDS_Shape SplitClosedFaces(const TopoDS_Shape& shape);

} // namespace wb::geometry
