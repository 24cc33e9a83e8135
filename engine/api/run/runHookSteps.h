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

// The run's extension points: slots that no call of the engine replaces, so each holds its
// default, which does nothing or answers 1. The run calls them at their places; the answer is the
// default's (0 where it does nothing), so an answer of 1 lets the step go on.
inline constexpr int runHookSheetPartsStart = 7; // before the first part pass of a sheet
inline constexpr int runHookSheetMapsStart = 8;  // and then with the sheet's maps
inline constexpr int runHookBeforeParts1 = 16;   // before the part preparation
inline constexpr int runHookBeforeParts2 = 17;
inline constexpr int runHookSheetDrawing = 19;   // an outline sheet's drawing, before its extents
inline constexpr int runHookRectangleSheet = 20; // a rectangular sheet's preparation starts
inline constexpr int runHookOutlineSheet = 21;   // an outline sheet's preparation starts
inline constexpr int runHookSheetMapDone = 25;   // the sheet's map is in its record
inline constexpr int runHookSheetFrame = 26;     // a sheet type's frame is set
inline constexpr int runHookPassEnd = 28;        // a pass over the sheet list ends
inline constexpr int runHookSheetTypeStart = 30; // a sheet type's copies start
inline constexpr int runHookPartListReady1 = 31; // the order file is written
inline constexpr int runHookSheetPartList = 33;  // before the first part pass of a sheet
inline constexpr int runHookPartListReady2 = 34;
inline constexpr int runHookRunParameters = 35; // 35 to 39, the run's parameter copy taken
inline constexpr int runHookRunParametersLast = 39;
inline constexpr int runHookSheetRestart = 40; // the restart of a sheet's first pass
inline constexpr int runHookRestartValue = 42; // asks for that restart
int runHookExtension(int slot);
// Slot 42: the value that asks for a restart, left as the caller preset it.
void runHookRestartAsk(double& value);

} // namespace zorafit
