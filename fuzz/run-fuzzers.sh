#!/usr/bin/env bash
# Runs every libFuzzer binary of a build from its seed corpus with a fixed seed and a fixed number
# of inputs, so a run is repeatable; the time limit only cuts a slow machine's run short. One input
# may take at most FUZZ_INPUT_SECONDS, and the whole run of a target is ended from outside when it
# overruns its time by more than that, so a hang cannot hold up the rest. A find in one target does
# not stop the others; the script fails at the end when any target found something. Targets run
# FUZZ_JOBS at a time (one per core unless told): each run is single-threaded and repeats alone.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-30}
runs=${FUZZ_RUNS:-20000}
input_seconds=${FUZZ_INPUT_SECONDS:-10}
jobs=${FUZZ_JOBS:-$(nproc)}
dir=$build/fuzzers
[ -d "$dir" ] || { echo "no fuzzers built in $build"; exit 0; }
# Targets that read through files write each input to a scratch file under TMPDIR: on a disk every
# input's small writes and removals wait on the file system, so they go to a folder in memory where
# the system has one (unless TMPDIR is set).
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  scratch=$(mktemp -d /dev/shm/tarnex-fuzz.XXXXXX)
  trap 'rm -rf "$scratch"' EXIT
  export TMPDIR=$scratch
fi

# The comparison tracing feeds compared values, addresses among them, back into the mutations, so
# a run repeats only at the same addresses: without address randomisation where the system allows.
fixed=()
if setarch "$(uname -m)" -R true 2> /dev/null; then
  fixed=(setarch "$(uname -m)" -R)
else
  echo "address randomisation stays on: runs from the same seed may differ"
fi

# One target's run; its outcome is left in $work.status so the parallel runs can be read in order.
fuzz_one() {
  local f=$1 name=$2 seed work log
  seed=$(cat "$dir/$name.corpus")
  work=$build/fuzz-work/$name
  log=$work.log
  rm -rf "$work" "$log" "$work.status"; mkdir -p "$work"
  if (cd "$work" && timeout -k 5 $((seconds + 2 * input_seconds + 30)) \
        "${fixed[@]}" "$f" -seed=1 -runs="$runs" -max_total_time="$seconds" -timeout="$input_seconds" -rss_limit_mb=2048 \
        -max_len=65536 -print_final_stats=1 "$work" "$seed" > "$log" 2>&1); then
    echo ok > "$work.status"
  else
    echo found > "$work.status"
  fi
}

names=()
for f in "$dir"/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f"); name=${name#fuzz_}
  names+=("$name")
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "fuzzing $name: $runs inputs, at most ${seconds}s"
  fuzz_one "$f" "$name" &
done
wait || true

found=()
for name in "${names[@]}"; do
  work=$build/fuzz-work/$name
  if [ "$(cat "$work.status" 2> /dev/null)" = ok ]; then
    echo "== $name"
    tail -n 12 "$work.log"
  else
    echo "== $name"
    tail -n 60 "$work.log" 2> /dev/null || true
    echo "fuzzing $name: stopped on a find; the input is in $work, the log in $work.log"
    found+=("$name")
  fi
done
if [ ${#found[@]} -gt 0 ]; then
  echo "fuzzers with finds: ${found[*]}"
  exit 1
fi
