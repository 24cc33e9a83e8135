#!/usr/bin/env bash
# The road on the bundled sample data, a line a step: the sample files read and written again, a
# part given its cutting technology, the process blocks, two placed parts measured, the
# configuration backed up and restored, the drawings imported, the engine's strip and sample nests,
# the batch job file, then the whole road (drawings to parts, a nest, its NC program, run time and
# report) by tarnex-tool and again by tarnex's automation calls. Everything it makes goes under
# BUILD/demo/; what the tools print goes to BUILD/demo/demo.log.
#   bash tools/demo.sh [BUILD]
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)
tool=$build/bin/tarnex-tool
app=$build/bin/tarnex
out=$build/demo
log=$out/demo.log
rm -rf "$out"
mkdir -p "$out/samples" "$out/drawings"
: >"$log"

# A command with its output in the log; a failure says so with the log's end.
run() {
  echo "\$ $*" >>"$log"
  "$@" >>"$log" 2>&1 || { echo "failed: $*"; tail -n 20 "$log"; echo "log: $log"; exit 1; }
}
# A command whose answer a step prints; it goes to the log as well.
answer() {
  local text
  echo "\$ $*" >>"$log"
  text=$("$@" 2>>"$log") || { echo "failed: $*"; tail -n 20 "$log"; echo "log: $log"; exit 1; }
  echo "$text" >>"$log"
  printf '%s' "$text"
}
step() { printf '%-34s %s\n' "$1" "$2"; }
# The path as the reader types it from the repository's root.
short() { realpath --relative-to="$root" "$1"; }

echo "Tarnex demo: outputs under $(short "$out"), the tools' output in $(short "$log")"

count=0
for f in "$root"/data/samples/* "$root"/data/config/*.CFG "$root"/data/config/lib/* "$root"/data/config/NozzleList.dat \
  "$root"/data/leads/* "$root"/data/parts/*.prt; do
  run "$tool" dump "$f"
  run "$tool" convert "$f" "$out/samples/$(basename "$f")"
  count=$((count + 1))
done
step "Sample files read, written again" "$count files in $(short "$out/samples")"

part=$root/data/parts/bracket.prt
run "$tool" leads "$part" "$out/leads.prt" 0.25 90 0.1 90
run "$tool" tabs "$out/leads.prt" "$out/tabs.prt" 0.03 4 1
run env TARNEX_FONTS="$root/data/fonts" "$tool" etch "$out/tabs.prt" "$out/etched.prt" "BRACKET-7" 1 1 0.25
run "$tool" custom-leads "$part" "$out/custom.prt" "$root/data/leads/hook.ldn" "$root/data/leads/tail.ldt"
step "Leads, tabs, etched text" "$(short "$out/etched.prt"), custom leads in $(short "$out/custom.prt")"

block=$(answer "$tool" process-blocks "$root/data/config/lib/fiber.lib" | awk '/^G89 = / && !done { sub(/^G89 = /, ""); print; done = 1 }')
step "Process block of fiber.lib" "$block"
gap=$(answer "$tool" part-pair "$part" 0 0 0 "$root/data/parts/plate.prt" 10 0 0 | awk '/^distance = / && !done { print $3; done = 1 }')
gap=$(printf "%.3f" "$gap")
step "Bracket and plate placed 10 apart" "$gap in. between them"

cp -r "$root/data/config" "$out/config"
run "$tool" config --folder "$out/config" backup "$out/config.zip"
run "$tool" config --folder "$out/config" restore "$out/config.zip"
step "Configuration backed up, restored" "$(short "$out/config.zip")"

count=0
for f in "$root"/data/drawings/*.dxf "$root"/data/drawings/*.igs; do
  units=inch
  case "$f" in *-mm.*) units=mm ;; esac
  run "$tool" import "$f" "$out/drawings/$(basename "$f").prt" --units "$units"
  count=$((count + 1))
done
step "Drawings imported as parts" "$count parts in $(short "$out/drawings")"

run "$tool" nest-strip "$root/data/strip/tiles.json" --seconds 0.5 --svg "$out/tiles.svg"
step "Strip of tiles nested" "$(short "$out/tiles.svg")"

(cd "$root" && run "$tool" nest data/nests/sample.nst "$out/sample-nested.nst" --config data/config/Sample.CFG)
layouts=$(answer "$tool" dump "$out/sample-nested.nst" | grep -c "^Layout\[.*\]/Sheet = ")
step "Sample job nested" "$layouts layout(s) in $(short "$out/sample-nested.nst")"

# A copy of the job with its folders, so the results stay in the demo folder.
cp -r "$root/data/jobs" "$out/jobs"
run "$build/bin/tarnex-nest" "$out/jobs/sample.nip"
layouts=$(grep -c "^[[:space:]]*(LAYOUT$" "$out/jobs/out/sample.nop")
step "Batch job file run by tarnex-nest" "$layouts layout(s) in $(short "$out/jobs/out/sample.nop")"

# The whole road, from three drawings.
cfg=$out/config/Sample.CFG
parts=""
for d in bracket-blocks-in.dxf flange-mm.dxf plate-mm.igs; do
  units=inch
  case "$d" in *-mm.*) units=mm ;; esac
  road_part=$out/road-${d%%.*}.prt
  run "$tool" import "$root/data/drawings/$d" "$road_part" --units "$units" --config "$cfg"
  parts="$parts<Part Name=\"$road_part\" Quantity=\"6\" Filler=\"0\" Priority=\"5\"/>"
done
job() {
  printf '<?xml version="1.0" ?>\n<Document AppVersion="0.1">\n<Nest Version="14" NestValid="0" Material="MS 0.250" NextSheetNum="1" SequenceValid="0" CNCValid="0" GridNest="0" BestSize="0" BestSizePerLayout="0" UnlimitedSheets="0">\n<PartList>%s</PartList>\n<SheetList><Sheet Name="48x36" Quantity="3" Remnant="0" Length="48" Width="36" XMin="0" YMin="0" XMax="0" YMax="0" Grain="X" ClampsEnabled="0"/></SheetList>\n<NestParms Spacing="0.125"/>\n</Nest>\n</Document>\n' "$parts" >"$1"
}
job "$out/road.nst"
run "$tool" nest "$out/road.nst" "$out/road-nested.nst" --config "$cfg"
nested=$(answer "$tool" dump "$out/road-nested.nst")
placed=$(grep -c "^Layout\[[0-9]*\]/InstanceList\[[0-9]*\]/PartInstance\[" <<<"$nested" || true)
layouts=$(grep -c "^Layout\[[0-9]*\]/Sheet = " <<<"$nested" || true)
step "Three drawings to parts, nested" "$placed parts on $layouts layout(s) in $(short "$out/road-nested.nst")"
run "$tool" nc "$out/road-nested.nst" "$out/road.cnc" --config "$cfg"
# awk reads the whole listing: grep -m1 would close the pipe on a long one and fail it under pipefail.
runtime=$(answer "$tool" plot "$out/road.cnc" --config "$cfg" | awk '/run time = / && !done { sub(/.*= /, ""); print; done = 1 }')
step "NC program written, plotted" "$(short "$out/road.cnc"), sheet 1 runs $runtime"
report=$(answer "$tool" report "$out/road-nested.nst" "$out/road.cnc" --style text --config "$cfg")
step "Production report" "$(short "$report")"

# The same road through tarnex's automation calls, on settings of their own.
mkdir -p "$out/config-home/tarnex"
printf '[Software\\Korvane Zarerazadudo\\Quillmark]\nStart X=0\nConfig Path=%s\nLast Config=Sample\n' "$out/config" \
  >"$out/config-home/tarnex/settings.ini"
export XDG_CONFIG_HOME=$out/config-home
run "$app" version
run "$app" config-list
run "$app" current-config
run "$app" change-config SAMPLE
run "$app" create-part "$root/data/drawings/bracket-blocks-in.dxf" "$out/auto.prt" "MS 0.250" 0 1
parts="<Part Name=\"$out/auto.prt\" Quantity=\"20\" Filler=\"0\" Priority=\"5\"/>"
job "$out/auto.nst"
run "$app" create-nest "$out/auto.nst"
run "$app" create-nc "$out/auto.nst" "$out/auto.cnc"
pdf=$(answer "$tool" report "$out/auto.nst" "$out/auto.cnc" --style pdf --config "$cfg")
step "The road by automation calls" "$(short "$out/auto.cnc"), report $(short "$pdf")"

echo "Open the results in the program:"
echo "  $(short "$app") $(short "$out/road-nested.nst") $(short "$out/road.cnc") $(short "$out/etched.prt")"
