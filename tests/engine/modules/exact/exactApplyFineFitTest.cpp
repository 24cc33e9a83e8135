#include "engine/modules/exact/exactApplyFineFit.h"

#include <gtest/gtest.h>

using namespace zorafit;

namespace {

partPosnOnSheet at(double x, double y)
{
    partPosnOnSheet p;
    p.x = x;
    p.y = y;
    return p;
}

} // namespace

TEST(ExactApplyFineFit, CellsAndPositionsInBothFrames)
{
    fineFitFrame plain;
    plain.cellSize = 2;
    plain.sheetOffset = {1, 0};
    plain.reference = {0.5, 0.25};
    const struct {
        const char* what;
        partPosnOnSheet before;
        partPosnOnSheet after;
        int module4;
        int row;
        int column;
        double x;
        double y;
    } cases[] = {
        {"moved left and down", at(20, 20), at(13.5, 9.999999), 0, 6, 8, 13.5 - 20 + 100, 9.999999 - 20 + 100},
        {"module 4 truncates without the allowance", at(20, 20), at(13.5, 9.999999), 1, 5, 8, 93.5, 89.999999},
        {"a move below 1e-4 keeps the cell", at(20, 20), at(20.00005, 20), 0, 7, 7, 100, 100},
        {"a cell left of the first keeps index and position", at(20, 20), at(-5, 20), 0, 7, 7, 100, 100},
        {"module 4 checks the range too", at(20, 20), at(-5, 20), 1, 7, 7, 100, 100},
        {"beyond the last cell", at(20, 20), at(20, 124001), 1, 7, 7, 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        partPosnOnSheet out = at(100, 100);
        int row = 7;
        int column = 7;
        fitModuleApplyFineFit(plain, out, c.before, c.after, row, column, c.module4);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(column, c.column);
        EXPECT_DOUBLE_EQ(out.x, c.x);
        EXPECT_DOUBLE_EQ(out.y, c.y);
        EXPECT_DOUBLE_EQ(out.refX, out.x - 0.5);
        EXPECT_DOUBLE_EQ(out.refY, out.y - 0.25);
    }
}

TEST(ExactApplyFineFit, MirroredFrameShiftsBack)
{
    fineFitFrame m;
    m.cellSize = 1;
    m.mirrored = 1;
    m.sheetBox = {0, 0, 100, 50};
    m.partOffset = {0.5, 0};
    m.setWidth = 10;
    partPosnOnSheet out = at(70, 30);
    int row = 31;
    int column = 21;
    fitModuleApplyFineFit(m, out, at(20, 30), at(12, 25), row, column);
    EXPECT_EQ(column, 13);
    EXPECT_EQ(row, 26);
    EXPECT_DOUBLE_EQ(out.x, 100 - (12 + 10 - 0.5)); // the part's far side from the sheet's far edge
    EXPECT_DOUBLE_EQ(out.y, 25);
    // The mirrored frame keeps the column below 62000.
    column = 21;
    fitModuleApplyFineFit(m, out, at(20, 30), at(61999, 30), row, column);
    EXPECT_EQ(column, 21);
}

TEST(ExactApplyFineFit, TheRunsMirroredFrameMovesTheColumnAgainstTheCopy)
{
    fineFitFrame m;
    m.cellSize = 1;
    m.mirrored = 1; // not read: positions stay the sheet's own
    m.reference = {0.5, 0.25};
    struct row {
        double afterX;
        int startColumn, column;
        double x;
    };
    // The copy's cell origin at x 20 and mirrored column 11: right by 2.5 takes the mirrored
    // corner to column 8 and the copy 2.5 right; a move under 1e-4 keeps both; a column that
    // would fall below 1 or reach 62000 keeps the column and the position.
    const row cases[] = {{22.5, 11, 8, 102.5},
                         {20.00005, 11, 11, 100},
                         {18.0, 11, 13, 98},
                         {25.0, 3, 3, 100},
                         {19.0, 61999, 61999, 100}};
    for (const row& c : cases) {
        partPosnOnSheet out = at(100, 100);
        int r = 7, column = c.startColumn;
        fitModuleApplyMirroredFineFit(m, out, at(20, 30), at(c.afterX, 28), r, column);
        EXPECT_EQ(column, c.column) << c.afterX;
        EXPECT_DOUBLE_EQ(out.x, c.x) << c.afterX;
        EXPECT_EQ(r, 29) << c.afterX; // rows as in the plain frame
        EXPECT_DOUBLE_EQ(out.y, 98);
        EXPECT_DOUBLE_EQ(out.refX, out.x - 0.5);
        EXPECT_DOUBLE_EQ(out.refY, out.y - 0.25);
    }
}
