// The export entry: a document's element records built into solids and written in one of the registry's formats.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/exchange/Formats.h"
#include "workbench/records/ModelRecords.h"
#include "workbench/solids/BuildProgress.h"

#include <nlohmann/json_fwd.hpp>

#include <ostream>
#include <vector>

namespace wb::geometry {
struct SolidCache;
}

namespace wb {

// What an export left out: elements whose records were malformed or whose solids could not be built, by id.
// Their reasons are on the export's messages; the rest of the model was written.
struct ExportReport {
    std::vector<int> leftOut;
};

// Writes the model of the records in the format (geometry::ReadModelRecords reads them from the document, for all
// staircases or one). Elements whose record cannot be exported are named on `messages` and left out; the rest is
// still written. Throws std::runtime_error only when nothing can be written at all (the format's writer fails).
// `progress` hears the building stages, then the writing, and last done == total with no name: the export is over.
// `solids`: what an earlier build of the same document kept (the window's), so the export builds only what is new.
ExportReport ExportModel(geometry::ModelRecords records, const Catalogs& catalogs, const ExportFormat& format,
                         std::ostream& out, std::ostream& messages, const geometry::BuildProgress& progress = {},
                         geometry::SolidCache* solids = nullptr);

// The same for a dump written elsewhere (a file, another program): its records are read first, malformed ones
// named on `messages`. Also throws when the dump has no element list.
ExportReport ExportModel(const nlohmann::json& dump, const Catalogs& catalogs, const ExportFormat& format,
                         std::ostream& out, std::ostream& messages);

} // namespace wb
