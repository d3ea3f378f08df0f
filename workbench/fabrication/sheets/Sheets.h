// The printed part of the fabrication package: bending sheets, coping templates, part sheets and assembly drawings,
// each as PDF to print and SVG, written for the shop parts of the built staircases.
#pragma once

#include "workbench/fabrication/PartMarks.h"
#include "workbench/fabrication/sheets/BendingSheet.h"
#include "workbench/fabrication/sheets/CopeLine.h"
#include "workbench/solids/ModelSolids.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wb::sheets {

struct SheetsOptions {
    double bendRadius = 0;  // the bending die's centre-line radius, document units; 0: three times the tube's size
    std::string document;   // what the title blocks name as the document
    std::string date;       // YYYY-MM-DD; empty: today
};

struct SheetsReport {
    std::vector<std::filesystem::path> files;  // every file written, relative to the package folder
    std::vector<std::string> problems;         // parts whose sheet could not be made, one line each
};

// Writes DIR/bending/<mark>.pdf, .csv and .svg for every bent rail, DIR/templates/<mark>-<end>.pdf and .svg for every
// coped round-tube end, DIR/drawings/<mark>.pdf and .svg for every part and DIR/drawings/<assembly>.pdf and .svg for
// every staircase and shop assembly. Each file is replaced only once it is complete. Throws
// std::filesystem::filesystem_error when a folder or file cannot be written.
SheetsReport WriteShopSheets(const geometry::ModelSolids& model, const fabrication::ShopParts& parts,
                             const SheetsOptions& options, const std::filesystem::path& dir);

// The pieces the writer is made of, for one element of the model.
// Bending data of a helix member over its cut length; none for other elements.
std::optional<HelixBending> BendingOf(const geometry::ModelSolids& model, int element, double bendRadius);
// The unrolled cut at one end of a round-tube member's solid; none when the end is square or no round tube.
std::optional<UnrolledCut> CopeOf(const geometry::ModelSolids& model, int element, TubeEnd end);

} // namespace wb::sheets
