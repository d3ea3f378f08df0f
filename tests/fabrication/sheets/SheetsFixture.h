// Staircases the helko program makes, built once per test program, and the PDF reader's view of a printed file.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/solids/ModelSolids.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sheets_fixture {

const wb::Catalogs& ShippedCatalogs();
// The solids of a variant of GeneratedStaircases ("default", "imperial", "lefthand", ...).
const wb::geometry::ModelSolids& Built(const std::string& variant);

// A word as `pdftotext -bbox` places it, in PDF points from the page's top left.
struct Word {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
    double MidX() const { return (xMin + xMax) / 2; }
};
struct PdfView {
    std::vector<std::pair<double, double>> pageSizes;  // points, from pdfinfo
    std::vector<Word> words;
};
// Reads the file with poppler-utils; fails the test when the reader refuses it.
PdfView ReadPdf(const std::filesystem::path& pdf);
// Every pair of words on one page whose boxes overlap by more than `slack` points each way.
std::vector<std::string> Overlaps(const PdfView& view, double slack = 0.3);

} // namespace sheets_fixture
