#!/usr/bin/env bash
# tarnex without arguments under a virtual X server: the main window comes up on the sample
# configuration, and a picture of the screen shows the document area's colour.
set -u
tarnex=$1
command -v xvfb-run >/dev/null || { echo "xvfb-run missing: skipped"; exit 77; }
command -v import >/dev/null || { echo "ImageMagick's import missing: skipped"; exit 77; }
. "$(dirname "$0")/sample-home.sh"
shot=${SCREENSHOT:-$PWD/main-window-xvfb.png}

xvfb-run -a -n "$((100 + $$ % 4000))" -s "-screen 0 1280x800x24" bash -c '
  "$1" & pid=$!
  # The window is up when the root window holds more than the black of an empty screen.
  for i in $(seq 1 60); do
    sleep 0.5
    import -window root "$2" 2>/dev/null || continue
    colours=$(convert "$2" -format "%k" info:)
    [ "$colours" -gt 20 ] && break
  done
  sleep 1
  import -window root "$2"
  kill $pid; wait $pid 2>/dev/null
  exit 0' _ "$tarnex" "$shot" || { echo "xvfb-run failed"; exit 1; }

[ -s "$shot" ] || { echo "no screenshot"; exit 1; }
# The background colour fills much of the window: count its pixels.
count=$(convert "$shot" -fill black +opaque "rgb(180,190,199)" -fill white -opaque "rgb(180,190,199)" \
  -format "%[fx:int(mean*w*h)]" info:)
echo "background pixels: $count"
[ "$count" -gt 50000 ] || { echo "the document area's colour is missing"; exit 1; }
echo "screenshot: $shot"
