// Meshing curved faces of four sides as grids in their surfaces' parameters.
#pragma once

#include <TopoDS_Shape.hxx>

namespace wb::geometry {

// Meshes each curved face of `shape` bounded by four edges (the pieces of swept rails, their coped ends, lofted
// welds, halves of tubes) as a grid, where the grid keeps within `deflection` of the surface and turns by at most
// `angle` between neighbouring points along its edges. Their edges keep their points on the mesh, so the general mesher run
// afterwards keeps these faces and meets them edge to edge. Faces already meshed, or next to one, are left alone.
// Returns how many faces it meshed.
int GridMeshFourSidedFaces(const TopoDS_Shape& shape, double deflection, double angle);

} // namespace wb::geometry
