#!/usr/bin/env bash
# Re-runs the strip table of bench/README.md: tarnex-tool nest-strip on the five ESICUP
# instances at each budget given (seconds; default 1 and 10), the whole sweep and each placement
# mode alone (--mode), and, when the peer driver is given, libnest2d's one pass beside them; every
# layout is checked by shapely.
# usage: run-strip-table.sh TARNEX-TOOL [BENCH-FOLDER] [SECONDS...]
# The peer runs when STRIP_PEER names its driver (build/bench/strip_peer_nest2d); STRIP_MODES
# names the modes run alone (default: plain exact1 exact2 accurate exact1+accurate distance1
# best-direction).
set -euo pipefail
tool="$1"
bench="${2:-$(dirname "$0")/../../../shared/bench}"
shift $(( $# >= 2 ? 2 : 1 ))
budgets=("$@")
[ ${#budgets[@]} -gt 0 ] || budgets=(1 10)
peer="${STRIP_PEER:-}"
read -r -a modes <<< "${STRIP_MODES:-plain exact1 exact2 accurate exact1+accurate distance1 best-direction}"
check="$(dirname "$0")/../../tests/tools/stripPlacementCheck.py"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

field() { sed -n "s/^$1 = //p" <<< "$2"; }
row() { awk -v n="$1" -v s="$2" -v l="$3" -v d="$4" -v t="$5" -v r="$6" \
  'BEGIN { printf "| %s | %s | %s | %.1f%% | %s | %s |\n", n, s, l, 100 * d, t, r }'; }

echo "| instance | run | used length | density | time (s) | density ratio to the peer |"
echo "|---|---|---|---|---|---|"
for name in albano fu jakobs1 shapes0 shirts; do
  instance="$bench/esicup/$name.json"
  peerDensity=""
  if [ -n "$peer" ]; then
    out="$("$peer" "$instance" --placements "$work/$name-peer.json")"
    /usr/bin/python3 "$check" "$instance" "$work/$name-peer.json" > /dev/null
    peerDensity="$(field density "$out")"
    row "$name" "libnest2d, one pass" "$(field 'used length' "$out")" "$peerDensity" "$(field seconds "$out")" "1"
  fi
  for s in "${budgets[@]}"; do
    for mode in all "${modes[@]}"; do
      args=()
      label="tarnex, all modes ($s s)"
      if [ "$mode" != all ]; then
        args=(--mode "$mode")
        label="tarnex, $mode ($s s)"
      fi
      out="$("$tool" nest-strip "$instance" --seconds "$s" "${args[@]}" --svg "$work/$name.svg" \
        --placements "$work/$name.json")"
      /usr/bin/python3 "$check" "$instance" "$work/$name.json" > /dev/null
      density="$(field density "$out")"
      [ "$mode" != all ] || label="tarnex, all modes, kept $(field mode "$out") ($s s)"
      ratio="-"
      [ -z "$peerDensity" ] || ratio="$(awk -v a="$density" -v b="$peerDensity" 'BEGIN { printf "%.3f", a / b }')"
      row "$name" "$label" "$(field 'used length' "$out")" "$density" "$(field seconds "$out")" "$ratio"
    done
  done
done
