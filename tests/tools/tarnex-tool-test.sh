#!/usr/bin/env bash
# tarnex-tool from outside: listings match their expected files, damaged and unknown files exit 2,
# and a converted file lists the same as its original.
set -u
tool=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

check() { # name expected-exit command...
  local name=$1 want=$2; shift 2
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL $name: exit $got, wanted $want"; cat "$work/err"; fail=1
  fi
}

for expected in "$data"/tools/*.dump; do
  name=$(basename "$expected" .dump)
  src=$(ls "$data"/tools/"$name".* | grep -v '\.dump$' | head -1)
  check "dump $name" 0 "$tool" dump "$src"
  diff -u "$expected" "$work/out" || { echo "FAIL dump $name differs"; fail=1; }
  check "convert $name" 0 "$tool" convert "$src" "$work/converted"
  "$tool" dump "$work/converted" | grep -v '^encoding = ' >"$work/again"
  grep -v '^encoding = ' "$expected" | diff -u - "$work/again" || { echo "FAIL convert $name changed the content"; fail=1; }
done

# A configuration is loaded as the program loads it: named by its file, with the options its
# machine type forces. The type is the int32 after the stored name.
set_type() { # in out type
  python3 -c "import struct,sys;b=bytearray(open(sys.argv[1],'rb').read());p=8;p+=4+2*b[p+3] if b[p]==255 else 1+b[p];struct.pack_into('<i',b,p,int(sys.argv[3]));open(sys.argv[2],'wb').write(b)" "$@"
}
for case in "14 UseGasNames = 1" "15 OneFilePerSheet = 1" "15 SheetSubprograms = 0" "12 Name = Loaded12"; do
  set -- $case
  set_type "$data/tools/machine.CFG" "$work/Loaded$1.CFG" "$1"
  check "configuration of type $1" 0 "$tool" dump "$work/Loaded$1.CFG"
  grep -qx "${case#* }" "$work/out" || { echo "FAIL configuration of type $1: no \"${case#* }\""; fail=1; }
done

printf '<Part Name="x"><Feature>' >"$work/cut.xml"
check "damaged file" 2 "$tool" dump "$work/cut.xml"
grep -q "not a well-formed" "$work/err" || { echo "FAIL damaged file: no status text"; fail=1; }
# Damaged files made from good samples: the one-line result says the status, where reading stopped
# and what was found.
result_is() { # name pattern
  grep -Eq -- "$2" "$work/err" || { echo "FAIL $1: wanted /$2/, got:"; cat "$work/err"; fail=1; }
}
part="$data/tools/bracket.prt"
head -c 1500 "$part" >"$work/cut.prt"
check "cut-off part" 2 "$tool" dump "$work/cut.prt"
result_is "cut-off part" '^.*/cut\.prt: 210 Error occured reading part file \(stopped at byte 1[0-9]{3}, line [0-9]+, column [0-9]+; Windows-1252; .+\)$'
sed '0,/<\/Feature>/s//<\/Featurx>/' "$part" >"$work/tag.prt"
byte=$(( $(grep -bo '</Featurx>' "$work/tag.prt" | head -1 | cut -d: -f1) + 2 ))
line=$(( $(head -c "$byte" "$work/tag.prt" | wc -l) + 1 ))
column=$(( $(head -c "$byte" "$work/tag.prt" | tail -n 1 | wc -c) + 1 ))
check "broken tag" 2 "$tool" dump "$work/tag.prt"
result_is "broken tag" "^.*/tag\.prt: 210 Error occured reading part file \(stopped at byte $byte, line $line, column $column; Windows-1252; the end tag does not match the start tag\)\$"
head -c 700 "$data/tools/machine.CFG" >"$work/cut.CFG"
check "cut-off configuration" 2 "$tool" dump "$work/cut.CFG"
result_is "cut-off configuration" '^.*/cut\.CFG: 2014 .+ \(stopped at byte [0-9]+; version 94; archive: .+\)$'
head -n 40 "$data/cad/kinds-R2007.dxf" >"$work/cut.dxf"
check "cut-off drawing" 2 "$tool" dump "$work/cut.dxf"
result_is "cut-off drawing" '^.*/cut\.dxf: 130 File is not a valid DXF file\. \(stopped at line 4[01]; Exception \[unexpected end of file at line 4[01]\] reading file\.\)$'
printf '\x01\x02\x03' >"$work/unknown.bin"
check "unknown file" 2 "$tool" dump "$work/unknown.bin"
check "missing file" 2 "$tool" dump "$work/none.xml"
check "wrong use" 1 "$tool" frobnicate
# The contour operations on two part files: regions with areas, and a drawing.
check "contours union" 0 "$tool" contours union "$part" "$data/part/rich.prt" --svg "$work/union.svg"
grep -q '^region 0: [0-9]* elements, area ' "$work/out" || { echo "FAIL contours union: no region"; fail=1; }
grep -q '<svg' "$work/union.svg" || { echo "FAIL contours union: no drawing"; fail=1; }
check "contours unknown operation" 1 "$tool" contours frobnicate "$part" "$part"
check "contours missing file" 2 "$tool" contours intersect "$part" "$work/none.prt"

# An output that is one of the inputs, by the same name or through a link, is refused and the input
# stays as it was; so is an input the command cannot read, with the reason.
nest="$work/n.nst"
cp "$data/../../data/nests/sample.nst" "$nest"
ln -s n.nst "$work/link.nst"
cp "$data/nc/gap-full.cnc" "$work/c.cnc"
cp "$data/../../data/drawings/flange-mm.dxf" "$work/f.dxf"
sums=$(cd "$work" && md5sum n.nst c.cnc f.dxf)
for args in "nc $nest $nest" "nc $nest $work/link.nst" "plot $work/c.cnc --svg $work/c.cnc" "import $work/f.dxf $work/./f.dxf"; do
  # shellcheck disable=SC2086
  check "output is input: $args" 2 "$tool" $args
  result_is "output is input: $args" ': the output is the input .*; nothing was written\.$'
done
[ "$(cd "$work" && md5sum n.nst c.cnc f.dxf)" = "$sums" ] || { echo "FAIL output is input: an input changed"; fail=1; }
mkdir "$work/folder.cnc"
: >"$work/empty.cnc"
check "plot a folder" 2 "$tool" plot "$work/folder.cnc"
result_is "plot a folder" '/folder\.cnc: a folder, not a file\.$'
check "plot an empty program" 2 "$tool" plot "$work/empty.cnc"
result_is "plot an empty program" '/empty\.cnc: the file is empty\.$'
printf 'G20 G90\r\nM30\r\n' >"$work/still.cnc"
check "plot a program without moves" 2 "$tool" plot "$work/still.cnc" --svg "$work/still.svg"
result_is "plot a program without moves" '/still\.cnc: the program makes no move'
[ ! -e "$work/still.svg" ] || { echo "FAIL plot a program without moves: it left a drawing"; fail=1; }
# A library the program selects that cannot be read (a program from another shop) is named, and
# the plot goes on with the process in force: every move is listed.
printf 'G20 G90\r\nG89 P nothere.lib\r\nG00 X1 Y1\r\nG00 X2 Y2\r\nM30\r\n' >"$work/nolib.cnc"
check "plot a program whose library is missing" 0 "$tool" plot "$work/nolib.cnc"
result_is "plot a program whose library is missing" 'Error loading process parameters from file .*nothere.*went on'
grep -qx '  moves = 2' "$work/out" || { echo "FAIL plot a program whose library is missing: not every move"; fail=1; }
# A line that fails while the translation reads it ahead (to plan the cut before it) is named, not
# the line planned: the sample configuration has no micro weld for this program's G84 T6.
mkdir -p "$work/home"
check "plot a program that fails on a line read ahead" 2 env HOME="$work/home" XDG_CONFIG_HOME="$work/home" \
  "$tool" plot "$data/nc/sample-full.cnc"
result_is "plot a program that fails on a line read ahead" 'at line 98: G84T6'
# A program that stops with an error leaves no drawing.
printf 'G20 G90\r\nG00 X1 Y1\r\nG77\r\nM30\r\n' >"$work/bad.cnc"
check "plot a failing program" 2 "$tool" plot "$work/bad.cnc" --svg "$work/bad.svg"
[ ! -e "$work/bad.svg" ] || { echo "FAIL plot a failing program: it left a drawing"; fail=1; }

# The shipped samples reach a program that plots, with the configuration the program starts with
# (before a first start: the sample configuration), from the repository's root as the nest names
# its parts.
mkdir -p "$work/home"
for sample in parts/plate.prt nests/sample.nst; do
  out="$work/$(basename "$sample").cnc"
  check "nc of the sample $sample" 0 env HOME="$work/home" XDG_CONFIG_HOME="$work/home" \
    sh -c 'cd "$1" && "$2" nc "data/$3" "$4"' - "$data/../.." "$tool" "$sample" "$out"
  check "plot of the sample $sample" 0 env HOME="$work/home" XDG_CONFIG_HOME="$work/home" "$tool" plot "$out"
  grep -Eq '^  pierces = [1-9]' "$work/out" || { echo "FAIL plot of the sample $sample: nothing is cut"; fail=1; }
  # One sheet, the one the program cuts: none after its last sheet.
  [ "$(grep -c '^sheet ' "$work/out")" = 1 ] || { echo "FAIL plot of the sample $sample: not one sheet"; fail=1; }
  # The contouring distance is the length of the program's own feed moves (full circles whole,
  # the programmed path whether the kerf is compensated or not).
  env HOME="$work/home" XDG_CONFIG_HOME="$work/home" "$tool" plot "$out" --moves >"$work/moves"
  python3 - "$work/moves" <<'PY' || { echo "FAIL plot of the sample $sample: contouring distance"; fail=1; }
import math, sys
x = y = feed = 0.0
contour = None
for line in open(sys.argv[1]):
    w = line.split()
    if w[:2] == ["contour", "distance"]:
        contour = float(w[3])
    elif w and w[0] in ("STRAIGHT_TRAVERSE", "STRAIGHT_FEED", "ARC_FEED"):
        nx, ny = float(w[1]), float(w[2])
        if w[0] == "STRAIGHT_FEED":
            feed += math.hypot(nx - x, ny - y)
        elif w[0] == "ARC_FEED":
            cx, cy = float(w[3]), float(w[4])
            sweep = math.atan2(ny - cy, nx - cx) - math.atan2(y - cy, x - cx)
            sweep = (-sweep if w[5] == "cw" else sweep) % (2 * math.pi) or 2 * math.pi
            feed += math.hypot(x - cx, y - cy) * sweep
        x, y = nx, ny
ok = contour is not None and abs(contour - feed) <= 0.0002 + 1e-6 * feed
print(f"contour distance {contour} against feed moves {feed:.4f}") if not ok else None
sys.exit(0 if ok else 1)
PY
done

[ $fail -eq 0 ] && echo "tarnex-tool: 1 passed, 0 failed" || echo "tarnex-tool: 0 passed, 1 failed"
exit $fail
