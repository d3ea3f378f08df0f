// Running independent per-element work on every core (TBB when the build has it, else in order).
#pragma once

#include <cstddef>

#ifdef HELKO_HAVE_TBB
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#endif

namespace wb::geometry {

template <class F>
void ParallelFor(std::size_t count, F&& f) {
#ifdef HELKO_HAVE_TBB
    // Isolated: a thread waiting inside one item (for a shape another builds) never picks up another item meanwhile.
    tbb::parallel_for(std::size_t{0}, count, [&](std::size_t i) { tbb::this_task_arena::isolate([&] { f(i); }); });
#else
    for (std::size_t i = 0; i < count; ++i) f(i);
#endif
}

} // namespace wb::geometry
