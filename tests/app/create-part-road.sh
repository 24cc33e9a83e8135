#!/usr/bin/env bash
# The road from outside: `tarnex create-part` on a sample drawing with the sample configuration
# makes a part whose material has its process entry, and `tarnex-tool nc` writes its program.
#   create-part-road.sh TARNEX TARNEX-TOOL
set -u
tarnex=$1 tool=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
failed() { echo "FAIL $*"; fail=1; }

export XDG_CONFIG_HOME=$work/config-home XDG_DOCUMENTS_DIR=$work/Documents DISPLAY= WAYLAND_DISPLAY=
mkdir -p "$XDG_CONFIG_HOME/tarnex"
cp -r "$root/data/config" "$work/config"
printf '[Software\\Korvane Zarerazadudo\\Quillmark]\nStart X=0\nConfig Path=%s\nLast Config=Sample\n' "$work/config" \
  >"$XDG_CONFIG_HOME/tarnex/settings.ini"

for drawing in bracket-blocks-in.dxf flange-mm.dxf plate-mm.igs; do
  units=1
  case "$drawing" in *-mm.*) units=0 ;; esac
  part=$work/$drawing.prt
  got=$("$tarnex" create-part "$root/data/drawings/$drawing" "$part" "MS 0.250" 0 "$units" 2>"$work/err")
  status=$?
  [ "$status" -eq 0 ] && [ "$got" = "0" ] || { failed "$drawing: create-part answered [$got] with $status"; cat "$work/err"; continue; }
  "$tool" dump "$part" | grep -qx "Material = MS 0.250" || failed "$drawing: the part has not the entry's material"
  "$tool" nc "$part" "$work/$drawing.cnc" --config "$work/config/Sample.CFG" 2>"$work/err" \
    || { failed "$drawing: no program was written"; cat "$work/err"; continue; }
  grep -q "G89 P fiber.lib" "$work/$drawing.cnc" || failed "$drawing: the program does not call the entry's library"
done
got=$("$tarnex" create-part "$root/data/drawings/bracket-blocks-in.dxf" "$work/none.prt" "Unobtainium" 0 1 2>/dev/null)
[ "$got" = "20" ] || failed "a material without an entry answered [$got]"
[ -e "$work/none.prt" ] && failed "a part was written for a material without an entry"

[ "$fail" -eq 0 ] && echo "create-part road: ok"
exit "$fail"
