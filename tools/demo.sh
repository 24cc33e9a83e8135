#!/usr/bin/env bash
# The main job on the bundled sample data: read the sample parts, configuration and lists as the
# program loads them, give a part its cutting technology, and write each in the current form.
set -euo pipefail
build=${1:-build}
tool=$build/bin/tarnex-tool
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for f in "$root"/data/samples/* "$root"/data/config/*.CFG "$root"/data/parts/*.prt; do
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
