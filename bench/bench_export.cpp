// Export benchmark: solids, STEP and glTF of the default staircase with railing; prints time per element.
#include "tests/workbench/geometry/GeometryFixture.h"

#include "workbench/geometry/Exporters.h"
#include "workbench/geometry/ModelSolids.h"

#include <chrono>
#include <iostream>
#include <sstream>

int main() {
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    };
    const wb::Catalogs catalogs = geometry_fixture::Catalogs();
    const nlohmann::json dump = geometry_fixture::StaircaseDump();

    std::ostringstream messages, step, glb;
    const auto t0 = Clock::now();
    const auto model = wb::geometry::BuildModelSolids(dump, catalogs, messages);
    const auto t1 = Clock::now();
    wb::geometry::WriteStep(model, step);
    const auto t2 = Clock::now();
    wb::geometry::WriteGlb(model, glb);
    const auto t3 = Clock::now();

    const auto n = model.solids.size();
    const double total = seconds(t0, t3);
    std::cout << "elements: " << n << '\n'
              << "solids: " << seconds(t0, t1) << " s\n"
              << "STEP:   " << seconds(t1, t2) << " s (" << step.str().size() << " bytes)\n"
              << "GLB:    " << seconds(t2, t3) << " s (" << glb.str().size() << " bytes)\n"
              << "total:  " << total << " s, " << (n ? total / static_cast<double>(n) * 1000 : 0) << " ms per element"
              << (total < 2.0 ? " (within the 2 s target)" : " (over the 2 s target)") << '\n';
    if (!messages.str().empty()) std::cerr << messages.str();
    return 0;
}
