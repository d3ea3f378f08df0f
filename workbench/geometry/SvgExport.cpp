// The drawing as an SVG document.
#include "workbench/geometry/Drawing.h"
#include "workbench/geometry/Exporters.h"

namespace wb::geometry {

void WriteSvg(const ModelSolids& model, const Catalogs& catalogs, std::ostream& out) {
    out << DrawingSvg(MakeDrawing(model, catalogs));
}

} // namespace wb::geometry
