// Marks kept in the document: an update leaves every mark as it was, a modify gives new marks only to parts that
// changed, and --renumber numbers afresh.
#include "Packages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace fabrication_test {
namespace {

namespace fs = std::filesystem;

// Mark by role and designation, with quantity, for the rows of a cut list.
std::map<std::string, std::string> MarksByRole(const CutList& cut) {
    std::map<std::string, std::string> out;
    for (const auto& row : cut.Parts()) {
        std::string& marks = out[row.at("role")];
        marks += (marks.empty() ? "" : " ") + row.at("mark") + "x" + row.at("quantity");
    }
    return out;
}

CutList Fabricate(const fs::path& doc, const fs::path& dir, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"fabricate", doc.string(), "--out", dir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto r = Helko(args);
    if (r.code != 0) throw std::runtime_error(r.err);
    return ReadCutList(dir / "cutlist.csv");
}

TEST(StoredMarks, SurviveUpdateAndAModifyKeepsTheMarksOfPartsThatDidNotChange) {
    const helko::e2e::Workspace ws;
    const fs::path doc = CopyOfDocument("default", ws);
    const CutList first = ReadCutList(Made("default").dir / "cutlist.csv");

    ASSERT_EQ(Helko({"update", doc.string(), "--all"}).code, 0);
    const CutList updated = Fabricate(doc, ws.dir / "updated");
    EXPECT_EQ(MarksByRole(updated), MarksByRole(first)) << "regenerating an unchanged staircase keeps every mark";
    EXPECT_EQ(updated.sections.at("assembly").size(), first.sections.at("assembly").size());
    for (std::size_t i = 0; i < first.sections.at("assembly").size(); ++i)
        EXPECT_EQ(updated.sections.at("assembly")[i].at("assembly"), first.sections.at("assembly")[i].at("assembly"));

    const std::string stair = first.sections.at("staircase").at(0).at("id");
    const auto modified = Helko({"modify", doc.string(), "--select", stair, "--set", "txtRailingHeight=1100"});
    ASSERT_EQ(modified.code, 0) << modified.err;
    const CutList after = Fabricate(doc, ws.dir / "modified");
    const auto before = MarksByRole(first), now = MarksByRole(after);
    for (const char* role : {"tube", "treadplate", "sleeve", "baseplate"})
        EXPECT_EQ(now.at(role), before.at(role)) << role << " did not change with the railing's height";
    EXPECT_NE(now.at("post"), before.at("post")) << "taller posts are other parts";
    // New marks never take a number a mark had before.
    std::set<std::string> old;
    for (const auto& row : first.Parts()) old.insert(row.at("mark"));
    for (const auto& row : after.Parts())
        if (row.at("role") == "post") {
            EXPECT_FALSE(old.count(row.at("mark"))) << row.at("mark");
        }

    // Renumbering starts every prefix at 1 again, without gaps.
    const CutList fresh = Fabricate(doc, ws.dir / "renumbered", {"--renumber"});
    std::map<char, std::vector<int>> numbers;
    for (const auto& row : fresh.Parts()) numbers[row.at("mark")[0]].push_back(std::stoi(row.at("mark").substr(1)));
    for (auto& [prefix, list] : numbers) {
        std::sort(list.begin(), list.end());
        for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i], static_cast<int>(i + 1)) << prefix;
    }
    // And the marks given now are the ones kept.
    EXPECT_EQ(MarksByRole(Fabricate(doc, ws.dir / "again")), MarksByRole(fresh));
}

TEST(StoredMarks, HelkoListShowsTheMarks) {
    const Package& p = Made("default");
    const auto r = Helko({"list", p.document.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const CutList cut = ReadCutList(p.dir / "cutlist.csv");
    EXPECT_NE(r.out.find(cut.sections.at("staircase").at(0).at("staircase")), std::string::npos) << r.out;
}

} // namespace
} // namespace fabrication_test
