#!/bin/bash
# Every written program read back against its nest: the whole matrix of sample nests (plain,
# common-line groups, slat-saver copies, repositioned sheets, grid layouts, part subprograms,
# pierce-first, etch-first, PVC, per-sheet files, fixtures) through every control family, each
# program interpreted by our plot and the generic post's also by LinuxCNC's rs274 when installed.
# Prints one line per program: run, options, files, parts cut as placed, largest path deviation.
# usage: tests/nc/writer/read-back.sh [BUILD_DIR] [--keep DIR]
set -uo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$root/build}
[ "${2:-}" = "--keep" ] && export TARNEX_READ_BACK_KEEP=${3:?--keep needs a folder}
test=$build/tests/nc/writer/test_nc_read_back
if [ ! -x "$test" ]; then
  echo "$test is not built (cmake --build $build --target test_nc_read_back)"
  exit 2
fi
# The nests stored under data/, nested by the tool as they are, join the matrix.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
nests=
for stored in "$root"/data/nests/*.nst; do
  nested=$work/$(basename "$stored")
  if ! (cd "$root" && "$build/bin/tarnex-tool" nest "$stored" "$nested" --config data/config/Sample.CFG > "$work/nest.log" 2>&1); then
    echo "FAIL  $(basename "$stored"): the nest run failed"; cat "$work/nest.log"; exit 1
  fi
  nests=${nests:+$nests:}$nested
done
# The stored nests name their parts from the repository's root.
cd "$root" && TARNEX_READ_BACK=full TARNEX_READ_BACK_NESTS=$nests "$test" --gtest_brief=1 2>&1 |
  grep -v '^\(Running main\|\[\)'
exit "${PIPESTATUS[0]}"
