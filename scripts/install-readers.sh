#!/usr/bin/env bash
# Installs the IFC reader the export tests use (web-ifc, at the version the lock file pins) beside this script.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ -f "$here/node_modules/.package-lock.json" ] && cmp -s "$here/package-lock.json" "$here/node_modules/.lock-installed"; then
  exit 0
fi
npm ci --prefix "$here" --no-audit --no-fund --loglevel=error
cp "$here/package-lock.json" "$here/node_modules/.lock-installed"
