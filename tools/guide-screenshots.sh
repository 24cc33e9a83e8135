#!/usr/bin/env bash
# The user guide's pictures, taken from the screenshots the window road scripts leave under
# BUILD/screenshots/: each scaled to the same size and written to docs/guide/images/, so the guide
# shows the windows as the program draws them now. The road scripts run first (a few minutes under
# a virtual X server); --keep takes the screenshots the last run left.
#   bash tools/guide-screenshots.sh [BUILD] [--keep]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=build
keep=0
for arg in "$@"; do
  case "$arg" in
    --keep) keep=1 ;;
    *) build=$arg ;;
  esac
done
build=$(cd "$build" && pwd)
shots=$build/screenshots
images=$root/docs/guide/images
command -v convert >/dev/null || { echo "ImageMagick's convert is missing (tools/install-deps.sh installs it)"; exit 1; }

# The road scripts whose pictures the guide shows.
roads=(
  tests/app/ui/main-window-xvfb.sh
  tests/app/ui/shell-windows-xvfb.sh
  tests/cad/ui/cad-import-xvfb.sh
  tests/partedit/ui/part-editor-xvfb.sh
  tests/partedit/ui/part-editing-xvfb.sh
  tests/nestui/ui/nest-road-xvfb.sh
  tests/nestui/ui/layout-edit-xvfb.sh
  tests/nc/ui/nc-windows-xvfb.sh
  tests/config/ui/config-editor-xvfb.sh
  tests/process/ui/library-editor-xvfb.sh
)
# The guide's name of each picture, and the screenshot it is made from.
pictures=(
  "layout-shaded nestui/xvfb-layout-shaded.png"
)

if [ $keep = 0 ]; then
  for road in "${roads[@]}"; do
    echo "== $road"
    (cd "$root" && bash "$road" "$build/bin/tarnex" >"$build/guide-screenshots.log" 2>&1) ||
      { echo "$road failed; its output is in $build/guide-screenshots.log"; exit 1; }
  done
fi

mkdir -p "$images"
for entry in "${pictures[@]}"; do
  read -r name source <<<"$entry"
  [ -s "$shots/$source" ] || { echo "no screenshot $shots/$source: run without --keep"; exit 1; }
  # The same size for every picture, in 256 colours (a window has few); no dates in the file, so an
  # unchanged window gives the same bytes.
  convert "$shots/$source" -resize 960x600 -strip -colors 256 -define png:exclude-chunks=date,time \
    "PNG8:$images/$name.png"
  echo "$name.png from $source"
done
