#pragma once

// The entry through which the run places the order's parts on one sheet. The placement itself
// belongs to the run, which implements the interface; the entry asks it for the plain mode.

#include "engine/base/nestParameters.h"
#include "engine/profiles/parts/nestPartList.h"
#include "engine/profiles/parts/sheetRecord.h"

namespace zorafit {

struct nestSheetResult; // a sheet's layout, kept by the run

inline constexpr int runPlaceSheetPlain = 0;

class runSheetPlacement {
public:
    virtual ~runSheetPlacement() = default;
    // Places the parts on the sheet in the given mode; the number placed goes to count.
    virtual int runPlaceSheet(int mode, sheetRecord& sheet, nestPartList& parts, const nestParameters& params,
                              nestSheetResult* result, int* count) = 0;
};

// The run's sheet placement in the plain mode, its answer unchanged.
int runPlaceSheetEntry(runSheetPlacement& run, sheetRecord& sheet, nestPartList& parts, const nestParameters& params,
                       nestSheetResult* result, int* count);

} // namespace zorafit
