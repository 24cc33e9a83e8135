#!/bin/sh
# tarnex-tool plot: the run time of a program of dwells, whatever the machine (1.5 + 0.25 s), and
# the status text, the failing line and exit 2 for a program that stops with an error.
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
echo "$err" | grep -q 'at: G00 X($' || fail "failing line: $err"

"$tool" plot "$data/missing.cnc" 2>/dev/null
[ $? = 2 ] || fail "missing program"
echo ok
