#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with (idempotent, non-interactive).
set -euo pipefail
PACKAGES=(
  build-essential cmake pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-svg-dev libqt6svg6
  libocct-modeling-algorithms-dev libocct-data-exchange-dev libocct-ocaf-dev libocct-visualization-dev libtbb-dev
  libeigen3-dev libsqlite3-dev sqlite3 nlohmann-json3-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core imagemagick xdotool x11-apps poppler-utils python3-ezdxf
  libqt6opengl6-dev libgl1-mesa-dri
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# node and npm run the independent IFC reader of the export tests. Only what is missing is installed: where the
# nodejs package already carries npm, Debian's npm package conflicts with it.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  NODE_SUDO=""
  [ "$(id -u)" -eq 0 ] || NODE_SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $NODE_SUDO apt-get update -qq
  command -v node >/dev/null 2>&1 || DEBIAN_FRONTEND=noninteractive $NODE_SUDO apt-get install -y -qq --no-install-recommends nodejs >/dev/null
  command -v npm >/dev/null 2>&1 || DEBIAN_FRONTEND=noninteractive $NODE_SUDO apt-get install -y -qq --no-install-recommends npm >/dev/null
fi
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
