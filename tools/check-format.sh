#!/usr/bin/env bash
# Fails when a line changed against the main branch (since the merge base, committed or not) is
# not laid out as .clang-format says. Only changed lines are held to it: the tree as a whole is
# close to the format but not exactly in it, so untouched lines are left as they are. Skipped
# (status 77) without git or clang-format, outside a git checkout, or when there is no main.
set -u
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2
skip() { echo "format: $1, skipped"; exit 77; }
command -v git >/dev/null 2>&1 || skip "no git"
command -v clang-format >/dev/null 2>&1 || skip "no clang-format"
command -v clang-format-diff >/dev/null 2>&1 || skip "no clang-format-diff"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || skip "not a git checkout"
base=$(git merge-base HEAD main 2>/dev/null) || skip "no main branch"
folders=(engine part platform common config tools tests)
out=$(git diff -U0 --no-color "$base" -- "${folders[@]}" |
      clang-format-diff -p1 -binary clang-format -regex '.*\.(h|cpp)')
if [ -n "$out" ]; then
  echo "$out"
  echo "format: changed lines above differ from .clang-format (clang-format-diff -p1 -i formats them)"
  exit 1
fi
echo "format: ok"
