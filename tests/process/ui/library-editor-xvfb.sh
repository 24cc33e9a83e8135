#!/usr/bin/env bash
# The library window under a virtual X server: the library-editor road of tarnex-ui-roads on a
# copy of the sample fibre library opens its Pierce, Cut, Focus, DPC and Notes pages, each picture in
# screenshots/process. Each picture holds a window, and the page's part of it is no empty
# rectangle: it holds the page's white edit boxes and its dark label text. The DPC page shows its
# graph: the graph background rgb(236,206,206) and its dark red trace rgb(128,0,0). Skipped when xvfb-run
# or ImageMagick is missing.
#   bash tests/process/ui/library-editor-xvfb.sh build/bin/tarnex
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../app/ui/xvfb-road.sh" "${1:?name the program}"
library=$(cd "$here/../../../data/config/lib" && pwd)/fiber.lib
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
mkdir -p "$shots/process"
cp "$library" "$work/fiber.lib"
run_road process library-editor "$work/fiber.lib" || fail "the library-editor road"

for page in pierce cut focus dpc notes; do
  picture=$shots/process/xvfb-library-$page.png
  check=$shots/process/xvfb-library-$page.check
  not_blank "$picture" || { fail "$page: no window in the picture"; continue; }
  [ -s "$check" ] || { fail "$page: the road wrote no check file"; continue; }
  geometry=$(awk '$1 == "page" { print $2 }' "$check")
  white=$(count_colour "$picture" "rgb(255,255,255)" "$geometry")
  colours=$(convert "$picture" -crop "$geometry" +repage -format "%k" info:)
  echo "$page: page $geometry, $white white pixels, $colours colours"
  [ "$white" -ge 2000 ] || fail "$page: the page shows no edit boxes ($white white pixels)"
  [ "$colours" -ge 16 ] || fail "$page: the page is an empty rectangle ($colours colours)"
done
picture=$shots/process/xvfb-library-dpc.png
if [ -s "$picture" ]; then
  geometry=$(awk '$1 == "page" { print $2 }' "$shots/process/xvfb-library-dpc.check")
  back=$(count_colour "$picture" "rgb(236,206,206)" "$geometry")
  trace=$(count_colour "$picture" "rgb(128,0,0)" "$geometry")
  echo "dpc graph: $back background pixels, $trace trace pixels"
  [ "$back" -ge 20000 ] || fail "dpc: no graph background ($back pixels)"
  [ "$trace" -ge 100 ] || fail "dpc: no graph trace ($trace pixels)"
fi
# The sample library was not changed by looking at it.
cmp -s "$library" "$work/fiber.lib" || fail "the library changed on disk"
exit $failed
