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
TARNEX_READ_BACK=full "$test" --gtest_brief=1 2>&1 | grep -v '^\(Running main\|\[\)'
exit "${PIPESTATUS[0]}"
