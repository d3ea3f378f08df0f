#!/usr/bin/env bash
# Installs the independent readers the export tests check their files with (web-ifc for IFC, the glTF validator),
# each at the version its lock file pins, beside its test folder.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
for dir in "$here/tests/ifc" "$here/tests/gltf"; do
  if [ -f "$dir/node_modules/.package-lock.json" ] && cmp -s "$dir/package-lock.json" "$dir/node_modules/.lock-installed"; then
    continue
  fi
  npm ci --prefix "$dir" --no-audit --no-fund --loglevel=error
  cp "$dir/package-lock.json" "$dir/node_modules/.lock-installed"
done
