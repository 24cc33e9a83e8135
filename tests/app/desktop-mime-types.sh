#!/usr/bin/env bash
# The file types of the desktop database built under build/share: every extension of the
# program's document kinds has a type whose glob names it (ours, or the desktop's own for
# drawings), and every type the desktop file offers to open is one of them.
set -u
share=$1 root=$2
globs=$share/mime/globs2
[ -f "$globs" ] || { command -v update-mime-database >/dev/null || { echo "shared-mime-info missing: skipped"; exit 77; }
                     echo "no $globs: the type database was not built"; exit 1; }
system=/usr/share/mime/globs2
desktop=$share/applications/org.tarnex.Tarnex.desktop
offered=$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' '\n' | sed '/^$/d')
status=0
grep -q ':\*\.prt$' "$globs" || { echo "*.prt is not in $globs"; status=1; }
exts=$(grep -o '\\n\.[a-z]*\\n' "$root/app/DocTemplates.cpp" | sed 's/\\n//g' | sort -u)
[ -n "$exts" ] || { echo "no extensions found in DocTemplates.cpp"; exit 1; }
for ext in $exts; do
  type=$(grep -h ":\*\\$ext\$" "$globs" "$system" 2>/dev/null | head -1 | cut -d: -f2)
  [ "$ext" = .xml ] && type=$(grep -h ':\*\.report\.xml$' "$globs" | head -1 | cut -d: -f2)
  if [ -z "$type" ]; then echo "no type has the glob *$ext"; status=1; continue; fi
  echo "$offered" | grep -qx "$type" || { echo "$type (*$ext) is not offered by the desktop file"; status=1; }
done
for type in $offered; do
  grep -q ":$type:" "$globs" "$system" 2>/dev/null || { echo "the desktop file offers $type, which no database knows"; status=1; }
done
[ $status = 0 ] && echo "file types: ok"
exit $status
