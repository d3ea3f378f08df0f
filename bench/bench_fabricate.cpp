// Shop package benchmarks: the scripts/run.sh staircase's package beside its STEP export (target: at most 1.5 times
// as long), and documents of many railed staircases (target: linear in their number, under 1 GB).
#include "BenchSupport.h"

#include "workbench/catalogs/Catalogs.h"
#include "workbench/commands/Commands.h"
#include "workbench/exchange/cad/CadWriters.h"
#include "workbench/fabrication/Package.h"
#include "workbench/solids/ModelSolids.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <map>
#include <sstream>

namespace {

const std::vector<std::string> kRunShSections = {
    "cboConstTubeProf=CHS 168.3x8.0",    "chkGenRailing=1", "cboPostsProfile=CHS 48.3x3.2",
    "cboHandrailProfile=CHS 42.4x3.2",   "chkMiddleRail=1", "cboMiddleRailProfile=CHS 33.7x3.2",
    "cboLowerRailProfile=CHS 33.7x3.2", "chkLowerRail=1"};

// The dump of a document of `count` run.sh staircases side by side, made once through the component.
const nlohmann::json& Staircases(int count) {
    static std::map<int, nlohmann::json> made;
    if (auto it = made.find(count); it != made.end()) return it->second;
    helko::bench::EnsureApplication();
    const auto dir = helko::bench::TempDir("fabricate");
    setenv("HELKO_CONFIG_DIR", (dir / "config").c_str(), 1);
    wb::commands::DocumentRef doc{dir / "bench.helko", nullptr};
    helko::bench::CreateStaircases(doc, count, 20, kRunShSections);
    auto dump = wb::commands::Dump(doc, std::nullopt);
    std::filesystem::remove_all(dir);
    return made[count] = std::move(dump.model);
}

const wb::Catalogs& Catalogs() {
    static const auto catalogs = wb::Catalogs::Load(HELKO_DATA_DIR);
    return *catalogs;
}

double PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Builds the solids and writes what `write` makes of them, into memory; counters per element and the peak memory.
template <class Write>
void Run(benchmark::State& state, const nlohmann::json& dump, Write write) {
    double total = 0;
    std::size_t elements = 0, bytes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::ostringstream messages;
        const auto model =
            wb::geometry::BuildModelSolids(wb::geometry::ReadModelRecords(dump, messages), Catalogs(), messages);
        bytes = write(model);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        elements = model.solids.size();
    }
    state.counters["elements"] = static_cast<double>(elements);
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["ms_per_element"] =
        total * 1000 / static_cast<double>(state.iterations()) / static_cast<double>(std::max<std::size_t>(elements, 1));
    state.counters["peak_MB"] = PeakMegabytes();
}

std::size_t Package(const wb::geometry::ModelSolids& model) {
    wb::fabrication::MarkBook book;
    const auto parts = wb::fabrication::CollectShopParts(model, Catalogs(), book);
    const wb::fabrication::PackageInfo info{"bench", "bench.helko", "helko bench"};
    std::size_t bytes = 0;
    for (const auto& file : wb::fabrication::PackageFiles(parts, Catalogs(), info)) {
        std::ostringstream out;
        file.write(out);
        bytes += out.str().size();
    }
    return bytes;
}

std::size_t Step(const wb::geometry::ModelSolids& model) {
    std::ostringstream out;
    wb::geometry::WriteStep(model, out);
    return out.str().size();
}

void BM_RunShStep(benchmark::State& state) { Run(state, Staircases(1), Step); }
void BM_RunShPackage(benchmark::State& state) { Run(state, Staircases(1), Package); }
void BM_ManyStaircasesPackage(benchmark::State& state) {
    Run(state, Staircases(static_cast<int>(state.range(0))), Package);
}

} // namespace

BENCHMARK(BM_RunShStep)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RunShPackage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ManyStaircasesPackage)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
