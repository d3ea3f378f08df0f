// Exports of a document's element records: STEP, glTF binary, STL, bill of materials (CSV), drawings (SVG, PNG), IFC.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/solids/BuildProgress.h"
#include "workbench/records/ModelRecords.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <ostream>
#include <string_view>

namespace wb::geometry {
struct SolidCache;
}

namespace wb {

enum class ExportFormat { Step, Glb, Stl, Csv, Svg, Png, Ifc };

// "step" (or "stp"), "glb", "stl", "csv", "svg", "png", "ifc", in any letter case.
std::optional<ExportFormat> ParseExportFormat(std::string_view text);
// The usual file extension, without the dot.
std::string_view ExportExtension(ExportFormat format);

// Writes the model of the records in the format (geometry::ReadModelRecords reads them from the document, for all
// staircases or one). Elements whose record cannot be exported are named on `messages` and left out; the rest is
// still written. Throws std::runtime_error only when nothing can be written at all (the format's writer fails).
// `progress` hears the building stages, then the writing, and last done == total with no name: the export is over.
// `solids`: what an earlier build of the same document kept (the window's), so the export builds only what is new.
void ExportModel(geometry::ModelRecords records, const Catalogs& catalogs, ExportFormat format, std::ostream& out,
                 std::ostream& messages, const geometry::BuildProgress& progress = {},
                 geometry::SolidCache* solids = nullptr);

// The same for a dump written elsewhere (a file, another program): its records are read first, malformed ones
// named on `messages`. Also throws when the dump has no element list.
void ExportModel(const nlohmann::json& dump, const Catalogs& catalogs, ExportFormat format, std::ostream& out,
                 std::ostream& messages);

} // namespace wb
