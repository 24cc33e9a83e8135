#!/usr/bin/env bash
# The message-id check on a planted tree: named ids and numbers in comments and strings pass; a
# number in the place of the id fails, in every call that takes one, and so does a name given twice.
set -u
root=$1
check="$root/tools/check-message-ids.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/engine/base" "$tree/engine/api"
cat > "$tree/engine/base/nestMessageIds.h" <<'H'
inline constexpr int nestMsgSheetTooSmall = 705;
inline constexpr int nestMsgGeometryState = 17;
H
cat > "$tree/engine/base/nestMessageCatalogue.cpp" <<'C'
    {17, "Invalid state. Can not construct the geometry in this state."},
    {705, "Sheet : %s. Size too small."},
C
cat > "$tree/engine/api/good.cpp" <<'G'
// nestReportMessage(705, 1, 3) in a comment is no raise site.
void good()
{
    nestReportMessage(nestMsgSheetTooSmall, nestSeverity::error, nestOutput::shown, "nestReportMessage(705");
    throw nestErrorGenBuild(nestMsgGeometryState, nestSeverity::fatal, nestOutput::hidden);
    entityCall(e, nestMsgGeometryState, false, [&] { return add(1, 2); });
}
G
fail=0
if ! out=$(bash "$check" "$tree"); then
    echo "the good tree was refused:"; echo "$out"; fail=1
fi

cat > "$tree/engine/api/bad.cpp" <<'B'
void bad()
{
    nestReportMessage(705, nestSeverity::error, nestOutput::shown, name);
    throw nestErrorGenBuild(
        17, nestSeverity::fatal, nestOutput::hidden);
    nestDispatchError(3, nestSeverity::fatal, nestOutput::shown, text);
    throw nestErrorBuild<nestErrorGen>(0x11, nestSeverity::fatal, nestOutput::hidden);
    entityCall(e, 1101, false, [&] { return add(1, 2); });
    nestWarn(624, nestSeverity::error, name);
}
B
if out=$(bash "$check" "$tree"); then
    echo "planted bare numbers passed the check"; fail=1
fi
for line in 3 4 6 7 8 9; do
    if ! grep -q "engine/api/bad.cpp:$line:" <<<"$out"; then
        echo "the planted number on line $line was not found:"; echo "$out"; fail=1
    fi
done
rm "$tree/engine/api/bad.cpp"

echo 'inline constexpr int nestMsgSheetSmall = 705;' >> "$tree/engine/base/nestMessageIds.h"
echo 'inline constexpr int nestMsgMadeUp = 9999;' >> "$tree/engine/base/nestMessageIds.h"
if out=$(bash "$check" "$tree"); then
    echo "a message named twice and a name without a catalogue entry passed the check"; fail=1
fi
grep -q 'both name message 705' <<<"$out" || { echo "the second name of 705 was not found: $out"; fail=1; }
grep -q 'nestMsgMadeUp names message 9999' <<<"$out" || { echo "the made-up message was not found: $out"; fail=1; }
exit $fail
