#include "engine/placement/grid/gridShift.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorafit {
namespace {

gridNode at(int patternRow, int patternColumn, int row, int column)
{
    gridNode n;
    n.patternRow = patternRow;
    n.patternColumn = patternColumn;
    n.row = static_cast<std::uint16_t>(row);
    n.column = static_cast<std::uint16_t>(column);
    return n;
}

// A run along the row starts at the first copy, after a gap in the pattern columns, and in every
// new pattern row, also where its first column is one past the row before's last: the copy left
// of it in its own row is missing, and whatever refused that position may stand in its way.
TEST(GridShift, RunsStartAtGapsAndNewRows)
{
    const gridNodeList nodes = {at(1, 3, 1, 5), at(1, 4, 1, 8), at(1, 6, 1, 14),
                                at(2, 1, 4, 1), at(2, 2, 4, 4), at(3, 3, 7, 7)};
    std::vector<int> starts;
    for (const gridShiftEntry& e : gridShiftEntries(nodes))
        if (e.runStart) starts.push_back(e.position);
    EXPECT_EQ(starts, (std::vector<int>{0, 2, 3, 5}));
}

// The shift splits into whole cells off the first row or column and the rest in length units,
// which together make the shift; the nodes' cells go down by the whole cells, never below 0.
TEST(GridShift, ShiftsSplitIntoWholeCellsAndARemainder)
{
    struct splitCase {
        double shift, cellSize;
        int rowCells;
        double rowRemainder;
        int columnCells;
        double columnRemainder;
    };
    const splitCase cases[] = {
        {0.0, 0.25, 0, 0.0, 0, 0.0},  {-0.1, 0.25, 0, -0.1, 0, -0.1}, {-0.6, 0.25, 2, -0.1, 2, -0.1},
        {-0.5, 0.25, 2, 0.0, 2, 0.0}, {-3.0, 1.0, 3, 0.0, 3, 0.0},
    };
    for (const splitCase& c : cases) {
        SCOPED_TRACE(c.shift);
        const gridShiftSplit row = gridRowShiftSplit(c.shift, c.cellSize);
        EXPECT_EQ(row.cells, c.rowCells);
        EXPECT_NEAR(row.remainder, c.rowRemainder, 1e-9);
        EXPECT_NEAR(-row.cells * c.cellSize + row.remainder, c.shift, 1e-9);
        const gridShiftSplit column = gridColumnShiftSplit(c.shift, c.cellSize);
        EXPECT_EQ(column.cells, c.columnCells);
        EXPECT_NEAR(column.remainder, c.columnRemainder, 1e-9);
    }
    gridNodeList nodes = {at(1, 1, 3, 5), at(2, 1, 1, 2)};
    gridNodesShiftRows(nodes, -0.6, 0.25);
    gridNodesShiftColumns(nodes, -0.75, 0.25);
    EXPECT_EQ(nodes[0].row, 1);
    EXPECT_EQ(nodes[0].column, 2);
    EXPECT_EQ(nodes[1].row, 0);
    EXPECT_EQ(nodes[1].column, 0);
    // More than half the smaller side of a 4 x 6 cell part (0.5 at cell size 0.25) is no shift.
    EXPECT_DOUBLE_EQ(gridShiftWithinLimit(-0.5, 4, 6, 0.25), -0.5);
    EXPECT_DOUBLE_EQ(gridShiftWithinLimit(-0.51, 4, 6, 0.25), 0.0);
}

} // namespace
} // namespace zorafit
