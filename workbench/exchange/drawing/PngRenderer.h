// The PNG drawing's last step, rasterising its SVG, is installed by the program so this library links no Qt.
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace wb::geometry {

// Writes the SVG text as PNG bytes to out; throws std::runtime_error when it cannot.
using SvgRasterizer = std::function<void(const std::string& svg, std::ostream& out)>;

// The rasteriser WritePng uses from now on (workbench/png installs Qt's).
void InstallPngRenderer(SvgRasterizer rasterize);

} // namespace wb::geometry
