#pragma once

// The run's replaceable steps over the part, drawing and cell-map records: each call runs the
// routine that the current run hook table holds in its slot, or the slot's default.

#include <functional>

#include "engine/base/nestEngine.h"
#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/placement/search/fewRowsAboveSearch.h"
#include "engine/profiles/parts/nestPartList.h"

namespace zorafit {

// Sorting a range of the part list; by default the selection sort.
void runHookSortParts(nestPartList& list, int first, int n,
                      const std::function<int(const partToBeNested&, const partToBeNested&)>& compare);
// After the orientation search found the lowest position of an orientation: the few-rows-above
// search when installed; by default 1 with the position kept. The search does not ask it while
// FillerWithMainQty and FillerPhase are both 1.
int runHookRefinePosition(const fewRowsAboveInput& input, fewRowsAboveProbe& probe, int& row, int& column);
// Before the parts are prepared: the part drawings are collected and cached; 1.
int runHookCollectDrawings(nestEngine& engine, const nestPartList& parts);
// At the end of an order run: the run's work files are deleted; 1.
int runHookEndOfRunCleanup(nestEngine& engine);
// And then the part drawings' work files and list; 1.
int runHookEndOfRunDrawings(nestEngine& engine);

} // namespace zorafit
