#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
build="$here/build-test"
"$here/scripts/install-readers.sh"
HELKO_BUILD_TYPE=Debug "$here/scripts/build.sh" "$build" -DHELKO_SANITIZE=ON -DHELKO_TESTS=ON -DHELKO_BENCH=ON
# Settings of the tests never touch the user's own folder.
export HELKO_CONFIG_DIR="$(mktemp -d)"
trap 'rm -rf "$HELKO_CONFIG_DIR"' EXIT
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
# The readers of stored files and typed values under libFuzzer, built by clang in a tree of their own.
"$here/scripts/fuzz.sh" "$here/build-fuzz"
