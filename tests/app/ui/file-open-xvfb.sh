#!/usr/bin/env bash
# The window roads under a virtual X server, each leaving pictures under screenshots/app: the first
# start in an empty home, File Open pointing at a part, the text and the XML report, the files
# named at the start; then the program itself opening a report named on its command line. A
# picture without a window in it fails. Skipped when xvfb-run or ImageMagick is missing.
#   bash tests/app/ui/file-open-xvfb.sh build/bin/tarnex
set -u
. "$(dirname "$0")/xvfb-road.sh" "${1:?name the program}"
command -v import >/dev/null || { echo "ImageMagick's import missing: skipped"; exit 77; }
reports=$(cd "$(dirname "$0")/../../data/reports" && pwd)
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
looks_shown() { not_blank "$shots/app/$1.png" || fail "the picture $1.png shows no window"; }

# The check sees a blank picture for what it is.
convert -size 64x64 xc:black "$work/blank.png"
not_blank "$work/blank.png" >/dev/null && fail "a blank picture passed for a window"

# A first start asks nothing; its toolbar shows the icons' pictures.
if ROAD_HOME=empty run_road app first-start; then
  looks_shown first-start
  bar=$(cat "$shots/app/first-start.toolbar")
  convert "$shots/app/first-start.png" -crop "$bar" +repage "$work/toolbar.png"
  not_blank "$work/toolbar.png" || fail "the toolbar strip is blank"
  # Each colour as often as the icons that have it hold it, summed over those icons.
  while read -r colour need; do
    have=$(count_colour "$shots/app/first-start.png" "$colour" "$bar")
    [ "$have" -ge "$need" ] || fail "the toolbar holds $have pixels of $colour, its icons $need"
  done < <(awk '{ need[$1] += $2 } END { for (c in need) print c, need[c] }' "$shots/app/first-start.icons")
  [ -s "$shots/app/first-start.icons" ] || fail "no icon colours were written"
else
  fail "the first-start road"
fi

run_road app file-open && looks_shown file-open || fail "the file-open road"
if run_road app reports; then
  looks_shown text-report
  looks_shown xml-report
else
  fail "the reports road"
fi
if run_road app start-files "$work/missing.prt" "$reports/sample.rpt"; then
  looks_shown missing-file
  looks_shown start-report
else
  fail "the start-files road"
fi

# The program itself, as a user starts it on a report.
shot=$shots/app/tarnex-report.png
QT_QPA_PLATFORM=xcb timeout 90 xvfb-run -a -n "$((100 + $$ % 4000))" -s "-screen 0 1280x800x24" bash -c '
  "$1" "$3" & pid=$!
  for i in $(seq 1 60); do
    sleep 0.5
    import -window root "$2" 2>/dev/null || continue
    [ "$(convert "$2" -format "%k" info:)" -gt 20 ] && break
  done
  sleep 1.5
  import -window root "$2"
  kill $pid; wait $pid 2>/dev/null
  exit 0' _ "$tarnex" "$shot" "$reports/sample.rpt" 2> >(grep -v "XDG_RUNTIME_DIR\|fd limit" >&2) ||
  fail "xvfb-run failed for the program"
if not_blank "$shot"; then
  # The report's white page covers more of the document area than is left showing.
  white=$(count_colour "$shot" "rgb(255,255,255)")
  area=$(count_colour "$shot" "rgb(180,190,199)")
  echo "the program on a report: $white white pixels, $area of the document area"
  [ "$white" -gt 100000 ] || fail "the program shows no report page"
  [ "$white" -gt "$area" ] || fail "the document area is uncovered"
else
  fail "the program's picture shows no window"
fi

[ $failed = 0 ] && echo "every road passed; pictures in $shots/app"
exit $failed
