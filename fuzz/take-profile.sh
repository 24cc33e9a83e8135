#!/usr/bin/env bash
# fuzz/take-profile.sh PROFILE_BUILD USE_BUILD
# Records the runs of PROFILE_BUILD's fuzzers (a build with TARNEX_FUZZ_PROFILE_GENERATE), each run
# as fuzz/run-fuzzers.sh runs it (its seed corpus, a fixed seed, 20000 inputs), and merges them into
# PROFILE_BUILD/fuzzers.profdata, the record that USE_BUILD (TARNEX_FUZZ_PROFILE) is compiled from.
# A record newer than every fuzzer stays as it is. The compiler reads the record without the build
# knowing it for an input, so a record that changed sends USE_BUILD's objects to be compiled again.
set -euo pipefail
profile_build=$(cd "${1:?usage: fuzz/take-profile.sh PROFILE_BUILD USE_BUILD}" && pwd)
use_build=${2:?usage: fuzz/take-profile.sh PROFILE_BUILD USE_BUILD}
record=$profile_build/fuzzers.profdata
fuzzers=("$profile_build"/fuzzers/fuzz_*)
[ -x "${fuzzers[0]}" ] || { echo "no fuzzers built in $profile_build" >&2; exit 1; }

# A long runs' build configured before it was compiled from a record is told where the record is.
if [ -f "$use_build/CMakeCache.txt" ] && ! grep -qxF "TARNEX_FUZZ_PROFILE:FILEPATH=$record" "$use_build/CMakeCache.txt"; then
  cmake -B "$use_build" -DTARNEX_FUZZ_PROFILE="$record" > /dev/null
fi

stale=0
for f in "${fuzzers[@]}"; do
  if [ "$f" -nt "$record" ]; then stale=1; fi
done
[ "$stale" = 1 ] || exit 0

merge=$(command -v llvm-profdata || true)
[ -n "$merge" ] || { echo "llvm-profdata is not installed (bash tools/install-deps.sh long-runs)" >&2; exit 1; }

raw=$profile_build/profile-runs
rm -rf "$raw"
mkdir -p "$raw"
echo "recording the fuzzers' runs for the long runs' build ($profile_build/profile-runs.log)"
# A run that finds something is still recorded up to its find; the find itself is for the fuzz runs
# to report, so it is only named here.
if ! LLVM_PROFILE_FILE="$raw/%p.profraw" bash "$(dirname "$0")/run-fuzzers.sh" "$profile_build" 60 \
  > "$profile_build/profile-runs.log" 2>&1; then
  echo "a recorded run found something: see $profile_build/profile-runs.log" >&2
fi
records=("$raw"/*.profraw)
[ -f "${records[0]}" ] || { echo "no fuzzer left a record of its run: see $profile_build/profile-runs.log" >&2; exit 1; }
"$merge" merge -o "$record.new" "${records[@]}"
rm -rf "$raw"
if [ -f "$record" ] && cmp -s "$record" "$record.new"; then
  rm "$record.new"
  touch "$record"
  exit 0
fi
mv "$record.new" "$record"
if [ -f "$use_build/build.ninja" ]; then
  cmake --build "$use_build" --target clean
fi
