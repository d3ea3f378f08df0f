#!/usr/bin/env bash
# Builds the benchmarks optimised and without sanitizers and runs them: each Update beside its SQLite floor.
# Extra arguments go to the benchmark program, e.g. --benchmark_filter=Update.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
build="$here/build-bench"
HELKO_BUILD_TYPE=Release "$here/scripts/build.sh" "$build" -DHELKO_TESTS=OFF -DHELKO_BENCH=ON
export HELKO_DATA_DIR="$here/data" HELKO_MODULE_DIR="$build/lib" QT_QPA_PLATFORM=offscreen
# The machine's disk flushes vary from run to run: medians of several repetitions say more than one run.
"$build/bin/helko_bench" --benchmark_repetitions=7 --benchmark_report_aggregates_only=true "$@"
# The window's benchmarks draw with OpenGL: on a display of their own, as the window's tests do.
if [ -x "$build/bin/helko_studio_bench" ]; then
  xvfb-run -a -s "-screen 0 1600x1200x24" env QT_QPA_PLATFORM=xcb "$build/bin/helko_studio_bench" "$@"
fi
