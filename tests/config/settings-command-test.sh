#!/usr/bin/env bash
# `tarnex-tool settings` lists every value with its source: user file, system file or default.
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/user/tarnex" "$work/system/tarnex"
key='[Software\Korvane Zarerazadudo\Quillmark]'
printf '%s\nLast Config=Shop\nView Inch=0\n' "$key" >"$work/system/tarnex/settings.ini"
fail=0
expect() { grep -qF -- "$1" "$work/out" || { echo "FAIL: no line with: $1"; fail=1; }; }

XDG_CONFIG_HOME=$work/user XDG_CONFIG_DIRS=$work/system "$tool" settings >"$work/out" || fail=1
expect 'Quillmark\Last Config = Shop [system file]'
expect 'Quillmark\View Inch = 0 [system file]'
expect 'Quillmark\Size X = 639 [default]'
expect 'Quillmark\Colors\Nests_FG = ff000000 [default]'

printf '%s\nStart X=4\nSize X=800\n' "$key" >"$work/user/tarnex/settings.ini"
XDG_CONFIG_HOME=$work/user XDG_CONFIG_DIRS=$work/system "$tool" settings >"$work/out" || fail=1
expect 'Quillmark\Size X = 800 [user file]'
expect 'Quillmark\Last Config = RV20 [default]'

[ $fail -eq 0 ] && echo "settings command: 1 passed, 0 failed" || echo "settings command: 0 passed, 1 failed"
exit $fail
