#!/bin/bash
# Every generic-post golden program must read to its end in LinuxCNC's stand-alone RS274
# interpreter without an error. rs274 comes from tools/get-rs274.sh (the install script runs it);
# without it the check is skipped with exit code 77.
set -uo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
dir=${TARNEX_RS274_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tarnex/rs274}
if [ ! -x "$dir/usr/bin/rs274" ]; then
  echo "rs274 is not installed (run tools/get-rs274.sh): the generic-post programs are not checked"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# rs274 maps its tool table through $HOME/.tool.mmap: a HOME of its own keeps parallel runs out of it.
: > "$work/tool.tbl"
status=0
for program in "$root"/tests/data/nc/generic-*.cnc; do
  if ! HOME="$work" LD_LIBRARY_PATH="$dir/usr/lib" "$dir/usr/bin/rs274" -t "$work/tool.tbl" -g "$program" "$work/out" > "$work/log" 2>&1; then
    echo "$(basename "$program"): rs274 stopped"; cat "$work/log"; status=1
  elif ! grep -q "PROGRAM_END" "$work/out"; then
    echo "$(basename "$program"): rs274 did not reach the end"; status=1
  else
    echo "$(basename "$program"): ok"
  fi
done
exit $status
