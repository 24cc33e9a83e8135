#pragma once

// The order run: the parts are prepared, then one or more passes nest them over the sheet types
// and their copies, each finished layout going to the nested-sheet callback and the finished
// order to the nested-order callback.

#include "engine/base/nestEngine.h"
#include "engine/base/nestParameters.h"
#include "engine/profiles/parts/nestPartList.h"
#include "engine/profiles/parts/sheetRecord.h"

namespace zorafit {

// The order run behind run hook slot 5: 1 when it ran, 0 when the parameters or a list are
// missing (reported). A stop leaves the engine's stop flag set.
int runOrderRun(nestEngine& engine);

// One pass over the sheet list; non-zero when another pass is wanted.
int runOrderPass(nestEngine& engine, nestSheetList& sheets, nestPartList& parts, nestParameters& params);

// After a sheet, or a master plate, that the caller accepted: the caller may add parts to the
// order; they are prepared and sorted in, and the status says whether parts remain.
void runtimePartAddition(nestEngine& engine, nestPartList& parts, nestParameters& params, int* status);

// The run's reference frame of a sheet: the turn and the flip that bring its reference corner
// and nesting direction to the placement's lower left, along its rows.
void runSheetFrame(int corner, int direction, double* angle, int* flip);

} // namespace zorafit
