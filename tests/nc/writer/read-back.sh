#!/bin/bash
# Every written program read back by what did not write it. First the matrix of all eighteen
# machine types through every output mode on the shipped samples and a generated nest, each
# configuration loaded as the program loads it and each program written by `tarnex-tool nc`; then
# the writer's own cases (common-line groups, grid layouts, PVC, fixtures, ...) through one control
# of each family. Prints one line per run: machine type, mode, nest, files, parts cut as placed,
# the largest deviation of a part from the beam-on path and of a feed move's end from the parts,
# and the moves LinuxCNC's rs274 read (the generic post's programs, when rs274 is installed).
# usage: tests/nc/writer/read-back.sh [BUILD_DIR] [--keep DIR]
set -uo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$root/build}
[ "${2:-}" = "--keep" ] && export TARNEX_READ_BACK_KEEP=${3:?--keep needs a folder}
test=$build/tests/nc/writer/test_nc_read_back
if [ ! -x "$test" ] || [ ! -x "$build/bin/tarnex-tool" ]; then
  echo "$test or tarnex-tool is not built (cmake --build $build --target test_nc_read_back)"
  exit 2
fi
TARNEX_READ_BACK=full "$test" --gtest_brief=1 --gtest_filter='ReadBackMatrix.*:ReadBack.*' 2>&1 |
  grep -v '^\(Running main\|\[\|/.*Failure$\|Value of\|  Actual\|Expected\|type=\)'
exit "${PIPESTATUS[0]}"
