// Update of a default staircase without railing on a file document, against the floor of writing its rows to SQLite.
#include "BenchSupport.h"
#include "component/access/ClHelko_Access.h"
#include "component/command/Start.h"
#include "component/model/ClHelko.h"
#include "workbench/commands/HostRunner.h"
#include "workbench/document/Document.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>

#include <filesystem>
#include <random>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
using namespace helko;

using helko::bench::EnsureApplication;
using helko::bench::TempDir;

// A document holding one default staircase (metric, base plate, no railing), generated without a dialog.
struct StairDocument {
    fs::path dir = TempDir();
    std::shared_ptr<wb::Document> document;
    std::shared_ptr<wb::Session> session;
    std::unique_ptr<wb::HostRunner> runner;
    std::int32_t id = 0;

    StairDocument() {
        EnsureApplication();
        document = wb::Document::Create(dir / "bench.helko", wb::UnitSystem::Metric);
        session = wb::HostRunner::MakeSession(document);
        session->configDir = dir / "config";
        session->output = [](const std::string&) {};
        runner = std::make_unique<wb::HostRunner>(session, helko::bench::Dialogs());

        // The component's own start of a command: the document's unit system is read as a Run reads it.
        OpenCommand(runner->structApp, runner->cadApp);
        auto& s = State();
        auto& h = *s.objHelko;
        h.p1 = host::Point{0, 0, 0};
        h.p2 = host::Point{0, 0, 3000};
        h.VCS->Set(*h.p1, {0, 0, 1}, {1, 0, 0});
        h.initWithOutForm();
        h.ctConstTubeProf->Value("CHS 168.3x5.0");
        h.ctConstTubeMat->Value("S235JR");
        h.ctBasePlateMat->Value("S235JR");
        h.ctStepDatabase->Value("Checker plate treads (mm)");
        h.ctStepName->Value("CP 900 / 22.5");
        h.ctInfStepAngle->Value(22.5);
        h.ctInfStepRadius->Value(900.0);
        h.ctInfLevelDiff->Value(3000.0);
        s.objAccess->PreGenerate();
        h.OnGen();
        id = h.lObjId;
        CloseCommand();
        ReleaseHost();
        if (id == 0 || document->Elements(id).empty()) throw std::runtime_error("no staircase generated");
    }

    ~StairDocument() {
        runner.reset();
        session.reset();
        document.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void BM_UpdateStaircase(benchmark::State& state) {
    StairDocument doc;
    doc.session->updateRequest = wb::UpdateRequestData{doc.id, 0};
    for (auto _ : state) doc.runner->RunPlain("StrHelko4.StrHelkoUpdate");
    state.counters["elements"] = static_cast<double>(doc.document->Elements(doc.id).size());
}
BENCHMARK(BM_UpdateStaircase)->Unit(benchmark::kMillisecond);

// The floor: the same element rows with their arguments, written in one transaction by a prepared statement.
void BM_UpdateFloorSqlite(benchmark::State& state) {
    StairDocument doc;
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& e : doc.document->Elements(doc.id)) rows.emplace_back(e.op, e.args.dump());

    const auto file = doc.dir / "floor.sqlite";
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open the floor database");
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE element(id INTEGER PRIMARY KEY, macro INTEGER, "
                     "op TEXT, args TEXT, changes TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO element(id, macro, op, args, changes) VALUES (?, ?, ?, ?, '[]')",
                       -1, &insert, nullptr);
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        int id = 1;
        for (const auto& [op, args] : rows) {
            sqlite3_bind_int(insert, 1, id++);
            sqlite3_bind_int(insert, 2, doc.id);
            sqlite3_bind_text(insert, 3, op.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 4, args.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    state.counters["elements"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_UpdateFloorSqlite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
