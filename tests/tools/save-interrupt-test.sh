#!/usr/bin/env bash
# Saves cut short. `tarnex-tool convert` of a large part and a large nest is killed at random moments,
# and as soon as its temporary file is there: after each kill the target is the old file or the new
# one, whole, and the next save of it leaves no temporary file behind. Every writer, run out of room by a file-size limit, fails with a message,
# keeps the old file as it was, makes no new one and leaves nothing beside it.
set -u
tool=$1
root=$2
kills=${3:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
failed() { echo "FAIL $*"; fail=1; }
leftovers() { find "$1" -maxdepth 1 -name '.*.tarnex-*' | wc -l; }
# Whether a temporary file is there yet, without a process of its own: the wait below asks it as
# fast as it can, and a process per question would keep a second core busy for nothing.
temporary_there() { compgen -G "$1/.*.tarnex-*" >/dev/null; }

# A part of a few megabytes (its features over and over) and a nest of many part entries.
python3 - "$root/data/parts/bracket.prt" "$root/data/nests/sample.nst" "$work" <<'PY'
import re, sys
part, nest, work = sys.argv[1:4]
text = open(part, encoding='cp1252').read()
features = re.search(r'<Features>\n(.*)</Features>', text, re.S)
open(work + '/big.prt', 'w', encoding='cp1252').write(
    text[:features.start(1)] + features.group(1) * 4000 + text[features.end(1):])
text = open(nest).read()
entry = '<Part Name="data/parts/bracket.prt" Quantity="1" Filler="0" Priority="5"/>\n'
open(work + '/big.nst', 'w').write(text.replace('<PartList>\n', '<PartList>\n' + entry * 60000, 1))
PY

for big in big.prt big.nst; do
  ext=${big##*.}
  dir=$work/kill-$ext
  mkdir "$dir"
  target=$dir/target.$ext
  # The new file, made once without a kill; the old one is anything else whole.
  "$tool" convert "$work/$big" "$dir/new.$ext" >/dev/null || { failed "convert $big"; continue; }
  cp "$root/data/nests/sample.nst" "$dir/old.$ext"
  new=$(md5sum <"$dir/new.$ext")
  old=$(md5sum <"$dir/old.$ext")
  start=$(date +%s%N)
  "$tool" convert "$work/$big" "$dir/timing.$ext" >/dev/null
  took=$((($(date +%s%N) - start) / 1000000 + 1))
  rm -f "$dir/timing.$ext"
  halfway=0
  for ((k = 0; k < kills; ++k)); do
    cp "$dir/old.$ext" "$target"
    "$tool" convert "$work/$big" "$target" >/dev/null 2>&1 &
    pid=$!
    if ((k % 2)); then
      sleep "$(awk -v t="$took" -v r="$RANDOM" 'BEGIN { printf "%.3f", t * r / 32767 / 1000 }')"
    else
      # Every other kill waits for the temporary file: the moment a kill does harm, if any.
      while kill -0 "$pid" 2>/dev/null && ! temporary_there "$dir"; do :; done
    fi
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    now=$(md5sum <"$target")
    [ "$now" = "$old" ] || [ "$now" = "$new" ] || failed "kill $k of convert $big: the target is neither the old file nor the new one"
    [ "$(leftovers "$dir")" -eq 0 ] || halfway=$((halfway + 1))
    "$tool" convert "$work/$big" "$target" >/dev/null || failed "the save after kill $k of convert $big"
    [ "$(md5sum <"$target")" = "$new" ] || failed "the save after kill $k of convert $big wrote another file"
    [ "$(leftovers "$dir")" -eq 0 ] || { failed "the save after kill $k of convert $big left a temporary file"; ls -a "$dir"; }
  done
  echo "convert $big: $kills kills, $halfway of them while the temporary file was written"
done

# Out of room: every command that writes a file, under a file-size limit its output passes. The limit
# is ulimit's, in kilobytes; with the signal ignored a write past it fails as on a full disk, instead
# of killing the program. The first output of a command is the one judged.
data=$root/tests/data
part=$data/tools/bracket.prt
nest=$root/data/nests/sample.nst
cp "$data/nc/gap-full.cnc" "$work/gap.cnc"
writers=(
  "convert $part OUT.prt"
  "convert $nest OUT.nst"
  "convert $data/tools/machine.CFG OUT.CFG"
  "convert $root/data/config/lib/fiber.lib OUT.lib"
  "convert $root/data/config/lib/fiber.libx OUT.libx"
  "convert $root/data/leads/hook.ldn OUT.ldn"
  "convert $root/data/jobs/sample.nip OUT.nip"
  "import $root/data/drawings/flange-mm.dxf OUT.prt"
  "export $part OUT.dxf"
  "transform $part OUT.prt 1 1 90"
  "nc $nest OUT.cnc"
  "plot $data/nc/plot/shapes.cnc --svg OUT.svg"
  "plot $data/nc/plot/shapes.cnc --dxf OUT.dxf"
  "contours union $part $data/part/rich.prt --svg OUT.svg"
  "sequence $nest OUT.nst --svg OUT.svg"
)
for w in "${writers[@]}"; do
  for had in old none; do
    rm -rf "$work/full"
    mkdir -p "$work/full"
    ext=${w##*OUT.}
    ext=${ext%% *}
    target=$work/full/target.$ext
    [ "$had" = old ] && printf 'the old file\n' >"$target"
    # shellcheck disable=SC2086
    (trap '' XFSZ; ulimit -f 1; exec "$tool" ${w//OUT/$work/full/target}) >"$work/out" 2>"$work/err"
    status=$?
    if [ "$status" -eq 0 ]; then
      # An output under a kilobyte fits: nothing to learn from this writer.
      [ "$(stat -c %s "$target")" -le 1024 ] || failed "$w on a full disk: exit 0"
      continue
    fi
    [ -s "$work/err" ] || failed "$w on a full disk: no message"
    if [ "$had" = old ]; then
      [ "$(cat "$target")" = "the old file" ] || failed "$w on a full disk: the old file changed"
    else
      [ ! -e "$target" ] || failed "$w on a full disk: it left an output file"
    fi
    [ "$(leftovers "$work/full")" -eq 0 ] || { failed "$w on a full disk: it left a temporary file"; ls -a "$work/full"; }
  done
done

[ $fail -eq 0 ] && echo "save interruption: 1 passed, 0 failed" || echo "save interruption: 0 passed, 1 failed"
exit $fail
