/*
 * Exercises run-length cell maps, in which a row is an ordered list of runs, each holding a first
 * column counted from 1 and a length. Rows are built from literal runs or from dense bitmaps,
 * changed by the row and map operations, then read back as plain run lists for comparison. The
 * fixed examples pin down merging, splitting, clipping, limits and error numbers, while the seeded
 * random trials repeat the same operations on a bitmap and expect equal runs. The later tests
 * cover ownership, so copies must outlive their source, and the invariant checks, which must
 * answer false on damaged maps. Rows are indexed from 0 through row(), but the counting and
 * last-used-row functions number them from 1.
 */
#include "engine/profiles/cellmap/cellMap.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "engine/base/nestError.h"
#include "engine/base/nestInvariant.h"
#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;

namespace {

using cellMapTest::runList;
using cellMapTest::runsOf;
using denseRow = std::vector<bool>; // index 0 is column 1

// Routes engine errors to the recorder, so a test can check through errors() which messages an
// operation reported, or that it reported none.
class CellMap : public engineTest::fixture {
protected:
    CellMap() { engine.callbacks.error = engineTest::recordError; }
};

// Writes the runs in the order given, without sorting or merging, and sets no totals or longest
// run; a caller that needs those must recount them, as mapOfRows does. A small capacity makes a
// row that is already full, which the overflow tests rely on.
cellMapRow makeRow(const runList& runs, int capacity = 900)
{
    cellMapRow row;
    row.runs = cellRunList(30, capacity);
    for (auto [first, length] : runs) {
        *row.runs.itemAt(row.runCount) = cellRun{std::uint16_t(first), std::uint16_t(length)};
        // Raised only after the slot is written, because the old count is the index of the free
        // slot.
        ++row.runCount;
    }
    return row;
}

// Gives the one canonical run list of a bitmap: ascending, with at least one clear cell between
// runs. Cells {1,1,0,1} become (1,2) and (4,1). Comparing with this form therefore also proves
// that an operation merged runs that touch.
runList runsOfDense(const denseRow& cells)
{
    runList out;
    int n = int(cells.size());
    for (int c = 0; c < n;) {
        if (!cells[std::size_t(c)]) {
            ++c;
            continue;
        }
        int start = c;
        while (c < n && cells[std::size_t(c)]) ++c;
        out.emplace_back(start + 1, c - start);
    }
    return out;
}

denseRow randomDense(std::mt19937& random, int columns)
{
    denseRow cells(static_cast<std::size_t>(columns));
    // The percentage lies between 5 and 94, so trials range from sparse rows with short runs to
    // nearly full rows with long ones.
    int density = int(random() % 90) + 5;
    // The elements of vector<bool> are proxy objects returned by value, so a plain auto& would not
    // bind to them; auto&& does, and the assignment still reaches the stored bit.
    for (auto&& cell : cells) cell = int(random() % 100) < density;
    return cells;
}

cellMapPtr mapOfRows(const std::vector<denseRow>& rows, int columns)
{
    cellMapPtr map = cmapCreateEmpty(int(rows.size()), columns);
    for (std::size_t r = 0; r < rows.size(); ++r) map->row(int(r)) = makeRow(runsOfDense(rows[r]));
    // The rows were replaced by ones without totals or longest runs, so these are recounted before
    // a test compares them.
    cmapRowStatistics(*map);
    return map;
}

TEST_F(CellMap, RectanglesSizeByKind)
{
    struct row {
        double rowExtent, columnExtent, cell;
        cmapKind kind;
        int rows, columns;
    };
    // A partly covered cell counts as a whole one: 10.2 by 3.1 at cell size 1 gives 11 rows and 4
    // columns. A cell size of 2 halves both counts, from 1000 by 500 to 500 by 250.
    for (const row& c :
         {row{1000, 500, 1.0, cmapKind::working, 1000, 500}, row{1000, 500, 2.0, cmapKind::working, 500, 250},
          row{10.2, 3.1, 1.0, cmapKind::compact, 11, 4}}) {
        cellMapPtr map = cmapFromRectangle(c.rowExtent, c.columnExtent, c.cell, c.kind);
        ASSERT_TRUE(map);
        EXPECT_EQ(map->rows, c.rows);
        EXPECT_EQ(map->columns, c.columns);
        // A new map starts completely filled, with a single run over all columns even in its last
        // row.
        EXPECT_EQ(runsOf(map->row(c.rows - 1)), (runList{{1, c.columns}}));
        EXPECT_EQ(map->row(0).longestRun, c.columns);
        EXPECT_EQ(map->row(0).runs.capacity(), c.kind == cmapKind::working ? 900 : 100);
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(CellMap, RectangleLimitsReportTheirMessages)
{
    engine.currentSheetName = "S1";
    engine.currentPartName = "P1";
    EXPECT_FALSE(cmapFromRectangle(0.5, 500, 1.0, cmapKind::working));
    EXPECT_FALSE(cmapFromRectangle(60001, 10, 1.0, cmapKind::working));
    EXPECT_FALSE(cmapFromRectangle(10, 60000.5, 1.0, cmapKind::compact));
    // The quotient 1e600 is beyond the range of a double, so the size check has to cope with a
    // value that no integer can hold.
    EXPECT_FALSE(cmapFromRectangle(1e300, 10, 1e-300, cmapKind::compact));
    EXPECT_FALSE(cmapFromRectangle(0.00005, 10, 1.0, cmapKind::compact)); // below the extent tolerance: silent
    // Four of the five refusals report an error; the last returns an empty pointer and adds
    // nothing. The kind selects the wording and number: working maps name the sheet (705, 704),
    // compact maps name the part (604).
    ASSERT_EQ(errors().size(), 4u);
    EXPECT_EQ(errors()[0].number, 705);
    EXPECT_EQ(errors()[0].text, "Sheet : S1. Size too small.");
    EXPECT_EQ(errors()[1].number, 704);
    EXPECT_EQ(errors()[2].number, 604);
    EXPECT_EQ(errors()[2].text, "Part : P1. Size too big.");
    EXPECT_EQ(errors()[2].severity, 1);
    EXPECT_EQ(errors()[2].outputMode, 3);
    // The limit is inclusive: 60000 rows are accepted, while 60001 was refused above.
    cellMapPtr limit = cmapFromRectangle(60000, 1, 1.0, cmapKind::working);
    ASSERT_TRUE(limit);
    EXPECT_EQ(limit->rows, 60000);
}

TEST_F(CellMap, MapsAreTrackedUntilDestroyed)
{
    int before = engine.tracker.recordedCount();
    cellMapPtr map = cmapCreate(3, 4, 30, 900);
    EXPECT_EQ(engine.tracker.recordedCount(), before + 1);
    EXPECT_EQ(cmapDestroy(map), 1);
    // The pointer is passed by reference and cleared, so the caller is not left holding a
    // destroyed map.
    EXPECT_FALSE(map);
    EXPECT_EQ(engine.tracker.recordedCount(), before);
}

TEST_F(CellMap, WorkedRowExamples)
{
    cellMapRow row = makeRow({{3, 2}, {8, 1}});
    cmapRowInvert(row, 10);
    // Cells 3, 4 and 8 were set, so the complement in ten columns is 1-2, 5-7 and 9-10: seven
    // cells, the longest run being three. Inverting also refreshes both statistics, which makeRow
    // had left unset.
    EXPECT_EQ(runsOf(row), (runList{{1, 2}, {5, 3}, {9, 2}}));
    EXPECT_EQ(row.totalCells, 7);
    EXPECT_EQ(row.longestRun, 3);
    cmapRowInvert(row, 10);
    EXPECT_EQ(runsOf(row), (runList{{3, 2}, {8, 1}}));

    cellMapPtr map = cmapCreateEmpty(1, 10);
    map->row(0) = makeRow({{3, 2}, {8, 1}});
    cmapMirrorColumns(*map);
    // Column c moves to 11 - c, so 3-4 becomes 7-8 and 8 becomes 3. The runs must change places as
    // well to stay in ascending order.
    EXPECT_EQ(runsOf(map->row(0)), (runList{{3, 1}, {7, 2}}));

    struct add {
        runList before;
        int first, length;
        runList after;
    };
    // In the first case 5-7 swallows the run at 6 and touches 8-9, leaving one run 5-9. In the
    // second, column 4 keeps a clear cell on each side and stays separate. The third and fifth
    // only touch a neighbour, on the left and on the right, and still merge with it.
    for (const add& c :
         {add{{{1, 2}, {6, 1}, {8, 2}}, 5, 3, {{1, 2}, {5, 5}}}, add{{{1, 2}, {6, 1}}, 4, 1, {{1, 2}, {4, 1}, {6, 1}}},
          add{{{1, 2}}, 3, 1, {{1, 3}}}, add{{}, 4, 2, {{4, 2}}}, add{{{6, 2}}, 2, 4, {{2, 6}}}}) {
        cellMapRow r = makeRow(c.before);
        EXPECT_EQ(cmapRowAddRun(r, 10, c.first, c.length, 0), 1);
        EXPECT_EQ(runsOf(r), c.after);
    }
    cellMapRow tail = makeRow({{1, 2}});
    // A start beyond the last column is refused with 0, but a run that starts inside is cut at the
    // edge: 9 with length 5 keeps only columns 9 and 10.
    EXPECT_EQ(cmapRowAddRun(tail, 10, 11, 2, 0), 0);
    EXPECT_EQ(cmapRowAddRun(tail, 10, 9, 5, 0), 1);
    EXPECT_EQ(runsOf(tail), (runList{{1, 2}, {9, 2}}));

    cellMapRow full = makeRow({{1, 10}});
    EXPECT_EQ(cmapRowRemoveCells(full, 10, 4, 3, 1, 0), 1);
    // Clearing 4-6 from the middle splits one run into two, so a removal can need one more slot
    // than the row had.
    EXPECT_EQ(runsOf(full), (runList{{1, 3}, {7, 4}}));
    cellMapRow whole = makeRow({{1, 10}});
    EXPECT_EQ(cmapRowRemoveCells(whole, 10, 1, 10, 1, 0), 1);
    EXPECT_EQ(whole.runCount, 0);
    cellMapRow unchanged = makeRow({{1, 10}});
    // With 0 as the fifth argument the call still answers 1 but leaves the cells as they were.
    EXPECT_EQ(cmapRowRemoveCells(unchanged, 10, 4, 3, 0, 0), 1);
    EXPECT_EQ(runsOf(unchanged), (runList{{1, 10}}));
    EXPECT_EQ(cmapRowRemoveCells(unchanged, 10, 12, 3, 1, 0), 0);
    EXPECT_EQ(cmapRowRemoveCells(unchanged, 10, -5, 3, 1, 0), 1); // wholly before the row
    EXPECT_EQ(runsOf(unchanged), (runList{{1, 10}}));
}

TEST_F(CellMap, CountsOnlyTheWindow)
{
    cellMapPtr map = cmapCreate(5, 10, 30, 900);
    int count = 0;
    cmapCountCells(*map, 3, 1, 4, 5, &count);
    // Both ends of the window are inclusive: rows 3 to 4 by columns 1 to 5 make 2 x 5 = 10 cells.
    // The next window overhangs on all sides and is clipped to the whole map, 5 x 10 = 50.
    EXPECT_EQ(count, 10);
    cmapCountCells(*map, -2, -7, 99, 99, &count);
    EXPECT_EQ(count, 50);
}

TEST_F(CellMap, FullRowListFailsWithMessage2)
{
    cellMapRow row = makeRow({{1, 1}, {3, 1}}, 2);
    EXPECT_THROW(cmapRowAddRun(row, 10, 5, 1, 0), nestErrorGen);
    // The failed add must leave the row exactly as it was, not half shifted to make room for the
    // new run.
    EXPECT_EQ(runsOf(row), (runList{{1, 1}, {3, 1}}));
    // A compact row holds exactly its runs: a complement with one more gap cannot be written.
    cellMapRow compact = makeRow({{2, 1}, {4, 1}}, 2);
    // The complement of columns 2 and 4 is 1, 3 and 5-10: three runs for two slots.
    EXPECT_THROW(cmapRowInvert(compact, 10), nestErrorGen);
}

TEST_F(CellMap, RowOrderBisection)
{
    std::vector<std::uint16_t> rows{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<std::uint16_t> scratch(8);
    rowOrderBisection(rows.data(), scratch.data(), 8);
    // The middle of the list comes first, then the middles of the two halves, then the rest: 4,
    // then 2 and 6, then 1, 3, 5, 7, 8. A list of three comes back untouched, even when unsorted.
    EXPECT_EQ(rows, (std::vector<std::uint16_t>{4, 2, 6, 1, 3, 5, 7, 8}));
    std::vector<std::uint16_t> shortList{3, 1, 2};
    rowOrderBisection(shortList.data(), scratch.data(), 3);
    EXPECT_EQ(shortList, (std::vector<std::uint16_t>{3, 1, 2}));
    for (int n = 4; n < 200; ++n) {
        std::vector<std::uint16_t> list(static_cast<std::size_t>(n)), work(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) list[std::size_t(i)] = std::uint16_t(i + 1);
        rowOrderBisection(list.data(), work.data(), n);
        // Sorting the result must give 1 to n again, which shows that no row was lost or repeated,
        // whatever the order.
        std::sort(list.begin(), list.end());
        for (int i = 0; i < n; ++i) ASSERT_EQ(list[std::size_t(i)], i + 1) << "a permutation for n = " << n;
    }
}

// Every row operation against a dense bitmap of the same row, on seeded random rows.
TEST_F(CellMap, RowOperationsAgreeWithDenseReference)
{
    // The fixed seed gives the same sequence on each run, so a failing trial number from the trace
    // can be reproduced.
    std::mt19937 random(20261216);
    for (int trial = 0; trial < 3000; ++trial) {
        int columns = int(random() % 60) + 1;
        denseRow cells = randomDense(random, columns);
        // The start runs from -2 to columns + 1 and the length from 1 to columns + 2, so ranges
        // overhang either edge. A removal starting at columns + 1 is still expected to answer 1,
        // whereas column 12 of ten was refused in the fixed examples.
        int b = int(random() % (columns + 4)) - 2;
        int n = int(random() % (columns + 2)) + 1;
        SCOPED_TRACE(::testing::Message() << "trial " << trial << " columns " << columns << " range " << b << "," << n);

        // add (within the row)
        int addFirst = std::max(b, 1);
        // The length is cut to what remains of the row; a start at columns + 1 leaves 0, and the
        // add is skipped.
        int addLength = std::min(n, columns - addFirst + 1);
        if (addLength >= 1) {
            cellMapRow row = makeRow(runsOfDense(cells));
            denseRow expect = cells;
            for (int c = addFirst; c < addFirst + addLength; ++c) expect[std::size_t(c - 1)] = true;
            EXPECT_EQ(cmapRowAddRun(row, columns, addFirst, addLength, 0), 1);
            EXPECT_EQ(runsOf(row), runsOfDense(expect));
        }
        // remove (clipped)
        {
            cellMapRow row = makeRow(runsOfDense(cells));
            denseRow expect = cells;
            // The reference clips both ends itself. In ten columns, start -2 with length 5 covers
            // -2 to 2 and clears only columns 1 and 2.
            for (int c = std::max(b, 1); c <= std::min(b + n - 1, columns); ++c) expect[std::size_t(c - 1)] = false;
            EXPECT_EQ(cmapRowRemoveCells(row, columns, b, n, 1, 0), 1);
            EXPECT_EQ(runsOf(row), runsOfDense(expect));
        }
        // invert
        {
            cellMapRow row = makeRow(runsOfDense(cells));
            denseRow expect = cells;
            expect.flip();
            cmapRowInvert(row, columns);
            EXPECT_EQ(runsOf(row), runsOfDense(expect));
        }
        // count and find run
        {
            cellMapRow row = makeRow(runsOfDense(cells));
            // The clipped range can be empty, as with b = -2 and n = 1, where lo is 1 and hi is
            // -2; the row count must then be 0 too.
            int lo = std::max(b, 1), hi = std::min(b + n - 1, columns), denseCount = 0;
            for (int c = lo; c <= hi; ++c) denseCount += cells[std::size_t(c - 1)];
            EXPECT_EQ(cmapRowCountCells(row, lo, hi), denseCount);
            int column = std::max(b, 1), length = int(random() % 6) + 1;
            int expectColumn = 0, expectLength = 0;
            // Looks for the first column, from the given one on, where the wanted number of cells
            // is set. The length reported is all that is left of the run from there, not the
            // length asked for: with cells 3-7 set, column 4 and length 2 give column 4 and length
            // 4.
            for (int p = column; p + length - 1 <= columns && !expectColumn; ++p) {
                bool ok = true;
                for (int c = p; c < p + length; ++c) ok = ok && cells[std::size_t(c - 1)];
                if (ok) {
                    expectColumn = p;
                    int e = p;
                    while (e <= columns && cells[std::size_t(e - 1)]) ++e;
                    expectLength = e - p;
                }
            }
            // Both arguments are input and output: they carry the request in and the place found
            // out, so they are compared only after a hit.
            int got = cmapRowFindRun(row, &column, &length);
            EXPECT_EQ(got, expectColumn ? 1 : 0);
            if (got) {
                EXPECT_EQ(column, expectColumn);
                EXPECT_EQ(length, expectLength);
            }
        }
    }
}

TEST_F(CellMap, WholeMapOperationsAgreeWithDenseReference)
{
    std::mt19937 random(7);
    for (int trial = 0; trial < 200; ++trial) {
        // At least three columns keep columns - 2 positive in the last-used-row rule below.
        int rows = int(random() % 12) + 1, columns = int(random() % 40) + 3;
        std::vector<denseRow> denseRows;
        for (int r = 0; r < rows; ++r) denseRows.push_back(randomDense(random, columns));
        // Every third trial ends in a full row, so the search for the last used row has something
        // to skip.
        if (trial % 3 == 0) denseRows.back() = denseRow(std::size_t(columns), true);
        cellMapPtr map = mapOfRows(denseRows, columns);

        cellMapPtr flipped = cmapCloneFlipRows(*map, trial % 2 ? cmapKind::working : cmapKind::compact);
        cellMapPtr copy = cmapCopyTo(*map, cmapKind::compact);
        ASSERT_TRUE(flipped && copy);
        // A compact copy is given just as many slots as the row has runs, with no room to grow.
        EXPECT_EQ(copy->row(0).runs.capacity(), map->row(0).runCount);
        for (int r = 0; r < rows; ++r) {
            EXPECT_EQ(runsOf(flipped->row(r)), runsOfDense(denseRows[std::size_t(rows - 1 - r)]));
            EXPECT_EQ(runsOf(copy->row(r)), runsOfDense(denseRows[std::size_t(r)]));
            EXPECT_EQ(flipped->row(r).longestRun, map->row(rows - 1 - r).longestRun);
        }
        EXPECT_FALSE(cmapCopyTo(*map, static_cast<cmapKind>(3)));

        int lastUsed = -1;
        cmapLastUsedRow(*map, &lastUsed);
        int expectLast = 0;
        for (int r = rows; r >= 1 && !expectLast; --r) {
            runList runs = runsOfDense(denseRows[std::size_t(r - 1)]);
            // A row counts as unused when it is a single run that misses at most two cells: of ten
            // columns, a run of 8 is skipped and one of 7 is not. An empty row has no run and so
            // counts as used. The answer stays 0 when no row qualifies.
            if (!(runs.size() == 1 && runs[0].second >= columns - 2)) expectLast = r;
        }
        EXPECT_EQ(lastUsed, expectLast);

        // Either end may lie outside the map, and the last may come before the first; such a
        // window holds no cells. The count starts at -1 so that an output left unwritten would
        // show.
        int firstRow = int(random() % (rows + 2)) - 1, lastRow = int(random() % (rows + 2));
        int firstColumn = int(random() % (columns + 2)) - 1, lastColumn = int(random() % (columns + 2));
        int count = -1, expectCount = 0;
        cmapCountCells(*map, firstRow, firstColumn, lastRow, lastColumn, &count);
        for (int r = std::max(firstRow, 1); r <= std::min(lastRow, rows); ++r)
            for (int c = std::max(firstColumn, 1); c <= std::min(lastColumn, columns); ++c)
                expectCount += denseRows[std::size_t(r - 1)][std::size_t(c - 1)];
        EXPECT_EQ(count, expectCount);

        // These two change the map in place, so they come after the checks that still need the
        // original cells.
        cmapMirrorColumns(*map);
        cmapInvert(*map);
        for (int r = 0; r < rows; ++r) {
            denseRow expect(denseRows[std::size_t(r)].rbegin(), denseRows[std::size_t(r)].rend());
            expect.flip();
            EXPECT_EQ(runsOf(map->row(r)), runsOfDense(expect));
        }
    }
}

TEST_F(CellMap, AngularRecordCopyOwnsAWorkingCopy)
{
    angularCmap source;
    source.cmap = cmapCreate(2, 3, 10, 100);
    source.angle = 90.0;
    source.centroidY = 1.5;
    angularCmap copy;
    angularCmapCopy(source, copy);
    ASSERT_TRUE(copy.cmap);
    EXPECT_NE(copy.cmap.get(), source.cmap.get());
    // The source rows had room for 100 runs, but the copy is a working map and gets the working
    // capacity of 900.
    EXPECT_EQ(copy.cmap->row(0).runs.capacity(), 900);
    EXPECT_EQ(copy.angle, 90.0);
    EXPECT_EQ(copy.centroidY, 1.5);
}

// A map's rows take their first slots from one block of the map: a row that grows past them, a
// copied or moved row, and a map copied from another keep their runs after the source is gone.
TEST_F(CellMap, RowsKeepTheirRunsBeyondTheMapsBlock)
{
    cellMapPtr source = cmapCreate(3, 200, cmapWorkPageSize, cmapWorkCapacity);
    // Marking a range clears it: taking 5-7 out of a full row of 200 leaves (1,4) and (8,193), as
    // checked below.
    cmapMarkRange(source->row(0), 200, 5, 3);
    // Row 1 grows past its first page into slots of its own.
    for (int c = 2; c <= 200 - 2; c += 3) {
        ASSERT_EQ(cmapMarkRange(source->row(1), 200, c, 2), 1);
    }
    const runList grown = runsOf(source->row(1));
    // Clearing two cells in every three leaves 67 runs. The test proves nothing about growth
    // unless that exceeds one page, hence the assertion.
    ASSERT_GT(source->row(1).runCount, cmapWorkPageSize);
    cmapUpdateLongestRuns(*source);

    cellMapPtr working = cmapCopyTo(*source, cmapKind::working);
    cellMapPtr compact = cmapCopyTo(*source, cmapKind::compact);
    cellMap copiedMap = *source;
    cellMapRow copiedRow = source->row(0);
    cellMapRow movedRow = std::move(source->row(2));
    // The source goes before any copy is read, so a row still pointing into the source's block
    // would show up in the checks below.
    cmapDestroy(source);

    for (const cellMap* map : {working.get(), compact.get(), &copiedMap}) {
        EXPECT_EQ(runsOf(map->row(0)), (runList{{1, 4}, {8, 193}}));
        EXPECT_EQ(runsOf(map->row(1)), grown);
        EXPECT_TRUE(cmapRunsHold(*map));
    }
    EXPECT_EQ(runsOf(copiedRow), (runList{{1, 4}, {8, 193}}));
    EXPECT_EQ(runsOf(movedRow), (runList{{1, 200}}));
    // A copied working row takes more runs, past its slots in the copy's block, as any row does.
    for (int c = 10; c <= 190; c += 4) ASSERT_EQ(cmapMarkRange(working->row(0), 200, c, 1), 1);
    // Each of the 46 cleared cells, 10 to 190 in steps of 4, lies inside the run starting at 8 and
    // splits it once more, adding one run to the original two.
    EXPECT_EQ(working->row(0).runCount, 2 + 46);
    EXPECT_EQ(runsOf(working->row(1)), grown) << "the next row's slots are its own";
    EXPECT_TRUE(cmapRunsHold(*working));
}

// A copied record equals its original in every header field and cell, and owns its map.
TEST_F(CellMap, AngularRecordCopiesAreDeepAndAlike)
{
    angularCmap source;
    source.cmap = cmapCreate(3, 8, cmapCompactPageSize, 100);
    cmapMarkRange(source.cmap->row(1), 8, 3, 2);
    source.angle = 180.0;
    source.refX = 2.5;
    source.workBlock[15] = 7;
    source.windowLastColumn = 6;

    angularCmap copy(source);
    angularCmap assigned;
    // The target already owns a map of another size, so the assignment has to replace it rather
    // than fill it.
    assigned.cmap = cmapCreate(1, 1, 10, 10);
    assigned = source;
    for (const angularCmap* made : {&copy, &assigned}) {
        // Comparing through the base class covers the header fields only; the map is compared row
        // by row below.
        EXPECT_TRUE(static_cast<const angularCmapHeader&>(*made) == source);
        ASSERT_TRUE(made->cmap);
        EXPECT_NE(made->cmap.get(), source.cmap.get());
        ASSERT_EQ(made->cmap->rows, 3);
        EXPECT_EQ(made->cmap->columns, 8);
        for (int r = 0; r < 3; ++r) EXPECT_EQ(runsOf(made->cmap->row(r)), runsOf(source.cmap->row(r))) << "row " << r;
    }
    cmapMarkRange(copy.cmap->row(0), 8, 1, 8);
    copy.angle = 0.0;
    EXPECT_EQ(runsOf(source.cmap->row(0)), (runList{{1, 8}})) << "the original's map is its own";
    EXPECT_EQ(source.angle, 180.0);

    const cellMap* before = assigned.cmap.get();
    angularCmap& alias = assigned;
    assigned = alias;
    EXPECT_EQ(assigned.cmap.get(), before) << "assigning a record to itself keeps its map";

    angularCmap empty;
    empty.angle = 45.0;
    // Assigning a record without a map must also drop the map the target held, or the new header
    // would describe the wrong cells.
    assigned = empty;
    EXPECT_EQ(assigned.cmap, nullptr);
    EXPECT_EQ(assigned.angle, 45.0);

    // The header copy leaves the destination's map as it was.
    angularCmapCopyHeader(source, assigned);
    EXPECT_EQ(assigned.cmap, nullptr);
    EXPECT_EQ(assigned.angle, 180.0);
    // The opposite case: the source has no map, yet the destination keeps its own three rows and
    // takes only the angle.
    angularCmapCopyHeader(empty, copy);
    EXPECT_EQ(copy.cmap->rows, 3);
    EXPECT_EQ(copy.angle, 45.0);
}

// Rows (1,2)(4,1) / empty / (2,3) of four columns, with their statistics recounted.
cellMapPtr invariantSample()
{
    return cellMapTest::mapOf({{true, true, false, true}, {false, false, false, false}, {false, true, true, true}}, 4);
}

TEST_F(CellMap, InvariantsAnswerFalseOnDamage)
{
    struct damage {
        const char* what;
        void (*apply)(cellMap&);
        bool runs, longest, statistics;
    };
    // Swapping two runs keeps their lengths, so only the order check fails. A length of 4 at
    // column 1 overlaps the run at 4 and also beats the stored longest run of 2. A length of 0
    // leaves the longest run right but the total one too high. With a row missing, the remaining
    // rows still agree with their statistics, so only the run check notices.
    const damage cases[] = {
        {"none", [](cellMap&) {}, true, true, true},
        {"a total count", [](cellMap& m) { ++m.row(0).totalCells; }, true, true, false},
        {"a longest run", [](cellMap& m) { m.row(2).longestRun = 1; }, true, false, false},
        {"runs out of order", [](cellMap& m) { std::swap(m.row(0).runs[0], m.row(0).runs[1]); }, false, true, true},
        {"overlapping runs", [](cellMap& m) { m.row(0).runs[0].length = 4; }, false, false, false},
        {"a run past the columns", [](cellMap& m) { m.row(2).runs[0].length = 4; }, false, false, false},
        {"an empty run", [](cellMap& m) { m.row(0).runs[1].length = 0; }, false, true, false},
        {"a missing row", [](cellMap& m) { m.rowArray.pop_back(); }, false, true, true},
    };
    for (const damage& c : cases) {
        cellMapPtr map = invariantSample();
        c.apply(*map);
        EXPECT_EQ(cmapRunsHold(*map), c.runs) << c.what;
        EXPECT_EQ(cmapLongestRunsHold(*map), c.longest) << c.what;
        EXPECT_EQ(cmapStatisticsHold(*map), c.statistics) << c.what;
        // The combined check leaves out the totals: a wrong total count alone still passes it.
        EXPECT_EQ(cmapInvariantsHold(*map), c.runs && c.longest) << c.what;
    }
}

TEST_F(CellMap, ADamagedMapIsAnInternalErrorAtItsNextChange)
{
    if (!nestInvariantsChecked) GTEST_SKIP() << "this build does not check invariants";
    cellMapPtr map = invariantSample();
    cmapMirrorColumns(*map);
    EXPECT_TRUE(errors().empty()) << "a sound map passes";
    // The first mirroring left (1,1) and (3,2) in this row; the swap puts them in descending
    // order.
    std::swap(map->row(0).runs[0], map->row(0).runs[1]);
    cmapMirrorColumns(*map);
    ASSERT_EQ(errors().size(), 1u);
    // The damage is reported through the error callback and not thrown, and the text names the
    // check that failed.
    EXPECT_EQ(errors()[0].number, 2001);
    EXPECT_NE(errors()[0].text.find("cmapRunsHold"), std::string::npos) << errors()[0].text;
}

} // namespace
