// PNG export's Qt side: renders the drawing's SVG to PNG; the program installs it into the geometry library.
#pragma once

#include <ostream>
#include <string>

namespace wb::png {

// Rasterises the SVG text to PNG bytes on out; throws std::runtime_error when it cannot.
void RenderPng(const std::string& svg, std::ostream& out);

// Makes `helko export --format png` (geometry::WritePng) render through RenderPng.
void InstallPngExport();

} // namespace wb::png
