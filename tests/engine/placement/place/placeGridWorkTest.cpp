// The grid fit's shared steps: the rows a pattern's first copy may rise, and the cell steps a grid
// part takes from its first loaded map when its preparation left none.

#include "engine/placement/place/placeGridWork.h"

#include <gtest/gtest.h>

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
