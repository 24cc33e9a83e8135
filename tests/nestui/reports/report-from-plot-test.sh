#!/usr/bin/env bash
# The four report styles of the sample nest, written by `tarnex-tool report` after `nest` and `nc`,
# carry the same numbers, and each sheet's distances and run time are those of `tarnex-tool plot`
# of the program (check_styles.py reads each style with a reader of its own kind).
# usage: report-from-plot-test.sh TARNEX_TOOL REPOSITORY_ROOT
set -u
tool=$1
root=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home"
mkdir -p "$HOME"
cd "$root" || exit 2
run() { "$@" >"$work/out" 2>"$work/err" || { echo "FAIL: $*"; cat "$work/err"; exit 1; }; }
run "$tool" nest data/nests/sample.nst "$work/N.nst"
run "$tool" nc "$work/N.nst" "$work/P.cnc"
for style in text csv xml pdf; do
  run "$tool" report "$work/N.nst" "$work/P.cnc" --style "$style"
done
"$tool" plot "$work/P.cnc" >"$work/plot.txt" 2>/dev/null || { echo "FAIL: the program does not plot"; exit 1; }
problems=$(python3 "$here/check_styles.py" "$work/P.rpt" "$work/P.csv" "$work/P.report.xml" "$work/P.report.pdf" \
  "$work/plot.txt" 2>&1)
[ -z "$problems" ] || { echo "FAIL: $problems"; exit 1; }
echo "report from the plot: ok"
