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

[ $fail -eq 0 ] && echo "tarnex-tool: 1 passed, 0 failed" || echo "tarnex-tool: 0 passed, 1 failed"
exit $fail
