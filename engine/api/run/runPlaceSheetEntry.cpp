/*
 * Holds no state and checks nothing: the arguments go straight to the run's virtual runPlaceSheet,
 * with mode 0 put in front.
 */
#include "engine/api/run/runPlaceSheetEntry.h"

namespace zorafit {

int runPlaceSheetEntry(runSheetPlacement& run, sheetRecord& sheet, nestPartList& parts, const nestParameters& params,
                       nestSheetResult* result, int* count)
{
    return run.runPlaceSheet(runPlaceSheetPlain, sheet, parts, params, result, count);
}

} // namespace zorafit
