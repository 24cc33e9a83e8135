/*
 * Compares the run-based cell map operations with slow references that look at every cell. Random
 * sheets and parts are built as dense grids, turned into maps, and put through fitting, marking
 * and gap filling; the results must match the grid answer, and the marking variants must also
 * agree with each other run for run. In a trial the fits come first and the copies of the sheet
 * map are taken next, because marking the sheet map itself changes it. Smaller tests pin down the
 * row order and the position limits.
 */
#include "engine/profiles/cellmap/cellMapFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;

namespace {

using cellMapTest::dense;
using cellMapTest::mapOf;

// Runs count columns from 1 and the grid from 0: a run with first 3 and length 2 sets indexes 2
// and 3.
dense denseOf(const cellMap& map)
{
    dense cells(map.rows, std::vector<bool>(map.columns, false));
    for (int r = 0; r < map.rows; ++r)
        for (int k = 0; k < map.row(r).runCount; ++k)
            for (int c = 0; c < map.row(r).runs[k].length; ++c)
                cells[std::size_t(r)][std::size_t(map.row(r).runs[k].first - 1 + c)] = true;
    return cells;
}

// density is the chance in percent that a cell is set; 0 leaves the grid empty and 100 fills it.
dense randomCells(std::mt19937& random, int rows, int columns, int density)
{
    dense cells(static_cast<std::size_t>(rows), std::vector<bool>(static_cast<std::size_t>(columns)));
    // A row of vector<bool> hands out proxy objects, not bool references, so the inner loop needs
    // auto&& to write to the cells.
    for (auto& row : cells)
        for (auto&& cell : row) cell = int(random() % 100) < density;
    return cells;
}

// Leftmost column >= start where every part cell lies on a free sheet cell and the part ends by last.
int denseFit(const dense& sheet, const dense& part, int partColumns, int sheetRow, int start, int last)
{
    // A part wider than the space from start to last never enters the loop and gives 0, which
    // cannot be a column because columns count from 1. Sheet rows are not checked here: the caller
    // must keep the whole part within them.
    for (int e = start; e + partColumns - 1 <= last; ++e) {
        bool ok = true;
        for (std::size_t m = 0; m < part.size() && ok; ++m)
            for (int c = 0; c < partColumns && ok; ++c)
                if (part[m][std::size_t(c)]) {
                    int column = e + c;
                    ok = column >= 1 && column <= int(sheet[0].size()) &&
                         sheet[std::size_t(sheetRow - 1) + m][std::size_t(column - 1)];
                }
        if (ok) return e;
    }
    return 0;
}

// The same runs row for row, one for one, with the same longest runs.
void expectSameRuns(const cellMap& got, const cellMap& expected)
{
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(got.rows, expected.rows);
    for (int r = 0; r < expected.rows; ++r) {
        ASSERT_EQ(got.row(r).runCount, expected.row(r).runCount) << "row " << r + 1;
        // The stored value is held against one recomputed from the expected runs, so a stale
        // longestRun is caught even when the runs agree.
        EXPECT_EQ(got.row(r).longestRun, cmapRowLongestRun(expected.row(r))) << "row " << r + 1;
        for (int k = 0; k < expected.row(r).runCount; ++k) {
            EXPECT_EQ(got.row(r).runs[k].first, expected.row(r).runs[k].first) << "row " << r + 1;
            EXPECT_EQ(got.row(r).runs[k].length, expected.row(r).runs[k].length) << "row " << r + 1;
        }
    }
}

class CellMapFit : public engineTest::fixture {};

TEST_F(CellMapFit, RowOrderPutsTheFullestRowFirst)
{
    dense cells(8, std::vector<bool>(6, false));
    cells[4] = std::vector<bool>(6, true);
    cellMapPtr map = mapOf(cells, 6);
    // Row numbers count from 1 and each appears once. Seven rows tie at no cells, and among them
    // the two end rows come before the inner ones.
    EXPECT_EQ(cmapBuildRowOrder(*map), (std::vector<std::uint16_t>{5, 1, 8, 2, 4, 6, 7, 3}));
    cellMapPtr one = mapOf(dense(1, std::vector<bool>(3, true)), 3);
    EXPECT_EQ(cmapBuildRowOrder(*one), (std::vector<std::uint16_t>{1}));
}

TEST_F(CellMapFit, FitsAgreeWithDenseReference)
{
    // The fixed seed gives the same sequence in every run, so a failing trial number can be
    // repeated. Adding or removing a random() call shifts all later trials.
    std::mt19937 random(11);
    for (int trial = 0; trial < 1500; ++trial) {
        int sheetRows = int(random() % 10) + 3, sheetColumns = int(random() % 50) + 5;
        int partRows = int(random() % sheetRows) + 1, partColumns = int(random() % 8) + 1;
        dense sheet = randomCells(random, sheetRows, sheetColumns, 60 + int(random() % 40));
        dense part = randomCells(random, partRows, partColumns, 30 + int(random() % 70));
        cellMapPtr sheetMap = mapOf(sheet, sheetColumns);
        cellMapPtr partMap = mapOf(part, partColumns);
        // Keeps the part within the sheet's rows: with 10 sheet rows and 4 part rows the start is
        // 1 to 7, and 7 + 4 - 1 = 10.
        int sheetRow = int(random() % (sheetRows - partRows + 1)) + 1;
        int start = int(random() % 10) + 1;
        // start can lie beyond last, and the part can be wider than the space left, so trials
        // without room occur too.
        int last = sheetColumns - int(random() % 4);
        SCOPED_TRACE(::testing::Message() << "trial " << trial);

        int expect = denseFit(sheet, part, partColumns, sheetRow, start, last);
        std::vector<std::uint16_t> order = cmapBuildRowOrder(*partMap);
        // Without an order and with the built one the answer must be the same; the order may
        // change the work but not the column found.
        const std::uint16_t* orders[2] = {nullptr, order.data()};
        for (const std::uint16_t* rowOrder : orders) {
            int column = 0;
            // Any extent from 0 to the number of sheet rows must leave the result unchanged, as
            // the reference does not know it.
            int extent = int(random() % (sheetRows + 1));
            int got = cmapFindFitInRows(*sheetMap, *partMap, rowOrder, sheetRow, start, last, extent, &column);
            ASSERT_EQ(got, expect ? 1 : 0);
            if (got) {
                EXPECT_EQ(column, expect);
            }
        }
        int rowColumn = 0;
        // The reference gets a sheet of just this one row, hence sheet row 1 here.
        int rowExpect = denseFit({sheet[std::size_t(sheetRow - 1)]}, {part[0]}, partColumns, 1, start, last);
        ASSERT_EQ(cmapRowFit(sheetMap->row(sheetRow - 1), partMap->row(0), partColumns, start, last, &rowColumn),
                  rowExpect ? 1 : 0);
        if (rowExpect) {
            EXPECT_EQ(rowColumn, rowExpect);
        }

        // Marking at any position, also partly off the sheet, clears exactly the part's cells there.
        int row = int(random() % (sheetRows + 4)) - 2, column = int(random() % (sheetColumns + 4)) - 3;
        dense marked = sheet, gapped = sheet;
        for (int m = 0; m < partRows; ++m) {
            int r = row + m;
            if (r < 1 || r > sheetRows) continue;
            // Both stay -1 for a part row without cells, so no column lies between them and no gap
            // is filled.
            int firstCell = -1, lastCell = -1;
            for (int c = 0; c < partColumns; ++c)
                if (part[std::size_t(m)][std::size_t(c)]) {
                    if (firstCell < 0) firstCell = c;
                    lastCell = c;
                }
            for (int c = 0; c < partColumns; ++c) {
                int s = column + c;
                if (s < 1 || s > sheetColumns) continue;
                // A gap is an empty part cell between the first and last occupied ones of its row.
                // For "#.##" only the second cell is set free; empty cells outside the two ends
                // change nothing.
                if (part[std::size_t(m)][std::size_t(c)]) marked[std::size_t(r - 1)][std::size_t(s - 1)] = false;
                else if (c > firstCell && c < lastCell) gapped[std::size_t(r - 1)][std::size_t(s - 1)] = true;
            }
        }
        cellMapPtr gapMap = cmapCopyTo(*sheetMap, cmapKind::working);
        // The same runs, one for one, as the general removal of each part run leaves.
        cellMapPtr general = cmapCopyTo(*sheetMap, cmapKind::working);
        for (int m = 0; m < partRows; ++m)
            if (row + m >= 1 && row + m <= sheetRows)
                for (int k = 0; k < partMap->row(m).runCount; ++k) {
                    const cellRun run = partMap->row(m).runs[k];
                    // The run is clipped to the sheet: with column -1, first 1 and length 4 it
                    // covers -1 to 2, so low is 1, high is 2 and two cells go.
                    int low = std::max(column + run.first - 1, 1),
                        high = std::min(column + run.first + run.length - 2, sheetColumns);
                    // A run wholly beside the sheet ends with high below low and would give a
                    // length below 1.
                    if (high >= low)
                        cmapRowRemoveCells(general->row(row + m - 1), sheetColumns, low, high - low + 1, 1, 0);
                }
        // A rectangle marks what the map of a full rectangle marks.
        cellMapPtr byMap = cmapCopyTo(*sheetMap, cmapKind::working),
                   byRectangle = cmapCopyTo(*sheetMap, cmapKind::working);
        cellMapPtr full = cmapCreate(partRows, partColumns, cmapCompactPageSize, cmapCompactRectCapacity);
        ASSERT_EQ(cmapMarkPlacedPart(*byMap, *full, row, column), 1);
        ASSERT_EQ(cmapMarkRectangle(*byRectangle, row, column, partRows, partColumns), 1);
        expectSameRuns(*byRectangle, *byMap);
        // Copies along the row, overlapping or off the sheet, marked together leave what marking
        // them one after another leaves.
        std::vector<int> along{column};
        // Steps go from 0 to partColumns + 1: 0 repeats a position, smaller steps than the width
        // overlap, and the largest leaves one column between the copies.
        for (int q = 0; q < 3; ++q) along.push_back(along.back() + int(random() % (partColumns + 2)));
        cellMapPtr together = cmapCopyTo(*sheetMap, cmapKind::working),
                   oneByOne = cmapCopyTo(*sheetMap, cmapKind::working);
        ASSERT_EQ(cmapMarkPlacedParts(*together, *partMap, row, along.data(), int(along.size())), 1);
        for (int at : along) ASSERT_EQ(cmapMarkPlacedPart(*oneByOne, *partMap, row, at), 1);
        expectSameRuns(*together, *oneByOne);
        // Marked last, since the copies above had to start from the untouched sheet.
        ASSERT_EQ(cmapMarkPlacedPart(*sheetMap, *partMap, row, column), 1);
        EXPECT_EQ(denseOf(*sheetMap), marked);
        expectSameRuns(*sheetMap, *general);
        ASSERT_EQ(cmapAddPartGaps(*gapMap, *partMap, row, column), 1);
        EXPECT_EQ(denseOf(*gapMap), gapped);
        for (int r = 0; r < sheetRows; ++r) EXPECT_EQ(sheetMap->row(r).longestRun, cmapRowLongestRun(sheetMap->row(r)));
    }
}

TEST_F(CellMapFit, PositionsPastTheLimitAreRefused)
{
    cellMapPtr sheet = cmapCreate(4, 4, 30, 900);
    cellMapPtr part = cmapCreate(1, 1, 10, 100);
    EXPECT_EQ(cmapMarkPlacedPart(*sheet, *part, 62000, 1), 0);
    EXPECT_EQ(cmapAddPartGaps(*sheet, *part, 1, 62000), 0);
    // 61999 is the last row accepted. It is far off this 4-row sheet, yet the answer is 1: a part
    // off the sheet is clipped, not refused.
    EXPECT_EQ(cmapMarkPlacedPart(*sheet, *part, 61999, 1), 1);
    int column = 0;
    EXPECT_EQ(cmapFindFitInRows(*sheet, *part, nullptr, 5, 1, 4, 0, &column), 0) << "the part would leave the sheet";
}

} // namespace
