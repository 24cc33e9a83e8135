#!/usr/bin/env bash
# Runs every libFuzzer binary of a build from its seed corpus with a fixed seed and a fixed number
# of inputs, so a run is repeatable; the time limit only cuts a slow machine's run short.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-30}
runs=${FUZZ_RUNS:-20000}
dir=$build/fuzzers
[ -d "$dir" ] || { echo "no fuzzers built in $build"; exit 0; }
for f in "$dir"/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f"); name=${name#fuzz_}
  seed=$(cat "$dir/$name.corpus")
  work=$build/fuzz-work/$name
  rm -rf "$work"; mkdir -p "$work"
  echo "fuzzing $name: $runs inputs, at most ${seconds}s"
  (cd "$work" && "$f" -seed=1 -runs="$runs" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 \
     -print_final_stats=1 "$work" "$seed" 2>&1 | tail -n 12)
done
