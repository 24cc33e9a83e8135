#pragma once

// Placing every remaining copy of one part on the current sheet: the driver loads the part's
// orientations and hands them to the routine its fit type selects; the routines place copy after
// copy until the part is done or no position is left.

#include <vector>

#include "engine/placement/place/placeSearch.h"

namespace zorafit {

// The arguments every placement routine receives.
struct placeCall {
    placeWorker& worker;
    const sheetRecord& sheet;
    placeSheetMaps& sheetMaps;
    partToBeNested& part;
    std::vector<placeEntry>& records;
    placeParams& params;
    placeCorner first;
    placeCorner last;
    int rowLimit = 1;
    placeSheetResult& result;
    int* placedCount = nullptr;
    // With the two sheet maps of a common-edge run: the part's maps of the other kind (the part
    // maps of a common-edge part, searched on the plain map when the fine fit refuses a copy; the
    // common-cut maps of a part without common edges), whose maps go on the other sheet map.
    std::vector<placeEntry>* counterparts = nullptr;
};

// The record of the angle among the other kind's maps, else that kind's map read from the part's
// work file (code 1 part maps, 4 common-cut maps); null when there is none.
const placeEntry* counterpartOf(const placeCall& call, const placeEntry& record, int code, placeEntry& scratch);
// The pair of a found cell: the placed position and the cell's origin (in mirrored nesting with
// the modules, the position in the sheet's frame and the cell in the mirrored map's).
void pairOfCell(const angularCmap& sheet, const placeEntry& record, int row, int column, const placeParams& params,
                partPosnOnSheet (&pair)[2]);

// Stores a copy found at the cell the way the run's mode stores it: through the common-edge fine
// fit, the exact module (or the shake's record with accurate nesting), or the plain store.
// 1 stored, -1 refused by the common-edge fine fit, 0 failed.
int placeStoreFoundCopy(placeCall& call, angularCmap& sheet, const placeEntry& record, int row, int column,
                        int notFirst);

// Fit type 1: the lowest row at which any orientation fits, the leftmost column there; holes
// first with part-in-part. 1.
int placeFitType1(placeCall& call);
// Fit types 2 and 4: the orientation search, islands or holes first by the run's options. 1, or 0
// when a mark of the grid working map failed.
int placeFitType2(placeCall& call);

// Places the part's remaining copies on the sheet; placedCount gets how many were placed; fit
// type 3 by the grid fit. Always 1.
int placePartOnSheet(placeWorker& worker, const sheetRecord& sheet, placeSheetMaps& sheetMaps, partToBeNested& part,
                     placeParams& params, placeSheetResult& result, int* placedCount);

// The placed count never exceeds what was still to nest.
bool placePlacedCountHolds(const partToBeNested& part, int placedCount);

} // namespace zorafit
