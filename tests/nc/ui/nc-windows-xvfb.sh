#!/usr/bin/env bash
# The NC windows under a virtual X server: the nc-windows road of tarnex-ui-roads on a program of
# two sheets. It opens the program in the NC editor, plots it, shows the run-time details, the save
# dialog of a nest of three layouts, the hole window and a new fixture nest with its properties and
# template editor, each leaving a picture under
# screenshots/nc. The editor's view holds the "NC File G Codes" colour, the plot's the colours of
# "NC Plot Rapid (Head down)" and "NC Plot Contour (Beam on)", the fixture window's the green of a
# sheet with a part; a blank picture fails. Skipped when
# xvfb-run or ImageMagick is missing.
#   bash tests/nc/ui/nc-windows-xvfb.sh build/bin/tarnex
set -u
here=$(cd "$(dirname "$0")" && pwd)
program=$(cd "$(dirname "${1:?name the program}")" && pwd)/$(basename "$1")
. "$here/../../app/ui/xvfb-road.sh" "$program"
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
mkdir -p "$shots/nc"
rm -f "$shots"/nc/*.png "$shots"/nc/*.check

# The view's part of a picture holds at least 30 pixels of each colour its check file names:
# pure pixels of the lines and fills it drew, pixels near the colour of its antialiased text (how
# many of those keep the pure colour depends on the fonts installed).
check_view() {
  local name=$1 picture=$shots/nc/$1.png check=$shots/nc/$1.check
  not_blank "$picture" || { fail "$name: no window in the picture"; return; }
  [ -s "$check" ] || { fail "$name: the road wrote no check file"; return; }
  local view kind colour have
  view=$(awk '$1 == "view" { print $2 }' "$check")
  while read -r kind colour; do
    case $kind in
    drawn) have=$(count_colour "$picture" "$colour" "$view") ;;
    text) have=$(count_near_colour "$picture" "$colour" "$view") ;;
    *) continue ;;
    esac
    echo "$name: view $view holds $have pixels of $kind $colour"
    [ "$have" -ge 30 ] || fail "$name: the view holds $have pixels of $kind $colour"
  done <"$check"
}

printf 'G20 G90\r\nG00 X1 Y1\r\nG89 D1 Q1000 T1000\r\nG84\r\nG01 X5 Y1 F100\r\nG01 X5 Y4\r\nG01 X1 Y4\r\nG01 X1 Y1\r\nG00 X10 Y6\r\nM50\r\nG00 X2 Y2\r\nG84\r\nG01 X6 Y2\r\nG01 X6 Y6\r\nG00 X10 Y10\r\nM30\r\n' >"$work/job.cnc"
if run_road nc nc-windows "$work/job.cnc"; then
  check_view nc-editor
  check_view nc-plot
  check_view fixture-window
  for shot in nc-editor-find nc-plot-details nc-save-dialog hole-window fixture-properties template-editor; do
    not_blank "$shots/nc/$shot.png" || fail "the picture $shot.png shows no window"
  done
else
  fail "the nc-windows road"
fi
[ $failed = 0 ] && echo "every road passed; pictures in $shots/nc"
exit $failed
