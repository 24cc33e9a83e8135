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
  tests/app/ui/file-open-xvfb.sh
  tests/app/ui/shell-windows-xvfb.sh
  tests/cad/ui/cad-import-xvfb.sh
  tests/partedit/ui/part-editor-xvfb.sh
  tests/partedit/ui/part-editing-xvfb.sh
  tests/partedit/ui/part-to-program-xvfb.sh
  tests/nestui/ui/nest-road-xvfb.sh
  tests/nestui/ui/layout-edit-xvfb.sh
  tests/nc/ui/nc-windows-xvfb.sh
  tests/config/ui/config-editor-xvfb.sh
  tests/process/ui/library-editor-xvfb.sh
  tests/process/ui/machine-tables-xvfb.sh
)
# The guide's name of each picture, and the screenshot it is made from.
pictures=(
  "main-window app/first-start.png"
  "file-open app/file-open.png"
  "part-explorer-menu app/tree-menu.png"
  "text-report app/text-report.png"
  "xml-report app/xml-report.png"
  "drawing-window cad/drawing-window.png"
  "drawing-endpoints cad/drawing-endpoints.png"
  "import-chooser cad/chooser-preview.png"
  "convert-general cad/convert-general.png"
  "convert-advanced cad/convert-advanced.png"
  "convert-leads cad/convert-leads.png"
  "shape-library cad/shape-library.png"
  "part-general partedit/xvfb-mode-00.png"
  "part-processes partedit/xvfb-mode-01.png"
  "part-lead-ins partedit/xvfb-mode-02.png"
  "part-sequencing partedit/xvfb-mode-03.png"
  "part-exact-stops partedit/xvfb-mode-05.png"
  "part-text partedit/xvfb-mode-16.png"
  "lead-dialog partedit/xvfb-edit-lead-dialog.png"
  "part-resequenced partedit/xvfb-edit-resequenced.png"
  "lead-window partedit/xvfb-lead-editor.png"
  "nest-part-list nestui/xvfb-part-list.png"
  "nest-cut-sequence nestui/cut-sequence-xvfb.png"
  "nest-summary nestui/xvfb-summary.png"
  "nest-running nestui/xvfb-layout-running.png"
  "layout-shaded nestui/xvfb-layout-shaded.png"
  "layout-drag nestui/layout-drag-xvfb.png"
  "layout-animation nestui/layout-animation-xvfb.png"
  "grid-layout nestui/grid-layout-xvfb.png"
  "group-editor nestui/group-editor-xvfb.png"
  "fixture-window nc/fixture-window.png"
  "fixture-properties nc/fixture-properties.png"
  "nc-save-dialog nc/nc-save-dialog.png"
  "hole-window nc/hole-window.png"
  "plot nc/nc-plot.png"
  "plot-details nc/nc-plot-details.png"
  "nc-editor nc/nc-editor.png"
  "config-machine config/type5-0.png"
  "config-process config/type5-1.png"
  "config-report config/type5-2.png"
  "config-time-study config/type5-3.png"
  "config-posting config/type5-5.png"
  "config-preferences config/type5-7.png"
  "library-cut process/xvfb-library-cut.png"
  "library-rv70 process/xvfb-machine-rv70.png"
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
  # The screen less the empty desktop round the window (a window smaller than the screen, a dialog's
  # own picture), at one scale for every picture of the screen, so a window's text is the same size
  # on every page; a dialog's own picture keeps its size. 256 colours (a window has few), and no
  # dates in the file, so an unchanged window gives the same bytes.
  scale=()
  [ "$(identify -format %w "$shots/$source")" -gt 960 ] && scale=(-resize 75%)
  convert "$shots/$source" -bordercolor black -border 1 -trim +repage "${scale[@]}" -strip -colors 256 \
    -define png:exclude-chunks=date,time "PNG8:$images/$name.png"
  echo "$name.png from $source"
done
