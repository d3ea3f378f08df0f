// Building staircases' solids in worker threads: each staircase is independent of the others.
#include "workbench/scene/SolidBatch.h"

#include "workbench/mesh/MeshSolids.h"
#include "workbench/solids/ModelSolids.h"

#include <Standard_Failure.hxx>

#include <algorithm>
#include <atomic>
#include <sstream>
#include <thread>

namespace wb::scene {

namespace {

// The ids an element's solid depends on: its fit targets, a weld's or line weld's two parts, and a
// bolt group's parts. ModelScene::Replace redisplays an element whenever any of these is
// redisplayed.
std::set<int> PartnersOf(const geometry::ElementRecord& record) {
    using namespace geometry;
    std::set<int> out;
    for (const auto& fit : record.fits) out.insert(fit.to);
    if (const auto* w = std::get_if<WeldRecord>(&record.data)) out.insert({w->first, w->second});
    if (const auto* w = std::get_if<LineWeldRecord>(&record.data)) out.insert({w->first, w->second});
    if (const auto* b = std::get_if<BoltsRecord>(&record.data)) out.insert(b->parts.begin(), b->parts.end());
    // An element named among its own partners is dropped, so it never depends on itself.
    out.erase(record.id);
    return out;
}

StaircaseShapes BuildOne(const geometry::ModelRecords& records, int macro, const Catalogs& catalogs,
                         geometry::SolidCache& solids) {
    StaircaseShapes out;
    out.macro = macro;
    std::ostringstream messages;
    // Only this staircase's records go to the builder, but the one `solids` store is handed to
    // every concurrent call.
    const auto model = geometry::BuildModelSolids(records.OfStaircase(macro), catalogs, messages, {}, &solids);
    for (const auto& solid : model.solids)
        out.elements.push_back({solid.id, solid.kind, solid.shape, PartnersOf(model.RecordOf(solid))});
    out.messages = messages.str();
    return out;
}

// Runs work(i) for i below count on every core.
template <class F>
void OnEveryCore(std::size_t count, F&& work) {
    std::atomic<std::size_t> next{0};
    const auto loop = [&] {
        // Each thread claims the next index from the shared counter, so every index below `count`
        // runs exactly once, whatever the number of threads.
        for (std::size_t i = next++; i < count; i = next++) work(i);
    };
    // There are never more threads than tasks: for example, 3 staircases on 8 cores give 3
    // threads. A zero from hardware_concurrency counts as 1.
    const std::size_t threads = std::min<std::size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::jthread> pool;
    // The calling thread is the last worker. The jthreads join as `pool` leaves scope, so the
    // function returns only once all work is done.
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(loop);
    loop();
}

// Each distinct solid meshed once, after every build is done and in one run, as the exports mesh: staircases share
// solids, solids share faces, and a face must not be meshed from two threads or while another thread reads it.
void MeshDistinct(std::vector<StaircaseShapes>& staircases, double millimetresPerUnit) {
    std::vector<TopoDS_Shape> shapes;
    for (const auto& s : staircases)
        for (const auto& e : s.elements) shapes.push_back(e.shape);
    try {
        geometry::MeshDistinctSolids(shapes, millimetresPerUnit);
    } catch (const Standard_Failure& ex) {
        // A meshing failure is reported once, on the first staircase. With no staircases it is
        // dropped.
        if (!staircases.empty())
            staircases.front().messages += std::string("the solids could not be meshed: ") + ex.GetMessageString() + '\n';
    }
}

} // namespace

std::map<int, std::vector<const geometry::ElementRecord*>> ElementsByMacro(const geometry::ModelRecords& records) {
    std::map<int, std::vector<const geometry::ElementRecord*>> out;
    // A macro without elements still gets a key, with an empty list.
    for (const auto& m : records.macros) out[m.id];
    // Key 0 collects loose elements. The pointers stay valid only while `records` lives.
    for (const auto& e : records.elements) out[e.macro].push_back(&e);
    return out;
}

std::vector<StaircaseShapes> BuildStaircases(const geometry::ModelRecords& records, const std::vector<int>& macros,
                                             const Catalogs& catalogs, geometry::SolidCache& solids) {
    // There is one slot per listed macro, each filled only by its own index, so the results keep
    // the order of `macros` without locking.
    std::vector<StaircaseShapes> out(macros.size());
    OnEveryCore(macros.size(), [&](std::size_t i) {
        try {
            out[i] = BuildOne(records, macros[i], catalogs, solids);
        } catch (const std::exception& ex) {
            out[i].macro = macros[i];
            out[i].messages = std::string("staircase could not be built: ") + ex.what() + '\n';
        }
    });
    // Meshing starts only after every worker has joined, since the built solids can share faces.
    MeshDistinct(out, records.MillimetresPerUnit());
    return out;
}

} // namespace wb::scene
