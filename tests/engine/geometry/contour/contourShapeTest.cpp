/*
 * Checks how a contour's shape is judged: whether it is a rectangle, a full circle or large
 * enough, and whether an entity is level or upright. Much of this rests on merging runs first, so
 * that a side in several pieces or a circle in several arcs counts as one entity. The merge
 * changes the contour it is given, which is why many tests look at the entity count after the
 * call. Pairs of values just inside and just outside a limit pin down the tolerances.
 */
#include "engine/geometry/contour/contourShape.h"

#include "tests/engine/geometry/contour/contourFixtures.h"

#include <gtest/gtest.h>

using namespace zorafit;
using engineTest::arc;
using engineTest::circle;
using engineTest::line;

TEST(contourMergeRuns, SplitSidesBecomeOneAndTheRunAroundTheStartGoesLast)
{
    // A square starting in the middle of its bottom side.
    contourList square = contourTest::polygon({{1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}});
    // The halves (0,0)-(1,0) and (1,0)-(2,0) are the last and first entities, so the merge has to
    // reach across the list's end. The joined side ends up at the tail, running from (0,0) to
    // (2,0).
    EXPECT_EQ(contourMergeRuns(square), 1);
    EXPECT_EQ(square.count(), 4);
    EXPECT_TRUE(contourPointsEqual(geomEntityStart(*square.tail()->entity()), {0, 0}));
    EXPECT_TRUE(contourPointsEqual(geomEntityEnd(*square.tail()->entity()), {2, 0}));
    EXPECT_EQ(contourIsRectangle(square), 1);

    // Each long side of a 10 x 5 rectangle in three pieces.
    auto pieces = engineTest::entities({line(0, 0, 3, 0), line(3, 0, 7, 0), line(7, 0, 10, 0), line(10, 0, 10, 5),
                                        line(10, 5, 6, 5), line(6, 5, 2, 5), line(2, 5, 0, 5), line(0, 5, 0, 0)});
    EXPECT_EQ(contourListCheck(*pieces), 1);
    auto contour = contourFromEntityList(*pieces);
    // Bottom and top shrink from three entities to one each, so eight entities become four.
    contourMergeRuns(*contour);
    EXPECT_EQ(contour->count(), 4);
}

TEST(contourMergeRuns, ArcsMergeOnlyOnExactlyOneCircle)
{
    contourList halves;
    halves.appendCopy(arc(0, 0, 1, 0, 180));
    halves.appendCopy(arc(0, 0, 1, 180, 180));
    // The question itself merges the halves: afterwards the list holds a single arc of 360
    // degrees.
    EXPECT_EQ(contourIsFullCircle(halves), 1);
    EXPECT_EQ(halves.count(), 1);
    EXPECT_DOUBLE_EQ(halves.head()->entity()->sweep(), 360.0);

    contourList apart;
    apart.appendCopy(arc(0, 0, 1, 0, 180));
    // A radius differing by 1e-12 already keeps the arcs apart; the merge allows no tolerance
    // here.
    apart.appendCopy(arc(0, 0, 1 + 1e-12, 180, 180));
    contourMergeRuns(apart);
    EXPECT_EQ(apart.count(), 2);

    contourList circles;
    circles.appendCopy(circle(0, 0, 1));
    circles.appendCopy(circle(3, 0, 1));
    // Two whole circles give 0 and stay as they are, while a single circle or an empty contour
    // gives 1.
    EXPECT_EQ(contourMergeRuns(circles), 0);
    EXPECT_EQ(circles.count(), 2);

    contourList single;
    single.appendCopy(circle(0, 0, 1));
    EXPECT_EQ(contourMergeRuns(single), 1);
    EXPECT_EQ(single.count(), 1);

    contourList empty;
    EXPECT_EQ(contourMergeRuns(empty), 1);
    EXPECT_EQ(contourIsRectangle(empty), 0);
    EXPECT_EQ(contourIsFullCircle(empty), 0);
}

TEST(contourIsFullCircle, TheSweepSumLimit)
{
    struct sumCase {
        double last;
        int full;
    };
    // Three arcs of one circle, 120 + 120 + last: they merge into one arc whose sweep is judged.
    // (120 + 120 + 119.99999 rounds to within the limit of 360; the case below it does not.)
    const sumCase cases[] = {{119.99998, 0}, {120.000001, 1}, {120.0, 1}, {-240.0, 0}};
    for (const sumCase& c : cases) {
        contourList arcs;
        arcs.appendCopy(arc(0, 0, 1, 0, 120));
        arcs.appendCopy(arc(0, 0, 1, 120, 120));
        arcs.appendCopy(arc(0, 0, 1, 240, c.last));
        EXPECT_EQ(contourIsFullCircle(arcs), c.full) << c.last;
    }
    contourList justShort;
    // This pair brackets the limit: 1.01e-5 degrees short of 360 is no circle, 0.99e-5 short is
    // one.
    justShort.appendCopy(arc(0, 0, 1, 0, 360.0 - 1.01e-5));
    EXPECT_EQ(contourIsFullCircle(justShort), 0);
    contourList justFull;
    justFull.appendCopy(arc(0, 0, 1, 0, 360.0 - 0.99e-5));
    EXPECT_EQ(contourIsFullCircle(justFull), 1);
    contourList withLine;
    withLine.appendCopy(arc(0, 0, 1, 0, 180));
    // The diameter closes the half circle, but a closed contour holding a line is still no circle.
    withLine.appendCopy(line(-1, 0, 1, 0));
    EXPECT_EQ(contourIsFullCircle(withLine), 0);
}

TEST(contourIsRectangle, ParallelogramsAndNearMisses)
{
    // A rhombus of sides 5: opposite sides equal, diagonals not.
    contourList rhombus = contourTest::polygon({{0, 0}, {5, 0}, {8, 4}, {3, 4}});
    EXPECT_EQ(contourIsRectangle(rhombus), 0);
    // The top side is 4.000002 long against 4 for the bottom, and that difference of 2e-6 is
    // enough to fail.
    contourList uneven = contourTest::polygon({{0, 0}, {4, 0}, {4, 2}, {-2e-6, 2}});
    EXPECT_EQ(contourIsRectangle(uneven), 0);
    // A square turned off the axes: its sides are 5 and both diagonals are the root of 50, so the
    // test can't depend on level sides.
    contourList tilted = contourTest::polygon({{0, 0}, {3, 4}, {-1, 7}, {-4, 3}});
    EXPECT_EQ(contourIsRectangle(tilted), 1);
    // One corner replaced by a small arc.
    contourList rounded;
    rounded.appendCopy(line(0, 0, 9, 0));
    rounded.appendCopy(arc(9, 1, 1, 270, 90));
    rounded.appendCopy(line(10, 1, 10, 5));
    rounded.appendCopy(line(10, 5, 0, 5));
    rounded.appendCopy(line(0, 5, 0, 0));
    EXPECT_EQ(contourIsRectangle(rounded), 0);
    EXPECT_EQ(rounded.count(), 5);
    profileEntityList empty(100, 15000);
    EXPECT_EQ(contourListCheck(empty), 0);
    EXPECT_EQ(contourFromEntityList(empty), nullptr);
}

TEST(contourEntityListIsCircle, OneElementIsJudgedByItsKind)
{
    EXPECT_EQ(contourEntityListIsCircle(*engineTest::entities({circle(0, 0, 1)})), 1);
    // A lone arc is refused even when it sweeps 360 degrees, whereas two arcs adding up to 360 are
    // accepted.
    EXPECT_EQ(contourEntityListIsCircle(*engineTest::entities({arc(0, 0, 1, 0, 360)})), 0);
    EXPECT_EQ(contourEntityListIsCircle(*engineTest::entities({arc(0, 0, 1, 0, 90), arc(0, 0, 1, 90, 270)})), 1);
    profileEntityList empty(100, 15000);
    EXPECT_EQ(contourEntityListIsCircle(empty), 0);
}

TEST(contourEntityIsHorizontal, ByTheEndPoints)
{
    // End heights 1e-6 apart still count as level, 2e-6 apart no longer do.
    EXPECT_EQ(contourEntityIsHorizontal(line(0, 0, 5, 1e-6)), 1);
    EXPECT_EQ(contourEntityIsHorizontal(line(0, 0, 5, 2e-6)), 0);
    EXPECT_EQ(contourEntityIsHorizontal(arc(0, 0, 1, 0, 180)), 1) << "a half circle with level ends";
    // This arc runs from (0,1) to (0,-1), so its ends share an x although it bulges to the left.
    EXPECT_EQ(contourEntityIsVertical(arc(0, 0, 1, 90, 180)), 1);
    EXPECT_EQ(contourEntityIsVertical(circle(0, 0, 1)), 0);
}

TEST(contourFitsSizeAndArea, TheBoxAndTheAbsoluteArea)
{
    contourList box = contourTest::rectangle(0, 0, 10, 4);
    // The shorter side, 4, decides the size test, and both limits are inclusive: 4.0 and 40.0
    // pass, 4.000001 and 40.1 fail.
    EXPECT_EQ(contourFitsSizeAndArea(box, 4.0, 0.0), 1);
    EXPECT_EQ(contourFitsSizeAndArea(box, 4.000001, 0.0), 0);
    EXPECT_EQ(contourFitsSizeAndArea(box, 0.0, 40.0), 1);
    contourList clockwise = contourTest::polygon({{0, 0}, {0, 4}, {10, 4}, {10, 0}});
    EXPECT_EQ(contourFitsSizeAndArea(clockwise, 0.0, 40.0), 1);
    EXPECT_EQ(contourFitsSizeAndArea(clockwise, 0.0, 40.1), 0);
}
