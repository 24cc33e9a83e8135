/*
 * Checks how a sheet record becomes the cell map that parts are nested on: its size after the
 * collar, its origin and reference point at each turn, and the window that limits nesting to a
 * local area. The tests build a 100 x 50 sheet, pass it to sheetPrepare() with the shared
 * parameters, and compare both the filled map record and the sizes written back to the sheet. The
 * last test covers the separate step that derives turn and flip from the sheet's corner and
 * direction.
 */
#include "engine/api/run/runSheetPrepare.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/api/run/runOrder.h"
#include "engine/base/nestEngine.h"
#include "engine/profiles/drawing/dwgDebugWriters.h"
#include "tests/engine/support/orderFixture.h"

using namespace engineTest;
using namespace zorafit;

namespace {

class SheetPrepare : public orderFixture {
protected:
    // A 100 x 50 rectangle nested with collar C and cell 1 at the turn.
    sheetRecord rectangle(double c, double angle)
    {
        // Besides building the sheet this sets the cell size, edge offset and turn in params, so a
        // later call also changes the settings for sheets built before it.
        sheetRecord s;
        nestSetText(s.name, "plate");
        s.shape.kind = partShapeRectangle;
        s.shape.x0 = s.shape.y0 = 0.0;
        s.shape.x1 = 100.0;
        s.shape.y1 = 50.0;
        params.Resolution = 1.0;
        params.SheetEdgeOffset = c;
        params.SheetRotationAngle = angle;
        return s;
    }

    nestParameters params;
    angularCmap record;
    std::unique_ptr<nestDrawing> cache;
};

TEST_F(SheetPrepare, RectangleMapsItsUsableBoxInTheTurnedFrame)
{
    struct prepareCase {
        double angle;
        int rows, columns;
        double refX, refY;
    };
    // A collar of 1 leaves 98 x 48 cells, and a quarter turn swaps rows and columns. The reference
    // point is the shift that brings the turned sheet back to zero: at 90 degrees a point (x, y)
    // goes to (-y, x), x then runs from -50 to 0, and the shift is 50.
    const prepareCase cases[] = {
        {0.0, 48, 98, 0.0, 0.0},
        {90.0, 98, 48, 50.0, 0.0},
        {180.0, 48, 98, 100.0, 50.0},
        {270.0, 98, 48, 0.0, 100.0},
    };
    for (const prepareCase& c : cases) {
        SCOPED_TRACE(c.angle);
        sheetRecord s = rectangle(1.0, c.angle);
        ASSERT_EQ(sheetPrepare(s, params, record, cache), 1);
        EXPECT_DOUBLE_EQ(record.originX, -1.0);
        EXPECT_DOUBLE_EQ(record.originY, -1.0);
        EXPECT_DOUBLE_EQ(record.refX, c.refX);
        EXPECT_DOUBLE_EQ(record.refY, c.refY);
        EXPECT_DOUBLE_EQ(s.length, 100.0); // the record keeps the sheet's own sides
        EXPECT_DOUBLE_EQ(s.width, 50.0);
        EXPECT_DOUBLE_EQ(s.usableLength, 98.0);
        EXPECT_DOUBLE_EQ(s.usableWidth, 48.0);
        EXPECT_DOUBLE_EQ(s.area, 5000.0);
        ASSERT_TRUE(record.cmap);
        EXPECT_EQ(record.cmap->rows, c.rows);
        EXPECT_EQ(record.cmap->columns, c.columns);
        // Cells count from 1, and without a local area the window spans the whole map.
        EXPECT_EQ(record.windowFirstRow, 1);
        EXPECT_EQ(record.windowLastRow, c.rows);
        EXPECT_EQ(record.windowLastColumn, c.columns);
    }
}

TEST_F(SheetPrepare, FourCollarWidthsAndPreferredLocalArea)
{
    sheetRecord s = rectangle(1.0, 0.0);
    s.collarKind = 1;
    s.collarLeft = 2.0, s.collarBottom = 3.0, s.collarRight = 4.0, s.collarTop = 5.0;
    params.Clearance = 1.0;
    ASSERT_EQ(sheetPrepare(s, params, record, cache), 1);
    // Each side loses its own width plus half the clearance, and the edge offset of 1 plays no
    // part: 2 + 0.5 gives 2.5 at the left, 4 + 0.5 gives 4.5 at the right, and 100 - 2.5 - 4.5
    // leaves 93.
    EXPECT_DOUBLE_EQ(record.originX, -2.5);
    EXPECT_DOUBLE_EQ(record.originY, -3.5);
    EXPECT_DOUBLE_EQ(s.usableLength, 93.0);
    EXPECT_DOUBLE_EQ(s.usableWidth, 41.0);

    // Preferring the local area drops a collar of one width, whatever the run's edge offset.
    sheetRecord local = rectangle(3.0, 0.0);
    local.preferLocalArea = 1;
    ASSERT_EQ(sheetPrepare(local, params, record, cache), 1);
    EXPECT_DOUBLE_EQ(local.usableLength, 100.0);
}

TEST_F(SheetPrepare, LocalAreaBecomesTheMapWindowClampedToTheMap)
{
    struct windowCase {
        double x0, y0, x1, y1;
        int first[2], last[2]; // row, column
    };
    // With collar 1 and cell 1, column k covers x from k to k + 1, so an area from 10 to 20 starts
    // in cell 10 and ends in cell 19. An area larger than the sheet is cut to the 48 rows and 98
    // columns of the map.
    const windowCase cases[] = {
        {10, 10, 20, 20, {10, 10}, {19, 19}},
        {-50, -50, 500, 500, {1, 1}, {48, 98}},
    };
    for (const windowCase& c : cases) {
        sheetRecord s = rectangle(1.0, 0.0);
        s.localArea.windowFlag = 1;
        s.localArea.present = 1;
        s.localArea.minX = c.x0, s.localArea.minY = c.y0, s.localArea.maxX = c.x1, s.localArea.maxY = c.y1;
        ASSERT_EQ(sheetPrepare(s, params, record, cache), 1);
        EXPECT_EQ(record.windowFirstRow, c.first[0]);
        EXPECT_EQ(record.windowFirstColumn, c.first[1]);
        EXPECT_EQ(record.windowLastRow, c.last[0]);
        EXPECT_EQ(record.windowLastColumn, c.last[1]);
    }
}

TEST_F(SheetPrepare, TooSmallSheetAndMissingOutlineAreReported)
{
    // The collar takes 49.6 of the width of 50 and leaves 0.4, less than one cell, although the
    // length would still do.
    sheetRecord s = rectangle(24.8, 0.0);
    EXPECT_EQ(sheetPrepare(s, params, record, cache), 0);
    EXPECT_EQ(numbers(), (std::vector<int>{705, 707}));
    errors().clear();
    sheetRecord outline = rectangle(0.0, 0.0);
    outline.shape.kind = partShapeNone;
    ASSERT_EQ(NAddSheetInfo("plate", 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.0, 0, 0), 1);
    EXPECT_EQ(sheetPrepare(outline, params, record, cache), 0);
    EXPECT_EQ(numbers(), (std::vector<int>{710}));
}

TEST_F(SheetPrepare, ScriptOutputWritesTheSheetRectangleUnturned)
{
    const std::filesystem::path scripts = folder / "scripts";
    sheetRecord s = rectangle(1.0, 90.0);
    // The dot in the name becomes an underscore in the file name, plate_1.scr.
    nestSetText(s.name, "plate.1");
    ASSERT_EQ(sheetPrepare(s, params, record, cache), 1);
    // The first prepare ran with script output off, so a file found later must come from the
    // second one.
    EXPECT_FALSE(std::filesystem::exists(scripts / "plate_1.scr"));
    ASSERT_EQ(dwgSetScriptGeneration(1, scripts.string()), 1);
    ASSERT_EQ(sheetPrepare(s, params, record, cache), 1);
    const std::string text = readFile(scripts / "plate_1.scr");
    EXPECT_NE(text.find("100.000000,50.000000"), std::string::npos) << text;
    // Switched off again so that the setting does not outlast this test.
    dwgSetScriptGeneration(0, scripts.string());
}

TEST(SheetFrame, CornerAndDirectionGiveTheTurnAndFlip)
{
    struct frameCase {
        int corner, direction;
        double angle;
        int flip;
    };
    // Direction 1 gives the quarter turns 90 and 270, direction 2 gives 0 and 180. The flip is set
    // for odd corners in direction 1 and for even corners in direction 2.
    const frameCase cases[] = {
        {1, 1, 90.0, 1}, {2, 1, 270.0, 0}, {3, 1, 270.0, 1}, {4, 1, 90.0, 0},
        {1, 2, 0.0, 0},  {2, 2, 0.0, 1},   {3, 2, 180.0, 0}, {4, 2, 180.0, 1},
    };
    for (const frameCase& c : cases) {
        // Neither start value is an expected result, so an output left unwritten fails the test.
        double angle = -1.0;
        int flip = -1;
        runSheetFrame(c.corner, c.direction, &angle, &flip);
        EXPECT_EQ(angle, c.angle) << c.corner << " " << c.direction;
        EXPECT_EQ(flip, c.flip) << c.corner << " " << c.direction;
    }
}

} // namespace
