/*
 * Looks for a place where a second map reaches into a row of first maps, then measures how closely
 * the resulting pair fits beside itself. The row is built from the first map's own fit column, and
 * the pair from the topmost place found in that row. Some refusals come after result fields are
 * set, so filled fields do not imply success.
 */
#include "engine/profiles/pair/cmapInterlockPair.h"

#include <vector>

#include "engine/profiles/cellmap/cellMapFit.h"
#include "engine/profiles/pair/cmapGridSteps.h"
#include "engine/profiles/pair/cmapPairWork.h"

namespace zorafit {

int cmapFindInterlockPair(const cellMap& first, const cellMap& second, cmapInterlock& result)
{
    int rows = first.rows;
    int columns = first.columns;
    if (rows == 0 || columns == 0) return 0;
    std::vector<std::uint16_t> firstOrder = cmapBuildRowOrder(first);
    int a = 0;
    {
        cellMapPtr working = cmapWorkingMapWith(2 * rows + 1, 2 * columns + 1, first, 1, 1);
        if (!working ||
            !cmapFindFitInRows(*working, first, firstOrder.data(), 1, 1, working->columns, working->rows, &a))
            return 0;
    }
    result.pairPitch = a;
    // A row of first copies at their own pitch, clipped to the map.
    cellMapPtr row = cmapCreate(2 * rows + 1, columns + a, cmapWorkPageSize, cmapWorkCapacity);
    if (!row) return 0;
    // Fit columns count from 1, so the shift is a - 1: with a = 8 the copies start at columns 1,
    // 8, 15 and 22.
    for (int k = 0; k < 4; ++k)
        if (!cmapMarkPlacedPart(*row, first, 1, 1 + k * (a - 1))) return 0;
    std::vector<std::uint16_t> order = cmapBuildRowOrder(second);
    int i = 0;
    int column = 0;
    for (int r = 1; r <= 2 * rows && i == 0; ++r)
        if (cmapFindFitInRows(*row, second, order.data(), r, 1, row->columns, row->rows, &column)) i = r;
    if (i == 0) return 0;
    result.row = i;
    result.column = column;
    // A start below the first map's last row means the two do not interlock.
    if (i > rows) return 0;
    cellMapPtr pair = cmapPairMapOf(2 * rows + 1, columns + a, first, second, i, column);
    if (!pair) return 0;
    cellMapPtr wide = cmapWorkingMapWith(4 * rows + 1, 4 * columns + 1, first, 1, 1);
    if (!wide || !cmapMarkPlacedPart(*wide, second, i, column)) return 0;
    std::vector<std::uint16_t> pairOrder = cmapBuildRowOrder(*pair);
    int pitch = 0;
    if (!cmapFindFitInRows(*wide, *pair, pairOrder.data(), 1, 1, wide->columns, wide->rows, &pitch)) return 0;
    result.pairPitch = pitch;
    // With 20 rows, a start at row 13 gives 0.65 and passes, while row 15 gives 0.75 and is
    // refused.
    return double(i) / rows > 0.7 || double(column) / columns > 0.7 ? 0 : 1;
}

} // namespace zorafit
