#pragma once

// Nesting one copy of one sheet type: the sheet is prepared, the parts are tried one after
// another in the run's order, a fill pass takes optional copies, and the status tells the order
// pass what comes next.

#include <vector>

#include "engine/api/run/runOrderState.h"
#include "engine/api/run/runPartOrder.h"
#include "engine/api/run/runPlaceSheetEntry.h"

namespace zorafit {

// The part counts a nesting changes, and putting them back.
std::vector<runPartCounts> runPartCountsOf(nestPartList& parts);
void runRestorePartCounts(nestPartList& parts, const std::vector<runPartCounts>& counts);

// The run values the placement reads, from the run's parameters.
placeParams runPlaceParams(const nestParameters& params);

// The part types of the layout, as the layout-copy count reads them.
std::vector<layoutRecord> runLayoutRecords(const nestSheetResult& result);

// The part list as the corner-trial keeper keeps it, and its counters back into the list.
std::vector<partToBeNested> runPartsCopy(const nestPartList& parts);
void runPartsTakeCounters(nestPartList& parts, const std::vector<partToBeNested>& copy);

// Nests the sheet copy into the result and sets the status (runSheetAgain ... runOrderComplete).
// 1, and 1 after a stop with the result as far as it came.
int sheetNestParts(nestEngine& engine, sheetRecord& sheet, nestPartList& parts, nestParameters& params,
                   nestSheetResult& result, int* status);

// The engine's sheet placement behind runPlaceSheetEntry: count gets the status.
class runEngineSheetPlacement final : public runSheetPlacement {
public:
    explicit runEngineSheetPlacement(nestEngine& engine) : engine_(engine) {}
    int runPlaceSheet(int mode, sheetRecord& sheet, nestPartList& parts, const nestParameters& params,
                      nestSheetResult* result, int* count) override;

private:
    nestEngine& engine_;
};

} // namespace zorafit
