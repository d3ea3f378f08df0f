// Exports of the staircase fixture: formats, STEP round trip, glTF nodes, bill of materials, drawings.
#include "GeometryFixture.h"

#include "workbench/geometry/Export.h"

#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using geometry_fixture::Dump;
using geometry_fixture::Element;
using json = nlohmann::json;
using wb::ExportFormat;

class ExportTest : public testing::Test {
protected:
    std::string Export(const json& dump, ExportFormat f) {
        std::ostringstream out;
        wb::ExportModel(dump, catalogs, f, out, messages);
        return out.str();
    }
    wb::Catalogs catalogs = geometry_fixture::Catalogs();
    std::ostringstream messages;
};

std::vector<std::vector<std::string>> CsvSection(const std::string& csv, const std::string& header) {
    std::istringstream in(csv);
    std::string line;
    std::vector<std::vector<std::string>> rows;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.rfind(header, 0) == 0) {
            inside = true;
            continue;
        }
        if (!inside) continue;
        if (line.empty()) break;
        std::vector<std::string> cells;
        std::istringstream l(line);
        std::string cell;
        while (std::getline(l, cell, ',')) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

int CountSolids(const TopoDS_Shape& s) {
    int n = 0;
    for (TopExp_Explorer ex(s, TopAbs_SOLID); ex.More(); ex.Next()) ++n;
    return n;
}

TEST(ExportFormatTest, ParsesNamesInAnyCase) {
    const std::pair<const char*, std::optional<ExportFormat>> cases[] = {
        {"step", ExportFormat::Step}, {"STP", ExportFormat::Step}, {"glb", ExportFormat::Glb},
        {"Stl", ExportFormat::Stl},   {"csv", ExportFormat::Csv},  {"svg", ExportFormat::Svg},
        {"png", ExportFormat::Png},   {"gltf", std::nullopt},     {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(wb::ParseExportFormat(text), expected) << text;
}

TEST_F(ExportTest, StepRoundTripKeepsEverySolidAndLeavesStandardOutputAlone) {
    const json dump = geometry_fixture::StaircaseDump();
    testing::internal::CaptureStdout();
    const std::string step = Export(dump, ExportFormat::Step);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "");
    ASSERT_NE(step.find("ISO-10303-21"), std::string::npos);
    EXPECT_NE(step.find("AUTOMOTIVE_DESIGN"), std::string::npos);  // AP214
    EXPECT_NE(step.find("'handrail 22'"), std::string::npos);
    EXPECT_NE(step.find("COLOUR_RGB"), std::string::npos);

    const auto file = std::filesystem::temp_directory_path() / ("geometry-roundtrip-" + std::to_string(::getpid()) + ".step");
    std::ofstream(file, std::ios::binary) << step;
    STEPControl_Reader reader;
    ASSERT_EQ(reader.ReadFile(file.string().c_str()), IFSelect_RetDone);
    reader.TransferRoots();
    std::filesystem::remove(file);
    int read = 0;
    for (int i = 1; i <= reader.NbShapes(); ++i) read += CountSolids(reader.Shape(i));
    // Bolt groups carry head, shank and nut for each of their two bolts.
    const int expected = 70 - 4 + 4 * 2 * 3;
    EXPECT_EQ(read, expected);
    EXPECT_EQ(reader.NbShapes(), 70);
}

TEST_F(ExportTest, GlbHasANodePerElementNamedByKindAndId) {
    const std::string glb = Export(geometry_fixture::StaircaseDump(), ExportFormat::Glb);
    ASSERT_GT(glb.size(), 20u);
    EXPECT_EQ(glb.substr(0, 4), "glTF");
    // The JSON chunk follows the 12-byte header and the chunk's own length and type.
    std::uint32_t jsonLength = 0;
    std::memcpy(&jsonLength, glb.data() + 12, 4);
    const json gltf = json::parse(glb.substr(20, jsonLength));
    std::map<std::string, int> names;
    for (const auto& n : gltf["nodes"])
        if (n.contains("name")) ++names[n["name"].get<std::string>()];
    for (const char* name : {"tube 2", "baseplate 3", "weld 5", "step 6", "handrail 22", "post 23", "connectionplate 24", "bolts 39"})
        EXPECT_EQ(names[name], 1) << name;
}

TEST_F(ExportTest, StlHoldsTheTriangles) {
    const std::string stl = Export(geometry_fixture::StaircaseDump(), ExportFormat::Stl);
    ASSERT_GT(stl.size(), 84u);
    std::uint32_t count = 0;
    std::memcpy(&count, stl.data() + 80, 4);
    EXPECT_GT(count, 1000u);
    EXPECT_EQ(stl.size(), 84u + 50u * count);
}

TEST_F(ExportTest, BillOfMaterialsListsEveryElementWithTotals) {
    const std::string csv = Export(geometry_fixture::StaircaseDump(), ExportFormat::Csv);
    const auto rows = CsvSection(csv, "id,kind,");
    ASSERT_EQ(rows.size(), 70u);
    EXPECT_EQ(rows[0][1], "tube");
    EXPECT_EQ(rows[0][2], "CHS 193.7x8.0");
    EXPECT_EQ(rows[0][4], "Tube");
    EXPECT_EQ(rows[0][5], "3870.0");
    // 36.6 kg/m from the section area and the density.
    const double tubeMass = 3.14159265 / 4 * (193.7 * 193.7 - 177.7 * 177.7) * 3870 * 1e-9 * 7850;
    EXPECT_NEAR(std::stod(rows[0][7]), tubeMass, 0.01);
    EXPECT_EQ(rows[1][2], "350x350x10");
    EXPECT_EQ(rows[1][6], "122500");
    // The holes are both a row of their own and a change of the plate: cut once, not twice.
    EXPECT_NEAR(std::stod(rows[1][7]), (122500 - 4 * 3.14159265 * 81) * 10 * 1e-9 * 7850, 0.005);

    const auto bolts = CsvSection(csv, "bolt,grade,");
    ASSERT_EQ(bolts.size(), 1u);
    EXPECT_EQ(bolts[0], (std::vector<std::string>{"M16", "8.8", "40", "8"}));

    const auto profiles = CsvSection(csv, "profile,count,");
    std::map<std::string, std::string> counts;
    for (const auto& p : profiles) counts[p[0]] = p[1];
    EXPECT_EQ(counts["CHS 42.4x2.5"], "10");  // handrail, 4 posts, 5 lower-rail segments
    EXPECT_EQ(counts["FL 40x8"], "5");
    EXPECT_EQ(counts["PL 10"], "5");
    const auto materials = CsvSection(csv, "material,count,");
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0][0], "(unspecified)");  // the steps
    EXPECT_EQ(materials[1][0], "S235JR");
}

TEST_F(ExportTest, BillOfMaterialsDefusesFormulaTexts) {
    const std::string csv = Export(
        Dump({Element(2, "CreateMember", {"CHS 42.4x2.5", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1000, 0, "=HYPERLINK(\"x\")", -3},
                      {{{"op", "SetFamily"}, {"args", {"+cmd, \"a\""}}}})}),
        ExportFormat::Csv);
    EXPECT_NE(csv.find(",\"'=HYPERLINK(\"\"x\"\")\",\"'+cmd, \"\"a\"\"\","), std::string::npos) << csv;
}

TEST_F(ExportTest, MalformedRecordIsSkippedAndTheRestExports) {
    json dump = geometry_fixture::StaircaseDump();
    dump["elements"][1]["args"] = {350, "wide"};  // the base plate
    const std::string step = Export(dump, ExportFormat::Step);
    EXPECT_NE(messages.str().find("element 3 skipped"), std::string::npos) << messages.str();
    EXPECT_EQ(step.find("'baseplate 3'"), std::string::npos);
    EXPECT_NE(step.find("'tube 2'"), std::string::npos);
    EXPECT_NE(step.find("'bolts 39'"), std::string::npos);
}

TEST_F(ExportTest, DrawingShowsPlanElevationAndOverallDimensions) {
    const json dump = geometry_fixture::StaircaseDump();
    const std::string svg = Export(dump, ExportFormat::Svg);
    EXPECT_NE(svg.find("<g id=\"plan\""), std::string::npos);
    EXPECT_NE(svg.find("<g id=\"elevation\""), std::string::npos);
    EXPECT_NE(svg.find(">\u00d8 1600 mm<"), std::string::npos);
    EXPECT_NE(svg.find(">2880 mm<"), std::string::npos);
    EXPECT_NE(svg.find(">Rotation 330.0\u00b0<"), std::string::npos);
    EXPECT_GT(std::count(svg.begin(), svg.end(), '\n'), 500);

    // Without stored values the dimensions come from the steps themselves.
    json bare = dump;
    bare["macros"][0]["params"] = json::object();
    const std::string derived = Export(bare, ExportFormat::Svg);
    EXPECT_NE(derived.find(">\u00d8 1600 mm<"), std::string::npos);
    EXPECT_NE(derived.find(">2880 mm<"), std::string::npos);
    EXPECT_NE(derived.find(">Rotation 330.0\u00b0<"), std::string::npos);

    const std::string png = Export(dump, ExportFormat::Png);
    ASSERT_GT(png.size(), 1000u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

} // namespace
