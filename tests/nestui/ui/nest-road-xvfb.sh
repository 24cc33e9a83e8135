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

. "$here/view-check.sh"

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
