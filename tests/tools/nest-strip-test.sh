#!/usr/bin/env bash
# tarnex-tool nest-strip: our small instance and, where the shared benchmark set is present, its
# five instances at a short budget; every layout passes the shapely check, every SVG is read by
# xmllint and rsvg-convert; a damaged instance gets its reason and exit code 2.
set -euo pipefail
tool="$1"
root="$2"
bench="${3:-}"
# small (the sanitizer build): each mode on the smallest instance only, where a run costs ten times
# as much; full: every instance in every mode.
size="${4:-full}"
check="$(dirname "$0")/stripPlacementCheck.py"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run() {
  local instance="$1" seconds="$2" name
  name="$(basename "$instance" .json)"
  "$tool" nest-strip "$instance" --seconds "$seconds" "${@:3}" --svg "$work/$name.svg" --placements "$work/$name.json" \
    > "$work/$name.txt"
  grep -q '^density = ' "$work/$name.txt"
  /usr/bin/python3 "$check" "$instance" "$work/$name.json"
  xmllint --noout "$work/$name.svg"
  if command -v rsvg-convert > /dev/null; then rsvg-convert -o "$work/$name.png" "$work/$name.svg"; fi
}

run "$root/data/strip/tiles.json" 0.5
if [ -n "$bench" ] && [ -d "$bench/esicup" ]; then
  instances="albano fu jakobs1 shapes0 shirts" carried=albano carriedSeconds=60
  [ "$size" = small ] && instances=fu carried=fu carriedSeconds=5
  for name in $instances; do run "$bench/esicup/$name.json" 0.3; done
  # Each placement mode alone: its first runs, checked alike.
  for mode in plain exact1 exact2 accurate exact1+accurate exact2+accurate distance1 best-direction \
      exact1+best-direction accurate+best-direction distance1+best-direction; do
    for name in $instances; do run "$bench/esicup/$name.json" 0.05 --mode "$mode"; done
  done
  # Modes run one after another in one process do not carry their settings over: plain runs
  # after part-distance type 1 keep their own, and the shortest of both is no longer than plain's.
  used() { sed -n 's/^used length = //p' "$work/$carried.txt"; }
  run "$bench/esicup/$carried.json" "$carriedSeconds" --mode plain
  plain="$(used)"
  run "$bench/esicup/$carried.json" "$carriedSeconds" --mode distance1,plain
  # The lengths compare only where the runs end before their budget: under the sanitizers they
  # are cut by the clock, and two modes share the budget one mode has alone.
  if [ "$size" = full ]; then
    awk -v a="$(used)" -v b="$plain" 'BEGIN { exit !(a <= b + 1e-9) }' ||
      { echo "distance1,plain kept $(used), plain alone $plain"; exit 1; }
  fi
fi
run "$root/data/strip/tiles.json" 0.2 --mode exact1,accurate
grep -q '^mode = \(exact1\|accurate\)$' "$work/tiles.txt"
# A combination is named back in one order, whatever the order given.
run "$root/data/strip/tiles.json" 0.1 --mode best-direction+accurate+exact2
grep -q '^mode = exact2+accurate+best-direction$' "$work/tiles.txt"

# A mode the engine does not have, or a combination it does not run as such, is a wrong use.
for mode in exact3 exact1+exact2 distance1+accurate distance1+exact2 plain+exact1 accurate+accurate "exact1,"; do
  set +e
  "$tool" nest-strip "$root/data/strip/tiles.json" --mode "$mode" --svg "$work/wrong.svg" 2> "$work/wrong.err"
  rc=$?
  set -e
  [ "$rc" -eq 1 ] || { echo "--mode $mode gave exit code $rc"; exit 1; }
  grep -q 'no placement mode' "$work/wrong.err" || { echo "--mode $mode gave no reason"; exit 1; }
done

printf '{"name": "broken", "strip_height": 10, "items": [{"id": 0, "demand": 1, "shape": {"type": "simple_polygon", "data": [[0, 0], [1, 0]]}}]}' \
  > "$work/broken.json"
set +e
"$tool" nest-strip "$work/broken.json" --seconds 0.1 --svg "$work/broken.svg" 2> "$work/broken.err"
rc=$?
set -e
[ "$rc" -eq 2 ] || { echo "a damaged instance gave exit code $rc"; exit 1; }
[ -s "$work/broken.err" ] || { echo "a damaged instance gave no reason"; exit 1; }
echo "nest-strip: layouts checked"
