#!/usr/bin/env bash
# Fails when a file reaches across a layer: the engine includes only itself and the standard library,
# and no headless folder includes a header of a ui/ folder or of Qt Widgets.
set -u
root=${1:-$(dirname "$0")/..}
cd "$root"
status=0
app_dirs='platform|common|config|part|process|nest|nc|partedit|cad|nestui|app|tools'

while IFS= read -r f; do
  bad=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$f" \
        | grep -E "[<\"](Q[A-Za-z]*|qt[a-z]*|($app_dirs)/)" )
  if [ -n "$bad" ]; then echo "$f: engine file includes a Qt or application header:"; echo "$bad"; status=1; fi
done < <(find engine -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null)

while IFS= read -r f; do
  case "$f" in */ui/*|app/*|tools/*) continue ;; esac
  bad=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$f" | grep -E '/ui/|QtWidgets|<Q(Widget|Dialog|MainWindow|Application)>')
  if [ -n "$bad" ]; then echo "$f: headless file includes a window header:"; echo "$bad"; status=1; fi
done < <(find platform common config part process nest nc partedit cad nestui engine -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null)

[ $status -eq 0 ] && echo "layering: ok"
exit $status
