#!/usr/bin/env bash
# Editing in the layout window under a virtual X server: the layout-edit road of tarnex-ui-roads
# on the sample nest, run from the repository root where its part names start. After Create Nest
# a part is dragged (a picture while the drag runs) and the cut sequence is animated and paused
# half way (a picture of the steps drawn), and the nest window's cut-sequence tab is pictured with
# its options. The view holds the "Nest Edit Dragging" colour in the
# first and the "Nest Rapid Move" colour in the second; a blank picture fails. Skipped when
# xvfb-run or ImageMagick is missing.
#   bash tests/nestui/ui/layout-edit-xvfb.sh build/bin/tarnex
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
rm -f "$shots"/nestui/layout-drag-xvfb.* "$shots"/nestui/layout-animation-xvfb.* "$shots"/nestui/cut-sequence-xvfb.*

. "$here/view-check.sh"

cp -r "$root/data/config" "$work/config-copy"
printf 'Config Path=%s\n' "$work/config-copy" >>"$XDG_CONFIG_HOME/tarnex/settings.ini"
cp "$root/data/nests/sample.nst" "$work/sample.nst"
if (cd "$root" && run_road nestui layout-edit "$work/sample.nst"); then
  check_view layout-drag-xvfb
  check_view layout-animation-xvfb
  not_blank "$shots/nestui/cut-sequence-xvfb.png" || fail "cut-sequence-xvfb: no window in the picture"
else
  fail "the layout-edit road"
fi
cmp -s "$root/data/nests/sample.nst" "$work/sample.nst" || fail "editing the layouts changed the nest's file"

[ $failed = 0 ] && echo "layout editing passed; pictures in $shots/nestui"
exit $failed
