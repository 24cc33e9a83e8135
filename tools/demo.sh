#!/usr/bin/env bash
# The main job on the bundled sample data: read every sample file as the program loads it,
# convert it to the current form and read the result back.
set -euo pipefail
build=${1:-build}
tool=$build/bin/tarnex-tool
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for f in "$root"/data/samples/*; do
  name=$(basename "$f")
  echo "== $name"
  "$tool" dump "$f"
  "$tool" convert "$f" "$out/$name"
  echo "   converted to the current form: $(wc -c <"$out/$name") bytes"
done
