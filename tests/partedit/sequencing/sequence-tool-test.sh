#!/bin/sh
# tarnex-tool sequence: on a part the same output file on every run; on a nest with common edges
# every group's pieces are as long as its members' outlines less their shared lengths.
set -eu
tool=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"

"$tool" sequence "$data/cl-plate.prt" "$work/a.prt" --sections 2 > "$work/a.txt"
"$tool" sequence "$data/cl-plate.prt" "$work/b.prt" --sections 2 > "$work/b.txt"
cmp "$work/a.prt" "$work/b.prt"
cmp "$work/a.txt" "$work/b.txt"
grep -q "^blocked rapids = " "$work/a.txt"

sed "s|@DIR@|$data|g" "$data/commonline.nst.in" > "$work/in.nst"
"$tool" sequence "$work/in.nst" "$work/out.nst" > "$work/nest.txt"
cat "$work/nest.txt"
groups=$(grep -c "group" "$work/nest.txt" || true)
[ "$groups" -ge 1 ]
awk '/pieces/ {
    gsub(/[;,]/, "");
    for (i = 1; i <= NF; ++i) {
        if ($i == "pieces") p = $(i + 1);
        if ($i == "outlines") o = $(i + 1);
        if ($i == "shared") s = $(i + 1);
    }
    d = p - (o - s); if (d < 0) d = -d;
    if (d > 0.001) { print "pieces " p " != " o " - " s; bad = 1 }
} END { exit bad }' "$work/nest.txt"
