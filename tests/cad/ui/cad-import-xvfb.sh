#!/usr/bin/env bash
# The drawing windows under a virtual X server. First the program itself, started on a copy of the
# bracket drawing: the drawing window shows it on the CAD background. Then the cad-import road of
# tarnex-ui-roads on another copy: the drawing window without and with its endpoints, the
# conversion dialog's three pages, the import chooser's preview of the flange, the shape library
# and the default sheets, each a picture under screenshots/cad. Where the road wrote a check file
# the picture's drawing area is mostly its background and holds the colours drawn (the red
# endpoint squares only once they are on). A drawing is never written. Skipped when xvfb-run or
# ImageMagick is missing.
#   bash tests/cad/ui/cad-import-xvfb.sh build/bin/tarnex
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../app/ui/xvfb-road.sh" "${1:?name the program}"
command -v import >/dev/null || { echo "ImageMagick's import missing: skipped"; exit 77; }
drawings=$(cd "$here/../../../data/drawings" && pwd)
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
mkdir -p "$shots/cad"

# The counter first: 121 black pixels and 30 red in a white picture, none in a corner crop.
convert -size 200x100 xc:white -fill black -draw "rectangle 10,10 20,20" -fill red -draw "rectangle 50,50 55,54" \
  "$work/probe.png"
[ "$(count_colour "$work/probe.png" "rgb(0,0,0)" "200x100+0+0")" = 121 ] || fail "black miscounted"
[ "$(count_colour "$work/probe.png" "rgb(255,0,0)" "200x100+0+0")" = 30 ] || fail "red miscounted"
[ "$(count_colour "$work/probe.png" "rgb(0,0,0)" "30x30+100+60")" = 0 ] || fail "the crop is not counted alone"

# Checks a picture against its check file.
check_picture() {
  local name=$1 picture=$shots/cad/$1.png check=$shots/cad/$1.check
  not_blank "$picture" || { fail "$name: no window in the picture"; return; }
  [ -s "$check" ] || { fail "$name: the road wrote no check file"; return; }
  local area background
  area=$(awk '$1 == "area" { print $2 }' "$check")
  background=$(awk '$1 == "background" { print $2 }' "$check")
  local w=${area%%x*} rest=${area#*x}
  local h=${rest%%+*}
  local back
  back=$(count_colour "$picture" "$background" "$area")
  echo "$name: area $area, $back of $((w * h)) pixels in the background $background"
  [ "$back" -gt $((w * h / 2)) ] || fail "$name: the area is not in its background colour $background"
  while read -r kind colour rest; do
    case $kind in
      drawn)
        local least=${rest%% *} what=${rest#* } have
        have=$(count_colour "$picture" "$colour" "$area")
        echo "$name: $have pixels of the $what ($colour)"
        [ "$colour" != "$background" ] || fail "$name: the $what is in the background colour"
        [ "$have" -ge "$least" ] || fail "$name: $have pixels of the $what's colour $colour, fewer than $least"
        ;;
      absent)
        local have
        have=$(count_colour "$picture" "$colour" "$area")
        echo "$name: $have pixels of the $rest ($colour)"
        [ "$have" -lt 10 ] || fail "$name: the $rest show ($have pixels of $colour)"
        ;;
    esac
  done <"$check"
}

cp "$drawings/bracket-blocks-in.dxf" "$work/bracket.dxf"
if run_road cad cad-import "$work/bracket.dxf"; then
  for name in drawing-window drawing-endpoints chooser-preview shape-library; do
    check_picture "$name"
  done
  for name in convert-general convert-advanced convert-leads default-sheets; do
    not_blank "$shots/cad/$name.png" || fail "$name: no window in the picture"
  done
  # The dialog's pages differ from each other.
  for pair in "convert-general convert-advanced" "convert-advanced convert-leads"; do
    set -- $pair
    if [ -s "$shots/cad/$1.png" ] && [ -s "$shots/cad/$2.png" ]; then
      differ=$(compare -metric AE "$shots/cad/$1.png" "$shots/cad/$2.png" null: 2>&1 || true)
      echo "$1 and $2 differ in $differ pixels"
      [ "${differ%%[^0-9]*}" -gt 1000 ] || fail "$1 and $2 show the same page"
    fi
  done
else
  fail "the cad-import road"
fi
cmp -s "$drawings/bracket-blocks-in.dxf" "$work/bracket.dxf" || fail "the road changed the drawing's file"

# The program itself on a copy of the bracket: beside the program alone, the picture gains the
# drawing window's background (as the road's check file names it) and the entities' colour.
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
cp "$drawings/bracket-blocks-in.dxf" "$work/started.dxf"
empty=$shots/cad/xvfb-program-empty.png
shot=$shots/cad/xvfb-program.png
shoot_program "$empty" || fail "xvfb-run failed for the program"
shoot_program "$shot" "$work/started.dxf" || fail "xvfb-run failed for the program on the drawing"
if not_blank "$empty" && not_blank "$shot"; then
  window=$(convert "$empty" -format "%@" info:)
  background=$(awk '$1 == "background" { print $2 }' "$shots/cad/drawing-window.check" 2>/dev/null)
  pen=$(awk '$1 == "drawn" { print $2; exit }' "$shots/cad/drawing-window.check" 2>/dev/null)
  if [ -n "$background" ] && [ -n "$pen" ]; then
    back0=$(count_colour "$empty" "$background" "$window")
    back=$(count_colour "$shot" "$background" "$window")
    pen0=$(count_colour "$empty" "$pen" "$window")
    drawn=$(count_colour "$shot" "$pen" "$window")
    echo "the program in $window: $back0 pixels of $background and $pen0 of $pen alone, $back and $drawn on the drawing"
    [ $((back - back0)) -gt 30000 ] || fail "the program on the drawing shows no drawing window"
    [ $((drawn - pen0)) -gt 300 ] || fail "the program's drawing window shows no entities"
  else
    fail "no colours of the drawing window from the road to look for"
  fi
else
  fail "a picture of the program shows no window"
fi
cmp -s "$drawings/bracket-blocks-in.dxf" "$work/started.dxf" || fail "looking at the drawing changed its file"

[ $failed = 0 ] && echo "the drawing windows passed; pictures in $shots/cad"
exit $failed
