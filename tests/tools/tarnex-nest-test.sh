#!/usr/bin/env bash
# tarnex-nest from outside: each way a job file cannot be read exits 2 with its message and writes
# nothing; a job the engine cannot run exits 1 with the engine's message; the sample job runs,
# writes the result files its FORMAT names and leaves no work folder behind, also when Ctrl-C
# stops it.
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
sed 's/(NEST_TYPE NORMAL)/(NEST_TYPE STRIP)/' "$good" >"$work/jobs/strip.nip"
check "strip job" 1 "strip.nip: a STRIP job; strip layouts are not generated" "$work/jobs/strip.nip"
check "short header" 2 "short.prm: the file cannot be opened" "$work/jobs/short.prm"
check "header folders missing" 1 "good.prm: the run failed" "$work/jobs/good.prm"

# The sample job and its variants, each run on a fresh copy of the job's folders.
sample=$3
checker=$4
run() { # name expected-exit expected-stderr-pattern job-edit
  local name=$1 want=$2 pattern=$3 edit=$4
  rm -rf "$work/job" && cp -r "$sample" "$work/job"
  sed -i -e "$edit" "$work/job/sample.nip"
  "$nest" "$work/job/sample.nip" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$want" ] || { echo "FAIL $name: exit $got, wanted $want"; tail -5 "$work/err"; fail=1; }
  grep -Eq -- "$pattern" "$work/err" || { echo "FAIL $name: wanted /$pattern/, got:"; tail -5 "$work/err"; fail=1; }
  [ -z "$(find "$work/job/tmp" -mindepth 1 -type d)" ] || { echo "FAIL $name: a work folder was left"; fail=1; }
}
run "sample" 0 "sample.nip: 2 sheets nested" ""
/usr/bin/python3 "$checker" "$work/job/out/sample.nop" "$work/job/parts" || { echo "FAIL sample: result refused"; fail=1; }
run "legacy files" 0 "2 sheets nested" "s/(FORMAT UNIFIED)/(FORMAT LEGACY)/"
for f in s1_1.lay s1_1.ar sheet-outline.dxf_1.lay sheet-outline.dxf_1.ar sample.out; do
  [ -s "$work/job/out/$f" ] || { echo "FAIL legacy files: no $f"; ls "$work/job/out"; fail=1; }
done
run "missing part file" 1 "^637: Part : absent.prf\. Can not get the part$" "s/(NAME bracket.prf)/(NAME absent.prf)/"
[ ! -e "$work/job/out/sample.nop" ] || { echo "FAIL missing part file: a result was written"; fail=1; }
run "missing sheet file" 1 "^731: Sheet : absent.dxf\. Can not get the sheet$" "s/(NAME sheet-outline.dxf)/(NAME absent.dxf)/"
# A value the part list refuses is the engine's warning, and the job runs on.
run "bad value" 0 "^619: Part : .*bracket.prf\. Step angle of rotation is too small\.$" "0,/(STEP_ANGLE 90)/s//(STEP_ANGLE 0)/"
# A grid job writes the lattice of its part in place of layouts; a part with no drawing writes none.
grid='s/(RESOLUTION 0.5)/&\\n\\t(PARALLELOGRAM_PARAMS (PRLGM_PART_NAME %s) (PRLGM_SEP_DIST 2))/'
run "grid job" 0 "sample.nip: 0 sheets nested" "$(printf "$grid" bracket.prf)"
grep -q "^(PARALLELOGRAM_OUTPUT" "$work/job/out/sample.nop" && ! grep -q "(LAYOUT" "$work/job/out/sample.nop" \
  || { echo "FAIL grid job: no lattice in the result"; cat "$work/job/out/sample.nop"; fail=1; }
run "grid part without drawing" 1 "sample.nip: the run failed" "$(printf "$grid" sample.nip)"
[ ! -e "$work/job/out/sample.nop" ] || { echo "FAIL grid part without drawing: a result was written"; fail=1; }
# Cluster copies add their members' areas to the layout's totals: six plates as three pairs, and
# three copies of the user cluster of two plates, each alone on a large sheet. A group closes only
# at a ")" after a line feed, hence one field a line.
clusters() { # name part-list
  local name=$1
  rm -rf "$work/job" && cp -r "$sample" "$work/job"
  { sed '/^(PARTLIST/,$d' "$sample/sample.nip"; printf '(PARTLIST\n%s\n)\n' "$2"
    printf '(SHEETLIST\n(SHEET\n(NAME S1)\n(SHAPE RECTANGLE)\n(LENGTH 400)\n(WIDTH 300)\n(QUANTITY 1)\n)\n)\n'; } >"$work/job/sample.nip"
  "$nest" "$work/job/sample.nip" >"$work/out" 2>"$work/err" || { echo "FAIL $name: the run failed"; tail -5 "$work/err"; fail=1; }
  /usr/bin/python3 "$checker" "$work/job/out/sample.nop" "$work/job/parts" | grep -q ": 6 instances, 0 problems" \
    || { echo "FAIL $name: result refused"; /usr/bin/python3 "$checker" "$work/job/out/sample.nop" "$work/job/parts"; fail=1; }
}
plates='(PART\n(NAME plate.dxf)\n(MINIMUM 6)\n(MAXIMUM 6)\n(STEP_ANGLE 90)\n%b)'
clusters "pair cluster" "$(printf "$plates" '(CLUSTER\n(TYPE 1)\n)\n')"
clusters "user cluster" "$(printf "$plates" '')
$(printf '(PART\n(NAME pair.cls)\n(MINIMUM 3)\n(MAXIMUM 3)\n(STEP_ANGLE 90)\n(CLUSTER\n(TYPE 4)\n)\n)')"
# Ctrl-C during a run: message 24, exit 1, no work folder left. Fine cells and one-degree steps make
# the run last long enough to be interrupted once its first status line is out.
rm -rf "$work/job" && cp -r "$sample" "$work/job"
sed -i -e 's/(STEP_ANGLE 90)/(STEP_ANGLE 1)/g' -e 's/(RESOLUTION 0.5)/(RESOLUTION 0.1)/' "$work/job/sample.nip"
# Emptied here, not only by the run's own redirection: the wait below would otherwise find the
# last run's status lines before the new run has begun, and the signal would reach it before its
# handler is set.
: >"$work/err"
"$nest" "$work/job/sample.nip" >"$work/out" 2>"$work/err" &
pid=$!
for _ in $(seq 400); do grep -q "work files" "$work/err" && break; sleep 0.05; done
kill -INT "$pid"
wait "$pid"
got=$?
[ "$got" -eq 1 ] || { echo "FAIL interrupt: exit $got, wanted 1"; tail -5 "$work/err"; fail=1; }
grep -q "^24: Program Terminated By The User\.$" "$work/err" || { echo "FAIL interrupt: no message 24"; tail -5 "$work/err"; fail=1; }
[ -z "$(find "$work/job/tmp" -mindepth 1 -type d)" ] || { echo "FAIL interrupt: a work folder was left"; fail=1; }
exit $fail
