#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each over its corpus: scripts/fuzz.sh [build-dir] [seconds each]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$here/build-fuzz}")"
seconds="${2:-30}"
targets=(fuzz_stored_records fuzz_catalogs fuzz_set_values fuzz_settings)

started=$SECONDS
CC=clang-14 CXX=clang++-14 cmake -S "$here/tests/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" >"$build/build.log" 2>&1 || { tail -50 "$build/build.log"; exit 1; }
echo "fuzz: built in $((SECONDS - started)) s"

# Inputs the fuzzer makes up go to a scratch folder (in memory where it can be), never into the repository, and
# so do the files the readers are handed; a crashing input is kept in $build/crashes for tests/fuzz/regressions/.
scratch="$(mktemp -d -p "$( [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")")"
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"
mkdir -p "$build/crashes" "$build/logs"
unset HELKO_FAULTS
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=0
for t in "${targets[@]}"; do
  corpus="$here/tests/fuzz/corpus/$t" regressions="$here/tests/fuzz/regressions/$t" log="$build/logs/$t.log"
  mkdir -p "$scratch/$t"
  : >"$log"
  # Every crash found before is replayed first, then the fuzzer runs over the seeds and those crashes.
  inputs=()
  [ -d "$regressions" ] && mapfile -t inputs < <(find "$regressions" -type f ! -name '.*' | sort)
  runStarted=$SECONDS
  limits=(-timeout=10 -rss_limit_mb=2048 -artifact_prefix="$build/crashes/$t-")
  if [ ${#inputs[@]} -gt 0 ] && ! "$build/$t" "${limits[@]}" "${inputs[@]}" >>"$log" 2>&1; then
    echo "fuzz: $t fails on a kept regression input (log: $log)"; tail -30 "$log"; failed=1; continue
  fi
  dirs=("$scratch/$t" "$corpus")
  [ -d "$regressions" ] && dirs+=("$regressions")
  if ! "$build/$t" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 "${dirs[@]}" >>"$log" 2>&1; then
    echo "fuzz: $t failed: crash, leak, hang or sanitizer report (log: $log; input: $(ls -t "$build/crashes/$t-"* 2>/dev/null | head -1))"
    tail -40 "$log"; failed=1; continue
  fi
  echo "fuzz: $t ok in $((SECONDS - runStarted)) s ($(grep -o "stat::number_of_executed_units: *[0-9]*" "$log" | tail -1 | grep -o "[0-9]*$") runs, ${#inputs[@]} regression inputs)"
done
echo "fuzz: finished in $((SECONDS - started)) s"
exit $failed
