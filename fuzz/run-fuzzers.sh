#!/usr/bin/env bash
# Runs every libFuzzer binary of a build for a few seconds each, starting from its seed corpus.
set -euo pipefail
build=$1
seconds=${2:-20}
dir=$build/fuzzers
[ -d "$dir" ] || { echo "no fuzzers built in $build"; exit 0; }
for f in "$dir"/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f"); name=${name#fuzz_}
  seed=$(cat "$dir/$name.corpus")
  work=$build/fuzz-work/$name
  rm -rf "$work"; mkdir -p "$work"
  echo "fuzzing $name for ${seconds}s"
  "$f" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 "$work" "$seed" 2>&1 | tail -n 12
done
