// The read-only commands as a user meets them: check beside the window and on read-only files, and the commands
// without a dialog on a machine with no display and no Qt platform.
#include "reliability_fixture.h"

#include "workbench/document/Document.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

namespace helko::e2e {
namespace {

namespace fs = std::filesystem;

class Service : public Reliability {
protected:
    // Runs helko with these variables removed from its environment (the test's own are left alone).
    Result RunWithout(const std::vector<std::string>& args, const std::vector<std::string>& unset,
                      const std::vector<std::string>& set = {}) {
        std::string line = "env";
        for (const auto& name : unset) line += " -u " + name;
        for (const auto& entry : env()) line += " " + Quoted(entry);
        for (const auto& entry : set) line += " " + Quoted(entry);
        line += " " + Quoted(HELKO_BIN);
        for (const auto& a : args) line += " " + Quoted(a);
        const auto out = ws.dir / "out.txt", err = ws.dir / "err.txt";
        line += " >" + Quoted(out.string()) + " 2>" + Quoted(err.string()) + " </dev/null";
        const int status = std::system(line.c_str());
        Result r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = Bytes(out.string());
        r.err = Bytes(err.string());
        return r;
    }
    static std::string Quoted(const std::string& text) {
        std::string q = "'";
        for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }
};

TEST_F(Service, CheckReadsAReadOnlyDocumentAndOneTheWindowHolds) {
    const auto doc = ws.Path("checked.helko");
    Create(doc);
    const auto reference = Run({"check", doc, "--code", "comfort", "--json"});
    ASSERT_EQ(reference.code, 1) << "the default staircase fails comfort: " << reference.err;
    const auto table = Run({"check", doc, "--code", "ibc"});

    {
        // The window keeps its document open for writing while it shows it.
        const auto held = wb::Document::Open(doc, wb::Document::Access::Keep);
        const auto r = Run({"check", doc, "--code", "comfort", "--json"});
        EXPECT_EQ(r.code, reference.code) << r.err;
        EXPECT_EQ(r.out, reference.out);
        EXPECT_EQ(r.err, "");
        const auto refused = Run({"check", doc, "--code", "no-such-code"});
        EXPECT_EQ(refused.code, 2) << "a check that cannot run is still refused while the window holds the document";
    }

    fs::permissions(doc, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto before = Bytes(doc);
    const auto r = Run({"check", doc, "--code", "comfort", "--json"});
    EXPECT_EQ(r.code, reference.code) << r.err;
    EXPECT_EQ(r.out, reference.out);
    EXPECT_EQ(Run({"check", doc, "--code", "ibc"}).out, table.out);
    EXPECT_TRUE(Bytes(doc) == before);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) EXPECT_FALSE(fs::exists(doc + suffix)) << suffix;
}

// Without a display a Qt platform that needs one ends the process; the commands that show no dialog never ask
// for one, whether the platform is left to Qt or named.
TEST_F(Service, CommandsWithoutADialogNeedNoDisplay) {
    const auto doc = ws.Path("headless.helko");
    Create(doc, {"--set", "chkGenRailing=1"});
    const std::vector<std::vector<std::string>> commands{
        {"list", doc},
        {"dump", doc, "--object", "1"},
        {"update", doc, "--all"},
        {"update", doc, "--object", "1", "--mode", "0"},
        {"export", doc, "--format", "step", "--out", ws.Path("headless.step")},
        {"export", doc, "--format", "csv", "--out", ws.Path("headless.csv")},
        {"check", doc, "--code", "irc", "--json"},
    };
    const std::vector<std::string> noDisplay{"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    for (const auto& platform : std::vector<std::vector<std::string>>{{}, {"QT_QPA_PLATFORM=xcb"}}) {
        for (const auto& args : commands) {
            SCOPED_TRACE(args[0] + (platform.empty() ? " without a platform" : " on " + platform[0]));
            const auto r = RunWithout(args, noDisplay, platform);
            EXPECT_LE(r.code, 1) << r.err;
            EXPECT_EQ(r.err.find("display"), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find("qt."), std::string::npos) << r.err;
        }
    }
    EXPECT_GT(fs::file_size(ws.Path("headless.step")), 10000u);
    // The dialog is what needs the platform: a named one that cannot start is the dialog's business, not update's.
    const auto create = RunWithout({"create", doc, "--lower", "5000,0,0", "--upper", "5000,0,3000"}, noDisplay);
    EXPECT_EQ(create.code, 0) << "offscreen is chosen for a dialog nobody sees: " << create.err;
}

} // namespace
} // namespace helko::e2e
