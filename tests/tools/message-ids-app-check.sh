#!/usr/bin/env bash
# The message-id check on a planted application tree: named ids, member calls and numbers in
# comments and strings pass; a string-table text looked up by number fails, in every call that
# looks one up, qualified by its namespace or not, in every application folder.
set -u
root=$1
check="$root/tools/check-message-ids.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/engine/base" "$tree/nest/run"
: > "$tree/engine/base/nestMessageIds.h"
: > "$tree/engine/base/nestMessageCatalogue.cpp"
cat > "$tree/nest/run/good.cpp" <<'G'
// Notify(264, warning) in a comment is no lookup.
void good()
{
    Notify(kRunNestHasNoParts, tarnex::MessageKind::warning);
    const std::string layer = e.Text(8, "0");
    ui->AskYesNo(Text(kRunAskGrainMismatch), true);
    Show(CString(u"Text(661)"));
    Show(CString(tarnex::StringTableText(kTextRunTime)));
}
G
fail=0
if ! out=$(bash "$check" "$tree"); then
    echo "the good tree was refused:"; echo "$out"; fail=1
fi
cat > "$tree/nest/run/bad.cpp" <<'B'
void bad()
{
    Notify(264, tarnex::MessageKind::warning);
    ui->AskYesNo(Text(
        661), true);
    CString(StringTableText(61712));
    return TableText(7108);
    WriteComment(CString(tarnex::StringTableText(375)));
    return ::tarnex::nc::TableText(733);
}
B
if out=$(bash "$check" "$tree"); then
    echo "planted bare numbers passed the check"; fail=1
fi
for line in 3 4 6 7 8 9; do
    if ! grep -q "nest/run/bad.cpp:$line:" <<<"$out"; then
        echo "the planted number on line $line was not found:"; echo "$out"; fail=1
    fi
done
exit $fail
