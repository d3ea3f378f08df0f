#!/usr/bin/env bash
# The main job: builds helko, creates a default spiral staircase in a SQLite document and exports it.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" "$here/build" -DHELKO_TESTS=OFF -DHELKO_BENCH=OFF
helko="$here/build/bin/helko"
out="$here/out"
mkdir -p "$out"
doc="$out/staircase.helko"
rm -f "$doc" "$doc-wal" "$doc-shm"
# A 3 m storey with the dialog's default step and distribution; tube and railing sections as a detailer picks them.
"$helko" create "$doc" --lower 0,0,0 --upper 0,0,3000 \
  --set "cboConstTubeProf=CHS 168.3x8.0" --set chkGenRailing=1 \
  --set "cboPostsProfile=CHS 48.3x3.2" --set "cboHandrailProfile=CHS 42.4x3.2" \
  --set chkMiddleRail=1 --set "cboMiddleRailProfile=CHS 33.7x3.2" --set "cboLowerRailProfile=CHS 33.7x3.2"
"$helko" list "$doc"
for format in step glb csv svg; do
  "$helko" export "$doc" --format "$format" --out "$out/staircase.$format"
done
echo
echo "Document:  $doc"
echo "Exports:   $out/staircase.step  $out/staircase.glb  $out/staircase.csv  $out/staircase.svg"
# The window on the staircase: for a person when there is a display, else its picture beside the exports.
if [ -n "${DISPLAY:-}" ]; then
  echo "Window:    opening helko gui on $doc (close it to finish)"
  "$helko" gui "$doc"
elif command -v xvfb-run >/dev/null 2>&1; then
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" \
    "$helko" gui "$doc" --screenshot "$out/window.png" --size 1400x900 2>/dev/null
  echo "Window:    $out/window.png (no display here: helko gui $doc opens it where there is one)"
fi
