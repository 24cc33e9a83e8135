#!/bin/sh
# The part commands of tarnex-tool, each checked on the part file it writes.
set -u
tool="$1"
part="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
passes=0

# check NAME FILE KEY VALUE: the dump of FILE holds "KEY = VALUE".
check() {
    if "$tool" dump "$2" | grep -qxF "$3 = $4"; then
        passes=$((passes + 1))
    else
        echo "FAIL $1: no '$3 = $4'"
        failures=$((failures + 1))
    fi
}
# expect NAME CODE COMMAND...: the command exits with CODE.
expect() {
    name=$1 code=$2
    shift 2
    "$@" >/dev/null 2>&1
    rc=$?
    if [ "$rc" -eq "$code" ]; then passes=$((passes + 1)); else echo "FAIL $name: exit $rc"; failures=$((failures + 1)); fi
}

expect leads 0 "$tool" leads "$part" "$dir/leads.prt" 0.25 90 0.1 10
check leads "$dir/leads.prt" "Features[0]/LILen" 0.25
check leads "$dir/leads.prt" "Features[0]/LeadOutLen" 0.1
expect move-start 0 "$tool" move-start "$part" "$dir/moved.prt" outline 0.5
check move-start "$dir/moved.prt" "Outline/Start" "0.5 0"
expect move-back 0 "$tool" move-start "$dir/moved.prt" "$dir/back.prt" outline -0.5
check move-back "$dir/back.prt" "Outline/Start" "0 0"
expect reverse 0 "$tool" reverse "$part" "$dir/reversed.prt" outline
expect transform 0 "$tool" transform "$part" "$dir/placed.prt" 10 0 90 1
check transform "$dir/placed.prt" "Outline/CCW" 0
check transform "$dir/placed.prt" "Outline/Start" "10 0"
expect tabs 0 "$tool" tabs "$part" "$dir/tabs.prt" 0.1 5 0.5
check tabs "$dir/tabs.prt" "Outline/LeadOutLen" -0.1
expect etch 0 "$tool" etch "$part" "$dir/etched.prt" "PN-7" 1 1 0.25
check etch "$dir/etched.prt" "Features[0]/EtchText/Center" "1 1"
# The offset goes through the nesting engine's offset calls.
expect offset 0 "$tool" offset "$part" "$dir/offset.prt" outline 0.1
check offset "$dir/offset.prt" "Outline/OffsetFeatures[0]/Extents" "-0.1 -0.1 6.1 4.1"
expect offset-no-path 2 "$tool" offset "$part" "$dir/none.prt" 99 0.1
expect no-such-path 2 "$tool" reverse "$part" "$dir/none.prt" 99
expect damaged-input 2 "$tool" leads /dev/null "$dir/none.prt" 0.25 90
expect wrong-use 1 "$tool" leads "$part" "$dir/none.prt" wide
[ ! -e "$dir/none.prt" ] || { echo "FAIL: a refused command wrote a file"; failures=$((failures + 1)); }

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
