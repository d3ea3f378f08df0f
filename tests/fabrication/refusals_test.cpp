// A package folder that cannot be used is refused before anything is written; a staircase that cannot be built is
// named and left out while the others are written.
#include "Packages.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace fabrication_test {
namespace {

namespace fs = std::filesystem;

// Counts newline characters, so a one-line message that ends in a newline counts as 1.
int Lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// Three refusals are checked: writing over the document itself, over an existing file, and into a
// folder the owner cannot write.
TEST(Refusals, TheDocumentAFileOrAFolderThatCannotBeWrittenAreRefusedInOneLine) {
    const helko::e2e::Workspace ws;
    const fs::path doc = CopyOfDocument("default", ws);
    const std::string bytes = ReadFile(doc);
    const fs::path file = ws.dir / "notes.txt";
    {
        std::ofstream(file) << "keep me";
    }
    fs::create_directories(ws.dir / "locked");
    fs::permissions(ws.dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    std::vector<std::pair<fs::path, std::string>> cases = {{doc, "document"}, {file, "file"}};
    // The locked case is added only when `access` confirms the folder is not writable. A process
    // that can write regardless would not be refused there.
    if (::access((ws.dir / "locked").c_str(), W_OK) != 0) cases.push_back({ws.dir / "locked" / "pkg", "cannot"});
    for (const auto& [out, says] : cases) {
        const auto r = Helko({"fabricate", doc.string(), "--out", out.string()});
        // Each refusal must exit with code 2, print a one-line message on stderr, and name what
        // was wrong.
        EXPECT_EQ(r.code, 2) << out;
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
    }
    // Full rights are restored before the checks so the locked folder can be inspected and later
    // removed.
    fs::permissions(ws.dir / "locked", fs::perms::owner_all);
    EXPECT_EQ(ReadFile(doc), bytes) << "the document is untouched";
    EXPECT_EQ(ReadFile(file), "keep me");
    EXPECT_FALSE(fs::exists(ws.dir / "locked" / "pkg"));
    // An `nc` folder in the workspace would mean package output had been written despite the
    // refusal.
    EXPECT_FALSE(fs::exists(ws.dir / "nc"));
}

TEST(Refusals, AStaircaseThatCannotBeBuiltIsNamedAndTheOthersAreWritten) {
    const helko::e2e::Workspace ws;
    const fs::path doc = CopyOfDocument("two", ws);
    const CutList whole = ReadCutList(Made("two").dir / "cutlist.csv");
    // The broken staircase is the first one listed in the intact package's cut list.
    const std::string broken = whole.sections.at("staircase").at(0).at("id");
    // Damage the first staircase's column so that no solid can be made of it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(doc.c_str(), &db), SQLITE_OK);
    // Empties the `args` of the lowest-id element belonging to that staircase. The id is a number
    // spliced straight into the SQL.
    const std::string sql = "UPDATE elements SET args = '[]' WHERE id = (SELECT min(id) FROM elements WHERE macro = " +
                            broken + ")";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    const fs::path out = ws.dir / "pkg";
    const auto r = Helko({"fabricate", doc.string(), "--out", out.string()});
    // Exit code 3 means the package was written with a staircase left out. The message on stderr
    // must name it.
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_NE(r.err.find("staircase " + broken + " left out"), std::string::npos) << r.err;
    const CutList cut = ReadCutList(out / "cutlist.csv");
    // Only the other staircase remains, and the manifest is still written.
    ASSERT_EQ(cut.sections.at("staircase").size(), 1u);
    EXPECT_NE(cut.sections.at("staircase")[0].at("id"), broken);
    EXPECT_TRUE(fs::exists(out / "manifest.json"));
}

} // namespace
} // namespace fabrication_test
