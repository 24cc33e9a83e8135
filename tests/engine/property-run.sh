#!/usr/bin/env bash
# The property run of the nesting engine: seeded random orders over the placement options, every
# layout checked by shapely (tests/engine/layouts/layoutCheck.py).
# usage: tests/engine/property-run.sh SEEDS [FIRST] [-- OPTIONS...]
#   SEEDS seeds from FIRST (default 1); OPTIONS go to the run (--matrix, --off OPTION, --on OPTION,
#   --only grid, see propertyRun.cpp). The seeds run in chunks of up to 100, PROPERTY_JOBS chunks at
#   a time (default 1); a failing seed's check is printed with its options.
# The run program is taken from PROPERTY_RUN, else from build/ beside this folder.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
seeds="${1:?usage: property-run.sh SEEDS [FIRST] [-- OPTIONS...]}"
shift
first=1
if [ $# -gt 0 ] && [ "$1" != "--" ]; then first="$1"; shift; fi
[ $# -eq 0 ] || { [ "$1" = "--" ] && shift; }
program="${PROPERTY_RUN:-$here/../../build/tests/engine/layouts/engine_property_run}"
jobs="${PROPERTY_JOBS:-1}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
last=$((first + seeds - 1))
start=$(date +%s)

# One chunk: its runs, then its check; the chunk's folder keeps both outputs.
chunk() {
  local from="$1" to="$2" dir="$work/chunk-$1"
  mkdir -p "$dir"
  local status=0
  # shellcheck disable=SC2086 # the options are words without spaces
  TMPDIR="$dir" TARNEX_ENGINE_LAYOUTS="$dir/layouts.json" "$program" "$from" "$to" $options >"$dir/run.out" 2>&1 ||
    status=1
  if [ -e "$dir/layouts.json" ] || [ "$status" != 0 ]; then
    /usr/bin/python3 "$here/layouts/layoutCheck.py" "$dir/layouts.json" >"$dir/check.out" 2>&1 || status=1
  else
    # --only left no seed of the chunk to run.
    echo 'checked: 0 runs, 0 layouts, 0 copies, 0 failures' >"$dir/check.out"
  fi
  rm -f "$dir/layouts.json"
  echo "$status" >"$dir/status"
}
options="$*"
export -f chunk
export work here program options

for ((from = first; from <= last; from += 100)); do
  to=$((from + 99 < last ? from + 99 : last))
  printf '%s %s\n' "$from" "$to"
done | xargs -P "$jobs" -L 1 bash -c 'chunk "$0" "$1"' || true

status=0
runs=0 layouts=0 copies=0 failures=0
for dir in "$work"/chunk-*; do
  [ "$(cat "$dir/status" 2>/dev/null || echo 1)" = 0 ] || {
    status=1
    cat "$dir/run.out" "$dir/check.out"
  }
  if line=$(grep '^checked: ' "$dir/check.out"); then
    read -r r l c f <<<"$(echo "$line" | sed 's/[^0-9]\+/ /g')"
    runs=$((runs + r)) layouts=$((layouts + l)) copies=$((copies + c)) failures=$((failures + f))
  else
    failures=$((failures + 1))
  fi
done
echo "property run: seeds $first to $last ($runs run), $layouts layouts, $copies copies, $failures failures," \
  "$jobs at a time, in $(($(date +%s) - start)) s"
exit $status
