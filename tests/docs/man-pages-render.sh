#!/usr/bin/env bash
# Every manual page of the build renders through groff's man macros with all of groff's warnings on
# and none given, and holds the sections a page must have.
#   bash tests/docs/man-pages-render.sh build/docs/man
set -u
folder=${1:?name the folder of the pages}
command -v groff >/dev/null || { echo "groff missing: skipped"; exit 77; }
failed=0
for program in tarnex tarnex-tool tarnex-nest; do
  page=$folder/$program.1
  [ -s "$page" ] || { echo "FAIL: no page $page"; failed=1; continue; }
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || { echo "FAIL: $page: $warnings"; failed=1; }
  text=$(groff -man -Tutf8 -P-cbu "$page" 2>/dev/null)
  for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS"; do
    grep -q "^$section\$" <<<"$text" || { echo "FAIL: $page has no $section section"; failed=1; }
  done
  grep -Eq "^ *$program +- " <<<"$text" || { echo "FAIL: $page does not name $program"; failed=1; }
done
[ $failed = 0 ] && echo "the manual pages render without a warning"
exit $failed
