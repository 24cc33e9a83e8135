#!/usr/bin/env bash
# Fails when C++ code is not laid out as .clang-format says. Two modes:
# - whole tree (the default, kWholeTree=1 below): every .h and .cpp file git tracks, whole;
# - changed lines (kWholeTree=0): every line changed against the main branch (since the merge
#   base, committed or not), for a branch made before the tree was formatted as a whole.
# Skipped (status 77) without git or clang-format, outside a git checkout, or, for changed lines,
# when there is no main.
set -u
kWholeTree=1
root=$(dirname "$0")/..
for arg in "$@"; do
  case $arg in
    --whole-tree) kWholeTree=1 ;;
    *) root=$arg ;;
  esac
done
cd "$root" || exit 2
skip() { echo "format: $1, skipped"; exit 77; }
command -v git >/dev/null 2>&1 || skip "no git"
command -v clang-format >/dev/null 2>&1 || skip "no clang-format"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || skip "not a git checkout"
if [ "$kWholeTree" = 1 ]; then
  bad=$(git ls-files -z -- '*.h' '*.cpp' | xargs -0 -r -n 50 clang-format --dry-run 2>&1 |
        sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: .*-Wclang-format-violations.*/\1/p' | sort -u)
  if [ -n "$bad" ]; then
    echo "$bad"
    echo "format: the files above differ from .clang-format (clang-format -i formats them)"
    exit 1
  fi
  echo "format: ok"
  exit 0
fi
command -v clang-format-diff >/dev/null 2>&1 || skip "no clang-format-diff"
base=$(git merge-base HEAD main 2>/dev/null) || skip "no main branch"
out=$(git diff -U0 --no-color "$base" -- '*.h' '*.cpp' |
      clang-format-diff -p1 -binary clang-format -regex '.*\.(h|cpp)')
if [ -n "$out" ]; then
  echo "$out"
  echo "format: changed lines above differ from .clang-format (clang-format-diff -p1 -i formats them)"
  exit 1
fi
echo "format: ok"
