// The package as a whole: every mark has its files, the manifest lists what is there, the masses add up to the bill
// of materials, alike parts share a mark and mirrored ones do not.
#include "Packages.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <set>
#include <sstream>

namespace fabrication_test {
namespace {

namespace fs = std::filesystem;

// The digest as the system's own tool computes it.
std::string Sha256Sum(const fs::path& file) {
    // The path is wrapped in single quotes so that spaces in it reach `sha256sum` as one argument.
    const std::string cmd = "sha256sum '" + file.string() + "'";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[128] = {};
    // The short-circuit skips `fgets` when `popen` failed. The result is then an empty string,
    // which no manifest digest equals.
    const bool read = p && std::fgets(buf, sizeof buf, p);
    if (p) pclose(p);
    // `sha256sum` prints the 64 hex digits first, then the file name, so only the first 64
    // characters are kept.
    return read ? std::string(buf).substr(0, 64) : std::string();
}

// Exports the document's bill of materials as CSV and returns the number after the last comma on a
// line starting with `total,`. For example, `total,123.4` gives 123.4. If no such line exists the
// result is -1, and a later total line overrides an earlier one.
double BomTotal(const fs::path& document, const fs::path& csv) {
    const auto r = Helko({"export", document.string(), "--format", "csv", "--out", csv.string()});
    if (r.code != 0) throw std::runtime_error(r.err);
    std::istringstream lines(ReadFile(csv));
    double total = -1;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("total,", 0) == 0) total = std::stod(line.substr(line.rfind(',') + 1));
    return total;
}

// The other tests read the packages through `Made`; this one passes only when `MakeAfresh` returns
// without throwing.
TEST(MakePackages, EveryVariantIsCreatedAndFabricated) { EXPECT_NO_THROW(MakeAfresh()); }

// Parameterised by variant name; the names are listed in the instantiation below.
class EveryVariant : public testing::TestWithParam<std::string> {};

TEST_P(EveryVariant, EveryMarkHasItsFilesAndTheManifestListsEveryFile) {
    const Package& p = Made(GetParam());
    const CutList cut = ReadCutList(p.dir / "cutlist.csv");
    ASSERT_FALSE(cut.Parts().empty());
    std::set<std::string> marks;
    for (const auto& row : cut.Parts()) {
        const std::string& mark = row.at("mark");
        // `insert` returns false on a repeated mark, which would mean two cut list rows for one
        // part.
        EXPECT_TRUE(marks.insert(mark).second) << "one row per mark: " << mark;
        EXPECT_GT(std::stoi(row.at("quantity")), 0) << mark;
        // `files` is a whitespace-separated list of paths relative to the package folder.
        std::istringstream files(row.at("files"));
        int n = 0;
        for (std::string f; files >> f; ++n) {
            EXPECT_TRUE(fs::is_regular_file(p.dir / f)) << mark << ": " << f;
            // Each file is named after its mark, e.g. `dxf/p3.dxf` has stem `p3` for mark `p3`.
            EXPECT_EQ(fs::path(f).stem().string(), mark);
        }
        EXPECT_GE(n, 1) << mark << " has at least its STEP file";
        const std::string kind = row.at("kind");
        // Plates are cut from sheet, so they need both a DXF outline and an NC1 file. Tubes and
        // posts below need only the NC1 file.
        if (kind == "plate" || kind == "tread plate") {
            EXPECT_TRUE(fs::exists(p.dir / "dxf" / (mark + ".dxf"))) << mark;
            EXPECT_TRUE(fs::exists(p.dir / "nc" / (mark + ".nc1"))) << mark;
        }
        if (row.at("role") == "tube" || row.at("role") == "post") {
            EXPECT_TRUE(fs::exists(p.dir / "nc" / (mark + ".nc1"))) << mark;
        }
    }

    const auto manifest = nlohmann::json::parse(ReadFile(p.dir / "manifest.json"));
    EXPECT_EQ(fs::path(manifest.at("document").get<std::string>()), p.document);
    EXPECT_FALSE(manifest.at("staircases").empty());
    std::set<std::string> listed;
    // Each listed file must exist and match the manifest's recorded byte size and SHA-256 digest.
    for (const auto& f : manifest.at("files")) {
        const fs::path file = p.dir / f.at("name").get<std::string>();
        listed.insert(f.at("name").get<std::string>());
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        EXPECT_EQ(f.at("size").get<std::uintmax_t>(), fs::file_size(file)) << file;
        EXPECT_EQ(f.at("sha256").get<std::string>(), Sha256Sum(file)) << file;
    }
    // The reverse check: every file actually in the folder must be listed. Paths are made relative
    // with `/` separators so they compare equal to the manifest's names. `manifest.json` itself is
    // exempt.
    for (const auto& entry : fs::recursive_directory_iterator(p.dir)) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = fs::relative(entry.path(), p.dir).generic_string();
        if (rel != "manifest.json") {
            EXPECT_TRUE(listed.count(rel)) << rel << " is in the manifest";
        }
    }
}

TEST_P(EveryVariant, MassesAddUpToTheBillOfMaterials) {
    const Package& p = Made(GetParam());
    const CutList cut = ReadCutList(p.dir / "cutlist.csv");
    // Each mass is printed to the gram: the sum may be off by half a gram per piece counted.
    double sum = 0, rounding = 0;
    for (const auto& row : cut.Parts()) {
        sum += std::stoi(row.at("quantity")) * std::stod(row.at("mass_kg"));
        // Each printed mass may be off by up to half a gram, so the tolerance grows by 0.0005 kg
        // per piece. For example, 10 rows of quantity 4 allow 0.02 kg.
        rounding += std::stoi(row.at("quantity")) * 0.0005;
    }
    // Bolt and weld assembly rows add one half gram each, whatever their quantity. The extra half
    // gram in `EXPECT_NEAR` covers the printed total's own rounding.
    for (const auto& row : cut.sections.at("bolt")) sum += std::stod(row.at("mass_kg")), rounding += 0.0005;
    for (const auto& row : cut.sections.at("weld_assembly")) sum += std::stod(row.at("mass_kg")), rounding += 0.0005;
    EXPECT_NEAR(sum, cut.total, rounding + 0.0005);
    const helko::e2e::Workspace ws;
    const double bom = BomTotal(p.document, ws.dir / "bom.csv");
    // The cut list and the separately exported bill of materials may differ by at most 0.5% of the
    // latter.
    EXPECT_NEAR(cut.total, bom, bom * 0.005) << "cut list " << cut.total << " kg, bill of materials " << bom << " kg";
}

// The parameter string doubles as the test name, so each variant shows up as
// `Staircases/EveryVariant.<test>/<variant>`.
INSTANTIATE_TEST_SUITE_P(Staircases, EveryVariant,
                         testing::Values("default", "imperial", "posts1", "nowelds", "lefthand", "two", "mirror"),
                         [](const auto& info) { return info.param; });

// Copies of the part rows with the given role, in cut list order. The index-by-index comparisons
// below rely on that order.
std::vector<std::map<std::string, std::string>> RowsOf(const CutList& cut, const std::string& role) {
    std::vector<std::map<std::string, std::string>> out;
    for (const auto& row : cut.Parts())
        if (row.at("role") == role) out.push_back(row);
    return out;
}

TEST(Marks, AlikeTreadsShareOneMarkAndAMirroredTreadGetsItsOwn) {
    // Total pieces across rows, i.e. the sum of their quantities.
    const auto quantity = [](const std::vector<std::map<std::string, std::string>>& rows) {
        int n = 0;
        for (const auto& r : rows) n += std::stoi(r.at("quantity"));
        return n;
    };
    const CutList one = ReadCutList(Made("default").dir / "cutlist.csv");
    // Treads a post is bolted to are drilled, the others not: two kinds of tread in one staircase.
    const auto treads = RowsOf(one, "treadplate");
    ASSERT_EQ(treads.size(), 2u) << "drilled and plain treads";
    EXPECT_NE(treads[0].at("holes"), treads[1].at("holes"));
    const int steps = quantity(treads);
    EXPECT_GT(steps, 5);
    const auto sleeves = RowsOf(one, "sleeve");
    ASSERT_EQ(sleeves.size(), 1u);
    // One sleeve per tread, so the sleeve count equals the number of steps.
    EXPECT_EQ(std::stoi(sleeves[0].at("quantity")), steps);
    EXPECT_EQ(sleeves[0].at("mark")[0], 'm');
    // A tread is a shop assembly of its plate and its sleeve.
    for (const auto& t : treads) {
        EXPECT_EQ(t.at("mark")[0], 's');
        bool found = false;
        for (const auto& a : one.sections.at("assembly"))
            if (a.at("main_part") == t.at("mark")) {
                found = true;
                EXPECT_EQ(a.at("assembly")[0], 'T');
                EXPECT_EQ(a.at("quantity"), t.at("quantity"));
                EXPECT_NE(a.at("parts").find("1x" + sleeves[0].at("mark")), std::string::npos) << a.at("parts");
            }
        EXPECT_TRUE(found) << t.at("mark");
    }

    const CutList two = ReadCutList(Made("two").dir / "cutlist.csv");
    const auto twoTreads = RowsOf(two, "treadplate");
    ASSERT_EQ(twoTreads.size(), treads.size()) << "two alike staircases share their tread marks";
    // Rows are paired by position, assuming both cut lists order their tread rows alike. Two alike
    // staircases double each quantity.
    for (std::size_t i = 0; i < treads.size(); ++i)
        EXPECT_EQ(std::stoi(twoTreads[i].at("quantity")), 2 * std::stoi(treads[i].at("quantity")));
    EXPECT_EQ(two.sections.at("staircase").size(), 2u);

    const CutList mirror = ReadCutList(Made("mirror").dir / "cutlist.csv");
    const auto mirrored = RowsOf(mirror, "treadplate");
    // Mirroring doubles the number of tread rows, since left- and right-hand pieces get separate
    // marks, and doubles the total pieces.
    EXPECT_EQ(mirrored.size(), 2 * treads.size()) << "a left-hand tread is the mirror image of a right-hand one";
    EXPECT_EQ(quantity(mirrored), 2 * steps);
}

TEST(Marks, WithoutWeldsNothingIsJoinedButTheTreads) {
    const CutList cut = ReadCutList(Made("nowelds").dir / "cutlist.csv");
    EXPECT_TRUE(cut.sections.at("weld_assembly").empty());
    for (const auto& a : cut.sections.at("assembly")) {
        // Tread assemblies (`T` prefix) are skipped. Any other assembly's parts list must be a
        // single entry with no space.
        if (a.at("assembly")[0] == 'T') continue;
        EXPECT_EQ(a.at("parts").find(' '), std::string::npos) << a.at("assembly") << " is one part: " << a.at("parts");
    }
    const CutList welded = ReadCutList(Made("default").dir / "cutlist.csv");
    EXPECT_FALSE(welded.sections.at("weld_assembly").empty());
    EXPECT_FALSE(welded.sections.at("bolt").empty()) << "bolts are listed as bought";
}

} // namespace
} // namespace fabrication_test
