// The grid fit on cell pictures: a 2 x 3 block of one orientation repeated at its own size, each
// pattern position tested once; a position the true shape cannot take is left empty rather than
// shifted, pattern rows past the window's last row are not tried, and the grid working map keeps
// a sheet's patterns from one call to the next.

#include "engine/placement/place/placeGridFit.h"
#include "engine/placement/place/placeStore.h"
#include "tests/engine/placement/place/placeTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>
#include <utility>

namespace {

using placeTest::picture;

class PlaceGridFit : public placeTest::fixture {};

TEST_F(PlaceGridFit, PatternPositionsAreTakenOnceOrLeftEmpty)
{
    struct gridCase {
        const char* name;
        int lastRow;                           // of the window
        std::set<std::pair<int, int>> corners; // lower left cells of the copies, from 0
    };
    const std::set<std::pair<int, int>> bottom{{0, 0}, {6, 0}, {9, 0}};
    const std::set<std::pair<int, int>> middle{{0, 2}, {3, 2}, {6, 2}, {9, 2}};
    const std::set<std::pair<int, int>> top{{0, 4}, {3, 4}, {6, 4}, {9, 4}};
    auto joined = [](std::initializer_list<std::set<std::pair<int, int>>> parts) {
        std::set<std::pair<int, int>> all;
        for (const auto& p : parts) all.insert(p.begin(), p.end());
        return all;
    };
    const gridCase cases[] = {
        // The blocked cell lies in the second position of the first row: the block would fit one
        // column further, but the pattern leaves that position empty.
        {"whole sheet", 6, joined({bottom, middle, top})},
        {"window of four rows", 4, joined({bottom, middle})},
    };
    for (const gridCase& c : cases) {
        SCOPED_TRACE(c.name);
        parts.clear();
        result = zorafit::placeSheetResult{};
        zorafit::placeResetCounter(worker);
        worker.clearMaps();
        const auto part = addPart("block", {{picture({"###", "###"}), 0.0}}, 20);
        parts[part].fitType = 3;
        makeSheet(picture({
            "####.#######",
            "############",
            "############",
            "############",
            "############",
            "############",
        }));
        setWindow(1, 1, c.lastRow, 12);
        params.cellSize = cellSize;
        EXPECT_EQ(place(part), static_cast<int>(c.corners.size()));
        std::set<std::pair<int, int>> corners;
        for (const zorafit::partPosnOnSheet& p : positionsOf("block")) {
            EXPECT_DOUBLE_EQ(p.angle, 0.0);
            corners.insert({static_cast<int>(p.x), static_cast<int>(p.y)});
        }
        EXPECT_EQ(corners, c.corners);
    }
}

// Fit type 5 goes column by column: the first pattern row, then only the first copy's column;
// the copy beside it in the second row ends the pattern, and the copies are stored column by
// column.
TEST_F(PlaceGridFit, FitTypeFiveKeepsToTheFirstColumnAfterTheFirstRow)
{
    const auto part = addPart("block", {{picture({"###", "###"}), 0.0}}, 6);
    parts[part].fitType = 3;
    parts[part].fitType5Marker = 1;
    params.cellSize = cellSize;
    makeSheet(6, 12);
    EXPECT_EQ(place(part), 6);
    std::vector<std::pair<int, int>> corners;
    for (const zorafit::partPosnOnSheet& p : positionsOf("block"))
        corners.emplace_back(static_cast<int>(p.x), static_cast<int>(p.y));
    ASSERT_EQ(corners.size(), 6u);
    const std::vector<std::pair<int, int>> firstCycle{{0, 0}, {0, 2}, {3, 0}, {6, 0}, {9, 0}};
    EXPECT_EQ(std::vector(corners.begin(), corners.begin() + 5), firstCycle);
    EXPECT_NE(corners[5], std::make_pair(3, 2));
}

// A later call on the same sheet starts its pattern clear of the rectangles of the earlier one
// (each copy's cells and one more column), where the sheet alone would let it start right beside
// them; on the next sheet those rectangles are gone.
TEST_F(PlaceGridFit, LaterCallsOnTheSheetKeepClearOfEarlierPatterns)
{
    const auto part = addPart("block", {{picture({"###", "###"}), 0.0}}, 2);
    parts[part].fitType = 3;
    params.cellSize = cellSize;
    for (int sheetCount = 0; sheetCount < 2; ++sheetCount) {
        SCOPED_TRACE(sheetCount);
        result = zorafit::placeSheetResult{};
        zorafit::placeResetCounter(worker);
        makeSheet(2, 12);
        parts[part].stillToNest = 2;
        EXPECT_EQ(place(part), 2);
        parts[part].stillToNest = 1;
        EXPECT_EQ(place(part), 1);
        const std::vector<zorafit::partPosnOnSheet> placed = positionsOf("block");
        ASSERT_EQ(placed.size(), 3u);
        EXPECT_DOUBLE_EQ(placed[0].x, 0.0);
        EXPECT_DOUBLE_EQ(placed[1].x, 3.0);
        EXPECT_DOUBLE_EQ(placed[2].x, 7.0);
    }
}

// A copy the orientation search places in a run with grid parts takes its whole rectangle off the
// grid working map: a later pattern does not start in the notch under its arch, which the sheet
// alone leaves free and the lowest of all places.
TEST_F(PlaceGridFit, APatternDoesNotStartInsideAnEarlierCopysRectangle)
{
    struct runCase {
        int gridParts; // of the run's order
        double x;      // where the grid part's copy goes
    };
    for (const runCase& c : {runCase{0, 1.0}, runCase{1, 4.0}}) {
        SCOPED_TRACE(c.gridParts);
        parts.clear();
        result = zorafit::placeSheetResult{};
        zorafit::placeResetCounter(worker);
        worker.clearMaps();
        params = zorafit::placeParams{};
        params.cellSize = cellSize;
        params.gridPartsInRun = c.gridParts;
        const auto arch = addPart("arch", {{picture({"#..#", "####"}), 0.0}}, 1);
        parts[arch].fitType = 2;
        const auto bar = addPart("bar", {{picture({"##"}), 0.0}}, 1);
        parts[bar].fitType = 3;
        makeSheet(2, 12);
        EXPECT_EQ(place(arch), 1);
        EXPECT_EQ(place(bar), 1);
        const std::vector<zorafit::partPosnOnSheet> placed = positionsOf("bar");
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_DOUBLE_EQ(placed[0].x, c.x);
        EXPECT_DOUBLE_EQ(placed[0].y, 0.0);
    }
}

} // namespace
