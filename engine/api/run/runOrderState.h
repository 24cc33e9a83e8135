#pragma once

// What an order run keeps between its steps, one record per engine: the layout of the sheet copy
// being nested (read by the result inquiries while the nested-sheet callback runs), the run's
// parameters, the placement worker and the order strategies, the run totals and the cursors of
// the enumerating inquiries.

#include <memory>
#include <string>

#include "engine/base/nestEngine.h"
#include "engine/base/nestParameters.h"
#include "engine/modules/order/nestingOrder.h"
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

struct runOrderState {
    // The layout of the copy being nested or just reported; none outside a run's sheet.
    std::unique_ptr<nestSheetResult> result;
    int resultsAvailable = 0;
    nestParameters params; // the pass's working copy while a pass runs
    int passRunning = 0;
    placeWorker worker;
    std::unique_ptr<NestingOrderManager> strategies;
    int lastSheet = 0;
    int sheetFull = 0;
    // The sheet drawing of the current sheet type, fetched once for all its copies.
    std::unique_ptr<nestDrawing> sheetDrawing;
    // Summed over the passes until the nested-order callback has them.
    int sheetTypesUsed = 0;
    int sheetsUsed = 0;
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
