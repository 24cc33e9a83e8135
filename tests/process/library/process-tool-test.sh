#!/usr/bin/env bash
# tarnex-tool on the process files: dump agrees before and after convert for every kind, every XML
# written passes xmllint, custom leads are rebuilt from the lead folder, and the process blocks of
# a library and of a parameter set match their goldens.
set -u
tool=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
no() { echo "FAIL: $*"; fail=1; }

# The dumps of a file and of its conversion, without the lines the conversion may change.
same_after_convert() {  # file, converted name, lines to leave out (extended regex)
    "$tool" dump "$1" | grep -Ev "$3" >"$work/before" || { no "dump $1"; return; }
    "$tool" convert "$1" "$work/$2" || { no "convert $1"; return; }
    "$tool" dump "$work/$2" | grep -Ev "$3" >"$work/after" || { no "dump of converted $1"; return; }
    cmp -s "$work/before" "$work/after" || { no "$1: dump changed by convert"; diff "$work/before" "$work/after" | head -5; }
}
none='^$'
same_after_convert "$root/data/config/lib/fiber.lib" fiber.lib "$none"
same_after_convert "$root/data/config/lib/fiber.libx" fiber.libx "$none"
# An XML ".lib" is saved in the archive form: its laser code 15 comes back as the fibre laser's 14,
# whose rapid pierce frequency the archive reader holds to that family's.
same_after_convert "$root/tests/data/process/xml-form.lib" xml-form.lib '^(laserCode|fileVersion|rapidPierceFrequency) = '
"$tool" dump "$work/xml-form.lib" | grep -qx 'laserCode = 14' || no "XML library converted: laser code"
# The table's first header line carries the time of writing.
same_after_convert "$root/data/config/parmtable.dat" parmtable.dat '^header\.1 = '
mkdir -p "$work/nozzles"
same_after_convert "$root/data/config/NozzleList.dat" nozzles/NozzleList.dat "$none"
for lead in hook.ldn square.ldn tail.ldt; do
    same_after_convert "$root/data/leads/$lead" "$lead" "$none"
done
cmp -s "$root/data/leads/hook.ldn" "$work/hook.ldn" || no "hook.ldn: not written byte for byte"
cmp -s "$root/data/config/lib/fiber.lib" "$work/fiber.lib" || no "fiber.lib: not written byte for byte"
xmllint --noout "$work/fiber.libx" || no "xmllint refuses the written library"
"$tool" convert "$root/data/config/lib/fiber.lib" "$work/back.libx" && xmllint --noout "$work/back.libx" || no "xmllint: back.libx"

# Custom leads: the part keeps the name as given, and reading it again rebuilds the leads from the
# files of "Lead In Path".
mkdir -p "$work/cfg/tarnex"
printf '[Software\\Korvane Zarerazadudo\\Quillmark]\nLead In Path=%s\n' "$root/data/leads" >"$work/cfg/tarnex/settings.ini"
XDG_CONFIG_HOME=$work/empty "$tool" custom-leads "$root/data/parts/bracket.prt" "$work/out.prt" \
    "$root/data/leads/HOOK.LDN" tail.ldt 2>"$work/err" || no "custom-leads: $(cat "$work/err")"
XDG_CONFIG_HOME=$work/cfg "$tool" dump "$work/out.prt" >"$work/dump" 2>&1 || no "dump out.prt: $(head -1 "$work/dump")"
grep -q '^Features\[0\]/CustomLI = 1$' "$work/dump" || no "custom lead-in not set"
grep -q '^Features\[0\]/CustomLIName = .*/HOOK.LDN$' "$work/dump" || no "lead-in name not kept as given"
# The hook's approach line runs at half the cut feed: only the lead file says so.
grep -q '^Features\[0\]/LeadInList\[0\]/F = -50$' "$work/dump" || no "lead-in not rebuilt from the file"
grep -q '^Features\[0\]/LeadInList\[1\]/G = 3$' "$work/dump" || no "lead-in arc missing"
grep -q '333' "$work/dump" && no "dump reports 333"
XDG_CONFIG_HOME=$work/empty "$tool" custom-leads "$root/data/parts/bracket.prt" "$work/x.prt" nothere.ldn 2>"$work/err" &&
    no "custom-leads with a missing lead succeeded"
grep -q '^333 Unable to open lead in file' "$work/err" || no "missing lead: $(cat "$work/err")"

# Process blocks.
expect_blocks() {  # label, expected file, command...
    local label=$1 want=$2
    shift 2
    "$tool" process-blocks "$@" >"$work/blocks" 2>&1 || { no "$label: $(cat "$work/blocks")"; return; }
    printf '%s\n' "$want" | cmp -s - "$work/blocks" || { no "$label"; diff <(printf '%s\n' "$want") "$work/blocks"; }
}
expect_blocks "library" "reference = G89 P fiber.lib
G89 = G89T2000A12I115M66S2000C9U120V15D0.500Q1500B12E30H66R1050J9K0.008
G102 = G102S0.100Z0.035D0.000I5T0.040
G103 = 
range check = 318 Successful return status" "$root/data/config/lib/fiber.lib"
expect_blocks "table set, metric" "reference = G89 X1
G89 = G89T1500A12I138M66S1050C9U3048V30D1.500Q1800B11E69H66R550J8K0.203
G102 = G102S1.270Z0.762D0.050I103
G103 = 
range check = 318 Successful return status" "$root/data/config/parmtable.dat" 1 --metric
expect_blocks "table set on an RV-30" "reference = G89 X2
G89 = G89T1800A12I180M66S1090C9U90V40D0.500Q2000B12E150H66R1090J9K0.006
G102 = G102S0.040Z0.025D0.000A15B15
G103 = G103F0.00R3A1.50S51B0.20T1Q2
range check = 318 Successful return status" "$root/data/config/parmtable.dat" 2 --machine-type 2

[ $fail -eq 0 ] && echo "process tool: passed" || echo "process tool: failed"
exit $fail
