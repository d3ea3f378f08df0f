// The writers behind ExportModel, one per format.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/geometry/ModelSolids.h"

#include <ostream>

namespace wb::geometry {

void WriteStep(const ModelSolids& model, std::ostream& out);
void WriteGlb(const ModelSolids& model, std::ostream& out);
void WriteStl(const ModelSolids& model, std::ostream& out);
void WriteBom(const ModelSolids& model, const Catalogs& catalogs, std::ostream& out, std::ostream& messages);
void WriteSvg(const ModelSolids& model, const Catalogs& catalogs, std::ostream& out);
void WritePng(const ModelSolids& model, const Catalogs& catalogs, std::ostream& out);

// Triangulates every solid once; mesh-based writers call it first.
void MeshSolids(const ModelSolids& model);

} // namespace wb::geometry
