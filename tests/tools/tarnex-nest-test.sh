#!/usr/bin/env bash
# tarnex-nest from outside: each way a job file cannot be read exits 2 with its message and writes
# nothing; a readable job says how far it got and exits 1.
set -u
nest=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

check() { # name expected-exit expected-stderr-pattern arguments...
  local name=$1 want=$2 pattern=$3; shift 3
  (cd "$work/run" && "$nest" "$@") >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$want" ] || { echo "FAIL $name: exit $got, wanted $want"; cat "$work/err"; fail=1; }
  grep -Eq -- "$pattern" "$work/err" || { echo "FAIL $name: wanted /$pattern/, got:"; cat "$work/err"; fail=1; }
  [ -z "$(ls -A "$work/run")" ] || { echo "FAIL $name: files were written:"; ls -A "$work/run"; fail=1; }
}

mkdir "$work/run" "$work/jobs"
good="$data/engine-nip/sample.nip"
head -c 200 "$good" >"$work/jobs/cut.nip"
sed '/^(PARTLIST/,$d' "$good" >"$work/jobs/no-parts.nip"
sed '/(DIRECTORIES/,/^\t)/d' "$good" >"$work/jobs/no-dirs.NIP"
cp "$good" "$work/jobs/sample.txt"
printf 'header\n' >"$work/jobs/short.prm"
{ printf 'line\n%.0s' $(seq 12); printf 'data\ntmp\nout\nerrors.log\n'; } >"$work/jobs/good.prm"

check "usage" 2 "usage: tarnex-nest"
check "no extension" 2 "^NEST: No Extension in the Input File$" "$work/jobs/sample"
check "wrong extension" 2 "^NEST: Incorrect File Extension$" "$work/jobs/sample.txt"
check "missing job" 2 "^201: File : .*absent.nip\. Error reading NIP file\.$" "$work/jobs/absent.nip"
check "damaged job" 2 "^201: File : .*cut.nip\. Error reading NIP file\.$" "$work/jobs/cut.nip"
check "group missing" 2 "^22[1-4]: " "$work/jobs/no-parts.nip"
check "no directories" 1 "no DIRECTORIES, so the engine stays closed" "$work/jobs/no-dirs.NIP"
check "readable job" 1 "job sample was read" "$good"
check "short header" 2 "short.prm: the file cannot be opened" "$work/jobs/short.prm"
check "readable header" 1 "job good was read" "$work/jobs/good.prm"
exit $fail
