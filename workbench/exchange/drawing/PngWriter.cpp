// The drawing as PNG: the same views as the SVG drawing, rasterised by the renderer the caller hands over.
#include "workbench/exchange/drawing/Drawing.h"
#include "workbench/exchange/drawing/DrawingWriters.h"

#include <stdexcept>

namespace wb::geometry {

void WritePng(const ModelSolids& model, const Catalogs& catalogs, std::ostream& out, const SvgRasterizer& rasterize) {
    if (!rasterize) throw std::runtime_error("PNG export needs a renderer");
    const double width = 1600, height = 930;
    rasterize(DrawingSvg(MakeDrawing(model, catalogs), width, height), out);
}

} // namespace wb::geometry
