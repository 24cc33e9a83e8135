#!/usr/bin/env bash
# The layering check on a small tree laid out by the real folder list: a clean tree passes, an
# include of a higher layer, a Qt header in the engine and a file its folder does not build fail.
set -u
repo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

lay() {
  rm -rf "$work/tree"; mkdir -p "$work/tree/engine/base" "$work/tree/engine/api"
  cp "$repo/CMakeLists.txt" "$work/tree/"
  printf 'tarnex_library(engine_base SOURCES nestLow.h)\n' > "$work/tree/engine/base/CMakeLists.txt"
  printf 'tarnex_library(engine_api SOURCES zorafit.h)\n' > "$work/tree/engine/api/CMakeLists.txt"
  printf '#pragma once\n' > "$work/tree/engine/api/zorafit.h"
  printf '#pragma once\n#include <vector>\n' > "$work/tree/engine/base/nestLow.h"
}

expect() { # expect STATUS PATTERN WHAT
  out=$(bash "$repo/tools/check-layering.sh" "$work/tree" 2>&1); status=$?
  if [ "$status" -ne "$1" ] || ! grep -q -- "$2" <<<"$out"; then
    echo "FAIL: $3 (status $status):"; echo "$out"; fail=1
  fi
}

lay
printf '#pragma once\n#include "engine/base/nestLow.h"\n' > "$work/tree/engine/api/zorafit.h"
expect 0 'layering: ok' 'a higher layer including a lower one'

lay
printf '#pragma once\n#include "engine/api/zorafit.h"\n' > "$work/tree/engine/base/nestLow.h"
expect 1 'nestLow.h:2: includes engine/api/zorafit.h of engine/api, a layer above engine/base' 'a planted include of a higher layer'

lay
printf '#pragma once\n#include <QString>\n' > "$work/tree/engine/base/nestLow.h"
expect 1 'engine file includes a Qt or application header' 'a Qt header in the engine'

lay
printf 'int stray() { return 1; }\n' > "$work/tree/engine/base/nestStray.cpp"
expect 1 'nestStray.cpp: not named in engine/base/CMakeLists.txt' 'a file its folder does not build'

# No platform header serves the engine, not even one that stands alone (header-only, standard
# library only), nor one with a source file of its own or over another project header.
lay
mkdir -p "$work/tree/platform"
printf '#pragma once\n#include <memory>\n' > "$work/tree/platform/holder.h"
printf '#pragma once\n#include "platform/holder.h"\n' > "$work/tree/engine/base/nestLow.h"
expect 1 'engine file includes a Qt or application header: platform/holder.h' 'a stand-alone platform header in the engine'

lay
mkdir -p "$work/tree/platform"
printf '#pragma once\n#include <memory>\n' > "$work/tree/platform/holder.h"
printf '#include "platform/holder.h"\n' > "$work/tree/platform/holder.cpp"
printf '#pragma once\n#include "platform/holder.h"\n' > "$work/tree/engine/base/nestLow.h"
expect 1 'engine file includes a Qt or application header: platform/holder.h' 'a platform header with a source file'

lay
mkdir -p "$work/tree/platform"
printf '#pragma once\n#include "platform/CString.h"\n' > "$work/tree/platform/holder.h"
printf '#pragma once\n#include "platform/holder.h"\n' > "$work/tree/engine/base/nestLow.h"
expect 1 'engine file includes a Qt or application header: platform/holder.h' 'a platform header over another project header'

# Nor a header of a listed application folder the pattern of application folders does not name.
lay
mkdir -p "$work/tree/program"
printf '#pragma once\n' > "$work/tree/program/Globals.h"
printf '#pragma once\n#include "program/Globals.h"\n' > "$work/tree/engine/base/nestLow.h"
expect 1 'engine file includes a Qt or application header: program/Globals.h' 'an application folder in the engine'

# The engine's folders are listed layer by layer: one of a lower layer after a higher one fails.
lay
sed -i 's|^  engine  *#.*|  engine/base/late\n&|' "$work/tree/CMakeLists.txt"
expect 1 'engine/base/late is listed after engine/io/text, a folder of a higher engine layer' 'a lower engine layer listed late'

# The files of nc/writer include one another one way. A source file without a header of its own
# counts with the header it includes first, so the writer's sheet file including a piece whose
# source includes the writer is a ring.
writer() { # writer FILE TEXT...
  mkdir -p "$work/tree/nc/writer"; printf '%b' "$2" > "$work/tree/nc/writer/$1"
}
lay
writer Writer.h '#pragma once\n#include "nc/writer/Piece.h"\n'
writer WriterSheet.cpp '#include "nc/writer/Writer.h"\n#include "nc/writer/Piece.h"\n'
writer Piece.h '#pragma once\n'
writer Piece.cpp '#include "nc/writer/Piece.h"\n'
expect 0 'layering: ok' 'nc/writer files in a one-way order'
writer Piece.cpp '#include "nc/writer/Piece.h"\n#include "nc/writer/Writer.h"\n'
expect 1 'nc/writer: its files include each other in a ring: Piece -> Writer -> Piece' 'a piece including its writer'
writer Writer.h '#pragma once\n'
expect 1 'nc/writer: its files include each other in a ring: Piece -> Writer -> Piece' 'a ring through a source without a header'

[ $fail -eq 0 ] && echo "layering check: 12 passed, 0 failed"
exit $fail
