#!/usr/bin/env bash
# Re-runs the strip table of bench/README.md: tarnex-tool nest-strip on the five ESICUP
# instances at each budget given (seconds; default 1 and 10), each layout checked by shapely.
# usage: run-strip-table.sh TARNEX-TOOL [BENCH-FOLDER] [SECONDS...]
set -euo pipefail
tool="$1"
bench="${2:-$(dirname "$0")/../../../shared/bench}"
shift $(( $# >= 2 ? 2 : 1 ))
budgets=("$@")
[ ${#budgets[@]} -gt 0 ] || budgets=(1 10)
check="$(dirname "$0")/../../tests/tools/stripPlacementCheck.py"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "| instance | budget (s) | used length | density | time (s) |"
echo "|---|---|---|---|---|"
for name in albano fu jakobs1 shapes0 shirts; do
  for s in "${budgets[@]}"; do
    out="$("$tool" nest-strip "$bench/esicup/$name.json" --seconds "$s" --svg "$work/$name.svg" \
      --placements "$work/$name.json")"
    /usr/bin/python3 "$check" "$bench/esicup/$name.json" "$work/$name.json" > /dev/null
    length="$(sed -n 's/^used length = //p' <<< "$out")"
    density="$(sed -n 's/^density = //p' <<< "$out")"
    seconds="$(sed -n 's/^seconds = //p' <<< "$out")"
    awk -v n="$name" -v s="$s" -v l="$length" -v d="$density" -v t="$seconds" \
      'BEGIN { printf "| %s | %s | %s | %.1f%% | %s |\n", n, s, l, 100 * d, t }'
  done
done
