// Every NC file read by our reader of the interface and every DXF by Debian's library, each against the part's solid
// read back from its STEP file: lengths, holes and areas as built.
#include "DstvReader.h"
#include "Packages.h"
#include "PartSolids.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace fabrication_test {
namespace {

namespace fs = std::filesystem;

// The parameter is a variant name.
class Files : public testing::TestWithParam<std::string> {};

// The imperial package writes inches; others millimetres.
double MillimetresPerUnit(const std::string& variant) { return variant == "imperial" ? 25.4 : 1.0; }

TEST_P(Files, NcFilesTellThePieceAsBuilt) {
    const Package& p = Made(GetParam());
    const double mm = MillimetresPerUnit(GetParam());
    const CutList cut = ReadCutList(p.dir / "cutlist.csv");
    int read = 0;
    for (const auto& row : cut.Parts()) {
        const std::string mark = row.at("mark");
        const fs::path file = p.dir / "nc" / (mark + ".nc1");
        // Only parts that have an NC file are checked.
        if (!fs::exists(file)) continue;
        SCOPED_TRACE(file.string());
        const NcFile nc = ReadNc(ReadFile(file));
        ++read;
        EXPECT_TRUE(nc.ended);
        EXPECT_EQ(nc.piece, mark);
        EXPECT_EQ(nc.quantity, std::stoi(row.at("quantity")));
        // An empty cut-list grade is written as "-".
        EXPECT_EQ(nc.grade, row.at("grade").empty() ? "-" : row.at("grade"));
        EXPECT_EQ(nc.profile, row.at("designation"));
        ASSERT_EQ(nc.marks.size(), 1u);
        EXPECT_EQ(nc.marks[0], mark);

        const ReadPart solid = ReadPartStep(p.dir / "step" / (mark + ".step"));
        ASSERT_EQ(solid.solids, 1);
        const bool bent = !nc.bends.empty();
        if (nc.code == "B") {
            // A plate: its outline less its openings and holes is its volume over its thickness.
            double area = NcContourArea(nc.outer);
            for (const auto& c : nc.inner) area += NcContourArea(c);
            for (const auto& h : nc.holes) area -= std::numbers::pi * h.diameter * h.diameter / 4;
            // The plate's thickness is carried in the web-thickness field.
            const double expected = solid.volume / nc.webThickness;
            EXPECT_NEAR(area, expected, expected * 1e-3) << "outline area";
            if (bent) {
                // A bent plate's flat outline cannot match the folded solid's extent or hole axes,
                // so only its bend row's six values are checked.
                EXPECT_EQ(nc.bends[0].size(), 6u);
                continue;
            }
            EXPECT_NEAR(nc.length, solid.xMax - solid.xMin, 0.1);
            EXPECT_NEAR(nc.height, solid.yMax - solid.yMin, 0.1);
            // Holes where the solid's hole axes cross the plate, from its lower left corner.
            std::vector<SolidHole> across;
            for (const auto& h : solid.holes)
                if (std::abs(h.dz) > 1 - 1e-6) across.push_back(h);
            ASSERT_EQ(nc.holes.size(), across.size());
            for (const auto& h : nc.holes) {
                bool matched = false;
                for (const auto& s : across)
                    matched |= std::hypot(h.x - (s.x - solid.xMin), h.y - (s.y - solid.yMin)) < 0.1 &&
                               std::abs(h.diameter - s.diameter) < 0.1;
                EXPECT_TRUE(matched) << "hole at " << h.x << ", " << h.y;
            }
        } else {
            // A member along its own z: the length it is cut to.
            EXPECT_NEAR(nc.length, solid.zMax - solid.zMin, 0.1);
            // The cut list gives inches for imperial: 118.11 in × 25.4 is 2999.99 mm, and the
            // tolerance scales with it.
            EXPECT_NEAR(nc.length, std::stod(row.at("length_" + std::string(mm == 1 ? "mm" : "in"))) * mm, 0.1 * mm);
            if (row.at("coped") == "yes") {
                bool said = false;
                for (const auto& t : nc.texts) said |= t.find("coped") != std::string::npos;
                EXPECT_TRUE(said) << "a coped member says so in its header";
            }
        }
    }
    // More than three NC files must be read for each variant.
    EXPECT_GT(read, 3);
}

// Runs the DXF check of Debian's ezdxf over the files and answers its verdicts.
std::vector<nlohmann::json> CheckDxf(const std::vector<fs::path>& files) {
    std::string cmd = std::string("/usr/bin/python3 '") + DXF_CHECK + "'";
    for (const auto& f : files) cmd += " '" + f.string() + "'";
    // Error output is merged into the text, so a failure message carries it, and on success every
    // line, including error output, must parse as JSON.
    cmd += " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::string text;
    char buf[4096];
    while (pipe && std::fgets(buf, sizeof buf, pipe)) text += buf;
    // A failed popen counts as a failed check.
    const int status = pipe ? pclose(pipe) : -1;
    if (status != 0) throw std::runtime_error("the DXF check failed: " + text);
    std::vector<nlohmann::json> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST_P(Files, DxfFilesPassAnIndependentReaderAndMatchTheSolids) {
    const Package& p = Made(GetParam());
    const double mm = MillimetresPerUnit(GetParam());
    const CutList cut = ReadCutList(p.dir / "cutlist.csv");
    std::vector<fs::path> files;
    std::map<std::string, std::map<std::string, std::string>> rows;
    for (const auto& row : cut.Parts()) {
        const fs::path f = p.dir / "dxf" / (row.at("mark") + ".dxf");
        if (!fs::exists(f)) continue;
        files.push_back(f);
        rows[row.at("mark")] = row;
    }
    // Bound by the parts that have a DXF file, keyed by mark.
    ASSERT_GE(files.size(), 2u) << "base plate, connection plates and tread plates";
    for (const auto& v : CheckDxf(files)) {
        const std::string mark = fs::path(v.at("file").get<std::string>()).stem().string();
        SCOPED_TRACE(mark);
        EXPECT_EQ(v.at("errors").get<int>(), 0);
        // The DXF INSUNITS codes: 4 is millimetres, 1 is inches.
        EXPECT_EQ(v.at("insunits").get<int>(), mm == 1 ? 4 : 1);
        EXPECT_EQ(v.at("open").get<int>(), 0) << "every outline is closed";
        for (const auto& k : v.at("kinds"))
            EXPECT_TRUE(k == "LWPOLYLINE" || k == "LINE" || k == "ARC" || k == "TEXT") << k;
        EXPECT_EQ(v.at("texts"), nlohmann::json::array({mark}));
        const ReadPart solid = ReadPartStep(p.dir / "step" / (mark + ".step"));
        const std::string designation = rows[mark].at("designation");
        // The designation's text from its third character is read as the thickness; for "xx12.5"
        // that is 12.5, times 25.4 when imperial.
        const double thickness = std::stod(designation.substr(2)) * mm;
        const double expected = solid.volume / thickness;
        // The area comes back in drawing units squared, so it is multiplied by mm twice.
        EXPECT_NEAR(v.at("area").get<double>() * mm * mm, expected, expected * 1e-3);
        if (rows[mark].at("kind") == "tread plate") {
            EXPECT_NE(v.at("layers").dump().find("BEND"), std::string::npos) << "the fold is drawn";
        }
    }
}

// Runs both tests on the default, imperial and lefthand variants, each test named by its variant.
INSTANTIATE_TEST_SUITE_P(Staircases, Files, testing::Values("default", "imperial", "lefthand"),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace fabrication_test
