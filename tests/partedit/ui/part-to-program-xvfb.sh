#!/usr/bin/env bash
# From part to program under a virtual X server: the part-to-program road of tarnex-ui-roads on a
# copy of the bracket part on the sample configuration's material. "Create NC" writes the program
# beside the part, which the plot of tarnex-tool reads, and the message names it. Then a copy of
# the hook lead-in opens in the lead window with a segment inserted: the view shows the "Custom
# Lead-ins" background and the current segment in its colour. Skipped when xvfb-run or
# ImageMagick is missing.
#   bash tests/partedit/ui/part-to-program-xvfb.sh build/bin/tarnex
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../app/ui/xvfb-road.sh" "${1:?name the program}"
command -v import >/dev/null || { echo "ImageMagick's import missing: skipped"; exit 77; }
data=$(cd "$here/../../../data" && pwd)
tool=$(dirname "$tarnex")/tarnex-tool
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
mkdir -p "$shots/partedit"
. "$here/view-check.sh"

sed 's/Material="Mild Steel"/Material="MS 0.250"/' "$data/parts/bracket.prt" >"$work/bracket.prt"
cp "$data/leads/hook.ldn" "$work/hook.ldn"
rm -f "$shots/partedit/xvfb-nc-written.path"
if ROAD_LEAD_FILE=$work/hook.ldn run_road partedit part-to-program "$work/bracket.prt"; then
  program=$(cat "$shots/partedit/xvfb-nc-written.path" 2>/dev/null)
  [ "$program" = "$work/BRACKET.cnc" ] || fail "the program went to '$program', not beside the part"
  not_blank "$shots/partedit/xvfb-nc-save-dialog.png" || fail "no picture of the program's save dialog"
  not_blank "$shots/partedit/xvfb-nc-written.png" || fail "no picture of the program in its editor"
  moves=$("$tool" plot "$program" --moves --config "$data/config/Sample.CFG" 2>/dev/null | grep -c FEED)
  echo "the program's plot lists $moves cutting moves"
  [ "${moves:-0}" -gt 5 ] || fail "the plot of the program lists no cutting moves"
  check_view xvfb-lead-editor
  cmp -s "$data/leads/hook.ldn" "$work/hook.ldn" || fail "inserting a segment saved the lead file unasked"
else
  fail "the part-to-program road"
fi

[ $failed = 0 ] && echo "from part to program passed; pictures in $shots/partedit"
exit $failed
