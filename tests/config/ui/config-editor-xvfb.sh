#!/usr/bin/env bash
# The configuration editor under a virtual X server: the config-editor road of tarnex-ui-roads
# opens Configuration, chooses the machine types 5, 11, 14 and 15 and leaves a picture of every
# page in screenshots/config, then again with a font a fifth larger in screenshots/font-120/config.
# Each picture holds a window, the page's part of it is no empty rectangle (it holds white edit
# boxes or lists and enough colours for text), and OK lies on the screen. Skipped when xvfb-run or
# ImageMagick is missing.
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
# At the default font, then at one a fifth larger (its pictures under font-120/config).
default_shots=$shots
for dpi in "" 115; do
if [ -n "$dpi" ]; then
  export QT_FONT_DPI=$dpi
  shots=$default_shots/font-120
fi
rm -f "$shots"/config/type*.png "$shots"/config/type*.check
mkdir -p "$shots/config"
run_road config config-editor || fail "the config-editor road${dpi:+ at $dpi dpi}"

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
    # OK shows whole on the 1280 x 800 screen.
    read -r w h x y shown < <(awk '$1 == "ok" { s = $2; gsub(/[x+]/, " ", s); print s, $4 }' "$check")
    [ -n "${y:-}" ] && [ $((x + w)) -le 1280 ] && [ $((y + h)) -le 800 ] && [ "$shown" = "${w}x$h" ] ||
      fail "type $type, $title${dpi:+ at $dpi dpi}: OK does not show whole (${w:-?}x${h:-?}+${x:-?}+${y:-?}, ${shown:-?} shown)"
  done
  [ "$pages" -ge 2 ] || fail "type $type${dpi:+ at $dpi dpi}: $pages pages pictured"
done
done
unset QT_FONT_DPI
shots=$default_shots
# Looking at the pages changed no configuration file.
[ "$(sha256sum "$sample")" = "$before" ] || fail "the sample configuration changed on disk"
exit $failed
