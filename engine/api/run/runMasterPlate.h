#pragma once

// Master plates: one layout cut on several identical sheets. For k copies every part's remaining
// quantity is divided by k and one sheet is nested with these counts; the layout is kept when
// its utilisation beats the expected one, and then counts k times. The largest such k is found
// by bisection.

#include "engine/api/run/runNestSheet.h"

namespace zorafit {

// Nests the master plates of one sheet type and reports each kept layout with its copies; the
// sheets of the type it used. A stop ends it at once with the counts of the kept layouts.
int masterPlateNestSheetType(nestEngine& engine, runSheetPlacement& placement, sheetRecord& sheet, nestPartList& parts,
                             nestParameters& params);

} // namespace zorafit
