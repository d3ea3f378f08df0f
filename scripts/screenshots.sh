#!/usr/bin/env bash
# Renders every page of the staircase dialog and the railing connection dialog to PNG in docs/screenshots/.
# Needs a build with the component tests (build/bin/component_tests) and xvfb-run; the dialogs run on X11.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="$ROOT/docs/screenshots"
TESTS="$BUILD/bin/component_tests"
if [ ! -x "$TESTS" ]; then
  echo "no $TESTS: build the target component_tests first" >&2
  exit 1
fi
mkdir -p "$OUT"
CONFIG="$(mktemp -d)"
trap 'rm -rf "$CONFIG"' EXIT
HELKO_CONFIG_DIR="$CONFIG" HELKO_DATA_DIR="$ROOT/data" HELKO_MODULE_DIR="$BUILD/lib" \
HELKO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$TESTS" --gtest_also_run_disabled_tests --gtest_filter='DialogScreenshots.*'
ls -1 "$OUT"
