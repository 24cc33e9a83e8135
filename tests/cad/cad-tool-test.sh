#!/bin/bash
# The drawing commands of tarnex-tool on the sample drawings: every sample imports in its own unit,
# damaged and DWG copies get their status, and every shape becomes a part.
set -u
tool=$1
drawings=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { if ! "$@"; then echo "FAILED: $*" >&2; fail=1; fi; }

for f in "$drawings"/*.dxf "$drawings"/*.igs; do
    out="$work/$(basename "$f").prt"
    check "$tool" import "$f" "$out"
    check test -s "$out"
    check "$tool" dump "$f" > "$work/dump.txt"
    grep -q "^kind = drawing" "$work/dump.txt" || { echo "FAILED: dump of $f" >&2; fail=1; }
done

# The flange is 200 mm across: 7.874 inches as a part.
"$tool" import "$drawings/flange-mm.dxf" "$work/flange.prt" --units mm --layer NOTES=12
"$tool" dump "$work/flange.prt" > "$work/flange.txt"
grep -q "^Size = 7.874" "$work/flange.txt" || { echo "FAILED: flange size"; grep Size "$work/flange.txt"; fail=1; }

# Without --units a drawing that declares no unit takes the user's "CAD Units", as `tarnex-tool
# settings` shows it: the R12 remnant, 48 units across, is 1.89 inches with 0 (metric) and 48 with
# 1 (inch). The flange declares millimetres ($INSUNITS 4): 7.874 inches either way.
mkdir -p "$work/home/tarnex"
for units in 0 1; do
    printf '[Software\\Korvane Zarerazadudo\\Quillmark]\nStart X=4\nCAD Units=%s\n' "$units" > "$work/home/tarnex/settings.ini"
    XDG_CONFIG_HOME=$work/home "$tool" settings > "$work/settings.txt"
    check grep -qF "Quillmark\CAD Units = $units [user file]" "$work/settings.txt"
    XDG_CONFIG_HOME=$work/home check "$tool" import "$drawings/remnant-in.dxf" "$work/units$units.prt"
    size=$(grep "^Size = " <("$tool" dump "$work/units$units.prt"))
    want="Size = 1.889"
    [ "$units" = 1 ] && want="Size = 48"
    case "$size" in "$want"*) ;; *) echo "FAILED: CAD Units $units: $size, not $want"; fail=1 ;; esac
    XDG_CONFIG_HOME=$work/home check "$tool" import "$drawings/flange-mm.dxf" "$work/flange$units.prt" --layer NOTES=12
    size=$(grep "^Size = " <("$tool" dump "$work/flange$units.prt"))
    case "$size" in "Size = 7.874"*) ;; *) echo "FAILED: CAD Units $units: the flange's $size"; fail=1 ;; esac
done

# The sample configuration cuts outlines and holes and etches text, whichever of its process entries
# the conversion starts from, without a question.
cfg="$drawings/../config/Sample.CFG"
for entry in "MS 0.250 - Cut" "AL 0.125 - Etch"; do
    printf '[Software\\Korvane Zarerazadudo\\Quillmark]\nStart X=4\nCAD Material Process=%s\nCAD Convert Text=1\n' \
        "$entry" > "$work/home/tarnex/settings.ini"
    XDG_CONFIG_HOME=$work/home "$tool" import "$drawings/flange-mm.dxf" "$work/sample.prt" --config "$cfg" 2> "$work/err.txt"
    check test ! -s "$work/err.txt"
    "$tool" dump "$work/sample.prt" > "$work/sample.txt"
    # The outline and the nine holes are cut (process 0), the one text is etched (process 1).
    cut=$(grep -cE '^(Features\[[0-9]+\]|Outline)/Type = 0$' "$work/sample.txt")
    etched=$(grep -cE '^Features\[[0-9]+\]/Type = 1$' "$work/sample.txt")
    [ "$cut" = 10 ] && [ "$etched" = 1 ] || { echo "FAILED: $entry: $cut paths cut, $etched etched"; fail=1; }
done

# A damaged copy and a drawing in DWG form: exit 2 and the status.
head -c 3000 "$drawings/flange-mm.dxf" > "$work/damaged.dxf"
"$tool" import "$work/damaged.dxf" "$work/damaged.prt" 2> "$work/err.txt"
check test $? -eq 2
check grep -q "Exception \[" "$work/err.txt"
check test ! -e "$work/damaged.prt"
printf 'AC1032\0\0\0\0' > "$work/drawing.dwg"
TARNEX_DWG_READER=$work/no-reader "$tool" import "$work/drawing.dwg" "$work/dwg.prt" 2> "$work/err.txt"
check test $? -eq 2
check grep -q "the npm package @mlightcad/libredwg-web is not installed in $work/no-reader: run tools/install-deps.sh" "$work/err.txt"
# A drawing with nothing closed gives the conversion's status.
"$tool" import "$drawings/flange-mm.dxf" "$work/none.prt" --default-process 12 2> "$work/err.txt"
check test $? -eq 2
check grep -q "136 Cannot convert DXF file, no entities selected." "$work/err.txt"

# Export: a DXF that reads back; a DWG name is refused.
check "$tool" export "$work/flange.prt" "$work/flange-out.dxf" --mm
check "$tool" import "$work/flange-out.dxf" "$work/flange-back.prt" --units mm --layer LEADENTS=12
"$tool" dump "$work/flange-back.prt" | grep -q "^Size = 7.874" || { echo "FAILED: export round trip"; fail=1; }
"$tool" export "$work/flange.prt" "$work/flange.dwg" 2> "$work/err.txt"
check test $? -eq 2
check grep -q "DWG drawings cannot be written" "$work/err.txt"

# Every shape with its defaults.
for n in $(seq 1 24); do
    check "$tool" shape "$n" "$work/shape$n.prt"
done
check "$tool" shape Flange "$work/flange-shape.prt" 0=10 7=6
"$tool" shape Flange "$work/x.prt" 5=1 2> /dev/null
check test $? -eq 1
exit $fail
