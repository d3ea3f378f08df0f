// Exports of a document dump: STEP, glTF binary, STL, bill of materials (CSV), drawings (SVG, PNG), IFC.
#pragma once

#include "workbench/catalogs/Catalogs.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <string_view>

namespace wb {

enum class ExportFormat { Step, Glb, Stl, Csv, Svg, Png, Ifc };

// "step" (or "stp"), "glb", "stl", "csv", "svg", "png", "ifc", in any letter case.
std::optional<ExportFormat> ParseExportFormat(std::string_view text);
// The usual file extension, without the dot.
std::string_view ExportExtension(ExportFormat format);

// Writes the model of the dump in the format. Elements whose record cannot be exported are named on `messages`
// and left out; the rest is still written. Throws std::runtime_error only when nothing can be written at all
// (the dump has no element list, the format's writer fails).
void ExportModel(const nlohmann::json& dump, const Catalogs& catalogs, ExportFormat format, std::ostream& out,
                 std::ostream& messages);

// The dump reduced to the elements of one macro object (helko export --object ID).
nlohmann::json SelectMacroObject(const nlohmann::json& dump, int macroId);

} // namespace wb
