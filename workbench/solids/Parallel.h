// Running independent per-element work on every core (TBB when the build has it, else in order).
#pragma once

#include <cstddef>

#ifdef HELKO_HAVE_TBB
#include <atomic>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#endif

namespace wb::geometry {

template <class F>
void ParallelFor(std::size_t count, F&& f) {
#ifdef HELKO_HAVE_TBB
    // Each thread takes the next item in the records as it comes free: a stage's few slow items (booleans) sit
    // side by side in the records, and splitting the range would leave them to one thread. Isolated: a thread
    // waiting inside one item (for a shape another builds) never picks up another item meanwhile.
    std::atomic<std::size_t> next{0};
    const std::size_t threads = static_cast<std::size_t>(tbb::this_task_arena::max_concurrency());
    tbb::parallel_for(std::size_t{0}, count < threads ? count : threads, [&](std::size_t) {
        for (std::size_t i = next++; i < count; i = next++) tbb::this_task_arena::isolate([&] { f(i); });
    });
#else
    for (std::size_t i = 0; i < count; ++i) f(i);
#endif
}

} // namespace wb::geometry
