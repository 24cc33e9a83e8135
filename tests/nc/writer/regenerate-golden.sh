#!/bin/bash
# Rewrites the golden NC programs under tests/data/nc from the writer as it is now, for review with
# `git diff tests/data/nc` before they are committed.
# usage: tests/nc/writer/regenerate-golden.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
TARNEX_REGENERATE_NC=1 "$build/tests/nc/writer/test_nc_writer" --gtest_filter='Families*:SinglePart*:Generic*:CommonLines*:EtchFirst*:SlugCuts*:SmartRapids*:GridLayouts*:SlatSaver*:Reposition*:SheetEtchId*:SheetLocating*:OlderControls.Enter*:ArcFeeds*:PvcEtch*:VeDialect.Writes*:FixtureNest.Writes*:PierceFirst*:Gaps*'
git -C "$(dirname "$0")/../../.." status --short tests/data/nc
