// The grid fit's shared steps: the rows a pattern's first copy may rise, and the cell steps a grid
// part takes from its first loaded map when its preparation left none.

#include "engine/placement/grid/gridPattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/engine/placement/place/placeTestSupport.h"

namespace {

TEST(GridFewRowsCount, AFifthOfTheRowsOnceTheSheetHoldsACopyAndTwoAreToGo)
{
    struct row {
        bool sheetHoldsCopy;
        int stillToNest, placed, rows, expected;
    };
    const row rows[] = {
        {false, 5, 0, 9, 0}, {true, 5, 0, 9, 2}, {true, 5, 0, 14, 3}, {true, 1, 0, 9, 0},
        {true, 5, 4, 9, 0},  {true, 5, 3, 9, 2}, {true, 2, 0, 3, 0},
    };
    for (const row& c : rows) {
        zorafit::placeSheetResult result;
        if (c.sheetHoldsCopy) result.parts.emplace_back();
        zorafit::partToBeNested part;
        part.stillToNest = c.stillToNest;
        EXPECT_EQ(zorafit::gridFewRowsCount(result, part, c.rows, c.placed), c.expected)
            << c.stillToNest << " " << c.placed << " " << c.rows;
    }
}

// Copies of a stair map (two 2 x 2 blocks corner to corner) interlock: beside itself it steps 2
// columns, not its 4. The steps are measured only with the plain raster distances and only where
// none were set.
TEST(GridPitchesOfLoadedMaps, AGridPartWithoutStepsMeasuresItsFirstMap)
{
    struct row {
        int fitType, commonEdge, exactDistance, partInPart, presetSteps;
        bool measured;
        int columnStep;
    };
    const row rows[] = {
        {3, 0, 0, 0, 0, true, 2},  {2, 0, 0, 0, 0, false, 0}, {3, 1, 0, 0, 0, false, 0},
        {3, 0, 1, 0, 0, false, 0}, {3, 0, 1, 1, 0, true, 2},  {3, 0, 0, 0, 3, false, 3},
    };
    for (const row& c : rows) {
        zorafit::partToBeNested part;
        part.fitType = c.fitType;
        part.commonEdge = c.commonEdge;
        part.cluster = std::make_unique<zorafit::partClusterInfo>();
        part.cluster->columnStepCells = part.cluster->rowStepCells = static_cast<std::int16_t>(c.presetSteps);
        zorafit::placeParams params;
        params.exactDistance = c.exactDistance;
        params.partInPart = c.partInPart;
        std::vector<zorafit::placeEntry> records(1);
        records[0].header.cmap =
            zorafit::cellMapHolder(cellMapTest::mapOf(placeTest::picture({"##..", "##..", "..##", "..##"}), 4));
        records[0].map = records[0].header.cmap.get();
        EXPECT_EQ(zorafit::gridPitchesOfLoadedMaps(part, records, params), c.measured) << c.fitType << c.commonEdge;
        EXPECT_EQ(part.cluster->columnStepCells, c.columnStep) << c.fitType << c.commonEdge << c.exactDistance;
        if (c.measured) {
            EXPECT_GE(part.cluster->rowStepCells, 1);
        }
    }
}

} // namespace

// A pattern position inside the one free run of each of its rows fits without its rows being
// tested; a row of two runs (or off the sheet) gives no such run. Where the run holds, the full
// test agrees with it for a block, at every window edge.
TEST(GridClearColumns, ACopyInsideTheOneFreeRunOfItsRowsFitsAsTheFullTestFinds)
{
    using namespace zorafit;
    cellMapPtr sheet = cmapCreate(6, 12, cmapWorkPageSize, cmapWorkCapacity);
    ASSERT_TRUE(sheet);
    // Rows 1 to 3 free in columns 3 to 10, row 4 in 2 to 11, row 5 split at column 6.
    for (int r : {0, 1, 2}) {
        cmapRowRemoveCells(sheet->row(r), 12, 1, 2, 1, 0);
        cmapRowRemoveCells(sheet->row(r), 12, 11, 2, 1, 0);
    }
    cmapRowRemoveCells(sheet->row(3), 12, 1, 1, 1, 0);
    cmapRowRemoveCells(sheet->row(3), 12, 12, 1, 1, 0);
    cmapRowRemoveCells(sheet->row(4), 12, 6, 1, 1, 0);
    cmapUpdateLongestRuns(*sheet);
    cellMapPtr block = cmapCreate(2, 3, cmapCompactPageSize, cmapCompactRectCapacity);
    ASSERT_TRUE(block);
    const clearColumns first = clearColumnsOf(*sheet, 1, 2);
    EXPECT_EQ(first.first, 3);
    EXPECT_EQ(first.last, 10);
    EXPECT_EQ(clearColumnsOf(*sheet, 3, 2).last, 10);
    EXPECT_GT(clearColumnsOf(*sheet, 4, 2).first, clearColumnsOf(*sheet, 4, 2).last) << "row 5 has two runs";
    EXPECT_GT(clearColumnsOf(*sheet, 6, 2).first, clearColumnsOf(*sheet, 6, 2).last) << "row 7 is off the sheet";
    int held = 0;
    for (int lastRow : {6, 3})
        for (int lastColumn : {12, 8})
            for (int row = 0; row <= 7; ++row)
                for (int column = 0; column <= 13; ++column) {
                    const clearColumns clear = clearColumnsOf(*sheet, row, block->rows);
                    const bool holds = clear.hold(*block, row, column, std::min(6, lastRow), lastColumn);
                    const bool fits = fitsAt(*sheet, *block, nullptr, row, column, lastRow, lastColumn);
                    if (clear.first <= clear.last) EXPECT_EQ(holds, fits) << row << " " << column;
                    else EXPECT_FALSE(holds) << row << " " << column;
                    held += holds ? 1 : 0;
                }
    // Columns 3 to 8 on rows 1, 2 and 3, to 6 in the narrow window; rows 1 and 2 below row 3.
    EXPECT_EQ(held, 3 * 6 + 3 * 4 + 2 * 6 + 2 * 4);
}
