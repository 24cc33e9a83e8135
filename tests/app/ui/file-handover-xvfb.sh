#!/usr/bin/env bash
# A window runs; a second start that names a file hands it over the session bus and ends, and the
# first window goes on. Skipped when xvfb-run or dbus-run-session is missing.
set -u
tarnex=$1
for tool in xvfb-run dbus-run-session gdbus; do
  command -v "$tool" >/dev/null || { echo "$tool missing: skipped"; exit 77; }
done
. "$(dirname "$0")/sample-home.sh"
touch "$work/plate.nst"

xvfb-run -a -n "$((100 + $$ % 4000))" -s "-screen 0 1024x768x24" dbus-run-session -- bash -c '
  cd "$2"
  "$1" & pid=$!
  up=0
  for i in $(seq 1 80); do
    sleep 0.25
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
      --method org.freedesktop.DBus.NameHasOwner org.tarnex.TarnexWindow 2>/dev/null | grep -q true && { up=1; break; }
  done
  [ $up = 1 ] || { echo "the window never took its bus name"; kill $pid; exit 1; }
  timeout 20 "$1" plate.nst; status=$?
  [ $status = 0 ] || { echo "the second start ended with $status"; kill $pid; exit 1; }
  kill -0 $pid || { echo "the first window is gone"; exit 1; }
  kill $pid; wait $pid 2>/dev/null
  exit 0' _ "$tarnex" "$work" 2> >(grep -v "fd limit\|XDG_RUNTIME_DIR" >&2) || exit 1

grep -qx "FileToOpen=$work/plate.nst" "$XDG_CONFIG_HOME/tarnex/settings.ini" ||
  { echo "FileToOpen was not written with the absolute path"; cat "$XDG_CONFIG_HOME/tarnex/settings.ini"; exit 1; }
echo "handed over"
