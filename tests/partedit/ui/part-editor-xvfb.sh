#!/usr/bin/env bash
# The part window under a virtual X server. First the program itself, started on a copy of the
# bracket part: the part window shows it in mode 0. Then the part-editor road of tarnex-ui-roads
# on another copy: modes 0, 1, 2, 3 (also animated and paused), 5 and 16 picked on the window's
# toolbar. In each picture of the screen (under screenshots/partedit) the view shows its mode's
# background and a colour it drew; the paused animation lacks the outline's colour. Skipped when
# xvfb-run or ImageMagick is missing.
#   bash tests/partedit/ui/part-editor-xvfb.sh build/bin/tarnex
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../app/ui/xvfb-road.sh" "${1:?name the program}"
command -v import >/dev/null || { echo "ImageMagick's import missing: skipped"; exit 77; }
bracket=$(cd "$here/../../../data/parts" && pwd)/bracket.prt
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
mkdir -p "$shots/partedit"

. "$here/view-check.sh"

# The counter itself: 121 black pixels, 30 red, the rest white, and none of them in a corner.
convert -size 200x100 xc:white -fill black -draw "rectangle 10,10 20,20" -fill red -draw "rectangle 50,50 55,54" \
  "$work/probe.png"
[ "$(count_exact "$work/probe.png" "rgb(0,0,0)" "200x100+0+0")" = 121 ] || fail "black miscounted"
[ "$(count_exact "$work/probe.png" "rgb(255,0,0)" "200x100+0+0")" = 30 ] || fail "red miscounted"
[ "$(count_exact "$work/probe.png" "rgb(255,255,255)" "200x100+0+0")" = 19849 ] || fail "white miscounted"
[ "$(count_exact "$work/probe.png" "rgb(0,0,0)" "30x30+100+60")" = 0 ] || fail "the crop is not counted alone"

# The program itself, as a user starts it: once without a file, once on a copy of the part. With
# the part its window shows the part view, white in mode 0 with the part drawn in black, over the
# main window's grey document area.
shoot_program() {
  QT_QPA_PLATFORM=xcb timeout 90 xvfb-run -a -n "$((100 + $$ % 4000))" -s "-screen 0 1280x800x24" bash -c '
    "$1" ${3:+"$3"} & pid=$!
    for i in $(seq 1 60); do
      sleep 0.5
      import -window root "$2" 2>/dev/null || continue
      [ "$(convert "$2" -format "%k" info:)" -gt 20 ] && break
    done
    sleep 2
    import -window root "$2"
    kill $pid; wait $pid 2>/dev/null
    exit 0' _ "$tarnex" "$1" "${2:-}" 2> >(grep -v "XDG_RUNTIME_DIR\|fd limit" >&2)
}
cp "$bracket" "$work/started.prt"
empty=$shots/partedit/xvfb-program-empty.png
shot=$shots/partedit/xvfb-program.png
shoot_program "$empty" || fail "xvfb-run failed for the program"
shoot_program "$shot" "$work/started.prt" || fail "xvfb-run failed for the program on the part"
if not_blank "$empty" && not_blank "$shot"; then
  # The main window is what is not the empty screen's black around it.
  window=$(convert "$empty" -format "%@" info:)
  white0=$(count_exact "$empty" "rgb(255,255,255)" "$window")
  black0=$(count_exact "$empty" "rgb(0,0,0)" "$window")
  white=$(count_exact "$shot" "rgb(255,255,255)" "$window")
  black=$(count_exact "$shot" "rgb(0,0,0)" "$window")
  echo "the program in $window: $white0 white and $black0 black pixels alone, $white and $black on the part"
  [ $((white - white0)) -gt 30000 ] || fail "the program on the part shows no part view"
  [ $((black - black0)) -gt 500 ] || fail "the program's part view shows no part"
else
  fail "a picture of the program shows no window"
fi
cmp -s "$bracket" "$work/started.prt" || fail "looking at the part changed its file"

# The road through the modes.
cp "$bracket" "$work/bracket.prt"
if run_road partedit part-editor "$work/bracket.prt"; then
  for name in xvfb-mode-00 xvfb-mode-01 xvfb-mode-02 xvfb-mode-03 xvfb-mode-03-animated xvfb-mode-05 xvfb-mode-16; do
    check_view "$name"
  done
else
  fail "the part-editor road"
fi
cmp -s "$bracket" "$work/bracket.prt" || fail "visiting the modes changed the part's file"

[ $failed = 0 ] && echo "the part window passed; pictures in $shots/partedit"
exit $failed
