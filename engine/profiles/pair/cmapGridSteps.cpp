/*
 * Finds grid distances by marking copies of one map on a free working map and trying the second
 * map there row by row, from the top down. Places count from 1 and the returned offsets from 0, so
 * each result is the place found less one. The pair searches build on the simple ones: two copies
 * are joined into a single part map, that map is fitted beside itself for the column pitch, and
 * the pitch then goes into the row step search.
 */
#include "engine/profiles/pair/cmapGridSteps.h"

#include <algorithm>
#include <vector>

#include "engine/profiles/cellmap/cellMapFit.h"
#include "engine/profiles/pair/cmapPairWork.h"

namespace zorafit {

namespace {

int rowStepSearch(const cellMap& first, const cellMap& second, const std::uint16_t* rowOrder, int pitch, int* rowStep,
                  bool refuseLarge)
{
    if (pitch < 1 || first.columns == 0) return 0;
    // Copies needed on each side so that every neighbour the second map could touch is there.
    int g = first.columns % pitch != 0 ? first.columns / pitch : first.columns / pitch - 1;
    int rows = first.rows + second.rows;
    // For a 10-column map at pitch 4, g is 2 and the width 10 + 2 * 2 * 4 = 26: copies start at
    // columns 1, 5, 9, 13 and 17, with the middle one at 9. At a pitch of 10 or more g is 0 and
    // the middle copy stands alone.
    int columns = first.columns + 2 * g * pitch;
    if (refuseLarge && (rows >= cmapMaxCells || columns >= cmapMaxCells)) return 0;
    cellMapPtr working = cmapCreate(rows, columns, cmapWorkPageSize, cmapWorkCapacity);
    if (!working) return 0;
    cmapUpdateLongestRuns(*working);
    if (!cmapMarkPlacedPart(*working, first, 1, 1 + g * pitch)) return 0;
    for (int k = 0; k <= 2 * g; ++k)
        if (k != g && !cmapMarkPlacedPart(*working, first, 1, 1 + k * pitch)) return 0;
    // The search window starts at the middle copy's first column and is as wide as the second map,
    // so only the row is of interest. The last row tried is the one just under the copies, which
    // makes the largest possible step first.rows.
    for (int j = 1; j <= first.rows + 1; ++j) {
        int column = 0;
        if (cmapFindFitInRows(*working, second, rowOrder, j, g * pitch + 1, g * pitch + second.columns, rows,
                              &column)) {
            *rowStep = j - 1;
            return 1;
        }
    }
    return 0;
}

} // namespace

int cmapGridRowStep(const cellMap& first, const cellMap& second, const std::uint16_t* rowOrder, int pitch, int* rowStep)
{
    return rowStepSearch(first, second, rowOrder, pitch, rowStep, false);
}

int cmapFindRowStep(const cellMap& first, const cellMap& second, int pitch, int* rowStep)
{
    return rowStepSearch(first, second, nullptr, pitch, rowStep, true);
}

int cmapFindFirstFitDown(const cellMap& first, const cellMap& second, int lastColumn, int* rowOffset, int* columnOffset)
{
    cellMapPtr working = cmapWorkingPairMap(first, second);
    if (!working) return 0;
    std::vector<std::uint16_t> order = cmapBuildRowOrder(second);
    lastColumn = std::min<int>(lastColumn, working->columns);
    // The topmost row with a fit wins, even if a lower row would allow a smaller column offset.
    // Rows stop at the first map's last one, so the row offset is at most first.rows - 1, and the
    // outputs are written only on success.
    for (int r = 1; r <= first.rows; ++r) {
        int column = 0;
        if (cmapFindFitInRows(*working, second, order.data(), r, 1, lastColumn, working->rows, &column)) {
            *rowOffset = r - 1;
            *columnOffset = column - 1;
            return 1;
        }
    }
    return 0;
}

cellMapPtr cmapPairMapOf(int rows, int columns, const cellMap& first, const cellMap& second, int secondRow,
                         int secondColumn)
{
    cellMapPtr pair = cmapWorkingMapWith(rows, columns, first, 1, 1);
    if (!pair || !cmapMarkPlacedPart(*pair, second, secondRow, secondColumn)) return nullptr;
    // Marking leaves the free cells set, while a part map needs the occupied ones, hence the
    // inversion. The row statistics must follow it, as they describe the cells after the change.
    cmapInvert(*pair);
    cmapRowStatistics(*pair);
    return pair;
}

int cmapFindNeighbourOffset(const cellMap& first, const cellMap& second, cmapNeighbour direction, int range,
                            cmapNeighbourOffset& result)
{
    bool below = direction == cmapNeighbour::below;
    int rows = below ? first.rows + second.rows : first.rows;
    int columns = below ? first.columns : first.columns + second.columns;
    cellMapPtr working = cmapCreate(rows, columns, cmapWorkPageSize, cmapWorkCapacity);
    if (!working) return 0;
    cmapUpdateLongestRuns(*working);
    if (!cmapMarkPlacedPart(*working, first, 1, 1)) return 0;
    int lastRow = below ? first.rows + 1 : 1;
    int lastColumn = columns;
    // The direction has already sized the working map; ranges 2 and 3 replace only the search
    // limits. Range 1 keeps the direction's limits, so beside it tries row 1 alone.
    if (range == 2) {
        lastRow = 1;
        lastColumn = columns + 1;
    } else if (range == 3) {
        lastRow = first.rows + 1;
        lastColumn = first.columns;
    }
    std::vector<std::uint16_t> order = cmapBuildRowOrder(second);
    bool found = false;
    for (int i = 1; i <= lastRow && !found; ++i) {
        int column = 0;
        if (cmapFindFitInRows(*working, second, order.data(), i, 1, lastColumn, rows, &column)) {
            result.rowOffset = i - 1;
            result.columnOffset = column - 1;
            found = true;
        }
    }
    if (!found) return 0;
    result.columnStep = result.columnOffset;
    result.rowStep = result.rowOffset;
    if (range != 1) return 1;
    // The pair of both measured as a block: its own column step beside itself, then its row step
    // under a row of itself at that pitch.
    if (!cmapMarkPlacedPart(*working, second, result.rowOffset + 1, result.columnOffset + 1)) return 0;
    // From here a result of 0 can leave the offsets already written, with the steps equal to them,
    // so the caller must check the result before reading either. The nested search uses range 2,
    // which returns before this part and so cannot recurse further.
    cmapInvert(*working);
    cellMapPtr block = cmapCutMap(*working, result.rowOffset + second.rows, result.columnOffset + second.columns);
    if (!block) return 0;
    cmapNeighbourOffset beside;
    if (!cmapFindNeighbourOffset(*block, *block, cmapNeighbour::beside, 2, beside)) return 0;
    std::vector<std::uint16_t> blockOrder = cmapBuildRowOrder(*block);
    int rowStep = 0;
    if (!cmapGridRowStep(*block, *block, blockOrder.data(), beside.columnOffset, &rowStep)) return 0;
    result.columnStep = beside.columnOffset;
    result.rowStep = rowStep;
    return 1;
}

int cmapFindPairGrid(const cellMap& first, const cellMap& second, cmapPairGrid& grid)
{
    int r = 0;
    int k = 0;
    if (!cmapFindFirstFitDown(first, second, first.columns * 3 / 2, &r, &k)) return 0;
    // Sized for both copies, also when the second is the larger.
    int rows = std::max<int>(first.rows, r + second.rows);
    // Two 10 by 10 maps with r = 4 and k = 3 need 14 rows and 13 columns. The offsets count from
    // 0, hence the 1 added to each when the second copy is placed.
    int columns = std::max<int>(first.columns, k + second.columns);
    cellMapPtr pair = cmapPairMapOf(rows, columns, first, second, r + 1, k + 1);
    if (!pair) return 0;
    cmapNeighbourOffset beside;
    if (!cmapFindNeighbourOffset(*pair, *pair, cmapNeighbour::beside, 2, beside)) return 0;
    int rowStep = 0;
    if (!cmapGridRowStep(*pair, *pair, nullptr, beside.columnOffset, &rowStep)) return 0;
    // The grid is filled only after every search has succeeded, so a result of 0 leaves it as it
    // was.
    grid.rowOffset = r;
    grid.columnOffset = k;
    grid.columnPitch = beside.columnOffset;
    grid.rowStep = rowStep;
    return 1;
}

} // namespace zorafit
