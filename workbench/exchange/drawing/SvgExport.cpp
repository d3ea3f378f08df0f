// The drawing as an SVG document.
#include "workbench/exchange/drawing/Drawing.h"
#include "workbench/exchange/drawing/DrawingWriters.h"

namespace wb::geometry {

void WriteSvg(const ModelSolids& model, const Catalogs& catalogs, std::ostream& out) {
    out << DrawingSvg(MakeDrawing(model, catalogs));
}

} // namespace wb::geometry
