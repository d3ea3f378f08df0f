// Export benchmarks: the scripts/run.sh staircase to STEP and to glTF (target: under 0.5 s each), the share of
// meshing and of each building stage, and documents of many railed staircases (target: linear in their number,
// under 1 GB).
#include "BenchSupport.h"

#include "workbench/catalogs/Catalogs.h"
#include "workbench/commands/Commands.h"
#include "workbench/exchange/cad/CadWriters.h"
#include "workbench/mesh/MeshSolids.h"
#include "workbench/solids/ModelSolids.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace {

using helko::bench::EnsureApplication;
using helko::bench::TempDir;

// The sections scripts/run.sh asks for.
const std::vector<std::string> kRunShSections = {
    "cboConstTubeProf=CHS 168.3x8.0",    "chkGenRailing=1", "cboPostsProfile=CHS 48.3x3.2",
    "cboHandrailProfile=CHS 42.4x3.2",   "chkMiddleRail=1", "cboMiddleRailProfile=CHS 33.7x3.2",
    "cboLowerRailProfile=CHS 33.7x3.2"};

// The dump of a document with `count` run.sh staircases side by side, made once through the component.
const nlohmann::json& Staircases(int count) {
    static std::map<int, nlohmann::json> made;
    if (auto it = made.find(count); it != made.end()) return it->second;
    EnsureApplication();
    const auto dir = TempDir("export");
    setenv("HELKO_CONFIG_DIR", (dir / "config").c_str(), 1);
    wb::commands::DocumentRef doc{dir / "bench.helko", nullptr};
    helko::bench::CreateStaircases(doc, count, 20, kRunShSections);
    auto dump = wb::commands::Dump(doc, std::nullopt);
    std::filesystem::remove_all(dir);
    return made[count] = std::move(dump.model);
}

// The first `count` staircases of a document of 200.
const nlohmann::json& FirstStaircases(int count) {
    static std::map<int, nlohmann::json> subsets;
    if (auto it = subsets.find(count); it != subsets.end()) return it->second;
    const nlohmann::json& all = Staircases(200);
    nlohmann::json out = all;
    out["macros"] = nlohmann::json::array();
    std::set<int> kept;
    for (const auto& m : all["macros"])
        if (static_cast<int>(kept.size()) < count) {
            kept.insert(m["id"].get<int>());
            out["macros"].push_back(m);
        }
    out["elements"] = nlohmann::json::array();
    for (const auto& e : all["elements"])
        if (kept.count(e.value("macro", 0))) out["elements"].push_back(e);
    return subsets[count] = std::move(out);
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

// One export of the dump in the format; the counters say per element how long it took and what meshing took.
template <class Write>
void RunExport(benchmark::State& state, const nlohmann::json& dump, Write write, bool meshed) {
    std::size_t elements = 0;
    double meshSeconds = 0, total = 0;
    std::map<std::string, double> stageSeconds;  // where building the solids spends its time
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::ostringstream messages, out;
        std::string stage;
        auto stageStart = start;
        const wb::geometry::BuildProgress progress = [&](std::size_t done, std::size_t total, const std::string& what) {
            if (done != 0 && done != total) return;
            const auto now = std::chrono::steady_clock::now();
            if (!stage.empty()) stageSeconds[stage] += std::chrono::duration<double>(now - stageStart).count();
            stage = what;
            stageStart = now;
        };
        const auto model = wb::geometry::BuildModelSolids(
            wb::geometry::ReadModelRecords(dump, messages), Catalogs(), messages, progress);
        progress(1, 1, "");
        if (meshed) {
            const auto m0 = std::chrono::steady_clock::now();
            wb::geometry::MeshSolids(model);  // the writer then finds the meshes made
            meshSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - m0).count();
        }
        write(model, out);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        elements = model.solids.size();
        benchmark::DoNotOptimize(out.str().size());
    }
    state.counters["elements"] = static_cast<double>(elements);
    state.counters["ms_per_element"] = total * 1000 / static_cast<double>(state.iterations()) / std::max<std::size_t>(elements, 1);
    if (meshed) state.counters["mesh_share"] = meshSeconds / total;
    for (const auto& [what, seconds] : stageSeconds)
        if (!what.empty()) {
            std::string name = what;
            std::replace(name.begin(), name.end(), ' ', '_');
            state.counters[name + "_share"] = seconds / total;
        }
    state.counters["peak_MB"] = PeakMegabytes();
}

void BM_RunShToStep(benchmark::State& state) {
    RunExport(state, Staircases(1), [](const auto& m, auto& out) { wb::geometry::WriteStep(m, out); }, false);
}

void BM_RunShToGlb(benchmark::State& state) {
    RunExport(state, Staircases(1), [](const auto& m, auto& out) { wb::geometry::WriteGlb(m, out); }, true);
}

void BM_ManyStaircasesToStep(benchmark::State& state) {
    RunExport(state, FirstStaircases(static_cast<int>(state.range(0))),
              [](const auto& m, auto& out) { wb::geometry::WriteStep(m, out); }, false);
}

void BM_ManyStaircasesToGlb(benchmark::State& state) {
    RunExport(state, FirstStaircases(static_cast<int>(state.range(0))),
              [](const auto& m, auto& out) { wb::geometry::WriteGlb(m, out); }, true);
}

} // namespace

BENCHMARK(BM_RunShToStep)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RunShToGlb)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ManyStaircasesToStep)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ManyStaircasesToGlb)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
