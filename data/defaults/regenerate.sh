#!/usr/bin/env bash
# Makes the last-used values a new installation starts from: helko creates a detailer's typical staircase for each
# unit system in an empty settings folder, and the values its dialog saved are kept here, as the dialog wrote them.
set -euo pipefail
helko="$(realpath "${1:?usage: data/defaults/regenerate.sh path/to/helko}")"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HELKO_CONFIG_DIR="$work/config" HELKO_NO_SHIPPED_DEFAULTS=1 QT_QPA_PLATFORM=offscreen
# A 3 m (10 ft) storey with the dialog's own distribution, on treads wide enough for the step rule to hold on the
# walking line (2R + G within 600 to 650 mm); tube and railing sections as a detailer picks them.
"$helko" new "$work/metric.helko" --units metric
"$helko" create "$work/metric.helko" --lower 0,0,0 --upper 0,0,3000 \
  --set "cboStepDatabase=Checker plate treads (mm)" --set "cboStepName=CP 1100 / 22.5" \
  --set "cboConstTubeProf=CHS 168.3x8.0" --set chkGenRailing=1 \
  --set "cboPostsProfile=CHS 48.3x3.2" --set "cboHandrailProfile=CHS 42.4x3.2" \
  --set chkMiddleRail=1 --set "cboMiddleRailProfile=CHS 33.7x3.2" --set "cboLowerRailProfile=CHS 33.7x3.2"
"$helko" new "$work/imperial.helko" --units imperial
"$helko" create "$work/imperial.helko" --lower 0,0,0 --upper 0,0,120 \
  --set "cboStepDatabase=Checker plate treads (in)" --set "cboStepName=CP 40in / 22.5" \
  --set "cboConstTubeProf=PIPE 6 STD" --set chkGenRailing=1 \
  --set "cboPostsProfile=PIPE 1-1/2 STD" --set "cboHandrailProfile=PIPE 1-1/4 STD" \
  --set chkMiddleRail=1 --set "cboMiddleRailProfile=PIPE 1 STD" --set "cboLowerRailProfile=PIPE 1 STD"
for file in "$work"/config/defaults/*.json; do
  python3 -m json.tool --indent 1 "$file" > "$here/$(basename "$file")"
done
ls "$here"
