#!/usr/bin/env bash
# The machine-side tables under a virtual X server: the machine-tables road of tarnex-ui-roads
# opens a copy of the sample RV70 library, switches to millimetres and the pierce type to "No",
# then opens the RV-30 set editor and the default part properties table, each picture in
# screenshots/process. Each window in its picture is no empty rectangle: the RV70 form and the set
# editor hold white edit boxes and dark text, and the table holds its sandy-brown headers and the
# rows' colours. Skipped when xvfb-run or ImageMagick is missing.
#   bash tests/process/ui/machine-tables-xvfb.sh build/bin/tarnex
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../app/ui/xvfb-road.sh" "${1:?name the program}"
library=$(cd "$here/../../../data/config/lib" && pwd)/fiber.libx
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
mkdir -p "$shots/process"
cp "$library" "$work/fiber.libx"
run_road process machine-tables "$work/fiber.libx" || fail "the machine-tables road"

for step in rv70 rv30 grid; do
  picture=$shots/process/xvfb-machine-$step.png
  check=$shots/process/xvfb-machine-$step.check
  not_blank "$picture" || { fail "$step: no window in the picture"; continue; }
  [ -s "$check" ] || { fail "$step: the road wrote no check file"; continue; }
  geometry=$(awk '$1 == "window" { print $2 }' "$check")
  white=$(count_colour "$picture" "rgb(255,255,255)" "$geometry")
  colours=$(convert "$picture" -crop "$geometry" +repage -format "%k" info:)
  echo "$step: window $geometry, $white white pixels, $colours colours"
  [ "$colours" -ge 16 ] || fail "$step: the window is an empty rectangle ($colours colours)"
  case $step in
    rv70 | rv30) [ "$white" -ge 2000 ] || fail "$step: the window shows no edit boxes ($white white pixels)" ;;
    grid)
      sandy=$(count_colour "$picture" "rgb(244,164,96)" "$geometry")
      echo "grid: $sandy sandy-brown header pixels"
      [ "$sandy" -ge 500 ] || fail "grid: the table shows no headers ($sandy pixels)"
      ;;
  esac
done
# Looking was all: the sample library on disk is as it was.
cmp -s "$library" "$work/fiber.libx" || fail "the library changed on disk"
exit $failed
