#!/usr/bin/env bash
# The main job on the bundled sample data: read the sample parts, configuration, libraries and lists
# as the program loads them, give a part its cutting technology, write each in the current form,
# show the process blocks of the sample library, measure two placed parts against each other and
# back the configuration up and restore it, nest a strip of tiles into an SVG, nest the sample job and
# run the batch job file, and run the whole road: drawings to parts, a nest, its NC program, run time
# and report.
set -euo pipefail
build=${1:-build}
tool=$build/bin/tarnex-tool
root=$(cd "$(dirname "$0")/.." && pwd)
# What the demo makes stays in the build folder, so the files it names can be looked at.
out="$(cd "$build" && pwd)/demo"
rm -rf "$out"
mkdir -p "$out"

for f in "$root"/data/samples/* "$root"/data/config/*.CFG "$root"/data/config/lib/* "$root"/data/config/NozzleList.dat \
  "$root"/data/leads/* "$root"/data/parts/*.prt; do
  name=$(basename "$f")
  echo "== $name: $("$tool" dump "$f" | wc -l) values read"
  "$tool" dump "$f" | sed -n "1,8p"
  "$tool" convert "$f" "$out/$name"
  echo "   written again in the current form: $(wc -c <"$out/$name") bytes"
done

part="$root/data/parts/bracket.prt"
echo "== cutting technology on $(basename "$part")"
"$tool" leads "$part" "$out/leads.prt" 0.25 90 0.1 90
"$tool" tabs "$out/leads.prt" "$out/tabs.prt" 0.03 4 1
TARNEX_FONTS="$root/data/fonts" "$tool" etch "$out/tabs.prt" "$out/etched.prt" "BRACKET-7" 1 1 0.25
"$tool" dump "$out/etched.prt" | grep -E "Lead|Tab|Text" | sed -n "1,12p"
echo "   leads, tabs and an etched part number written: $(wc -c <"$out/etched.prt") bytes"

"$tool" custom-leads "$part" "$out/custom.prt" "$root/data/leads/hook.ldn" "$root/data/leads/tail.ldt"
echo "   custom leads from the lead files: $("$tool" dump "$out/custom.prt" | grep -c "Lead") lead values"

echo "== process blocks of the sample library"
"$tool" process-blocks "$root/data/config/lib/fiber.lib"

echo "== bracket and plate placed 10 apart"
"$tool" part-pair "$part" 0 0 0 "$root/data/parts/plate.prt" 10 0 0

echo "== configuration backup and restore"
cp -r "$root/data/config" "$out/config"
"$tool" config --folder "$out/config" list
"$tool" config --folder "$out/config" backup "$out/config.zip"
"$tool" config --folder "$out/config" restore "$out/config.zip"

echo "== CAD drawings imported as parts"
for f in "$root"/data/drawings/*.dxf "$root"/data/drawings/*.igs; do
  units=inch
  case "$f" in *-mm.*) units=mm ;; esac
  name=$(basename "$f")
  "$tool" import "$f" "$out/$name.prt" --units "$units"
  echo "   $name ($units): $("$tool" dump "$out/$name.prt" | grep -E "^(Size|Area) = " | tr '\n' ' ')"
done

echo "== the automation calls as tarnex commands, on settings of their own"
app=$build/bin/tarnex
mkdir -p "$out/config-home/tarnex"
printf '[Software\\Korvane Zarerazadudo\\Quillmark]\nStart X=0\nConfig Path=%s\nLast Config=Sample\n' "$out/config" \
  >"$out/config-home/tarnex/settings.ini"
export XDG_CONFIG_HOME="$out/config-home"
echo "   version: $("$app" version)"
echo "   configurations: $("$app" config-list)"
echo "   active configuration: $("$app" current-config)"
echo "   change-config SAMPLE answers $("$app" change-config SAMPLE)"
echo "   settings used: $XDG_CONFIG_HOME/tarnex/settings.ini"

echo "== a strip of tiles nested by the engine"
svg=${TMPDIR:-/tmp}/tarnex-demo-tiles.svg
"$tool" nest-strip "$root/data/strip/tiles.json" --seconds 0.5 --svg "$svg"
echo "   layout drawn in $svg"

echo "== the sample job nested by the engine"
(cd "$root" && "$tool" nest data/nests/sample.nst "$out/sample-nested.nst" --config data/config/Sample.CFG 2> /dev/null)
echo "   nested job written: $("$tool" dump "$out/sample-nested.nst" | grep -c "^Layout\[.*\]/Sheet = ") layout(s)"

echo "== the batch job file run by tarnex-nest"
# A copy of the job with its folders, so the results stay in the demo folder.
cp -r "$root/data/jobs" "$out/jobs"
"$build/bin/tarnex-nest" "$out/jobs/sample.nip" 2>&1 | grep -E "^(EXECUTING|tarnex-nest)" | sed 's/^/   /'
echo "   result file: $out/jobs/out/sample.nop, $(grep -c "^[[:space:]]*(LAYOUT$" "$out/jobs/out/sample.nop") layout(s)"

echo "== the whole road: drawings, parts, a nest, its NC program, run time and report"
cfg="$out/config/Sample.CFG"
parts=""
for d in bracket-blocks-in.dxf flange-mm.dxf plate-mm.igs; do
  units=inch
  case "$d" in *-mm.*) units=mm ;; esac
  part="$out/road-${d%%.*}.prt"
  "$tool" import "$root/data/drawings/$d" "$part" --units "$units" --config "$cfg"
  echo "   part: $part ($("$tool" dump "$part" | grep -E "^(Material|Size) = " | tr '\n' ' '))"
  parts="$parts<Part Name=\"$part\" Quantity=\"6\" Filler=\"0\" Priority=\"5\"/>"
done
job() {
  printf '<?xml version="1.0" ?>\n<Document AppVersion="0.1">\n<Nest Version="14" NestValid="0" Material="MS 0.250" NextSheetNum="1" SequenceValid="0" CNCValid="0" GridNest="0" BestSize="0" BestSizePerLayout="0" UnlimitedSheets="0">\n<PartList>%s</PartList>\n<SheetList><Sheet Name="48x36" Quantity="3" Remnant="0" Length="48" Width="36" XMin="0" YMin="0" XMax="0" YMax="0" Grain="X" ClampsEnabled="0"/></SheetList>\n<NestParms Spacing="0.125"/>\n</Nest>\n</Document>\n' "$parts" >"$1"
}
job "$out/road.nst"
"$tool" nest "$out/road.nst" "$out/road-nested.nst" --config "$cfg" 2>/dev/null | sed 's/^/   /'
"$tool" nc "$out/road-nested.nst" "$out/road.cnc" --config "$cfg"
echo "   NC program: $out/road.cnc ($(wc -l <"$out/road.cnc") lines)"
echo "   run time of sheet 1: $("$tool" plot "$out/road.cnc" --config "$cfg" | grep -m1 "run time = " | sed 's/.*= //')"
echo "   report: $("$tool" report "$out/road-nested.nst" "$out/road.cnc" --style text --config "$cfg")"
echo "== the same road through the automation calls of tarnex (settings in $XDG_CONFIG_HOME)"
drawing="$root/data/drawings/bracket-blocks-in.dxf"
echo "   create-part answers $("$app" create-part "$drawing" "$out/auto.prt" "MS 0.250" 0 1): part $out/auto.prt"
parts="<Part Name=\"$out/auto.prt\" Quantity=\"20\" Filler=\"0\" Priority=\"5\"/>"
job "$out/auto.nst"
echo "   create-nest answers $("$app" create-nest "$out/auto.nst"): nest $out/auto.nst"
echo "   create-nc answers $("$app" create-nc "$out/auto.nst" "$out/auto.cnc"): NC program $out/auto.cnc"
echo "   run time of sheet 1: $("$tool" plot "$out/auto.cnc" --config "$cfg" | grep -m1 "run time = " | sed 's/.*= //')"
pdf=$("$tool" report "$out/auto.nst" "$out/auto.cnc" --style pdf --config "$cfg")
echo "   report: $pdf"
if command -v pdftotext >/dev/null; then
  echo "   the report names the nest: $(pdftotext "$pdf" - | grep -m1 -o "auto")"
fi
