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
# A 3 m storey, default step and profiles from the dialog, railing switched on.
"$helko" create "$doc" --lower 0,0,0 --upper 0,0,3000 --set chkGenRailing=1
"$helko" list "$doc"
for format in step glb csv svg; do
  "$helko" export "$doc" --format "$format" --out "$out/staircase.$format"
done
echo
echo "Document:  $doc"
echo "Exports:   $out/staircase.step  $out/staircase.glb  $out/staircase.csv  $out/staircase.svg"
