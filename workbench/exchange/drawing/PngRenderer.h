// The PNG drawing's last step, rasterising its SVG: the program hands it over (workbench/png), so this library
// links no Qt.
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace wb::geometry {

// Writes the SVG text as PNG bytes to out; throws std::runtime_error when it cannot.
using SvgRasterizer = std::function<void(const std::string& svg, std::ostream& out)>;

} // namespace wb::geometry
