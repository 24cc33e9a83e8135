#!/usr/bin/env bash
# The nest window under a virtual X server: the nest road of tarnex-ui-roads on the sample nest,
# run from the repository root where its part names start. It opens the nest on its part list,
# runs Create Nest with the layout window drawing each placed part (a picture half way through
# the run and one after it, in the simple style), shows the layout again in "Shaded ", and the
# summary. In the layout pictures the view holds the "Nests" outline colour (simple) or the sheet
# fill RGB(220, 220, 220) (shaded); a blank picture fails. Skipped when xvfb-run or ImageMagick is
# missing.
#   bash tests/nestui/ui/nest-road-xvfb.sh build/bin/tarnex
set -u
here=$(cd "$(dirname "$0")" && pwd)
program=$(cd "$(dirname "${1:?name the program}")" && pwd)/$(basename "$1")
. "$here/../../app/ui/xvfb-road.sh" "$program"
root=$(cd "$here/../../.." && pwd)
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
mkdir -p "$shots/nestui"
rm -f "$shots"/nestui/xvfb-*.png "$shots"/nestui/xvfb-*.check

# The layout view's part of a picture holds at least 30 pixels of the colour its check file names.
check_view() {
  local name=$1 picture=$shots/nestui/$1.png check=$shots/nestui/$1.check
  not_blank "$picture" || { fail "$name: no window in the picture"; return; }
  [ -s "$check" ] || { fail "$name: the road wrote no check file"; return; }
  local view drawn what have
  view=$(awk '$1 == "view" { print $2 }' "$check")
  drawn=$(awk '$1 == "drawn" { print $2 }' "$check")
  what=$(awk '$1 == "drawn" { $1 = $2 = ""; sub(/^ +/, ""); print }' "$check")
  have=$(count_colour "$picture" "$drawn" "$view")
  echo "$name: view $view holds $have pixels of the $what $drawn"
  [ "$have" -ge 30 ] || fail "$name: the view holds $have pixels of the $what's colour $drawn"
}

# Create Nest keeps the nest's cutoff settings in the configuration folder: a copy of its own.
cp -r "$root/data/config" "$work/config-copy"
printf 'Config Path=%s\n' "$work/config-copy" >>"$XDG_CONFIG_HOME/tarnex/settings.ini"
cp "$root/data/nests/sample.nst" "$work/sample.nst"
if (cd "$root" && run_road nestui nest "$work/sample.nst"); then
  not_blank "$shots/nestui/xvfb-part-list.png" || fail "the part list page is blank"
  for name in xvfb-layout-running xvfb-layout xvfb-layout-shaded; do
    check_view "$name"
  done
  not_blank "$shots/nestui/xvfb-summary.png" || fail "the summary page is blank"
else
  fail "the nest road"
fi
cmp -s "$root/data/nests/sample.nst" "$work/sample.nst" || fail "looking at the nest changed its file"
[ -e "$root/data/config/DefaultSheetCutoffs.xml" ] && fail "the run wrote into the program's sample configuration"

[ $failed = 0 ] && echo "the nest window passed; pictures in $shots/nestui"
exit $failed
