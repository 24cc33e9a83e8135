#!/usr/bin/env bash
# The property run of the nesting engine: seeded random orders over the placement options, every
# layout checked by shapely (tests/engine/layouts/layoutCheck.py).
# usage: tests/engine/property-run.sh SEEDS [FIRST] [-- OPTIONS...]
#   SEEDS seeds from FIRST (default 1); OPTIONS go to the run (--off OPTION, see propertyRun.cpp).
# The run program is taken from PROPERTY_RUN, else from build/ beside this folder.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
seeds="${1:?usage: property-run.sh SEEDS [FIRST] [-- OPTIONS...]}"
shift
first=1
if [ $# -gt 0 ] && [ "$1" != "--" ]; then first="$1"; shift; fi
[ $# -eq 0 ] || { [ "$1" = "--" ] && shift; }
program="${PROPERTY_RUN:-$here/../../build/tests/engine/layouts/engine_property_run}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
last=$((first + seeds - 1))
start=$(date +%s)
# The seeds in chunks of 500, so that the check of one chunk holds a bounded file.
status=0
for ((from = first; from <= last; from += 500)); do
  to=$((from + 499 < last ? from + 499 : last))
  rm -f "$work/layouts.json"
  TMPDIR="$work" TARNEX_ENGINE_LAYOUTS="$work/layouts.json" "$program" "$from" "$to" "$@" || status=1
  /usr/bin/python3 "$here/layouts/layoutCheck.py" "$work/layouts.json" || status=1
done
echo "property run: seeds $first to $last in $(( $(date +%s) - start )) s"
exit $status
