#!/usr/bin/env bash
# make demo tells the road in a few lines a person reads: it succeeds, prints under 40 lines, every
# file it names is there, and its last line is the command that opens the results in the program.
#   bash tests/docs/demo-quiet.sh BUILD
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?name the build folder}" && pwd)
printed=$(cd "$root" && bash tools/demo.sh "$build" 2>&1) || { echo "$printed"; echo "the demo failed"; exit 1; }
failed=0
lines=$(wc -l <<<"$printed")
[ "$lines" -lt 40 ] || { echo "the demo printed $lines lines"; failed=1; }
# Every file the demo names, relative to the repository root as it prints them.
for name in $(grep -o "[^ ,]*demo/[^ ,]*" <<<"$printed" | sort -u); do
  [ -e "$root/$name" ] || { echo "the demo names $name, which it did not write"; failed=1; }
done
last=$(tail -n 1 <<<"$printed")
[[ $last =~ ^\ *[^\ ]*bin/tarnex\  ]] || { echo "the demo does not end with the command that opens its results: $last"; failed=1; }
[ $failed = 0 ] || echo "$printed"
exit $failed
