// Building staircases' solids in worker threads: each staircase is independent of the others.
#include "workbench/scene/SolidBatch.h"

#include "workbench/geometry/ModelSolids.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <atomic>
#include <sstream>
#include <thread>

namespace wb::scene {

namespace {

std::set<int> PartnersOf(const geometry::ElementRecord& record) {
    using namespace geometry;
    std::set<int> out;
    for (const auto& fit : record.fits) out.insert(fit.to);
    if (const auto* w = std::get_if<WeldRecord>(&record.data)) out.insert({w->first, w->second});
    if (const auto* w = std::get_if<LineWeldRecord>(&record.data)) out.insert({w->first, w->second});
    if (const auto* b = std::get_if<BoltsRecord>(&record.data)) out.insert(b->parts.begin(), b->parts.end());
    out.erase(record.id);
    return out;
}

StaircaseShapes BuildOne(const geometry::ModelRecords& records, int macro, const Catalogs& catalogs, double deflection) {
    StaircaseShapes out;
    out.macro = macro;
    std::ostringstream messages;
    const auto model = geometry::BuildModelSolids(records.OfStaircase(macro), catalogs, messages);
    for (const auto& solid : model.solids) {
        ElementShape e{solid.id, solid.kind, solid.shape, PartnersOf(model.RecordOf(solid))};
        try {
            if (!e.shape.IsNull()) BRepMesh_IncrementalMesh(e.shape, deflection, false, 0.5, false);
        } catch (const Standard_Failure& ex) {
            messages << "element " << e.id << " could not be meshed: " << ex.GetMessageString() << '\n';
        }
        out.elements.push_back(std::move(e));
    }
    out.messages = messages.str();
    return out;
}

} // namespace

std::map<int, std::vector<const geometry::ElementRecord*>> ElementsByMacro(const geometry::ModelRecords& records) {
    std::map<int, std::vector<const geometry::ElementRecord*>> out;
    for (const auto& m : records.macros) out[m.id];
    for (const auto& e : records.elements) out[e.macro].push_back(&e);
    return out;
}

std::vector<StaircaseShapes> BuildStaircases(const geometry::ModelRecords& records, const std::vector<int>& macros,
                                             const Catalogs& catalogs, double deflection) {
    std::vector<StaircaseShapes> out(macros.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < macros.size(); i = next++) {
            try {
                out[i] = BuildOne(records, macros[i], catalogs, deflection);
            } catch (const std::exception& ex) {
                out[i].macro = macros[i];
                out[i].messages = std::string("staircase could not be built: ") + ex.what() + '\n';
            }
        }
    };
    const std::size_t threads =
        std::min<std::size_t>(macros.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::jthread> pool;
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    pool.clear();  // joined before the results leave
    return out;
}

} // namespace wb::scene
