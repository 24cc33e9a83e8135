#!/usr/bin/env bash
# The small windows of the main window under a virtual X server, each leaving a picture under
# screenshots/app: File Conversion with its log over a folder of old and damaged parts, About, and
# the remnant picker previewing a sheet, and the best-sheet table.
# A picture without a window in it fails. Skipped when xvfb-run or ImageMagick is missing.
#   bash tests/app/ui/shell-windows-xvfb.sh build/bin/tarnex
set -u
. "$(dirname "$0")/xvfb-road.sh" "${1:?name the program}"
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
if run_road app shell-windows; then
  for shot in file-conversion about tree-menu remnant-preview best-sheet; do
    not_blank "$shots/app/$shot.png" || fail "the picture $shot.png shows no window"
  done
  # The log's white page holds the lines of the run.
  white=$(count_colour "$shots/app/file-conversion.png" "rgb(255,255,255)")
  [ "$white" -gt 50000 ] || fail "the conversion log shows no page ($white white pixels)"
  # The sheet is drawn filled light grey in the preview.
  grey=$(count_colour "$shots/app/remnant-preview.png" "rgb(220,220,220)")
  [ "$grey" -gt 2000 ] || fail "the remnant preview shows no sheet ($grey grey pixels)"
  # The size kept is the one green row of the table.
  green=$(count_colour "$shots/app/best-sheet.png" "rgb(153,255,153)")
  [ "$green" -gt 500 ] || fail "the best-sheet table shows no green row ($green pixels)"
else
  fail "the shell-windows road"
fi
[ $failed = 0 ] && echo "every road passed; pictures in $shots/app"
exit $failed
