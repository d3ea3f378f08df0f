// Each staircase variant the component makes, compared with its kept dump: a change in what the component
// generates fails here with the fields that moved. HELKO_UPDATE_GOLDEN=1 rewrites the kept dumps after a
// change that is meant.
#include "GeneratedStaircases.h"
#include "GoldenDumps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace geometry_fixture;

// The kept dumps live in the source tree, not the build tree, so an update run changes files that
// get committed; for example, variant "default" maps to golden/default.json.
std::filesystem::path KeptDump(const std::string& variant) {
    return std::filesystem::path(HELKO_SOURCE_DIR) / "tests" / "workbench" / "geometry" / "golden" / (variant + ".json");
}

// Each instance takes one variant name, and that name selects both the generated staircase and its
// kept file.
class GoldenDumpTest : public testing::TestWithParam<std::string> {};

TEST_P(GoldenDumpTest, TheComponentStillMakesTheKeptStaircase) {
    const auto& made = GeneratedDump(VariantNamed(GetParam()));
    const auto file = KeptDump(GetParam());
    // Only the exact value "1" switches to updating. An update run writes the file and returns
    // before any comparison, so it always passes.
    if (const char* update = std::getenv("HELKO_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << GoldenText(made);
        return;
    }
    std::ifstream in(file, std::ios::binary);
    // ASSERT stops here, so parsing never runs on a missing file.
    ASSERT_TRUE(in) << file << " is missing: run the test with HELKO_UPDATE_GOLDEN=1 to keep what the component makes";
    const auto kept = nlohmann::json::parse(in);
    const auto differences = DumpDifferences(kept, made);
    std::ostringstream report;
    for (const auto& d : differences) report << "  " << d << '\n';
    EXPECT_TRUE(differences.empty()) << "the " << GetParam() << " staircase is generated differently from "
                                     << file.filename() << " (" << differences.size() << " differences):\n"
                                     << report.str()
                                     << "If the change is meant, run again with HELKO_UPDATE_GOLDEN=1 and commit the file.";
    // The kept file is what this program would write: no hand edits that the comparison happens to tolerate.
    EXPECT_EQ(nlohmann::json::parse(GoldenText(kept)), kept);
}

// The name generator turns each variant into the test's suffix, so a failure reads as, for
// example, ".../rotated".
INSTANTIATE_TEST_SUITE_P(Variants, GoldenDumpTest,
                         testing::Values("default", "lefthand", "imperial", "posts0", "posts1", "posts9",
                                         "firstpostfarup", "endpost", "rotated", "offsets"),
                         [](const auto& info) { return info.param; });

// Makes three known edits to a copy of the default dump and checks that each one produces exactly
// its own line. The loop below assumes the dump holds at least one CreateMember.
TEST(GoldenDumpDifferences, NameTheFieldThatMovedAndWhatCameOrWent) {
    const auto& kept = GeneratedDump(VariantNamed("default"));
    nlohmann::json made = kept;
    auto& elements = made["elements"];
    std::size_t post = 0;
    while (elements[post]["op"] != "CreateMember") ++post;
    const int postId = elements[post]["id"];
    // The expected line below relies on the field table naming CreateMember's second argument
    // "start".
    const double z = elements[post]["args"][1][2];
    elements[post]["args"][1][2] = z + 50;
    const int lastId = elements.back()["id"];
    elements.erase(elements.size() - 1);
    made["macros"][0]["params"]["18"] = "99";

    const auto d = DumpDifferences(kept, made);
    const auto has = [&](const std::string& line) { return std::find(d.begin(), d.end(), line) != d.end(); };
    std::ostringstream zText, movedText;
    // Numbers are formatted by the same json dump that the comparison uses, so 400 reads as "400",
    // not "400.000000".
    zText << nlohmann::json(z).dump();
    movedText << nlohmann::json(z + 50).dump();
    EXPECT_TRUE(has("element " + std::to_string(postId) + " CreateMember start[2]: " + zText.str() + " became " +
                    movedText.str()));
    EXPECT_TRUE(has("element " + std::to_string(lastId) + " " + kept["elements"].back()["op"].get<std::string>() +
                    " is gone"));
    EXPECT_TRUE(has("staircase 1 parameter 18: " + kept["macros"][0]["params"]["18"].dump() + " became \"99\""));
    // Exactly three lines means no edit was reported twice or spilled into unrelated fields.
    EXPECT_EQ(d.size(), 3u);
    EXPECT_TRUE(DumpDifferences(kept, kept).empty());
}

} // namespace
