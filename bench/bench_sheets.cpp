// Shop sheets benchmark: every drawing, template and bending sheet of the scripts/run.sh staircase (target: under
// 2 s), from its built solids and marked parts.
#include "BenchSupport.h"

#include "workbench/catalogs/Catalogs.h"
#include "workbench/commands/Commands.h"
#include "workbench/fabrication/sheets/Sheets.h"
#include "workbench/solids/ModelSolids.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

namespace {

const std::vector<std::string> kRunShSections = {
    "cboConstTubeProf=CHS 168.3x8.0",    "chkGenRailing=1", "cboPostsProfile=CHS 48.3x3.2",
    "cboHandrailProfile=CHS 42.4x3.2",   "chkMiddleRail=1", "cboMiddleRailProfile=CHS 33.7x3.2",
    "cboLowerRailProfile=CHS 33.7x3.2", "chkLowerRail=1"};

void BM_ShopSheets(benchmark::State& state) {
    helko::bench::EnsureApplication();
    const auto dir = helko::bench::TempDir("sheets");
    setenv("HELKO_CONFIG_DIR", (dir / "config").c_str(), 1);
    wb::commands::DocumentRef doc{dir / "bench.helko", nullptr};
    helko::bench::CreateStaircases(doc, 1, 20, kRunShSections);
    const auto dump = wb::commands::Dump(doc, std::nullopt);
    const auto catalogs = wb::Catalogs::Load(HELKO_DATA_DIR);
    std::ostringstream messages;
    const auto model = wb::geometry::BuildModelSolids(dump.model, *catalogs, messages);
    wb::fabrication::MarkBook book;
    const auto parts = wb::fabrication::CollectShopParts(model, *catalogs, book);
    std::size_t files = 0;
    for (auto _ : state) {
        const auto report = wb::sheets::WriteShopSheets(model, parts, {0, "bench.helko", "2026-01-01"}, dir / "out");
        files = report.files.size();
    }
    state.counters["files"] = static_cast<double>(files);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ShopSheets)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
