#!/usr/bin/env bash
# tarnex-tool nest on the sample job with the real engine: the layouts pass the shapely check,
# a second run writes the same bytes, a stop by SIGINT writes nothing and leaves the job as it
# was, and a damaged job gets its reason and exit code 2.
set -euo pipefail
tool="$1"
root="$2"
# "small" (the sanitizer build, whose invariant checks make each placement far slower) nests a
# tenth of the larger job.
size="${3:-full}"
check="$(dirname "$0")/nestRunCheck.py"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
job=data/nests/sample.nst
cd "$root"
before="$(sha256sum < "$job")"

"$tool" nest "$job" "$work/out.nst" --config "$root/data/config/Sample.CFG" --outlines "$work/outlines.json" > "$work/printed.txt"
cat "$work/printed.txt"
/usr/bin/python3 "$check" "$work/outlines.json" "$work/printed.txt"
"$tool" nest "$job" "$work/again.nst" --config "$root/data/config/Sample.CFG" > /dev/null
cmp "$work/out.nst" "$work/again.nst"
"$tool" dump "$work/out.nst" > "$work/dump.txt"
grep -q "NestValid = 1" "$work/dump.txt"

# A larger job: several layouts with copies pass the same check; stopped halfway by SIGINT it
# writes nothing and exits 3.
if [ "$size" = small ]; then
  sed 's/Quantity="12"/Quantity="40"/; s/Quantity="4"/Quantity="20"/; s/Quantity="6"/Quantity="30"/; s/Quantity="3"/Quantity="4"/' \
    "$job" > "$work/large.nst"
else
  sed 's/Quantity="12"/Quantity="400"/; s/Quantity="4"/Quantity="200"/; s/Quantity="6"/Quantity="300"/; s/Quantity="3"/Quantity="40"/' \
    "$job" > "$work/large.nst"
fi
"$tool" nest "$work/large.nst" "$work/large-out.nst" --config "$root/data/config/Sample.CFG" \
  --outlines "$work/large.json" > "$work/large.txt" 2> /dev/null
/usr/bin/python3 "$check" "$work/large.json" "$work/large.txt"
large="$(sha256sum < "$work/large.nst")"
set +e
"$tool" nest "$work/large.nst" "$work/stopped.nst" --config "$root/data/config/Sample.CFG" > /dev/null 2> "$work/stop.err" &
pid=$!
# The signal goes to the tool once its run has begun (its first layout line), not to the shell
# that starts it (which would run the trap).
for _ in $(seq 3000); do grep -q "Layout #1" "$work/stop.err" 2> /dev/null && break; sleep 0.01; done
kill -INT "$pid"
wait "$pid"
rc=$?
set -e
[ "$rc" -eq 3 ] || { echo "a stopped run exited $rc"; exit 1; }
[ ! -e "$work/stopped.nst" ] || { echo "a stopped run wrote its job"; exit 1; }
[ "$(sha256sum < "$work/large.nst")" = "$large" ] || { echo "the job file changed"; exit 1; }
[ "$(sha256sum < "$job")" = "$before" ] || { echo "the sample job changed"; exit 1; }

printf 'not a nest' > "$work/broken.nst"
set +e
"$tool" nest "$work/broken.nst" "$work/broken-out.nst" 2> "$work/broken.err"
rc=$?
set -e
[ "$rc" -eq 2 ] || { echo "a damaged job gave exit code $rc"; exit 1; }
[ -s "$work/broken.err" ] && [ ! -e "$work/broken-out.nst" ] || { echo "a damaged job gave no reason"; exit 1; }
echo "nest: layouts checked"
