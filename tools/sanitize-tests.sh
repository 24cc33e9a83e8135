#!/usr/bin/env bash
# The tests under the sanitizers: ctest in the sanitizer build, passing on its arguments.
# LeakSanitizer's own tracer now and then crashes at a program's exit ("Tracer caught signal"),
# after every case has passed and before any leak is looked for: a fault of the sanitizer, not
# of the program. When each failed test failed so, those tests run once more; any other failure
# stands as it is.
set -uo pipefail
build=$1
shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT
cd "$build" || exit 1
ctest --output-on-failure "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] && exit 0
failed=$(grep -cE '^[[:space:]]*[0-9]+ - .*\((Failed|Subprocess aborted|SEGFAULT|Child aborted)\)' "$log")
tracer=$(grep -c 'Tracer caught signal' "$log")
if [ "$failed" -gt 0 ] && [ "$tracer" -ge "$failed" ]; then
  echo "sanitize-tests: $failed test(s) failed as LeakSanitizer's tracer crashed at exit; running them once more"
  ctest --output-on-failure --rerun-failed
  exit $?
fi
exit "$status"
