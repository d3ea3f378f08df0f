// The commands service called in-process, as the window and the benchmarks call it, and the same commands
// through helko for their exit codes.
#include "HelkoProcess.h"
#include "workbench/commands/Commands.h"
#include "workbench/document/Document.h"
#include "workbench/interactive/InteractiveSide.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace helko::e2e {
namespace {

namespace cmd = wb::commands;
namespace fs = std::filesystem;
using nlohmann::json;

// What the component runs with here, as in the program: one side, handed to each command.
wb::DialogSide& Dialogs() {
    // A function-local static: it is made on the first call and shared by every later call in this
    // test binary.
    static const auto side = wb::MakeInteractiveSide();
    return *side;
}

// Counts elements whose "op" equals `op`. value() returns "" for an element without "op", so such
// an element never counts.
std::size_t CountKind(const json& dump, const std::string& op) {
    std::size_t n = 0;
    for (const auto& e : dump["elements"]) n += e.value("op", "") == op;
    return n;
}

// Elements whose creating operation is a weld.
std::size_t Welds(const json& dump) {
    std::size_t n = 0;
    // A substring test, so any op whose name contains "Weld" counts.
    for (const auto& e : dump["elements"]) n += e.value("op", "").find("Weld") != std::string::npos;
    return n;
}

class CommandsService : public ::testing::Test {
protected:
    Workspace ws;
    // Declared after ws, so it is initialised after the workspace exists.
    std::string doc = ws.Path("s.helko");
    std::vector<std::string> env() const { return {"HELKO_CONFIG_DIR=" + (ws.dir / "config").string()}; }
    Result Run(const std::vector<std::string>& args) { return RunHelko(args, {}, env()); }

    // Creates a staircase from the origin to 3000 above it with the given assignments. It returns
    // the id of the last staircase listed, or 0 when none is listed; tests assert on that 0.
    host::ElementId CreateDefault(std::vector<std::string> sets = {}) {
        cmd::CreateOptions o;
        o.document.file = doc;
        o.points = {{0, 0, 0}, {0, 0, 3000}};
        o.dialog.assignments = std::move(sets);
        const auto r = cmd::Create(o, Dialogs());
        EXPECT_EQ(r.outcome, cmd::Outcome::Done) << (r.messages.empty() ? "" : r.messages.back().text);
        const auto list = cmd::List({doc, {}});
        return list.staircases.empty() ? 0 : list.staircases.back().id;
    }
};

TEST_F(CommandsService, EachCommandRunsInProcess) {
    // A metric document is made first; the commands below all work on it.
    ASSERT_EQ(cmd::New({doc, wb::UnitSystem::Metric}).outcome, cmd::Outcome::Done);
    const auto id = CreateDefault({"txtStepNumber=16"});
    ASSERT_NE(id, 0);

    const auto list = cmd::List({doc, {}});
    ASSERT_EQ(list.staircases.size(), 1u);
    EXPECT_EQ(list.staircases[0].steps, "16");
    EXPECT_NE(list.staircases[0].line.find("16 steps"), std::string::npos);
    // helko's list output must be the service's line plus a newline, byte for byte.
    EXPECT_EQ(Run({"list", doc}).out, list.staircases[0].line + "\n") << "helko prints the service's line";

    const auto before = cmd::Dump({doc, {}}, id).model;
    // No mode is given, so the update keeps the staircase's own mode. The element count after it
    // must match the count before.
    const auto updated = cmd::Update({{doc, {}}, id, std::nullopt}, Dialogs());
    EXPECT_EQ(updated.outcome, cmd::Outcome::Done);
    EXPECT_EQ(updated.updated, std::vector<host::ElementId>{id});
    EXPECT_EQ(cmd::Dump({doc, {}}, id).model["elements"].size(), before["elements"].size());

    const auto out = ws.Path("s.csv");
    const auto exported = cmd::Export({{doc, {}}, "csv", out, id});
    EXPECT_EQ(exported.outcome, cmd::Outcome::Done);
    EXPECT_TRUE(fs::exists(out));

    // (0,1,0) and (-1,0,0) are perpendicular and accepted. The second call gives x and y both
    // along X, so it is refused.
    EXPECT_EQ(cmd::SetUserAxes({{doc, {}}, {0, 1, 0}, {-1, 0, 0}}).outcome, cmd::Outcome::Done);
    host::Vector x{}, y{};
    wb::Document::Open(doc)->GetUcsAxes(x, y);
    EXPECT_EQ(x, (host::Vector{0, 1, 0}));
    EXPECT_EQ(cmd::SetUserAxes({{doc, {}}, {1, 0, 0}, {2, 0, 0}}).outcome, cmd::Outcome::Refused) << "parallel axes";

    const auto modified = cmd::Modify({{doc, {}}, id, std::nullopt, {{"optDirLeft=1"}}}, Dialogs());
    EXPECT_EQ(modified.outcome, cmd::Outcome::Done);

    // A second staircase is made so the delete can be shown to touch only the first.
    const auto other = CreateDefault();
    const auto otherBefore = cmd::Dump({doc, {}}, other).model;
    EXPECT_EQ(cmd::Delete({{doc, {}}, id}).outcome, cmd::Outcome::Done);
    const auto after = cmd::Dump({doc, {}}, std::nullopt).model;
    ASSERT_EQ(after["macros"].size(), 1u);
    EXPECT_EQ(after["macros"][0]["id"], other);
    EXPECT_EQ(after["elements"].size(), otherBefore["elements"].size()) << "a deleted staircase takes its elements along";
    EXPECT_EQ(cmd::Dump({doc, {}}, other).model, otherBefore) << "and leaves the other as it was";
    // The deleted id's stored parameter is gone along with its elements.
    EXPECT_FALSE(wb::Document::Open(doc)->StoredParam(id, 18).has_value()) << "and its stored values";
}

TEST_F(CommandsService, RefusalsAndFailuresMapToExitCodes) {
    // The service answers an outcome; helko maps it: 1 failed, 2 refused.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        cmd::Outcome outcome;
        int code;
    };
    ASSERT_EQ(cmd::New({doc, wb::UnitSystem::Metric}).outcome, cmd::Outcome::Done);
    // An update of all staircases with none present fails (exit 1). An unknown id is refused (exit
    // 2).
    EXPECT_EQ(cmd::Update({{doc, {}}, std::nullopt, std::nullopt}, Dialogs()).outcome, cmd::Outcome::Failed);
    EXPECT_EQ(Run({"update", doc, "--all"}).code, 1) << "no staircase to update";
    EXPECT_EQ(cmd::Update({{doc, {}}, 4242, std::nullopt}, Dialogs()).outcome, cmd::Outcome::Refused);
    EXPECT_EQ(Run({"update", doc, "--object", "4242"}).code, 2);
    // std::nullopt for the id with mode 7 means all staircases with an unknown mode; it is refused
    // just like the CLI's --mode 7.
    EXPECT_EQ(cmd::Update({{doc, {}}, std::nullopt, 7}, Dialogs()).outcome, cmd::Outcome::Refused);
    EXPECT_EQ(Run({"update", doc, "--all", "--mode", "7"}).code, 2) << "only modes 0 and 1 exist";
    EXPECT_EQ(cmd::Delete({{doc, {}}, 4242}).outcome, cmd::Outcome::Refused);
    EXPECT_EQ(Run({"delete", doc, "--object", "4242"}).code, 2);
    const auto version = Run({"--version"});
    EXPECT_EQ(version.code, 0);
    // A prefix test: the version line must start with "helko ".
    EXPECT_EQ(version.out.rfind("helko ", 0), 0u) << version.out;
}

TEST_F(CommandsService, UpdateKeepsEachStaircasesWeldModeUnlessTold) {
    // The railing is turned on so the new staircase has welds to count.
    const auto id = CreateDefault({"chkGenRailing=1"});
    ASSERT_NE(id, 0);
    const auto created = cmd::Dump({doc, {}}, id).model;
    const auto welds = Welds(created);
    ASSERT_GT(welds, 0u) << "a new staircase has its welds";

    // The CLI rewrites the same file; each Dump opens it fresh, so it sees the change.
    ASSERT_EQ(Run({"update", doc, "--all"}).code, 0);
    EXPECT_EQ(Welds(cmd::Dump({doc, {}}, id).model), welds) << "update without --mode keeps the welds";

    ASSERT_EQ(Run({"update", doc, "--all", "--mode", "0"}).code, 0);
    EXPECT_EQ(Welds(cmd::Dump({doc, {}}, id).model), 0u) << "--mode 0 overrides";
    ASSERT_EQ(Run({"update", doc, "--all"}).code, 0);
    EXPECT_EQ(Welds(cmd::Dump({doc, {}}, id).model), 0u) << "and is remembered as the staircase's mode";
    ASSERT_EQ(Run({"update", doc, "--all", "--mode", "1"}).code, 0);
    EXPECT_EQ(Welds(cmd::Dump({doc, {}}, id).model), welds);
    // Changing the weld mode leaves the bolt count where it was at creation.
    EXPECT_EQ(CountKind(cmd::Dump({doc, {}}, id).model, "CreateBolts"), CountKind(created, "CreateBolts"));
}

TEST_F(CommandsService, ControlsListWhatSetCanNameWithRangesAndEntries) {
    const auto r = cmd::Controls({wb::UnitSystem::Metric, "FrmHelko"}, Dialogs());
    ASSERT_EQ(r.outcome, cmd::Outcome::Done);
    // After recording a failure, find returns a default ControlInfo, so the later checks fail
    // instead of touching a missing entry.
    auto find = [&](const std::string& name) {
        for (const auto& c : r.controls)
            if (c.name == name) return c;
        ADD_FAILURE() << name << " not listed";
        return cmd::ControlInfo{};
    };
    EXPECT_EQ(find("txtStepNumber").kind, "text box");
    EXPECT_EQ(find("chkGenRailing").kind, "check box");
    EXPECT_EQ(find("txtBasePlateWidth").unit, "mm");
    EXPECT_NE(find("txtBasePlateWidth").range.find("> 0"), std::string::npos);
    const auto databases = find("cboStepDatabase").entries;
    // The database box's current value must be one of its listed entries.
    EXPECT_NE(std::find(databases.begin(), databases.end(), find("cboStepDatabase").value), databases.end());

    const auto railing = Run({"controls", "--form", "FrmRailing", "--units", "imperial"});
    EXPECT_EQ(railing.code, 0) << railing.err;
    EXPECT_NE(railing.out.find("txtPlateLength  text box"), std::string::npos) << railing.out;
    EXPECT_NE(railing.out.find(" in"), std::string::npos) << "imperial lengths are in inches";
}

// Reads the whole file as raw bytes, so the document can be compared before and after.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(CommandsService, ExportNeverReplacesWhatIsNotAnExportFile) {
    ASSERT_NE(CreateDefault(), 0);
    const auto document = Bytes(doc);
    fs::create_directories(ws.dir / "folder");
    const auto link = ws.dir / "doc-link.helko";
    // A symlink to the open document must be refused just like the document itself.
    fs::create_symlink(doc, link);
    struct Case {
        std::string out;
        std::string says;
    };
    for (const auto& c : std::vector<Case>{{doc, "open document"},
                                           {link.string(), "open document"},
                                           {(ws.dir / "folder").string(), "folder"},
                                           {"", "no output file"},
                                           {"/dev/null", "not a regular file"},
                                           {(ws.dir / "missing" / "x.csv").string(), "does not exist"}}) {
        // Every case must exit 2 and name its reason on stderr.
        const auto r = Run({"export", doc, "--format", "csv", "--out", c.out});
        EXPECT_EQ(r.code, 2) << c.out;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.out << ": " << r.err;
    }
    struct stat st {};
    ASSERT_EQ(stat("/dev/null", &st), 0);
    // /dev/null must still be a character device; it was not replaced by a regular file.
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device stays a device";
    EXPECT_EQ(Bytes(doc), document) << "the document is untouched";
    EXPECT_EQ(Run({"list", doc}).code, 0);
    // No temporary ".part" file may be left anywhere in the workspace.
    for (const auto& entry : fs::recursive_directory_iterator(ws.dir))
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
}

TEST_F(CommandsService, AnExportThatLeavesElementsOutSaysSoAndExitsThree) {
    const auto id = CreateDefault();
    ASSERT_NE(id, 0);
    // Damage the tube's record so that no solid can be made of it.
    const auto tube = cmd::Dump({doc, {}}, id).model["elements"][0]["id"].get<int>();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(doc.c_str(), &db), SQLITE_OK);
    // Empty arguments leave the element's record with nothing to build a solid from.
    const auto sql = "UPDATE elements SET args = '[]' WHERE id = " + std::to_string(tube);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    const auto out = ws.Path("s.step");
    const auto r = Run({"export", doc, "--format", "step", "--out", out});
    // Exit 3 means the file was written but some elements were left out of it.
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_NE(r.err.find("left out of " + out), std::string::npos) << r.err;  // the tube, and the weld that needed it
    EXPECT_TRUE(fs::exists(out)) << "the rest is still written";
}

} // namespace
} // namespace helko::e2e
