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

# How many pixels of FILE (of its part WxH+X+Y) have exactly the colour rgb(R,G,B), read from
# the picture's histogram.
count_exact() {
  local file=$1 colour=$2 geometry=$3
  local hex
  hex=$(printf '#%02X%02X%02X' $(echo "$colour" | tr -c '0-9' ' '))
  convert "$file" -crop "$geometry" +repage -alpha off -depth 8 -format %c histogram:info:- |
    awk -v hex="$hex" 'index($0, hex " ") { sub(/:.*/, ""); n += $1 } END { print n + 0 }'
}

# Checks a picture against its check file: the view's part of the screen is mostly the
# background, and holds the drawn colour (and not the absent one).
check_view() {
  local name=$1 picture=$shots/partedit/$1.png check=$shots/partedit/$1.check
  not_blank "$picture" || { fail "$name: no window in the picture"; return; }
  [ -s "$check" ] || { fail "$name: the road wrote no check file"; return; }
  local view background drawn what absent
  view=$(awk '$1 == "view" { print $2 }' "$check")
  background=$(awk '$1 == "background" { print $2 }' "$check")
  drawn=$(awk '$1 == "drawn" { print $2 }' "$check")
  what=$(awk '$1 == "drawn" { $1 = $2 = ""; sub(/^ +/, ""); print }' "$check")
  absent=$(awk '$1 == "absent" { print $2 }' "$check")
  local w=${view%%x*} rest=${view#*x}
  local h=${rest%%+*}
  local area=$((w * h))
  local back have
  back=$(count_exact "$picture" "$background" "$view")
  have=$(count_exact "$picture" "$drawn" "$view")
  echo "$name: view $view, $back pixels of the background $background, $have of the $what $drawn"
  [ "$back" -gt $((area / 2)) ] || fail "$name: the view is not in its background colour $background"
  if [ "$drawn" = "$background" ]; then
    fail "$name: the $what is in the background colour"
  else
    [ "$have" -ge 30 ] || fail "$name: the view holds $have pixels of the $what's colour $drawn"
  fi
  if [ -n "$absent" ]; then
    local extra
    extra=$(count_exact "$picture" "$absent" "$view")
    echo "$name: $extra pixels of $absent, which is not drawn yet"
    [ "$extra" -lt 10 ] || fail "$name: the view shows $extra pixels of $absent before it is cut"
  fi
}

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
