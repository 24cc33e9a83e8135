#!/bin/sh
# tarnex-tool plot: the run time of a program of dwells, whatever the machine (1.5 + 0.25 s), the
# status text, the failing line and exit 2 for a program that stops with an error or never ends,
# and the drawings of the plot.
set -u
tool=$1
data=$2
fail() { echo "FAIL: $*"; exit 1; }

out=$("$tool" plot "$data/dwells.cnc") || fail "dwells.cnc exit $?"
echo "$out" | grep -qx '  run time = 1.750 s' || fail "run time: $out"
echo "$out" | grep -qx '  dwells = 1.750 s' || fail "dwells: $out"
echo "$out" | grep -qx '  moves = 0' || fail "moves: $out"
[ "$(echo "$out" | grep -c '^sheet ')" = 1 ] || fail "one sheet: $out"

err=$("$tool" plot "$data/bad.cnc" 2>&1 >/dev/null)
rc=$?
[ $rc = 2 ] || fail "bad.cnc exit $rc"
echo "$err" | grep -q 'Incorrect syntax for laser applications.' || fail "status text: $err"
echo "$err" | grep -q 'at line 3: G00 X($' || fail "failing line: $err"

# The moves as programmed, a sheet for each pallet change, and a drawing that XML and SVG readers
# take, with a group per sheet.
svg=$(mktemp --suffix=.svg)
trap 'rm -f "$svg" "$svg.png"' EXIT
out=$("$tool" plot "$data/shapes.cnc" --moves --svg "$svg") || fail "shapes.cnc exit $?"
expected='STRAIGHT_TRAVERSE 1.0000000000 1.0000000000
STRAIGHT_FEED 3.0000000000 1.0000000000
ARC_FEED 3.0000000000 3.0000000000 3.0000000000 2.0000000000 cw
ARC_FEED 1.0000000000 3.0000000000 2.0000000000 3.0000000000 ccw
STRAIGHT_FEED 1.0000000000 1.0000000000
STRAIGHT_TRAVERSE 5.0000000000 1.0000000000
ARC_FEED 5.0000000000 1.0000000000 6.0000000000 1.0000000000 cw
STRAIGHT_TRAVERSE 2.0000000000 2.0000000000
STRAIGHT_FEED 4.0000000000 4.0000000000'
[ "$(echo "$out" | grep -E '^(STRAIGHT|ARC)')" = "$expected" ] || fail "moves: $out"
[ "$(echo "$out" | grep -c '^sheet ')" = 2 ] || fail "two sheets: $out"
echo "$out" | grep -qx '  pierces = 1' || fail "pierces: $out"
xmllint --noout "$svg" || fail "svg is not XML"
[ "$(grep -c '<g id="sheet' "$svg")" = 2 ] || fail "a group per sheet"
grep -q 'stroke-dasharray' "$svg" || fail "dashed rapids"
rsvg-convert "$svg" -o "$svg.png" || fail "svg does not render"

# A program that never ends stops at the block limit, also when it loops over its moves.
loop=$(mktemp --suffix=.cnc)
printf 'N1 GOTO 1\n' > "$loop"
err=$("$tool" plot "$loop" --block-limit 5000 2>&1 >/dev/null)
rc=$?
[ $rc = 2 ] || fail "endless GOTO exit $rc"
echo "$err" | grep -q 'The program did not end within 5000 blocks.' || fail "block limit: $err"
printf 'N1 G00 X1\nG00 X2\nGOTO 1\n' > "$loop"
err=$("$tool" plot "$loop" --block-limit 5000 2>&1 >/dev/null)
rc=$?
rm -f "$loop"
[ $rc = 2 ] || fail "endless moves exit $rc"
echo "$err" | grep -q 'The program did not end within 5000 blocks.' || fail "block limit of moves: $err"

# The first sheet as a drawing: the beam-on cuts on CUTTING, the rapids on NONCUTTING.
dxf=$(mktemp --suffix=.dxf)
"$tool" plot "$data/shapes.cnc" --dxf "$dxf" >/dev/null || fail "shapes.cnc --dxf exit $?"
grep -qx 'CUTTING' "$dxf" || fail "no CUTTING layer"
grep -qx 'NONCUTTING' "$dxf" || fail "no NONCUTTING layer"
# Two arcs and the full circle, which the translation cuts in halves; four straight moves.
[ "$(grep -c '^ARC$' "$dxf")" = 4 ] || fail "four arcs"
[ "$(grep -c '^LINE$' "$dxf")" = 4 ] || fail "four lines"
rm -f "$dxf"

"$tool" plot "$data/dwells.cnc" --bogus >/dev/null 2>&1
[ $? = 1 ] || fail "unknown option"
"$tool" plot "$data/missing.cnc" 2>/dev/null
[ $? = 2 ] || fail "missing program"
echo ok
