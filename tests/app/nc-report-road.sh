#!/usr/bin/env bash
# The road from outside: a part imported from a sample drawing, nested on a sheet with the sample
# configuration, and `tarnex-tool nc` writing the nest's program and, as the configuration asks,
# its text report beside it.
#   nc-report-road.sh TARNEX-TOOL
set -u
tool=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
failed() { echo "FAIL $*"; fail=1; }

export XDG_CONFIG_HOME=$work/config-home DISPLAY= WAYLAND_DISPLAY=
cp -r "$root/data/config" "$work/config"
cfg=$work/config/Sample.CFG
"$tool" import "$root/data/drawings/bracket-blocks-in.dxf" "$work/bracket.prt" --units inch --config "$cfg" \
  || failed "the drawing was not imported"
printf '<?xml version="1.0" ?>\n<Document AppVersion="0.1">\n<Nest Version="14" NestValid="0" Material="MS 0.250" NextSheetNum="1" SequenceValid="0" CNCValid="0" GridNest="0" BestSize="0" BestSizePerLayout="0" UnlimitedSheets="0">\n<PartList><Part Name="%s" Quantity="2" Filler="0" Priority="5"/></PartList>\n<SheetList><Sheet Name="48x36" Quantity="1" Remnant="0" Length="48" Width="36" XMin="0" YMin="0" XMax="0" YMax="0" Grain="X" ClampsEnabled="0"/></SheetList>\n<NestParms Spacing="0.125"/>\n</Nest>\n</Document>\n' \
  "$work/bracket.prt" >"$work/job.nst"
"$tool" nest "$work/job.nst" "$work/nested.nst" --config "$cfg" >/dev/null 2>"$work/err" \
  || { failed "the job was not nested"; cat "$work/err"; }
"$tool" nc "$work/nested.nst" "$work/job.cnc" --config "$cfg" 2>"$work/err" \
  || { failed "no program was written"; cat "$work/err"; }
grep -q "PRODUCTION REPORT" "$work/job.rpt" 2>/dev/null || failed "no report beside the program"
grep -q "Program Name: $work/job.cnc" "$work/job.rpt" 2>/dev/null || failed "the report does not name the program"
grep -q "bracket" "$work/job.rpt" 2>/dev/null || failed "the report does not name the part"
# The commands load a configuration as the program does: it is named by its file.
cp "$cfg" "$work/config/Laser 2.CFG"
"$tool" nc "$work/nested.nst" "$work/two.cnc" --config "$work/config/Laser 2.CFG" 2>"$work/err" \
  || { failed "no program was written with the second configuration"; cat "$work/err"; }
grep -q "CONFIGURATION - Laser 2" "$work/two.cnc" 2>/dev/null || failed "the program does not name the configuration it was written for"
"$tool" report "$work/nested.nst" "$work/two.cnc" --style text --config "$work/config/Laser 2.CFG" >/dev/null 2>"$work/err" \
  || { failed "no report with the second configuration"; cat "$work/err"; }
grep -q "Configuration File: Laser 2" "$work/two.rpt" 2>/dev/null || failed "the report does not name the configuration"

[ "$fail" -eq 0 ] && echo "nc report road: ok"
exit "$fail"
