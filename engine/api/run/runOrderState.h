#pragma once

// What an order run keeps between its steps, one record per engine: the layout of the sheet copy
// being nested (read by the result inquiries while the nested-sheet callback runs), the run's
// parameters, the placement worker and the order strategies, the run totals and the cursors of
// the enumerating inquiries.

#include <memory>
#include <string>
#include <vector>

#include "engine/api/run/runGuillotine.h"
#include "engine/base/nestEngine.h"
#include "engine/base/nestParameters.h"
#include "engine/modules/order/nestingOrder.h"
#include "engine/placement/place/placeCornerTrial.h"
#include "engine/placement/place/placeMultiCorner.h"
#include "engine/placement/place/placeWorker.h"

namespace zorafit {

// The layout of one sheet copy, as the nested-sheet callback sees it.
struct nestSheetResult {
    placeSheetResult layout;
    bool holdsParts() const { return !layout.parts.empty(); }
};

// Statuses of a nested sheet copy.
inline constexpr int runSheetAgain = 1;    // nest this copy again (next flat-end pass)
inline constexpr int runSheetDone = 2;     // the copy is done and parts remain
inline constexpr int runSheetFailed = 3;   // the sheet could not be prepared
inline constexpr int runOrderComplete = 4; // nothing remains, or this was the last copy

// The flat-end passes, carried from one sheet copy to the next while an order pass runs: the
// pass of the copy in hand (0 the first nesting, 1 the flat-end retry, 2 the first one again),
// the first nesting's row extent and the run's fit type.
struct runFlatEnd {
    int active = 0;
    int passCount = 0;
    int passValue = 0;
    int fitType = 0;
};

// The counts of one part that a flat-end retry puts back.
struct runPartCounts {
    int minQuantity = 0, maxQuantity = 0, nestedOnSheet = 0, optionalNested = 0, stillToNest = 0, totalNested = 0;
};

struct runOrderState {
    // The worker places grid parts by the grid fit.
    runOrderState();

    // The layout of the copy being nested or just reported; none outside a run's sheet.
    std::unique_ptr<nestSheetResult> result;
    int resultsAvailable = 0;
    nestParameters params; // the pass's working copy while a pass runs
    int passRunning = 0;
    placeWorker worker;
    std::unique_ptr<NestingOrderManager> strategies;
    // The mirrored sheet maps of the sheet copy in hand while a corner type is in use.
    std::unique_ptr<multiCornerMaps> corners;
    // The last sheet of a corner type is nested with the corner search and again without it, and
    // the better layout stays: the keeper of the pass, the plain nesting of the sheet in hand,
    // and the mark that the keeper asked for that plain nesting.
    std::unique_ptr<multiCornerTrial> cornerTrial;
    int cornersOff = 0;
    int cornerAgain = 0;
    runFlatEnd flatEnd;
    std::vector<runPartCounts> flatEndSnapshot;
    // The guillotine cuts while a pass nests with them.
    std::unique_ptr<runGuillotine> guillotine;
    int lastSheet = 0;
    int sheetFull = 0;
    // The sheet drawing of the current sheet type, fetched once for all its copies.
    std::unique_ptr<nestDrawing> sheetDrawing;
    // Summed over the passes until the nested-order callback has them.
    int sheetTypesUsed = 0;
    int sheetsUsed = 0;
    // The sheets of the sheet type in hand that master plates have used so far.
    int masterPlateSheets = 0;
    // The enumerating inquiries' cursors (-1 idle).
    int partCursor = -1;
    int torchCursor = 0; // 1 once the one-torch group of the layout was delivered
};

runOrderState& runOrderStateOf(nestEngine& engine);

// The engine's stop flag: set by a callback's stop answer, tested after every call-out.
inline bool runStopped(const nestEngine& engine) { return engine.callbacks.stopRequested != 0; }
inline void runSetStop(nestEngine& engine) { engine.callbacks.stopRequested = 1; }

// A progress report; a 0 answer sets the stop flag. True when the run goes on.
bool runProgress(nestEngine& engine, int code, const std::string& text);

} // namespace zorafit
