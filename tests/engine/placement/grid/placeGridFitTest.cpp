// The grid fit on cell pictures: a 2 x 3 block of one orientation repeated at its own size, each
// pattern position tested once; a position the true shape cannot take is left empty rather than
// shifted, pattern rows past the window's last row are not tried, and the grid working map keeps
// a sheet's patterns from one call to the next.

#include "engine/placement/grid/placeGridFit.h"
#include "engine/placement/place/placeStore.h"
#include "tests/engine/placement/grid/gridFitFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using placeTest::picture;

class PlaceGridFit : public placeTest::gridFitFixture {};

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
    auto joined = [](std::initializer_list<std::set<std::pair<int, int>>> rows) {
        std::set<std::pair<int, int>> all;
        for (const auto& p : rows) all.insert(p.begin(), p.end());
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
    parts[part].fillByColumns = true;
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

// A pattern that ends at a blocked row leaves the sheet above it free: the next cycle's first copy
// is searched over the whole window, not only up to the rows already nested.
TEST_F(PlaceGridFit, ANewCycleStartsAboveTheNestedRows)
{
    const auto part = addPart("block", {{picture({"###", "###"}), 0.0}}, 8);
    parts[part].fitType = 3;
    makeSheet(picture({
        "############",
        "############",
        "............",
        "############",
        "############",
        "############",
        "############",
    }));
    EXPECT_EQ(place(part), 8);
    for (const zorafit::partPosnOnSheet& p : positionsOf("block")) EXPECT_TRUE(p.y < 1.5 || p.y > 2.5) << p.y;
}

// A copy the orientation search places in a run with grid parts takes its whole rectangle off the
// grid working map: a later pattern does not start in the notch under its arch, which the sheet
// alone leaves free and the lowest of all places.
// A column step shorter than the block with a row step longer than it: the copies along the row
// would share cells, so each is tested against the copies taken before it and the pattern keeps
// only the positions clear of them (every other step here).
TEST_F(PlaceGridFit, ACopyIsNotTakenOverAnEarlierCopyOfItsPattern)
{
    params.cellSize = cellSize;
    const auto part = addPart("block", {{picture({"###", "###"}), 0.0}}, 20);
    parts[part].fitType = 3;
    auto cluster = std::make_unique<zorafit::partClusterInfo>();
    cluster->columnStepCells = 2;
    cluster->rowStepCells = 3;
    parts[part].cluster = std::move(cluster);
    makeSheet(3, 12);
    EXPECT_EQ(place(part), 3);
    std::set<std::pair<int, int>> corners;
    for (const zorafit::partPosnOnSheet& p : positionsOf("block"))
        corners.insert({static_cast<int>(p.x), static_cast<int>(p.y)});
    EXPECT_EQ(corners, (std::set<std::pair<int, int>>{{0, 0}, {4, 0}, {8, 0}}));
}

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

// In the exact modes the module answers the pattern's free travels and box tests and stores its
// copies; this one answers from the test's values and keeps the positions it is given.
class travelModule : public zorafit::placeModules {
public:
    double down = 0.0;                         // the free travel towards smaller y
    double left = 0.0;                         // and towards smaller x
    bool blockLone = false;                    // a lone copy meets something at once: only whole rows move
    std::vector<zorafit::geomBox> placedBoxes; // the boxes of what the sheet holds
    std::vector<zorafit::partPosnOnSheet> stored;

    // The 3 x 2 block's set, with its min corner on the placement.
    bool exactSetBox(const zorafit::partToBeNested&, const zorafit::partPosnOnSheet& at, const zorafit::placeParams&,
                     zorafit::geomBox& box) override
    {
        box = {at.x, at.y, at.x + 3.0, at.y + 2.0};
        return true;
    }
    int placedBoxIsFree(int, const zorafit::geomBox& box) const override
    {
        for (const zorafit::geomBox& p : placedBoxes)
            if (box.xmin < p.xmax - 1e-9 && p.xmin < box.xmax - 1e-9 && box.ymin < p.ymax - 1e-9 &&
                p.ymin < box.ymax - 1e-9)
                return 0;
        return 1;
    }

    double gridFreeTravel(const zorafit::partToBeNested&, const std::vector<zorafit::partPosnOnSheet>& origins,
                          int direction) override
    {
        if (blockLone && origins.size() == 1) return 0.0;
        return direction == 4 ? down : left;
    }
    int gridStoreAt(zorafit::partToBeNested&, const zorafit::partPosnOnSheet (&pair)[2], int, int) override
    {
        stored.push_back(pair[0]);
        return 1;
    }
    bool exactFineFitStore(zorafit::partToBeNested&, const zorafit::partPosnOnSheet (&pair)[2], int, int) override
    {
        stored.push_back(pair[0]);
        return true;
    }
};

class PlaceGridFitExact : public placeTest::gridFitFixture {
protected:
    // A 3 x 2 block of fit type 3 whose pattern steps 3.4 along the rows and 2.5 up them.
    std::size_t exactBlock(int copies)
    {
        const auto part = addPart("block", {{picture({"###", "###"}), 0.0}}, copies);
        parts[part].fitType = 3;
        auto cluster = std::make_unique<zorafit::partClusterInfo>();
        cluster->columnStep = 3.4;
        cluster->rowStep = 2.5;
        parts[part].cluster = std::move(cluster);
        params.cellSize = cellSize;
        params.exactDistance = 1;
        worker.modules = &module;
        return part;
    }
    // A new sheet with nothing on it, for the next case of a table.
    void restart()
    {
        result = zorafit::placeSheetResult{};
        zorafit::placeResetCounter(worker);
        worker.clearMaps();
        parts.clear();
        module.stored.clear();
    }
    std::vector<std::pair<double, double>> storedCorners() const
    {
        std::vector<std::pair<double, double>> out;
        for (const zorafit::partPosnOnSheet& p : module.stored) out.emplace_back(p.x, p.y);
        return out;
    }

    travelModule module;
};

void expectCorners(const std::vector<std::pair<double, double>>& got,
                   const std::vector<std::pair<double, double>>& want)
{
    ASSERT_GE(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-6) << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-6) << i;
    }
}

// The copies lie whole pitches apart in length units, though their cells are whole cells: the
// pattern is collected, then stored in its order.
TEST_F(PlaceGridFitExact, CopiesLieExactlyOnePitchApart)
{
    const auto part = exactBlock(6);
    makeSheet(6, 14);
    EXPECT_EQ(place(part), 6);
    expectCorners(storedCorners(), {{0, 0}, {3.4, 0}, {6.8, 0}, {10.2, 0}, {0, 2.5}, {3.4, 2.5}});
}

// A pattern step shorter than a cell is refused: stepping by its length would leave every copy in
// the cell of the one before.
TEST_F(PlaceGridFitExact, StepsBelowOneCellAreRefused)
{
    struct stepCase {
        double column, row;
        int placed;
    };
    for (const stepCase& c : {stepCase{0.5, 2.5, 0}, stepCase{3.4, 0.99, 0}, stepCase{3.4, 2.5, 6}}) {
        SCOPED_TRACE(c.column);
        restart();
        const auto part = exactBlock(6);
        parts[part].cluster->columnStep = c.column;
        parts[part].cluster->rowStep = c.row;
        makeSheet(6, 14);
        EXPECT_EQ(place(part), c.placed);
    }
}

// The second position's cell is taken on the sheet one column into it; the raster refuses it.
// The exact test takes it when the raster has room at the next whole cell, the copy's box at the
// position meets nothing placed (touching is free) and the copy can slide left from that cell onto
// the position; it leaves it empty when either meets something.
TEST_F(PlaceGridFitExact, APositionTheRasterRefusesIsTakenWhenTheOutlinesAllowIt)
{
    struct refusedCase {
        const char* name;
        std::vector<zorafit::geomBox> placed; // what stands in the taken cell
        double left;                          // the free travel from the next whole cell
        std::vector<std::pair<double, double>> corners;
    };
    const std::vector<std::pair<double, double>> all{{0, 0}, {3.4, 0}, {6.8, 0}, {10.2, 0}};
    const std::vector<std::pair<double, double>> withoutSecond{{0, 0}, {6.8, 0}, {10.2, 0}};
    const refusedCase cases[] = {
        {"nothing in the way", {}, -1000000.0, all},
        {"free far enough", {}, -0.6, all},
        {"met on the slide", {}, -0.3, withoutSecond},
        {"a box touching the copy", {{3.0, 0.0, 3.4, 1.0}}, -1000000.0, all},
        {"a box the copy meets", {{3.0, 0.0, 3.7, 1.0}}, -1000000.0, withoutSecond},
    };
    for (const refusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        const auto part = exactBlock(static_cast<int>(c.corners.size()));
        module.placedBoxes = c.placed;
        module.left = c.left;
        makeSheet(picture({"###.##########", "##############"}));
        EXPECT_EQ(place(part), static_cast<int>(c.corners.size()));
        expectCorners(storedCorners(), c.corners);
    }
}

// With copies of an earlier part on the sheet, a pattern that starts above the first row moves
// down as far as its first row may go together, and one that starts right of the first column
// moves left; a shift of more than half the part's smaller side (2 cells) is not made.
TEST_F(PlaceGridFitExact, ShiftsOfMoreThanHalfThePartAreNotMade)
{
    struct shiftCase {
        const char* name;
        std::vector<std::string> sheet; // rows from the bottom
        double down, left;
        std::pair<double, double> first; // the first copy's corner
    };
    const std::vector<std::string> lowRowTaken{"..............", "##############", "##############", "##############"};
    const std::vector<std::string> firstColumnTaken(4, ".#############");
    const shiftCase cases[] = {
        {"down by three quarters", lowRowTaken, -0.75, 0, {0, 0.25}},
        {"down by one cell", lowRowTaken, -1.0, 0, {0, 0}},
        {"down by one and a half", lowRowTaken, -1.5, 0, {0, 1}},
        {"down with nothing met", lowRowTaken, -1000000.0, 0, {0, 1}},
        {"left by half a cell", firstColumnTaken, 0, -0.5, {0.5, 0}},
        {"left by two cells", firstColumnTaken, 0, -2.0, {1, 0}},
    };
    for (const shiftCase& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        result.parts.emplace_back(); // an earlier part's copies, up to the sheet's top
        params.nestExtent = 4;
        const auto part = exactBlock(2);
        module.down = c.down;
        module.left = c.left;
        makeSheet(picture(c.sheet));
        EXPECT_EQ(place(part), 2);
        expectCorners(storedCorners(), {c.first, {c.first.first + 3.4, c.first.second}});
    }
}

// After the first row moved down by three quarters of a cell the second row lies that much
// lower than its pattern offset: it is tested at the cell it will lie in (row 3), where the taken
// cell in column 5 refuses the copy at x 3.4 (the cell above would have taken it), and the exact
// test finds its box meeting what stands there.
TEST_F(PlaceGridFitExact, AfterARowShiftTheNextRowIsTestedWhereItWillLie)
{
    const auto part = exactBlock(4);
    result.parts.emplace_back();
    params.nestExtent = 6;
    module.down = -0.75;
    module.blockLone = true;
    module.placedBoxes = {{4.0, 2.0, 5.0, 3.0}};
    makeSheet(picture({"...........", "###########", "####.######", "###########", "###########", "###########"}));
    EXPECT_EQ(place(part), 4);
    expectCorners(storedCorners(), {{0, 0.25}, {6.8, 0.25}, {0, 2.75}, {6.8, 2.75}});
}

// A working map with no room left sends the first copy to the sheet map, which is searched from
// the window's first row, not from where the working map's search gave up.
TEST_F(PlaceGridFit, TheSheetMapIsSearchedFromTheFirstRowWhenTheWorkingMapIsFull)
{
    const auto part = addPart("block", {{picture({"##", "##"}), 0.0}}, 1);
    parts[part].fitType = 3;
    params.cellSize = cellSize;
    params.nestExtent = 6;
    makeSheet(6, 12);
    ASSERT_TRUE(zorafit::keepWorkArea(worker, sheetMap));
    const zorafit::cellMapPtr everything = zorafit::fullRectangle(6, 12);
    ASSERT_TRUE(zorafit::markWorkRectangle(worker, *everything, 1, 1));
    EXPECT_EQ(place(part), 1);
    const std::vector<zorafit::partPosnOnSheet> placed = positionsOf("block");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_DOUBLE_EQ(placed[0].x, 0.0);
    EXPECT_DOUBLE_EQ(placed[0].y, 0.0);
}

} // namespace
