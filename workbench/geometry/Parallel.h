// Running independent per-element work on every core (TBB when the build has it, else in order).
#pragma once

#include <cstddef>

#ifdef HELKO_HAVE_TBB
#include <tbb/parallel_for.h>
#endif

namespace wb::geometry {

template <class F>
void ParallelFor(std::size_t count, F&& f) {
#ifdef HELKO_HAVE_TBB
    tbb::parallel_for(std::size_t{0}, count, [&](std::size_t i) { f(i); });
#else
    for (std::size_t i = 0; i < count; ++i) f(i);
#endif
}

} // namespace wb::geometry
