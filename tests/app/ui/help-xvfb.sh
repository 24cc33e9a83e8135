#!/usr/bin/env bash
# Help under a virtual X server: the help road of tarnex-ui-roads presses F1 in the part window, the
# nest window, the drawing window, the configuration editor, the process library window, the plot
# window and the Cad File Convert dialog, from the repository root, and checks that each opens its
# page of the user guide with its pictures; Help Topics opens the contents. Pictures in help/.
# Skipped when xvfb-run or ImageMagick is missing.
#   bash tests/app/ui/help-xvfb.sh build/bin/tarnex
set -u
here=$(cd "$(dirname "$0")" && pwd)
program=$(cd "$(dirname "${1:?name the program}")" && pwd)/$(basename "$1")
. "$here/xvfb-road.sh" "$program"
root=$(cd "$here/../../.." && pwd)
failed=0
rm -f "$shots"/help/*.png
# A program the plot reads without a process library.
printf 'G20 G90\nG00 X1 Y1\nG89 D1 Q1000 T1000\nG84\nG01 X5 Y1 F100\nG01 X5 Y4\nG01 X1 Y4\nG01 X1 Y1\nG00 X10 Y6\nM50\nG00 X2 Y2\nG84\nG01 X6 Y2\nG01 X6 Y6\nG00 X10 Y10\nM30\n' \
  >"$work/help.cnc"
if (cd "$root" && ROAD_NC_PROGRAM="$work/help.cnc" run_road help help); then
  for shot in part-editor nest-window drawing-window configuration-editor library-editor plot-window convert-dialog \
    help-topics; do
    not_blank "$shots/help/$shot.png" || failed=1
  done
else
  failed=1
fi
[ $failed = 0 ] && echo "F1 opened every window's page; pictures in $shots/help"
exit $failed
