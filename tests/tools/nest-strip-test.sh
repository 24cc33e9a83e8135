#!/usr/bin/env bash
# tarnex-tool nest-strip: our small instance and, where the shared benchmark set is present, its
# five instances at a short budget; every layout passes the shapely check, every SVG is read by
# xmllint and rsvg-convert; a damaged instance gets its reason and exit code 2.
set -euo pipefail
tool="$1"
root="$2"
bench="${3:-}"
check="$(dirname "$0")/stripPlacementCheck.py"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run() {
  local instance="$1" seconds="$2" name
  name="$(basename "$instance" .json)"
  "$tool" nest-strip "$instance" --seconds "$seconds" --svg "$work/$name.svg" --placements "$work/$name.json" \
    > "$work/$name.txt"
  grep -q '^density = ' "$work/$name.txt"
  /usr/bin/python3 "$check" "$instance" "$work/$name.json"
  xmllint --noout "$work/$name.svg"
  if command -v rsvg-convert > /dev/null; then rsvg-convert -o "$work/$name.png" "$work/$name.svg"; fi
}

run "$root/data/strip/tiles.json" 0.5
if [ -n "$bench" ] && [ -d "$bench/esicup" ]; then
  for name in albano fu jakobs1 shapes0 shirts; do run "$bench/esicup/$name.json" 0.3; done
fi

printf '{"name": "broken", "strip_height": 10, "items": [{"id": 0, "demand": 1, "shape": {"type": "simple_polygon", "data": [[0, 0], [1, 0]]}}]}' \
  > "$work/broken.json"
set +e
"$tool" nest-strip "$work/broken.json" --seconds 0.1 --svg "$work/broken.svg" 2> "$work/broken.err"
rc=$?
set -e
[ "$rc" -eq 2 ] || { echo "a damaged instance gave exit code $rc"; exit 1; }
[ -s "$work/broken.err" ] || { echo "a damaged instance gave no reason"; exit 1; }
echo "nest-strip: layouts checked"
