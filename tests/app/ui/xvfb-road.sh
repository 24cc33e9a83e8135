# Sourced by the window scripts, with the program's path: `. xvfb-road.sh build/bin/tarnex`.
# Runs the road scripts of tarnex-ui-roads (beside the program) under a virtual X server, in the
# home of sample-home.sh, and looks at the pictures they leave under $shots (TARNEX_SCREENSHOTS,
# or screenshots/ beside bin/). Ends the sourcing script with 77 when a tool is missing.
#   run_road AREA NAME [FILE...]       runs the road NAME with the files on its command line;
#                                      ROAD_HOME=empty runs it in an empty home (a first start)
#   count_colour FILE COLOUR [GEOMETRY]  how many pixels of FILE (of its part WxH+X+Y) have the
#                                      colour, as ImageMagick names colours ("rgb(91,149,224)")
#   count_near_colour FILE COLOUR [GEOMETRY] [PERCENT]
#                                      how many pixels lie within PERCENT (25) of the colour in each
#                                      channel: antialiased text and lines, whatever the fonts
#   not_blank FILE                     fails for a missing picture and one of a few colours
tarnex=${1:?name the program}
roads=$(dirname "$tarnex")/tarnex-ui-roads
for tool in xvfb-run convert timeout; do
  command -v "$tool" >/dev/null || { echo "$tool missing: skipped"; exit 77; }
done
[ -x "$roads" ] || { echo "$roads is missing: build the target tarnex-ui-roads"; exit 1; }
. "$(dirname "${BASH_SOURCE[0]}")/sample-home.sh"
shots=${TARNEX_SCREENSHOTS:-$(cd "$(dirname "$tarnex")/.." && pwd)/screenshots}
export XDG_DATA_HOME=$work/share
# No session bus: a window of another run cannot take the files named at the start.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus

# xvfb-run -a looks for a free display from the number given, and two servers started at once can
# both find the same one: each script starts its search at a number of its own.
run_road() {
  local area=$1 name=$2
  shift 2
  mkdir -p "$shots/$area"
  local -a home=()
  if [ "${ROAD_HOME:-}" = empty ]; then
    local empty
    empty=$(mktemp -d "$work/empty-home.XXXXXX")
    home=(HOME="$empty" XDG_CONFIG_HOME="$empty/.config" XDG_DATA_HOME="$empty/.local/share")
  fi
  local status=0
  env "${home[@]}" QT_QPA_PLATFORM=xcb TARNEX_UI_ROAD="$name" TARNEX_SCREENSHOTS="$shots" \
    timeout "${ROAD_TIMEOUT:-120}" xvfb-run -a -n "$((100 + $$ % 4000))" -s "-screen 0 1280x800x24" "$roads" "$@" \
    2> >(grep -v "XDG_RUNTIME_DIR\|fd limit" >&2) || status=$?
  if [ $status != 0 ]; then
    [ $status = 124 ] && echo "road $name: did not end within ${ROAD_TIMEOUT:-120} s"
    echo "road $name failed (exit $status)"
    return 1
  fi
}

count_colour() {
  local file=$1 colour=$2
  local -a part=()
  [ -n "${3:-}" ] && part=(-crop "$3" +repage)
  # The picture less a plane of the colour is black exactly where they agree, whatever the colour
  # (two swaps of black and white would cancel for either); the count is printed without exponent.
  convert "$file" "${part[@]}" -alpha off \( +clone -fill "$colour" -colorize 100 \) -compose difference -composite \
    -colorspace gray -threshold 0 -negate -precision 16 -format "%[fx:round(mean*w*h)]" info:
}

count_near_colour() {
  local file=$1 colour=$2 percent=${4:-25}
  local -a part=()
  [ -n "${3:-}" ] && part=(-crop "$3" +repage)
  # The largest of the three channel differences, white up to the distance and black beyond it.
  convert "$file" "${part[@]}" -alpha off \( +clone -fill "$colour" -colorize 100 \) -compose difference -composite \
    -separate -evaluate-sequence max -threshold "$percent%" -negate -precision 16 -format "%[fx:round(mean*w*h)]" info:
}

not_blank() {
  local file=$1
  [ -s "$file" ] || { echo "no picture $file"; return 1; }
  local colours
  colours=$(convert "$file" -format "%k" info:) || { echo "$file is no picture"; return 1; }
  [ "$colours" -gt 16 ] || { echo "$file is blank ($colours colours)"; return 1; }
}
