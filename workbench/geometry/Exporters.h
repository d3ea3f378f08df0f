// The writers behind ExportModel, one per format.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/geometry/ModelSolids.h"

#include <TopoDS_Shape.hxx>

#include <ostream>
#include <vector>

namespace wb::geometry {

// `kept`: where the helix walls cut for STEP readers are kept for the next export of the same solids (the window's).
void WriteStep(const ModelSolids& model, std::ostream& out);
void WriteGlb(const ModelSolids& model, std::ostream& out);
void WriteStl(const ModelSolids& model, std::ostream& out);
void WriteBom(const ModelSolids& model, const Catalogs& catalogs, std::ostream& out, std::ostream& messages);
void WriteSvg(const ModelSolids& model, const Catalogs& catalogs, std::ostream& out);
void WritePng(const ModelSolids& model, const Catalogs& catalogs, std::ostream& out);

// Triangulates every solid once; mesh-based writers call it first.
void MeshSolids(const ModelSolids& model);
// The same for any shapes: each distinct solid once, all in one run, with the triangulation the mesh-based writers
// and the window's view share (so either takes the other's meshes as they are).
void MeshDistinctSolids(const std::vector<TopoDS_Shape>& shapes, double millimetresPerUnit);
// The chord error of that triangulation, document units.
double MeshDeflection(double millimetresPerUnit);

} // namespace wb::geometry
