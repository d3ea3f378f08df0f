// PNG export's Qt side: the drawing's SVG rendered to PNG, and the PNG line the program adds to the formats.
#pragma once

#include "workbench/exchange/Formats.h"

#include <ostream>
#include <string>

namespace wb::png {

// Rasterises the SVG text to PNG bytes on out; throws std::runtime_error when it cannot.
void RenderPng(const std::string& svg, std::ostream& out);

// The PNG drawing's registry line, its writer rendering through RenderPng.
ExportFormat PngFormat();

// Every format the program offers: the standard ones and the PNG drawing. The command line and the window list
// these.
const FormatRegistry& ProgramFormats();

} // namespace wb::png
