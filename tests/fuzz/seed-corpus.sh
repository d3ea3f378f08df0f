#!/usr/bin/env bash
# Remakes the fuzzers' seed inputs from real files: tests/fuzz/seed-corpus.sh <built helko program>
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
helko="$(realpath "$1")"
corpus="$here/corpus"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen HELKO_CONFIG_DIR="$work/config" ASAN_OPTIONS=detect_leaks=0
rm -rf "$corpus" && mkdir -p "$corpus"/{fuzz_stored_records,fuzz_catalogs,fuzz_set_values,fuzz_settings}

# Catalogues, step databases and rule files as shipped.
cp "$here"/../../data/*.json "$corpus/fuzz_catalogs/"
for f in "$here"/../../data/steps/*.json; do cp "$f" "$corpus/fuzz_catalogs/steps_$(basename "$f")"; done
for f in "$here"/../../data/codes/*.json; do cp "$f" "$corpus/fuzz_catalogs/codes_$(basename "$f")"; done

# Staircases as helko stores them: every stored value and element row of each (see fuzz_stored_records.cpp).
cd "$work"
"$helko" create metric.helko --lower 0,0,0 --upper 0,0,3000 --units metric
"$helko" create railed.helko --lower 100,200,0 --upper 100,200,3200 --units metric --welds on \
  --set chkGenRailing=1 --set chkMiddleRail=1 --set txtStepNumber=12 --set optDirLeft=1
"$helko" create imperial.helko --lower 0,0,0 --upper 0,0,120 --units imperial --set chkGenRailing=1 --welds on
for doc in metric railed imperial; do
  params="SELECT 'p', param, value FROM params ORDER BY param"
  elements="SELECT CASE WHEN recorded IS NULL THEN 'u' ELSE 'e' END, op, args, changes FROM elements ORDER BY seq"
  sqlite3 -separator $'\t' "$doc.helko" "$params; $elements" >"$corpus/fuzz_stored_records/$doc"
  sqlite3 -separator $'\t' "$doc.helko" "$params" >"$corpus/fuzz_stored_records/$doc-values"
  # The central tube with each kind of element after it, one small input each.
  sqlite3 -separator $'\t' "$doc.helko" "SELECT DISTINCT op FROM elements" | while read -r op; do
    sqlite3 -separator $'\t' "$doc.helko" "$elements LIMIT 1" >"$corpus/fuzz_stored_records/$doc-$op"
    sqlite3 -separator $'\t' "$doc.helko" "SELECT * FROM ($elements) WHERE op = '$op' LIMIT 2" \
      >>"$corpus/fuzz_stored_records/$doc-$op"
  done
done

# Settings helko wrote while it made them, and a template file as the template manager writes it.
cp config/defaults/*.json config/dialog-position.json "$corpus/fuzz_settings/"
python3 - "$corpus/fuzz_settings" <<'EOF'
import json, pathlib, sys
folder = pathlib.Path(sys.argv[1])
defaults = json.loads((folder / "StrHelko%23StrHelko.metric.json").read_text())
template = {"version": 1, "templates": [{"name": "Twelve steps", "params": defaults["params"],
                                         "objects": [defaults["objects"]["0"]]}]}
(folder / "StrHelko.json").write_text(json.dumps(template, indent=2) + "\n")
EOF

# Every control's value as --set would type it, and points as they are typed.
for form in FrmHelko FrmRailing; do
  "$helko" controls --form "$form" | sed -E 's/^([A-Za-z0-9_]+) +[a-z ]+ +"([^"]*)".*/\1=\2/' | while IFS= read -r line; do
    name="${line%%=*}"
    [ "$form" = FrmRailing ] && line="FrmRailing.$line"
    printf '%s' "$line" >"$corpus/fuzz_set_values/$form.$name"
  done
done
printf '0,0,3000' >"$corpus/fuzz_set_values/point"
printf '100.5, -2e3 ,7' >"$corpus/fuzz_set_values/point-blanks"
