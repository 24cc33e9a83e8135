#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/profiles/cellmap/cellMapFit.h"
#include "engine/profiles/pair/cmapGridSteps.h"
#include "engine/profiles/pair/cmapInterlockPair.h"
#include "engine/profiles/pair/cmapOverlapJump.h"
#include "engine/profiles/pair/cmapPairTrials.h"
#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/profiles/pair/pairTestShapes.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;
using cellMapTest::dense;
using cellMapTest::mapOf;
using pairTest::blank;
using pairTest::fill;
using pairTest::full;
using pairTest::stairs;

namespace {

class PairSearches : public engineTest::fixture {};

cmapPairParams params(double hvCutOff = 2.0)
{
    cmapPairParams p;
    p.hvCutOff = hvCutOff;
    return p;
}

TEST_F(PairSearches, TrialsAtAShiftMeasureTheBoxesOverlap)
{
    cellMapPtr square = mapOf(full(10, 10), 10);
    cmapPairTrial trial;
    // Beside at the first's width the boxes do not overlap: no free area, refused by any cut-off.
    EXPECT_EQ(cmapPairSideBySideAtShift(*square, *square, params(), 200.0, 0.0, 10, trial), 0);
    EXPECT_EQ(trial.overlapArea, 0.0);
    EXPECT_EQ(cmapPairSideBySideAtShift(*square, *square, params(0.0), 200.0, 0.0, 10, trial), 1);
    EXPECT_DOUBLE_EQ(trial.utilisation, 100.0);
    EXPECT_DOUBLE_EQ(trial.ratio, 0.5);
    // Stacked at the first's height they meet edge to edge without a search; one more row fails.
    ASSERT_EQ(cmapPairStackedAtShift(*square, *square, params(), 200.0, 0.0, 10, trial), 1);
    EXPECT_EQ(trial.shift, 10);
    EXPECT_EQ(trial.overlapArea, 0.0);
    EXPECT_DOUBLE_EQ(trial.boxArea, 200.0);
    EXPECT_EQ(cmapPairStackedAtShift(*square, *square, params(), 200.0, 0.0, 11, trial), 0);
    // Within the first's rows a square has no room.
    EXPECT_EQ(cmapPairStackedAtShift(*square, *square, params(0.0), 200.0, 0.0, 5, trial), 0);

    // Stairs stacked five rows down: the second copy's top block sits in the first one's free
    // corner, 25 free cells of the overlap window.
    cellMapPtr step = mapOf(stairs(5), 10);
    ASSERT_EQ(cmapPairStackedAtShift(*step, *step, params(), 100.0, 0.0, 5, trial), 1);
    EXPECT_DOUBLE_EQ(trial.overlapArea, 25.0);
    EXPECT_DOUBLE_EQ(trial.boxArea, 150.0);
    EXPECT_EQ(cmapPairStackedAtShift(*step, *step, params(30.0), 100.0, 0.0, 5, trial), 0);
    EXPECT_EQ(trial.overlapArea, 0.0);
    // The cluster's cut-off refuses a loose box.
    EXPECT_EQ(cmapPairStackedAtShift(*step, *step, params(), 100.0, 70.0, 5, trial), 0);
}

TEST_F(PairSearches, SearchingTrialsFindTheFitAndHoldItToTheCutOff)
{
    cellMapPtr step = mapOf(stairs(5), 10);
    cmapPairTrial trial;
    ASSERT_EQ(cmapPairOverlapHV(*step, *step, params(), 100.0, 0.0, trial), 1);
    EXPECT_EQ(trial.shift, 5);
    EXPECT_DOUBLE_EQ(trial.overlapArea, 25.0);
    EXPECT_DOUBLE_EQ(trial.boxArea, 150.0);
    ASSERT_EQ(cmapPairStackedHV(*step, *step, params(), 100.0, 0.0, trial), 1);
    EXPECT_EQ(trial.shift, 5);
    EXPECT_DOUBLE_EQ(trial.overlapArea, 25.0);

    // Squares fit only past each other: nothing free in the overlap, so both refuse.
    cellMapPtr square = mapOf(full(10, 10), 10);
    EXPECT_EQ(cmapPairOverlapHV(*square, *square, params(), 200.0, 0.0, trial), 0);
    EXPECT_EQ(cmapPairStackedHV(*square, *square, params(), 200.0, 0.0, trial), 0);
    ASSERT_EQ(cmapPairStackedHV(*square, *square, params(0.0), 200.0, 0.0, trial), 1);
    EXPECT_EQ(trial.shift, 10);
}

// The row step under a row of copies by brute force: the first row at which the second copy,
// placed exactly under the middle copy, meets none of the copies at the pitch.
int rowStepByHand(const dense& cells, int pitch)
{
    int rows = int(cells.size());
    int columns = int(cells[0].size());
    int g = columns % pitch != 0 ? columns / pitch : columns / pitch - 1;
    auto occupied = [&](int r, int c) {
        // Cell (r, c), both from 1, of the row of copies whose middle copy starts at g p + 1.
        if (r < 1 || r > rows) return false;
        for (int k = 0; k <= 2 * g; ++k) {
            int local = c - k * pitch;
            if (local >= 1 && local <= columns && cells[std::size_t(r - 1)][std::size_t(local - 1)]) return true;
        }
        return false;
    };
    for (int j = 1; j <= rows + 1; ++j) {
        bool meets = false;
        for (int r = 1; r <= rows && !meets; ++r)
            for (int c = 1; c <= columns && !meets; ++c)
                meets = cells[std::size_t(r - 1)][std::size_t(c - 1)] && occupied(j + r - 1, g * pitch + c);
        if (!meets) return j - 1;
    }
    return -1;
}

TEST_F(PairSearches, RowStepUnderARowOfCopies)
{
    cellMapPtr square = mapOf(full(10, 10), 10);
    int step = 0;
    ASSERT_EQ(cmapGridRowStep(*square, *square, nullptr, 10, &step), 1);
    EXPECT_EQ(step, 10);
    // At pitch 3 seven copies stand at columns 1, 4, ... 19; a bar hanging from the right end of
    // a copy reaches the one three pitches on.
    dense hook = blank(4, 10);
    fill(hook, 1, 1, 1, 10);
    fill(hook, 2, 4, 10, 10);
    fill(hook, 4, 4, 1, 1);
    cellMapPtr hooked = mapOf(hook, 10);
    ASSERT_EQ(cmapFindRowStep(*hooked, *hooked, 3, &step), 1);
    EXPECT_EQ(step, rowStepByHand(hook, 3));
    EXPECT_EQ(cmapGridRowStep(*square, *square, nullptr, 0, &step), 0);

    // Seeded shapes and pitches against the brute force, with and without the row order.
    std::mt19937 random(21);
    for (int trial = 0; trial < 40; ++trial) {
        int rows = 2 + int(random() % 6);
        int columns = 2 + int(random() % 9);
        dense cells = blank(rows, columns);
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c) cells[std::size_t(r - 1)][std::size_t(c - 1)] = random() % 3 != 0;
        fill(cells, 1, 1, 1, 1);
        int pitch = 1 + int(random() % unsigned(columns + 2));
        cellMapPtr map = mapOf(cells, columns);
        std::vector<std::uint16_t> order = cmapBuildRowOrder(*map);
        int expected = rowStepByHand(cells, pitch);
        SCOPED_TRACE(testing::Message() << "trial " << trial << " pitch " << pitch);
        ASSERT_EQ(cmapFindRowStep(*map, *map, pitch, &step), expected >= 0 ? 1 : 0);
        if (expected >= 0) {
            EXPECT_EQ(step, expected);
        }
        ASSERT_EQ(cmapGridRowStep(*map, *map, order.data(), pitch, &step), expected >= 0 ? 1 : 0);
        if (expected >= 0) {
            EXPECT_EQ(step, expected);
        }
    }
}

TEST_F(PairSearches, NeighbourAndPairGridOfStairsTileWithoutGaps)
{
    cellMapPtr step = mapOf(stairs(5), 10);
    cmapNeighbourOffset below;
    ASSERT_EQ(cmapFindNeighbourOffset(*step, *step, cmapNeighbour::below, 1, below), 1);
    EXPECT_EQ(below.rowOffset, 5);
    EXPECT_EQ(below.columnOffset, 0);
    EXPECT_EQ(below.columnStep, 10); // the block of both copies beside itself
    EXPECT_EQ(below.rowStep, 10);
    cmapNeighbourOffset beside;
    ASSERT_EQ(cmapFindNeighbourOffset(*step, *step, cmapNeighbour::beside, 2, beside), 1);
    EXPECT_EQ(beside.columnOffset, 5);
    EXPECT_EQ(beside.rowOffset, 0);

    cmapPairGrid grid;
    ASSERT_EQ(cmapFindPairGrid(*step, *step, grid), 1);
    EXPECT_EQ(grid.rowOffset, 0);
    EXPECT_EQ(grid.columnOffset, 5);
    EXPECT_EQ(grid.columnPitch, 10);
    EXPECT_EQ(grid.rowStep, 10);
    // A square finds no place within one and a half widths beside or under itself.
    cellMapPtr square = mapOf(full(10, 10), 10);
    EXPECT_EQ(cmapFindPairGrid(*square, *square, grid), 0);
}

TEST_F(PairSearches, InterlockIsRefusedPastSeventyPercentOfTheHeight)
{
    struct row {
        int topRows;
        int found;
        int secondRow;
    };
    // The second copy's top block drops into the free corner under the first one's top block.
    for (row expected : {row{5, 1, 6}, row{6, 1, 7}, row{7, 0, 8}, row{8, 0, 9}}) {
        SCOPED_TRACE(expected.topRows);
        cellMapPtr step = mapOf(stairs(expected.topRows), 10);
        cmapInterlock pair;
        EXPECT_EQ(cmapFindInterlockPair(*step, *step, pair), expected.found);
        EXPECT_EQ(pair.row, expected.secondRow);
        EXPECT_EQ(pair.column, 1);
    }
    cellMapPtr step = mapOf(stairs(5), 10);
    cmapInterlock pair;
    ASSERT_EQ(cmapFindInterlockPair(*step, *step, pair), 1);
    EXPECT_EQ(pair.pairPitch, 11); // the column at which the pair fits beside itself
    // A square fits only wholly below: no interlock.
    cellMapPtr square = mapOf(full(10, 10), 10);
    EXPECT_EQ(cmapFindInterlockPair(*square, *square, pair), 0);
}

TEST_F(PairSearches, OverlapJumpStaysOnTheMapWhenTheBestRowIsTheLast)
{
    // Thirty rows, ten columns: the second copy's top row (two cells at the right) slips past the
    // first copy's bottom row (two cells at the left), so the best placement is the lowest row,
    // one row of overlap. Coarse jump steps of 1 and 2 visit that row first.
    cellMapPtr first = mapOf(pairTest::notched(30, 10, false), 10);
    cellMapPtr second = mapOf(pairTest::notched(30, 10, true), 10);
    for (int jump : {1, 2}) {
        SCOPED_TRACE(jump);
        cmapPairParams p;
        p.overlapCutOff = 0.0;
        p.jumpStep = jump;
        cmapPairTrial trial;
        ASSERT_EQ(cmapPairOverlapJump(*first, *second, p, 2.0 * 292, 0.0, trial), 1);
        EXPECT_EQ(trial.rowShift, 29);
        EXPECT_EQ(trial.shift, 0);
        EXPECT_DOUBLE_EQ(trial.boxArea, 59.0 * 10.0);
        EXPECT_DOUBLE_EQ(trial.overlapArea, 8.0);
    }
    // Ten rows leave a range of 20 rows, searched row by row: the pair the other way round
    // overlaps above, a negative row shift.
    cellMapPtr top = mapOf(pairTest::notched(10, 10, true), 10);
    cellMapPtr bottom = mapOf(pairTest::notched(10, 10, false), 10);
    cmapPairParams p;
    p.overlapCutOff = 0.0;
    cmapPairTrial trial;
    ASSERT_EQ(cmapPairOverlapJump(*top, *bottom, p, 2.0 * 92, 0.0, trial), 1);
    EXPECT_EQ(trial.rowShift, -9);
    EXPECT_EQ(trial.shift, 0);
    EXPECT_DOUBLE_EQ(trial.boxArea, 19.0 * 10.0);
    // The default overlap cut-off asks for more free area than one row leaves.
    p.overlapCutOff = 10.0;
    p.jumpStep = 1;
    EXPECT_EQ(cmapPairOverlapJump(*first, *second, p, 2.0 * 292, 0.0, trial), 0);
}

TEST_F(PairSearches, OverlapScanKeepsTheEarlierRowOnATie)
{
    cellMapPtr step = mapOf(stairs(5), 10);
    cellMapPtr working = cmapCreate(30, 30, cmapWorkPageSize, cmapWorkCapacity);
    ASSERT_EQ(cmapMarkPlacedPart(*working, *step, 11, 1), 1);
    cmapPairParams p;
    p.overlapCutOff = 0.0;
    // Rows 11 and 21 (the copy level with the first, and wholly below it) both fit beside or
    // under it; the scan keeps the row with the most free overlap, the earliest on a tie.
    cmapOverlapShift best = cmapScanOverlapShifts(*working, *step, *step, 2, 20, 100.0, p, 1);
    cmapOverlapShift check;
    ASSERT_EQ(cmapTryOverlapShift(*working, *step, *step, 100.0, p, best.row, check), 1);
    EXPECT_DOUBLE_EQ(check.overlapArea, best.overlapArea);
    for (int r = 2; r < best.row; ++r) {
        cmapOverlapShift earlier;
        if (cmapTryOverlapShift(*working, *step, *step, 100.0, p, r, earlier)) {
            EXPECT_LT(earlier.overlapArea + 1e-6, best.overlapArea);
        }
    }
    for (int r = best.row + 1; r <= 20; ++r) {
        cmapOverlapShift later;
        if (cmapTryOverlapShift(*working, *step, *step, 100.0, p, r, later)) {
            EXPECT_LE(later.overlapArea, best.overlapArea + 1e-6);
        }
    }
    EXPECT_GT(best.overlapArea, 0.0);
}

} // namespace
