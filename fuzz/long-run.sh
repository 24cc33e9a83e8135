#!/usr/bin/env bash
# fuzz/long-run.sh SECONDS [TARGET ...]
# Runs every libFuzzer binary of the optimised fuzz build (FUZZ_BUILD, build-fuzz of `make build-fuzz`
# unless told), or only the targets named, for SECONDS each from its seed corpus, FUZZ_JOBS at a time
# (one per core unless told), then prints one line per target: the inputs it ran, the inputs a second
# and what it found.
# A run grows its corpus in a scratch folder, never in the seed folder, and stops at its first find;
# the find and the log stay in FUZZ_BUILD/long-run/. Unlike fuzz/run-fuzzers.sh the inputs are not
# counted and the seed is the clock's, so that long runs reach further: a run does not repeat.
set -euo pipefail
seconds=${1:?usage: fuzz/long-run.sh SECONDS [TARGET ...]}
shift
build=$(cd "${FUZZ_BUILD:-build-fuzz}" && pwd)
jobs=${FUZZ_JOBS:-$(nproc)}
input_seconds=${FUZZ_INPUT_SECONDS:-10}
dir=$build/fuzzers
out=$build/long-run
[ -d "$dir" ] || { echo "no fuzzers built in $build" >&2; exit 1; }

# Targets that read through files write each input to a scratch file under TMPDIR: on a disk every
# input's small writes and removals wait on the file system, so they go to a folder in memory where
# the system has one (unless TMPDIR is set).
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  scratch=$(mktemp -d /dev/shm/tarnex-fuzz.XXXXXX)
  trap 'rm -rf "$scratch"' EXIT
  export TMPDIR=$scratch
fi

# AddressSanitizer keeps the stack of every allocation for its reports, 30 frames unless told; storing
# them was a quarter of the DXF reader's time and a tenth of the part readers'. Eight frames still
# name the code that allocated; a find replayed (its replay_ program) shows the whole stack. Every
# check stays as it was. An ASAN_OPTIONS of the caller's own comes after, so it wins.
export ASAN_OPTIONS="malloc_context_size=8${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in "$dir"/fuzz_*; do
    [ -x "$f" ] && names+=("${f##*/fuzz_}")
  done
fi
for name in "${names[@]}"; do
  [ -x "$dir/fuzz_$name" ] || { echo "no fuzzer $name in $dir" >&2; exit 1; }
done

run_one() {
  local name=$1 work=$out/$1
  rm -rf "$work" "$work.log"
  mkdir -p "$work/corpus" "$work/finds"
  # Outside time limit: a hang in the fuzzer itself cannot hold up the other targets.
  timeout -k 5 $((seconds + 2 * input_seconds + 60)) \
    "$dir/fuzz_$name" -max_total_time="$seconds" -timeout="$input_seconds" -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$work/finds/" \
    "$work/corpus" "$(cat "$dir/$name.corpus")" > "$work.log" 2>&1 || true
}

echo "$(date -u '+%Y-%m-%d %H:%M UTC'), ${seconds}s a target, $jobs at a time, load $(cut -d' ' -f1-3 /proc/loadavg)"
mkdir -p "$out"
for name in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$name" &
done
wait || true

# libFuzzer's final figures; when a run ended on a crash before them, its last status line.
stat() { sed -n "s/^stat::$1: *//p" "$2" | tail -n 1; }
failed=0
printf '%-32s %12s %10s  %s\n' target inputs inputs/s findings
for name in "${names[@]}"; do
  log=$out/$name.log
  runs=$(stat number_of_executed_units "$log")
  rate=$(stat average_exec_per_sec "$log")
  if [ -z "$runs" ]; then
    runs=$(sed -n 's/^#\([0-9]*\).*exec\/s: \([0-9]*\).*/\1/p' "$log" | tail -n 1)
    rate=$(sed -n 's/^#\([0-9]*\).*exec\/s: \([0-9]*\).*/\2/p' "$log" | tail -n 1)
  fi
  finds=$(find "$out/$name/finds" -type f | wc -l)
  what=none
  if [ "$finds" -gt 0 ]; then
    what="$finds in $out/$name/finds"
    failed=1
  elif [ -z "$runs" ]; then
    what="no figures: see $log"
    failed=1
  fi
  printf '%-32s %12s %10s  %s\n' "$name" "${runs:-?}" "${rate:-?}" "$what"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $failed
