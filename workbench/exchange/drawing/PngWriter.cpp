// The drawing as PNG: the same views as the SVG drawing, rasterised by the renderer the program installed.
#include "workbench/exchange/drawing/Drawing.h"
#include "workbench/exchange/drawing/DrawingWriters.h"
#include "workbench/exchange/drawing/PngRenderer.h"

#include <mutex>
#include <stdexcept>
#include <utility>

namespace wb::geometry {

namespace {

std::mutex g_rendererMutex;
SvgRasterizer g_renderer;

SvgRasterizer Renderer() {
    std::lock_guard<std::mutex> lock(g_rendererMutex);
    return g_renderer;
}

} // namespace

void InstallPngRenderer(SvgRasterizer rasterize) {
    std::lock_guard<std::mutex> lock(g_rendererMutex);
    g_renderer = std::move(rasterize);
}

void WritePng(const ModelSolids& model, const Catalogs& catalogs, std::ostream& out) {
    const auto rasterize = Renderer();
    if (!rasterize) throw std::runtime_error("PNG export is not available in this program (no renderer installed)");
    const double width = 1600, height = 930;
    rasterize(DrawingSvg(MakeDrawing(model, catalogs), width, height), out);
}

} // namespace wb::geometry
