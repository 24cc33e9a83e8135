// The free place for the blade near a point of a finished layout, on hand-made maps.

#include "engine/api/live/nestBladeSearch.h"

#include "engine/profiles/cellmap/cellMapFit.h"

#include <gtest/gtest.h>

namespace {

using namespace zorafit;

// A 40 x 40 map of cells 0.5 wide, every cell taken but the block of the given rows and columns
// (from 1; an empty block leaves nothing free, rows 0 every cell free).
cellMapPtr freeCells(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    cellMapPtr map = cmapCreate(40, 40, cmapWorkPageSize, cmapWorkCapacity);
    if (firstRow == 0) return map;
    for (int i = 1; i <= 40; ++i) {
        cellMapRow& row = map->row(i - 1);
        if (i < firstRow || i > lastRow) {
            cmapMarkRange(row, 40, 1, 40);
            continue;
        }
        if (firstColumn > 1) cmapMarkRange(row, 40, 1, firstColumn - 1);
        if (lastColumn < 40) cmapMarkRange(row, 40, lastColumn + 1, 40 - lastColumn);
    }
    return map;
}

TEST(BladeSearch, TheWindowGrowsUntilTheBladeFitsOrCoversTheMap)
{
    struct row {
        const char* what;
        int block[4]; // first row, last row, first column, last column of the free cells
        double x, y;
        int found;
        double outX, outY;
    };
    // The blade is 1 wide, two cells: windows grow by ten cells on each side.
    const row rows[] = {
        {"every cell free: the first window's first row and column", {0, 0, 0, 0}, 10.0, 10.0, 1, 5.5, 5.5},
        {"near the map's corner the window is kept on the map", {0, 0, 0, 0}, 1.0, 1.0, 1, 1.0, 1.0},
        {"a free block far off: the window grows to it", {35, 37, 2, 4}, 10.0, 10.0, 1, 1.5, 18.0},
        {"a free block too small for the blade", {35, 36, 2, 4}, 10.0, 10.0, 0, -7.0, -7.0},
        {"nothing free", {1, 0, 1, 0}, 10.0, 10.0, 0, -7.0, -7.0},
    };
    const cellMapPtr blade = cmapCreate(3, 3, cmapWorkPageSize, cmapWorkCapacity);
    for (const row& r : rows) {
        const cellMapPtr free = freeCells(r.block[0], r.block[1], r.block[2], r.block[3]);
        const bladeSearchMaps maps{*free, *blade, nullptr, 0.0, 0.0, 0.5, 1.0};
        double x = -7.0, y = -7.0;
        EXPECT_EQ(bladeFindFreePlace(maps, r.x, r.y, &x, &y), r.found) << r.what;
        EXPECT_DOUBLE_EQ(x, r.outX) << r.what;
        EXPECT_DOUBLE_EQ(y, r.outY) << r.what;
    }
}

} // namespace
