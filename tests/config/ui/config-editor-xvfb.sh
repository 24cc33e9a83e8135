#!/usr/bin/env bash
# The configuration editor under a virtual X server: the config-editor road of tarnex-ui-roads
# opens Configuration, chooses the machine types 5, 11, 14 and 15 and leaves a picture of every
# page in screenshots/config. Each picture holds a window, and the page's part of it is no empty
# rectangle: it holds white edit boxes or lists and enough colours for text. Skipped when xvfb-run
# or ImageMagick is missing.
#   bash tests/config/ui/config-editor-xvfb.sh build/bin/tarnex
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../app/ui/xvfb-road.sh" "${1:?name the program}"
sample=$(cd "$here/../../../data/config" && pwd)/Sample.CFG
before=$(sha256sum "$sample")
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
rm -f "$shots"/config/type*.png "$shots"/config/type*.check
mkdir -p "$shots/config"
run_road config config-editor || fail "the config-editor road"

for type in 5 11 14 15; do
  pages=0
  for check in "$shots"/config/type$type-*.check; do
    [ -s "$check" ] || continue
    picture=${check%.check}.png
    pages=$((pages + 1))
    not_blank "$picture" || { fail "$picture: no window in the picture"; continue; }
    geometry=$(awk '$1 == "page" { print $2 }' "$check")
    title=$(sed -n 's/^title //p' "$check")
    white=$(count_colour "$picture" "rgb(255,255,255)" "$geometry")
    colours=$(convert "$picture" -crop "$geometry" +repage -format "%k" info:)
    echo "type $type, $title: page $geometry, $white white pixels, $colours colours"
    [ "$white" -ge 1000 ] || fail "type $type, $title: the page shows no edit boxes ($white white pixels)"
    [ "$colours" -ge 16 ] || fail "type $type, $title: the page is an empty rectangle ($colours colours)"
  done
  [ "$pages" -ge 2 ] || fail "type $type: $pages pages pictured"
done
# Looking at the pages changed no configuration file.
[ "$(sha256sum "$sample")" = "$before" ] || fail "the sample configuration changed on disk"
exit $failed
