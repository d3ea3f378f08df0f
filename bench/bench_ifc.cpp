// IFC export benchmark on the default railed staircase: the writer alone (target: under 0.5 s) and the whole export.
#include "BenchSupport.h"
#include "workbench/catalogs/Catalogs.h"
#include "workbench/commands/Commands.h"
#include "workbench/exchange/Export.h"
#include "workbench/exchange/ifc/IfcExport.h"
#include "workbench/solids/ModelSolids.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <stdexcept>

namespace {

// A default 3 m staircase with its railing, made once by the component through the dialog.
const nlohmann::json& RailedStaircaseDump() {
    static const nlohmann::json dump = [] {
        helko::bench::EnsureApplication();
        const auto dir = helko::bench::TempDir("ifc");
        setenv("HELKO_CONFIG_DIR", (dir / "config").c_str(), 1);
        wb::commands::CreateOptions create;
        create.document.file = dir / "bench.helko";
        create.points = {{0.0, 0.0, 0.0}, {0.0, 0.0, 3000.0}};
        create.welds = true;
        create.dialog.assignments = {"chkGenRailing=1"};
        if (!wb::commands::Create(create, helko::bench::Dialogs()).ok()) throw std::runtime_error("creating the staircase failed");
        const auto result = wb::commands::Dump({create.document.file, nullptr}, std::nullopt);
        if (!result.ok()) throw std::runtime_error("dumping the staircase failed");
        return result.model;
    }();
    return dump;
}

// The IFC writer alone, on solids built once: what the format adds to an export (target: under 0.5 s).
void BM_IfcFromSolids(benchmark::State& state) {
    const nlohmann::json& dump = RailedStaircaseDump();
    const auto catalogs = wb::Catalogs::Load(HELKO_DATA_DIR);
    std::ostringstream messages;
    const auto model = wb::geometry::BuildModelSolids(dump, *catalogs, messages);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        wb::geometry::WriteIfc(model, *catalogs, out, messages);
        bytes = out.str().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["elements"] = static_cast<double>(model.solids.size());
    state.counters["bytes"] = static_cast<double>(bytes);
}

// helko export --format ifc as a whole: records, solids and file.
void BM_ExportIfc(benchmark::State& state) {
    const nlohmann::json& dump = RailedStaircaseDump();
    const auto catalogs = wb::Catalogs::Load(HELKO_DATA_DIR);
    for (auto _ : state) {
        std::ostringstream out, messages;
        wb::ExportModel(dump, *catalogs, wb::StandardFormats().At("ifc"), out, messages);
        benchmark::DoNotOptimize(out.str().size());
    }
}

} // namespace

BENCHMARK(BM_IfcFromSolids)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExportIfc)->Unit(benchmark::kMillisecond)->Iterations(3);
