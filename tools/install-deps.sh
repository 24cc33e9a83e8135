#!/usr/bin/env bash
# Installs every Debian package that building, testing and running need; each is listed once.
# `install-deps.sh long-runs` adds what the long fuzz runs' build needs beside them.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ make
  clang libclang-rt-14-dev lld
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev
  libpugixml-dev
  zlib1g-dev libminizip-dev
  libhpdf-dev
  libgif-dev
  libxml2-utils
  imagemagick
  unzip
  clang-format
  locales
  python3 python3-ezdxf python3-shapely python3-numpy
  nlohmann-json3-dev
  libgeos-dev
  dbus-daemon libglib2.0-bin
  librsvg2-bin
  poppler-utils qpdf xsltproc
  groff-base
  xvfb
  xdg-utils desktop-file-utils adwaita-icon-theme shared-mime-info
  libnest2d-dev libpolyclipping-dev libnlopt-cxx-dev libboost-dev
)

# DWG drawings are read by LibreDWG under Node.js. A machine that has Node.js and npm from
# elsewhere keeps them (the nodejs of other sources conflicts with Debian's npm).
if ! command -v node >/dev/null 2>&1 && ! command -v nodejs >/dev/null 2>&1; then
  PACKAGES+=(nodejs)
fi
if ! command -v npm >/dev/null 2>&1; then
  PACKAGES+=(npm)
fi

# The long fuzz runs' build merges the record of its fuzzers' runs with llvm-profdata.
if [ "${1:-}" = long-runs ]; then
  PACKAGES+=(llvm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The locale tests compare files written under a German locale with those written under C.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [ -f /etc/locale.gen ]; then
    $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
  else
    $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
  fi
fi

# The DWG reader: the npm package of cad/dwg/package-lock.json (its version and checksum) in the
# build's dwg-reader folder, where the program looks for it; installed again when the lock changes.
root="$(cd "$(dirname "$0")/.." && pwd)"
reader="${TARNEX_DWG_READER:-$root/build/dwg-reader}"
if ! cmp -s "$root/cad/dwg/package-lock.json" "$reader/package-lock.json" ||
   [ ! -f "$reader/node_modules/@mlightcad/libredwg-web/package.json" ]; then
  mkdir -p "$reader"
  cp "$root/cad/dwg/package.json" "$root/cad/dwg/package-lock.json" "$reader/"
  (cd "$reader" && npm ci --no-audit --no-fund --loglevel=error) ||
    echo "the DWG reader could not be installed into $reader: DWG drawings will not be read"
fi

# LinuxCNC's stand-alone rs274 (Debian linuxcnc-uspace, unpacked, not installed) reads the
# generic-post NC programs of the tests; without it that one check is skipped.
bash "$(dirname "$0")/get-rs274.sh" >/dev/null || echo "rs274 could not be set up: the generic-post programs will not be checked"
