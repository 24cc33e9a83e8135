# Sourced by the window tests: a home and configuration folder of their own under $work, removed
# at exit, whose settings name the sample configuration of the program's data folder, as after
# an earlier run, with the window as large as a user would have left it on the 1280x800 test screen.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config HOME=$work
mkdir -p "$XDG_CONFIG_HOME/tarnex"
printf '[Software\\Korvane Zarerazadudo\\Quillmark]\nStart X=0\nStart Y=0\nSize X=1240\nSize Y=760\nLast Config=Sample\n' \
  >"$XDG_CONFIG_HOME/tarnex/settings.ini"
