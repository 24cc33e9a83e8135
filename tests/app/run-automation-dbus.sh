#!/usr/bin/env bash
# Starts a private session bus whose service folder holds the build's activation file, and runs the
# D-Bus check on it. Skipped (77) when dbus-daemon, dbus-run-session or gdbus is missing.
set -u
tarnex=$1
services=$2
for tool in dbus-daemon dbus-run-session gdbus; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (Debian dbus-daemon, libglib2.0-bin)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:dir=$work</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
exec dbus-run-session --config-file="$work/session.conf" -- bash "$(dirname "$0")/automation-dbus.sh" "$tarnex"
