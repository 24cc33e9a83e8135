// From a found cell to a stored copy: positions, the turned layout, the sheet list and the marks.

#include "engine/placement/place/placeStore.h"

#include "tests/engine/placement/place/placeTestSupport.h"

using namespace zorafit;
using placeTest::block;

namespace {

placeEntry entryOf(int rows, int columns, double originX = 0.5, double originY = 0.25, double refX = 2.0,
                   double refY = 3.0)
{
    placeEntry e;
    e.header.cmap = cellMapHolder(cmapCreate(rows, columns, 30, 900));
    e.map = e.header.cmap.get();
    e.header.angle = 90.0;
    e.header.originX = originX;
    e.header.originY = originY;
    e.header.refX = refX;
    e.header.refY = refY;
    e.header.boxLength = 4.0;
    e.header.boxWidth = 2.0;
    return e;
}

TEST(PlacePositionBuilders, CellsToPositions)
{
    angularCmap sheet;
    sheet.cmap = cellMapHolder(cmapCreate(10, 20, 30, 900));
    sheet.originX = 0.1;
    sheet.originY = 0.2;
    sheet.refX = 1.0;
    sheet.refY = 2.0;
    sheet.lengthRemainder = 0.3;
    placeEntry part = entryOf(2, 3);
    placeParams params;
    params.cellSize = 2.0;
    struct testCase {
        const char* what;
        int mirrored;
        int row;
        int column;
        double x, y, refX, refY; // placePositionFromCell
        double cellX, cellY;     // placeCellOriginPosition
        double mirroredX;        // placeMirroredPositionFromCell
    };
    const testCase cases[] = {
        // x = (column - 1) * 2 + 0.5 - 0.1 - 1.0; y = (row - 1) * 2 + 0.25 - 0.2 - 2.0
        {"a cell", 0, 3, 4, 5.4, 2.05, 7.4, 5.05, 4.9, 1.8, 5.4},
        {"column and row 0 count as 1", 0, 0, 0, -0.6, -1.95, 1.4, 1.05, -1.1, -2.2, -0.6},
        // Mirrored: the cell origin from the module box (none) and the remainder; the mirrored
        // builder counts the column from the far side: 20 - 4 - 3 + 2 = 15.
        {"mirrored", 1, 3, 4, 5.4, 2.05, 7.4, 5.05, 6.3, 4.0, 27.4},
    };
    for (const testCase& c : cases) {
        params.mirrored = c.mirrored;
        partPosnOnSheet p, cell, mirror;
        placePositionFromCell(sheet, part, c.row, c.column, params, p);
        placeCellOriginPosition(sheet, part, c.row, c.column, params, cell);
        placeMirroredPositionFromCell(sheet, part, c.row, c.column, params, mirror);
        EXPECT_DOUBLE_EQ(p.angle, 90.0) << c.what;
        EXPECT_NEAR(p.x, c.x, 1e-12) << c.what;
        EXPECT_NEAR(p.y, c.y, 1e-12) << c.what;
        EXPECT_NEAR(p.refX, c.refX, 1e-12) << c.what;
        EXPECT_NEAR(p.refY, c.refY, 1e-12) << c.what;
        EXPECT_NEAR(cell.x, c.cellX, 1e-12) << c.what;
        EXPECT_NEAR(cell.y, c.cellY, 1e-12) << c.what;
        EXPECT_NEAR(mirror.x, c.mirroredX, 1e-12) << c.what;
    }
}

class PlaceStore : public placeTest::fixture {};

TEST_F(PlaceStore, TheTurnedLayoutSwapsTheBoxAtAQuarterTurn)
{
    makeSheet(10, 10);
    placeEntry part = entryOf(2, 4, 0.0, 0.0, 0.0, 0.0);
    part.header.angle = 90.0;
    struct testCase {
        double nestingAngle;
        double angle, x, y, boxLength, boxWidth;
    };
    // The cell (row 2, column 3): x 2, y 1, box 4 x 2; the corner brought to the lower left is
    // turned back by the nesting angle.
    const testCase cases[] = {
        {0.0, 90.0, 2.0, 1.0, 4.0, 2.0},
        {90.0, 0.0, 1.0, -6.0, 2.0, 4.0},
        {180.0, -90.0, -6.0, -3.0, 4.0, 2.0},
        {270.0, -180.0, -3.0, 2.0, 2.0, 4.0},
    };
    for (const testCase& c : cases) {
        params.nestingAngle = c.nestingAngle;
        cmapCellToSheetPosition(worker, sheetMap, part, params, 2, 3, 0);
        const partPosnOnSheet& p = worker.candidate;
        EXPECT_NEAR(p.angle, c.angle, 1e-9) << c.nestingAngle;
        EXPECT_NEAR(p.boxLength, c.boxLength, 1e-9) << c.nestingAngle;
        EXPECT_NEAR(p.boxWidth, c.boxWidth, 1e-9) << c.nestingAngle;
        EXPECT_NEAR(p.x, c.x, 1e-9) << c.nestingAngle;
        EXPECT_NEAR(p.y, c.y, 1e-9) << c.nestingAngle;
    }
}

TEST_F(PlaceStore, CopiesOfAPartShareOneRecordOfTheSheetList)
{
    makeSheet(10, 10);
    result.sheetName = "S1";
    std::vector<std::string> texts;
    static std::vector<std::string>* seen = nullptr;
    seen = &texts;
    engine.callbacks.progress = [](int, const char* text) {
        seen->push_back(text);
        return 1;
    };
    std::size_t a = addPart("a", {{block(2, 3), 0.0}}, 2);
    std::size_t b = addPart("b", {{block(1, 1), 0.0}}, 1);
    // A mirror twin is listed under its parent's name.
    std::size_t twin = addPart("twin", {{block(1, 1), 0.0}}, 1);
    parts[twin].type.mirrorOption = 1;
    nestSetText(parts[twin].type.parentName, "a");
    params.nestExtent = 10;
    EXPECT_EQ(place(a), 2);
    EXPECT_EQ(place(b), 1);
    EXPECT_EQ(place(twin), 1);
    ASSERT_EQ(result.parts.size(), 2u);
    EXPECT_EQ(result.parts[0].copyTotal, 3);
    EXPECT_EQ(result.parts[1].copyTotal, 1);
    std::vector<partPosnOnSheet> at = positionsOf("a");
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(at[0].instance, 1);
    EXPECT_EQ(at[1].instance, 2);
    EXPECT_EQ(at[2].instance, 4);
    EXPECT_EQ(at[2].mirror, 1);
    EXPECT_EQ(at[0].placed, 1);
    EXPECT_EQ(at[0].copyCount, 1);
    EXPECT_EQ(worker.instanceCounter, 4);
    // The extents and the nest-size progress of each copy.
    EXPECT_EQ(result.columnExtent, 8);
    EXPECT_EQ(result.rowExtent, 2);
    EXPECT_EQ(params.nestExtent, 10);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "Sheet : 'S1', Instance : 1. Nest size : 3.000000 X 2.000000");
    placeResetCounter(worker);
    EXPECT_EQ(placeNextInstanceNumber(worker), 1);
}

TEST_F(PlaceStore, MarksOutsideTheSheetAreClippedAndBeyondTheLimitFail)
{
    makeSheet(4, 4);
    placeEntry part = entryOf(3, 3);
    cellMap& sheetCells = *sheetMap.cmap;
    // First row below the sheet and columns left of it: only the cells on the sheet are taken.
    ASSERT_EQ(placeMarkPart(worker, partToBeNested{}, part, -1, -1, sheetCells, params), 1);
    int free = 0;
    cmapCountCells(sheetCells, 1, 1, 4, 4, &free);
    EXPECT_EQ(free, 15);
    EXPECT_EQ(placeMarkPart(worker, partToBeNested{}, part, 62000, 1, sheetCells, params), 0);
}

} // namespace

namespace {

TEST(PlaceLocalAreaWindow, TheAreaInCellsOfTheUsableBox)
{
    struct testCase {
        const char* what;
        bool hasArea;
        double area[4];
        int mirrored;
        std::uint16_t expected[4];
    };
    const testCase cases[] = {
        {"no local area: the whole map", false, {0, 0, 0, 0}, 0, {1, 1, 10, 20}},
        {"cells wholly inside the area", true, {2.5, 1.0, 7.0, 4.0}, 0, {2, 4, 4, 7}},
        {"mirrored: columns from the far side", true, {2.5, 1.0, 7.0, 4.0}, 1, {2, 14, 4, 17}},
        {"larger than the sheet: the map's size", true, {-5.0, -5.0, 50.0, 50.0}, 0, {1, 1, 10, 20}},
        {"smaller than a cell: one row and one column", true, {3.2, 2.2, 3.4, 2.4}, 0, {4, 5, 4, 5}},
    };
    const double usable[4] = {0.0, 0.0, 20.0, 10.0};
    for (const testCase& c : cases) {
        std::uint16_t window[4] = {0, 0, 0, 0};
        placeLocalAreaWindow(c.hasArea ? c.area : nullptr, usable, 1.0, c.mirrored, 10, 20, window);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(window[i], c.expected[i]) << c.what << " " << i;
    }
    // A usable box of 20.3 holds 20 whole cells: the mirrored map counts from the 20th cell's far
    // side, so that a copy in column 18 would reach 0.2 out of the area's left side at 2.2.
    const double wider[4] = {0.0, 0.0, 20.3, 10.0};
    const double area[4] = {2.2, 1.0, 7.0, 4.0};
    std::uint16_t window[4] = {0, 0, 0, 0};
    placeLocalAreaWindow(area, wider, 1.0, 1, 10, 20, window);
    const std::uint16_t expected[4] = {2, 14, 4, 17};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(window[i], expected[i]) << i;
}

} // namespace
