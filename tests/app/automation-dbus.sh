#!/usr/bin/env bash
# The automation service from outside, on the session bus this runs under:
#   dbus-run-session -- bash tests/app/automation-dbus.sh [TARNEX]
# Every method is called with gdbus and as a tarnex command, and both give the same answers; the
# introspection matches the interface file; a second start ends; SIGTERM ends the service. When
# the bus can start the service itself (its activation file is in the bus's service folder), the
# first call does; otherwise the script starts it.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
tarnex=${1:-$root/build/bin/tarnex}
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "no session bus: run this under dbus-run-session"; exit 2; }
command -v gdbus >/dev/null || { echo "SKIP: gdbus is not installed (Debian libglib2.0-bin)"; exit 77; }
work=$(mktemp -d)
service_pid=
cleanup() {
  [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail=0
failed() { echo "FAIL $*"; fail=1; }

# A home of its own: settings, configurations, documents with a "Logs" folder, and no display.
export XDG_CONFIG_HOME=$work/config-home XDG_DOCUMENTS_DIR=$work/Documents DISPLAY= WAYLAND_DISPLAY=
mkdir -p "$XDG_CONFIG_HOME/tarnex" "$XDG_DOCUMENTS_DIR/Logs" "$work/configs"
cp "$root/data/config/Sample.CFG" "$work/configs/a.CFG"
cp "$root/data/config/Sample.CFG" "$work/configs/Plant2.cfg"
cat >"$XDG_CONFIG_HOME/tarnex/settings.ini" <<INI
[Software\\Korvane Zarerazadudo\\Quillmark]
Start X=0
Config Path=$work/configs
Last Config=a
INI
cp "$root/tests/data/app/open.nst" "$work/open.nst"
printf 'not a drawing\n' >"$work/broken.dxf"
settings_before=$(md5sum <"$XDG_CONFIG_HOME/tarnex/settings.ini")

bus() { gdbus call --session --dest org.tarnex.Tarnex --object-path /org/tarnex/Automation --method "org.tarnex.Automation.$@"; }
freedesktop() { gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus --method "org.freedesktop.DBus.$@"; }
owned() { freedesktop NameHasOwner org.tarnex.Tarnex | grep -q true; }

# The environment an activated service starts with is the bus's: hand it this one.
freedesktop UpdateActivationEnvironment "{'XDG_CONFIG_HOME': '$XDG_CONFIG_HOME', 'XDG_DOCUMENTS_DIR': '$XDG_DOCUMENTS_DIR', 'DISPLAY': '', 'WAYLAND_DISPLAY': ''}" >/dev/null
if freedesktop ListActivatableNames | grep -q "'org.tarnex.Tarnex'"; then
  echo "the first call starts the service through its activation file"
else
  "$tarnex" --embedding 2>"$work/service.err" &
  for _ in $(seq 50); do owned && break; sleep 0.1; done
fi

# expect NAME WANTED COMMAND...: the command's standard output is WANTED
expect() {
  local name=$1 want=$2; shift 2
  local got
  got=$("$@" 2>"$work/err")
  [ "$got" = "$want" ] || { failed "$name: got [$got], wanted [$want]"; cat "$work/err"; }
}
# command NAME OUTPUT STATUS ARGS...: a tarnex command's output and exit status
command_is() {
  local name=$1 want=$2 status=$3; shift 3
  local got rc
  got=$("$tarnex" "$@" 2>"$work/err"); rc=$?
  [ "$got" = "$want" ] && [ "$rc" -eq "$status" ] || { failed "tarnex $name: got [$got] exit $rc, wanted [$want] exit $status"; cat "$work/err"; }
}

expect ConfigList "('A;PLANT2',)" bus ConfigList
owned || failed "the service did not start"
service_pid=$(freedesktop GetConnectionUnixProcessID org.tarnex.Tarnex | sed -E 's/^\(uint32 ([0-9]+),\)$/\1/')
command_is config-list "A;PLANT2" 0 config-list

expect CurrentConfig "('A',)" bus CurrentConfig
command_is current-config "A" 0 current-config
expect "ChangeConfig PLANT2" "(0,)" bus ChangeConfig PLANT2
expect "CurrentConfig after the change" "('PLANT2',)" bus CurrentConfig
command_is "change-config PLANT2" "0" 0 change-config PLANT2

expect "ChangeConfig MISSING" "(14,)" bus ChangeConfig MISSING
command_is "change-config MISSING" "14" 14 change-config MISSING
expect "LastError after 14" "('Unable to open configuration file.\\nDefault values will be used.',)" bus LastError
command_is last-error "" 0 last-error

before=$(md5sum <"$work/open.nst")
expect "CreateNC of a nest without a nesting" "(15,)" bus CreateNC "$work/open.nst" "$work/open.cnc"
command_is "create-nc of a nest without a nesting" "15" 15 create-nc "$work/open.nst" "$work/open.cnc"
[ "$(md5sum <"$work/open.nst")" = "$before" ] || failed "CreateNC changed the nest file"
[ -e "$work/open.cnc" ] && failed "CreateNC wrote a program for a nest without a nesting"
expect "CreateNC of a missing nest" "(1,)" bus CreateNC "$work/none.nst" "$work/none.cnc"
expect "CreateNest of a missing nest" "(1,)" bus CreateNest "$work/none.nst"
command_is "create-nest of a missing nest" "1" 1 create-nest "$work/none.nst"

expect "CreatePart of an unreadable drawing" "(18,)" bus CreatePart "$work/broken.dxf" "$work/broken.prt" Steel 0 1
command_is "create-part of an unreadable drawing" "18" 18 create-part "$work/broken.dxf" "$work/broken.prt" Steel 0 1
[ -e "$work/broken.prt" ] && failed "CreatePart wrote a part of an unreadable drawing"

version=$("$tarnex" version)
[ -n "$version" ] || failed "tarnex version printed nothing"
expect Version "('$version',)" bus Version

# Wrong arguments are the caller's error, not a call.
# (gdbus types the arguments from the introspection, so dbus-send of dbus-daemon's dbus-bin sends them.)
dbus-send --session --print-reply --dest=org.tarnex.Tarnex /org/tarnex/Automation \
  org.tarnex.Automation.ChangeConfig int32:7 >/dev/null 2>"$work/err" && failed "ChangeConfig took an integer"
grep -q "InvalidArgs" "$work/err" || failed "ChangeConfig with an integer: no InvalidArgs error"
dbus-send --session --print-reply --dest=org.tarnex.Tarnex /org/tarnex/Automation \
  org.tarnex.Automation.Frobnicate >/dev/null 2>"$work/err" && failed "Frobnicate was answered"
grep -q "UnknownMethod" "$work/err" || failed "an unknown method: no UnknownMethod error"
expect "CreatePart with units outside 0 and 1" "(22,)" bus CreatePart "$work/broken.dxf" "$work/units.prt" Steel 0 99
"$tarnex" create-part a b c one 1 >/dev/null 2>&1; [ $? -eq 64 ] || failed "create-part took a text for PROCESS"

# The introspection is the interface file's.
gdbus introspect --session --dest org.tarnex.Tarnex --object-path /org/tarnex/Automation --xml >"$work/introspected.xml"
python3 - "$root/app/org.tarnex.Automation.xml" "$work/introspected.xml" <<'PY' || failed "the introspection differs from app/org.tarnex.Automation.xml"
import sys, xml.etree.ElementTree as ET
def interface(path):
    node = ET.parse(path).getroot()
    for i in node.iter('interface'):
        if i.get('name') == 'org.tarnex.Automation':
            return [(m.get('name'), [(a.tag, sorted(a.attrib.items())) for a in m]) for m in i.iter('method')]
    return None
want, got = interface(sys.argv[1]), interface(sys.argv[2])
if want != got:
    print('interface file:', want); print('introspected:', got); sys.exit(1)
PY

# A second start finds the name taken and ends.
timeout 10 "$tarnex" --embedding 2>"$work/second.err"
rc=$?
[ "$rc" -eq 1 ] || failed "a second start ended with $rc"
grep -q "org.tarnex.Tarnex is taken" "$work/second.err" || failed "a second start did not say why it ended"

# SIGTERM ends the service, which gives its name back.
kill -TERM "$service_pid"
for _ in $(seq 50); do kill -0 "$service_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$service_pid" 2>/dev/null && failed "the service did not end on SIGTERM"
service_pid=
owned && failed "the name is still taken after SIGTERM"

# The daily log: the calls' lines with CR LF, and the settings never written.
log=$(ls "$XDG_DOCUMENTS_DIR"/Logs/Ondrel*.txt 2>/dev/null | head -1)
if [ -z "$log" ]; then
  failed "no daily log was written"
else
  for line in "  AppStart  $version" "  TrayIcon  The desktop has no tray" "  ConfigChange  PLANT2" \
    "  MessageBox  Unable to open configuration file." "  ConfigChange  MISSING" "  CreateNC  , $work/none.cnc" \
    "  Nest  , $work/none.nst, 1 " "  CreatePart  $work/broken.prt"; do
    grep -qF -- "$line" "$log" || failed "the log has no line with [$line]"
  done
  grep -qE '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}  CreateNC  [^,]*, '"$work"'/open.cnc, '"$work"'/open.nst, 15 [0-9.]+'$'\r''$' "$log" \
    || failed "the CreateNC line of the nest without a nesting is not in its format"
  [ "$(grep -c $'\r$' "$log")" -eq "$(wc -l <"$log")" ] || failed "a log line does not end in CR LF"
fi
[ "$(md5sum <"$XDG_CONFIG_HOME/tarnex/settings.ini")" = "$settings_before" ] || failed "the settings were written"

[ "$fail" -eq 0 ] && echo "automation over D-Bus: ok"
exit "$fail"
