// Writers of the general-arrangement drawing: SVG, and PNG through the renderer the caller hands over.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/exchange/drawing/PngRenderer.h"
#include "workbench/solids/ModelSolids.h"

#include <ostream>

namespace wb::geometry {

void WriteSvg(const ModelSolids& model, const Catalogs& catalogs, std::ostream& out);
void WritePng(const ModelSolids& model, const Catalogs& catalogs, std::ostream& out, const SvgRasterizer& rasterize);

} // namespace wb::geometry
