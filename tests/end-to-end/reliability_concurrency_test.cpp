// Several programs on one document, read-only documents, and a program killed in the middle of an update.
#include "reliability_fixture.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <csignal>
#include <future>

namespace helko::e2e {
namespace {

namespace fs = std::filesystem;

TEST_F(Reliability, ManyProgramsOnOneDocumentTakeTurnsInsteadOfFailing) {
    const auto doc = ws.Path("busy.helko");
    Create(doc);
    std::vector<std::vector<std::string>> commands;
    for (int i = 0; i < 5; ++i) commands.push_back({"list", doc});
    commands.push_back({"dump", doc});
    commands.push_back({"update", doc, "--all", "--mode", "1"});
    commands.push_back({"create", doc, "--lower", "5000,0,0", "--upper", "5000,0,3000"});
    commands.push_back({"list", doc});
    std::vector<std::future<Result>> running;
    for (const auto& args : commands) running.push_back(std::async(std::launch::async, [this, args] { return Run(args); }));
    for (std::size_t i = 0; i < running.size(); ++i) {
        const auto r = running[i].get();
        EXPECT_EQ(r.code, 0) << commands[i][0] << ": " << r.err;
        EXPECT_EQ(r.err.find("database is locked"), std::string::npos) << r.err;
    }
    EXPECT_EQ(Dump(doc)["macros"].size(), 2u);
}

TEST_F(Reliability, AReadOnlyDocumentIsReadButNeverWritten) {
    const auto doc = ws.Path("ro.helko");
    Create(doc);
    fs::permissions(doc, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto before = Bytes(doc);
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"list", doc}, {"dump", doc}, {"export", doc, "--format", "csv", "--out", ws.Path("ro.csv")}}) {
        const auto r = Run(args);
        EXPECT_EQ(r.code, 0) << args[0] << ": " << r.err;
    }
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"update", doc, "--all"}, {"create", doc, "--lower", "0,0,0", "--upper", "0,0,3000"},
             {"modify", doc, "--select", "1", "--set", "optDirLeft=1"}}) {
        const auto r = Run(args);
        EXPECT_NE(r.code, 0) << args[0];
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("read-only"), std::string::npos) << args[0] << ": " << r.err;
    }
    EXPECT_TRUE(Bytes(doc) == before);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) EXPECT_FALSE(fs::exists(doc + suffix)) << suffix;
}

// The update of a staircase whose generation changes both elements (welds added) and a stored value
// (older bolt settings written anew) is killed at points through the whole run: afterwards the staircase
// is entirely as before or entirely updated, never half of each.
TEST_F(Reliability, AnUpdateKilledAnywhereLeavesTheStaircaseWhole) {
    const auto original = ws.Path("k.helko");
    Create(original, {"--welds", "off", "--set", "chkGenRailing=1"});
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(original.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "UPDATE params SET value = '\"diameter=16;grade=4.6\"' WHERE macro = 1 AND param = 114", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    const auto before = WithoutIds(Dump(original));

    const auto updatedCopy = ws.Path("k-updated.helko");
    fs::copy_file(original, updatedCopy);
    ASSERT_EQ(Run({"update", updatedCopy, "--all", "--mode", "1"}).code, 0);
    const auto after = WithoutIds(Dump(updatedCopy));
    ASSERT_NE(before, after) << "the update must change something for this test to mean anything";

    std::vector<std::string> plans = {"ObjectUtils.ExchangeParams:3:kill", "IdList.Finish:1:kill",
                                      "CadDocument.EndCommand:1:kill",     "CommonUtils.EndCommand:1:kill",
                                      "ModelServer.CreateBolts:2:kill",    "ModelServer.CreateLineWeld:3:kill"};
    for (int n = 1; n <= 4000; n = n * 2 + 7) plans.push_back("*:" + std::to_string(n) + ":kill");
    int killed = 0;
    for (const auto& plan : plans) {
        SCOPED_TRACE(plan);
        const auto doc = ws.Path("k-run.helko");
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(doc + suffix);
        fs::copy_file(original, doc);
        const auto r = Run({"update", doc, "--all", "--mode", "1"}, {"HELKO_FAULTS=" + plan});
        if (r.code == 128 + SIGKILL) ++killed;
        const auto now = WithoutIds(Dump(doc));
        EXPECT_TRUE(now == before || now == after) << "half old, half new after " << plan;
    }
    EXPECT_GT(killed, 5) << "the kill points must hit the update";
}

} // namespace
} // namespace helko::e2e
