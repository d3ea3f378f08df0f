// Export benchmark: solids, STEP and glTF of the default staircase with railing (target: under 2 s in all).
#include "tests/workbench/geometry/GeometryFixture.h"

#include "workbench/geometry/Exporters.h"
#include "workbench/geometry/ModelSolids.h"

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

void BM_ExportStaircase(benchmark::State& state) {
    const wb::Catalogs catalogs = geometry_fixture::Catalogs();
    const nlohmann::json dump = geometry_fixture::StaircaseDump();
    std::size_t elements = 0;
    for (auto _ : state) {
        std::ostringstream messages, step, glb;
        const auto model = wb::geometry::BuildModelSolids(dump, catalogs, messages);
        wb::geometry::WriteStep(model, step);
        wb::geometry::WriteGlb(model, glb);
        elements = model.solids.size();
        benchmark::DoNotOptimize(glb.str().size());
    }
    state.counters["elements"] = static_cast<double>(elements);
    // Seconds per element: the iteration time divided by the element count.
    state.counters["s_per_element"] = benchmark::Counter(
        static_cast<double>(elements), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_ExportStaircase)->Unit(benchmark::kMillisecond)->Iterations(3);
