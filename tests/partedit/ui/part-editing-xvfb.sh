#!/usr/bin/env bash
# Editing a part in the part window under a virtual X server: the part-editing road of
# tarnex-ui-roads on a copy of the bracket part clicks an exact stop onto a corner, lengthens a
# hole's lead in the lead dialog, drags a window for corner radii, clicks a new cut order and
# saves. Each picture (under screenshots/partedit) shows the view in its background with the
# colour the edit drew; the saved file holds the edits, as tarnex-tool dump reads it. Skipped when
# xvfb-run or ImageMagick is missing.
#   bash tests/partedit/ui/part-editing-xvfb.sh build/bin/tarnex
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../app/ui/xvfb-road.sh" "${1:?name the program}"
command -v import >/dev/null || { echo "ImageMagick's import missing: skipped"; exit 77; }
bracket=$(cd "$here/../../../data/parts" && pwd)/bracket.prt
tool=$(dirname "$tarnex")/tarnex-tool
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
mkdir -p "$shots/partedit"

# Pixels of FILE (of its part WxH+X+Y) of exactly the colour rgb(R,G,B).
count_exact() {
  local file=$1 colour=$2 geometry=$3
  local hex
  hex=$(printf '#%02X%02X%02X' $(echo "$colour" | tr -c '0-9' ' '))
  convert "$file" -crop "$geometry" +repage -alpha off -depth 8 -format %c histogram:info:- |
    awk -v hex="$hex" 'index($0, hex " ") { sub(/:.*/, ""); n += $1 } END { print n + 0 }'
}

# The view is mostly its background and holds at least MIN pixels of the colour the edit drew.
check_edit() {
  local name=$1 least=$2 picture=$shots/partedit/$1.png check=$shots/partedit/$1.check
  not_blank "$picture" || { fail "$name: no window in the picture"; return; }
  [ -s "$check" ] || { fail "$name: the road wrote no check file"; return; }
  local view background drawn what
  view=$(awk '$1 == "view" { print $2 }' "$check")
  background=$(awk '$1 == "background" { print $2 }' "$check")
  drawn=$(awk '$1 == "drawn" { print $2 }' "$check")
  what=$(awk '$1 == "drawn" { $1 = $2 = ""; sub(/^ +/, ""); print }' "$check")
  local w=${view%%x*} rest=${view#*x}
  local h=${rest%%+*}
  local back have
  back=$(count_exact "$picture" "$background" "$view")
  have=$(count_exact "$picture" "$drawn" "$view")
  echo "$name: view $view, $back pixels of the background, $have of the $what $drawn"
  [ "$back" -gt $((w * h / 2)) ] || fail "$name: the view is not in its background colour"
  [ "$drawn" != "$background" ] || fail "$name: the $what is in the background colour"
  [ "$have" -ge "$least" ] || fail "$name: only $have pixels of the $what's colour $drawn"
}

cp "$bracket" "$work/bracket.prt"
if run_road partedit part-editing "$work/bracket.prt"; then
  check_edit xvfb-edit-exact-stop 9
  check_edit xvfb-edit-lead 5
  check_edit xvfb-edit-window 30
  check_edit xvfb-edit-resequenced 10
  not_blank "$shots/partedit/xvfb-edit-lead-dialog.png" || fail "no picture of the lead dialog"
  dump=$("$tool" dump "$work/bracket.prt")
  echo "$dump" | grep -q '^Features\[.\]/LILen = 0.25$' || fail "the saved part lacks the lead's length"
  echo "$dump" | grep -q '^Outline/' || fail "the saved part lacks its outline"
else
  fail "the part-editing road"
fi
cmp -s "$bracket" "$work/bracket.prt" && fail "the saved part is the file it was"

[ $failed = 0 ] && echo "editing the part passed; pictures in $shots/partedit"
exit $failed
