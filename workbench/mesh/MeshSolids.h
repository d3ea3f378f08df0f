// Triangulation of built solids, shared by the mesh-based writers and the window's view.
#pragma once

#include "workbench/solids/ModelSolids.h"

#include <TopoDS_Shape.hxx>

#include <vector>

namespace wb::geometry {

// Triangulates every solid once; mesh-based writers call it first.
void MeshSolids(const ModelSolids& model);
// The same for any shapes: each distinct solid once, all in one run, with the triangulation the mesh-based writers
// and the window's view share (so either takes the other's meshes as they are).
void MeshDistinctSolids(const std::vector<TopoDS_Shape>& shapes, double millimetresPerUnit);
// The chord error of that triangulation, document units.
double MeshDeflection(double millimetresPerUnit);

} // namespace wb::geometry
