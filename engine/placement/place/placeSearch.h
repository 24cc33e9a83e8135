#pragma once

// The searches for the next copy's cell: the lowest row of fit type 1, and the orientation search
// of fit types 2 and 4 with the interactive progress protocol, part-in-part and island passes.

#include <vector>

#include "engine/placement/place/placeWorker.h"

namespace zorafit {

struct placeCorner {
    int row = 1;
    int column = 1;
};

// The states the orientation search raises and the caller answers it obeys.
inline constexpr int placeStateTrying = 20;
inline constexpr int placeStateFound = 13;
inline constexpr int placeStateNotFound = 17;
inline constexpr int placeStateNoFit = 16;
inline constexpr int placeStateBest = 14;
inline constexpr int placeStateAnswered = 15;

// The orientation fitting at the row with the smallest column (the earlier one of equals).
int placeLeftmostAtRow(const cellMap& sheet, const std::vector<placeEntry>& records, int row, int lastRow,
                       int firstColumn, int lastColumn, int extentRow, int* index, int* column);
// Fit type 1: the lowest row from startRow up to rowLimit at which any orientation fits; the start
// row moves there and the placed count goes up.
int placeFindLowestRow(placeWorker& worker, const cellMap& sheet, std::vector<placeEntry>& records,
                       const placeParams& params, placeCorner first, placeCorner last, int& startRow, int rowLimit,
                       int& placedCount, int* index, int* row, int* column);
// As cmapFindFitInRows, testing first the row that failed last (failingRow, an order position; 0
// for none) and remembering the row that fails; rows beyond lastSheetRow fail.
int cmapFindFitInRowsOrdered(const cellMap& sheet, const cellMap& part, const std::uint16_t* rowOrder, int* failingRow,
                             int sheetRow, int startColumn, int lastColumn, int extentRow, int lastSheetRow,
                             int* column);
// The orientation search: every orientation's lowest fitting row, the lowest centroid chosen,
// with the states and answers of the progress protocol. 1 with a position, 0 without one or
// after a stop.
int placeSearchOrientations(placeWorker& worker, angularCmap& sheetRecord, partToBeNested& part,
                            std::vector<placeEntry>& records, const placeParams& params, placeCorner& first,
                            placeCorner& last, int& rowLimit, int sheetRowExtent, int& placedCount, int* index,
                            int* row, int* column);
// The part-in-part map first: a position there is taken only where the sheet map fits the part
// at the same row and column.
int placeSearchHolesFirst(placeWorker& worker, angularCmap& sheetRecord, angularCmap& holeRecord, partToBeNested& part,
                          std::vector<placeEntry>& records, const placeParams& params, placeCorner& first,
                          placeCorner& last, int& rowLimit, int sheetRowExtent, int& placedCount, int* index, int* row,
                          int* column);
// The island-fill map first, then the sheet map.
int placeSearchIslandsFirst(placeWorker& worker, angularCmap& sheetRecord, angularCmap& islandRecord,
                            partToBeNested& part, std::vector<placeEntry>& records, const placeParams& params,
                            placeCorner& first, placeCorner& last, int& rowLimit, int sheetRowExtent, int& placedCount,
                            int* index, int* row, int* column);
// The cell of the caller's sheet position for the orientation; 1 when it lies on the sheet.
int placeManualCell(double x, double y, const placeParams& params, const angularCmap& sheetRecord,
                    const placeEntry& record, int* row, int* column);

} // namespace zorafit
