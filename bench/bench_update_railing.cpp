// Update of a default staircase with its full railing (posts, handrail, lower and middle rails, welds, connections)
// against the floor of writing as many element rows into SQLite.
#include "BenchSupport.h"
#include "workbench/commands/HostRunner.h"
#include "workbench/document/Document.h"
#include "workbench/interactive/DialogScript.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

namespace {

using helko::bench::EnsureApplication;
using helko::bench::TempDir;

// A default 3 m staircase with the railing switched on, middle and lower rails, created once through the dialog.
struct RailingStaircase {
    // Each fixture gets its own temporary directory, which holds the document file and the config
    // directory and is removed by the destructor.
    std::filesystem::path dir = TempDir("railing");
    std::shared_ptr<wb::Document> document;
    std::shared_ptr<wb::Session> session;
    std::unique_ptr<wb::HostRunner> runner;
    // id is the staircase's macro object, 0 until the constructor finds it; elements is its
    // element count right after creation, and the floor benchmark uses it as its row count.
    host::ElementId id = 0;
    std::size_t elements = 0;

    RailingStaircase() {
        EnsureApplication();
        document = wb::Document::Create(dir / "bench.helko", wb::UnitSystem::Metric);
        session = wb::HostRunner::MakeSession(document);
        session->configDir = dir / "config";
        // Output is discarded so that host messages do not print while timings run.
        session->output = [](const std::string&) {};
        // The deque is shared, so every copy of the lambda drains the same queue: the first
        // request gets the base point, the second gets the point 3000 above it, and any later
        // request gets no point.
        auto points = std::make_shared<std::deque<host::Point>>(
            std::deque<host::Point>{{0.0, 0.0, 0.0}, {0.0, 0.0, 3000.0}});
        session->pointSource = [points](const std::string&) -> host::OptPoint {
            if (points->empty()) return std::nullopt;
            auto p = points->front();
            points->pop_front();
            return p;
        };
        session->weldsWanted = true;
        runner = std::make_unique<wb::HostRunner>(session, helko::bench::Dialogs());

        // Each text is a "control=value" pair; the script sets these controls in the dialog and
        // then presses OK.
        std::vector<wb::ControlAssignment> set;
        for (const char* text : {"cboStepDatabase=Checker plate treads (mm)", "cboStepName=CP 900 / 22.5",
                                 "chkGenRailing=1", "chkLowerRail=1", "chkMiddleRail=1",
                                 "cboPostsProfile=CHS 48.3x3.2", "cboHandrailProfile=CHS 42.4x3.2",
                                 "cboLowerRailProfile=CHS 33.7x3.2", "cboMiddleRailProfile=CHS 33.7x3.2"})
            set.push_back(wb::ParseAssignment(text));
        wb::DialogScript script(std::move(set), wb::FinalButton::OK, [](const std::string&) {});
        // The script is started before RunPlain because the create command shows its dialog while
        // it runs.
        script.Start();
        runner->RunPlain("StrHelko4.StrHelkoCreate");
        if (!script.error().empty()) throw std::runtime_error(script.error());
        const auto macros = document->MacroObjects();
        if (macros.empty()) throw std::runtime_error("the staircase was not created");
        // The document was created empty in this constructor, so its first macro object is the
        // staircase made just above.
        id = macros.front().id;
        // Every later StrHelkoUpdate run targets this object through the update request, with mode
        // 1; Update reads both the object id and the mode from it.
        session->updateRequest = wb::UpdateRequestData{id, 1};
        elements = document->Elements(id).size();
    }
    // Teardown runs in reverse order of dependence: runner, then session, then document, then the
    // directory. The error_code overload keeps a failed removal from throwing out of a destructor.
    ~RailingStaircase() {
        runner.reset();
        session.reset();
        document.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// A function-local static is built on first use, shared by both benchmarks and destroyed at
// program exit.
RailingStaircase& Staircase() {
    static RailingStaircase s;
    return s;
}

void BM_UpdateRailing(benchmark::State& state) {
    auto& s = Staircase();
    // Each iteration regenerates the same staircase in place.
    for (auto _ : state) s.runner->RunPlain("StrHelko4.StrHelkoUpdate");
    // Reports the element count after the last update so that it can be compared with the floor's
    // row count.
    state.counters["elements"] = static_cast<double>(s.document->Elements(s.id).size());
}
BENCHMARK(BM_UpdateRailing)->Unit(benchmark::kMillisecond);

// The floor: the same number of element rows replaced in one WAL transaction with a prepared statement.
void BM_UpdateRailingFloor(benchmark::State& state) {
    // Calling Staircase() builds the fixture if the update benchmark has not run yet, so the floor
    // writes the same number of rows.
    const std::size_t rows = Staircase().elements;
    const auto dir = TempDir("floor");
    sqlite3* db = nullptr;
    sqlite3_open((dir / "floor.sqlite").c_str(), &db);
    // WAL mode is set to match the floor described above.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;"
                 "CREATE TABLE elements(id INTEGER PRIMARY KEY, macro INTEGER, op TEXT NOT NULL, args TEXT NOT NULL);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // The same ids repeat on every iteration, so from the second iteration on, OR REPLACE
    // overwrites the previous rows instead of failing on the primary key.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO elements(id, macro, op, args) VALUES (?, 1, ?, ?)", -1, &insert,
                       nullptr);
    // One fixed argument text is written for every row.
    const std::string args = "[[934.15,0.0,150.0],0.19634954084936207,[0.0,0.0,1.0],[0.0,0.0,300.0],100.0,"
                             "\"CHS 33.7x3.2\",0,\"\",-5]";
    for (auto _ : state) {
        // One explicit transaction per iteration makes all rows commit together rather than each
        // insert committing on its own.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (std::size_t i = 0; i < rows; ++i) {
            // Ids start at 2: with rows = 3, the ids are 2, 3 and 4.
            sqlite3_bind_int64(insert, 1, static_cast<sqlite3_int64>(i + 2));
            // SQLITE_STATIC means SQLite keeps the pointer rather than a copy; the literal and
            // args both outlive the step.
            sqlite3_bind_text(insert, 2, "CreateHelixMember", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 3, args.c_str(), static_cast<int>(args.size()), SQLITE_STATIC);
            sqlite3_step(insert);
            // Reset lets the prepared statement be stepped again on the next row.
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.counters["elements"] = static_cast<double>(rows);
    // The statement is finalized before the connection is closed.
    sqlite3_finalize(insert);
    sqlite3_close(db);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_UpdateRailingFloor)->Unit(benchmark::kMillisecond);

} // namespace
