/*
 * Exercises the helpers that box, reverse, reshape, intersect and pick points on single line and
 * arc entities, plus a routine that sizes paged storage. Entities come from builders in which an
 * arc is centre, radius, start angle and signed sweep in degrees. Results come back through out
 * parameters, while the int result carries a yes or no, a count or a code.
 */
#include "engine/geometry/primitives/geomEntityEdit.h"

#include "engine/geometry/primitives/dwgProfileOps.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "tests/engine/support/entityBuilders.h"

#include <gtest/gtest.h>

using namespace zorafit;
using engineTest::arc;
using engineTest::circle;
using engineTest::line;

TEST(geomEntityExtents, ArcBoxTakesTheAxisPointsItPasses)
{
    Dpoint2 lo, hi;
    geomEntityExtents(arc(0, 0, 1, 45, 90), lo, hi);
    // The arc runs from 45 to 135 degrees, so its lowest x is the end at cos 135, its highest y is
    // the axis point at 90, and both ends share the lowest y.
    EXPECT_NEAR(lo.x, -std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(hi.y, 1, 1e-12);
    EXPECT_NEAR(lo.y, std::sqrt(0.5), 1e-12);
    geomEntityExtents(circle(1, 2, 3), lo, hi);
    EXPECT_EQ(lo.x, -2);
    EXPECT_EQ(hi.y, 5);
    // A gap of 5e-6 between the boxes still counts as meeting, one of 1e-4 does not.
    EXPECT_EQ(geomBoxesMeet({0, 0}, {1, 1}, {1.000005, 0}, {2, 1}), 1);
    EXPECT_EQ(geomBoxesMeet({0, 0}, {1, 1}, {1.0001, 0}, {2, 1}), 0);
}

TEST(dwgReverseProfile, ReversesEntitiesAndOrder)
{
    // The arc runs from (1, 0) to (1, 2), so the three entities form one chain and the reversed
    // list must be a chain too.
    auto list = engineTest::entities({line(0, 0, 1, 0), arc(1, 1, 1, 270, 180), line(1, 2, 0, 0)});
    dwgReverseProfile(*list);
    EXPECT_EQ(list->at(0)->lineStart().x, 0);
    EXPECT_EQ(list->at(0)->lineEnd().x, 1);
    EXPECT_EQ(list->at(0)->lineEnd().y, 2);
    // The reversed arc starts where the old one ended, 270 + 180 = 450, which is 90, and sweeps
    // back clockwise.
    EXPECT_NEAR(list->at(1)->startAngle(), 90, 1e-12);
    EXPECT_EQ(list->at(1)->sweep(), -180);
    dwgRotateEntitiesRight(*list);
    EXPECT_EQ(list->at(0)->lineStart().x, 1) << "the last entity comes first";
}

TEST(geomEntityMoveEndPoint, LinesRefuseAZeroLengthArcsKeepTheirCircle)
{
    profileEntity l = line(0, 0, 1, 0);
    // End 2 moved onto the start would leave no length, so the call answers 0.
    EXPECT_EQ(geomEntityMoveEndPoint(l, 2, {0, 0}), 0);
    EXPECT_EQ(geomEntityMoveEndPoint(l, 2, {2, 0}), 1);
    EXPECT_EQ(l.lineEnd().x, 2);
    profileEntity a = arc(0, 0, 1, 0, 90);
    Dpoint2 p;
    geomPointOnCircle({0, 0}, 1, 45, p);
    ASSERT_EQ(geomEntityMoveEndPoint(a, 2, p), 1);
    EXPECT_NEAR(a.sweep(), 45, 1e-9);
    // The arc now runs from 0 to 45. With its start at 90 and its end still at 45, going
    // counterclockwise takes 45 + 360 - 90 = 315 degrees.
    ASSERT_EQ(geomEntityMoveEndPoint(a, 1, {0, 1}), 1);
    EXPECT_NEAR(a.startAngle(), 90, 1e-9);
    EXPECT_NEAR(a.sweep(), 315, 1e-9) << "moving the start past the end keeps the sense and the end";
}

TEST(offEntityPairMeet, CrossingsOrCommonStretch)
{
    Dpoint2 x[2];
    int count = 0, stretch = 0;
    EXPECT_EQ(offEntityPairMeet(line(0, 0, 2, 2), line(0, 2, 2, 0), x, count, stretch), 1);
    EXPECT_EQ(stretch, 0);
    EXPECT_EQ(offEntityPairMeet(line(0, 0, 5, 0), line(3, 0, 8, 0), x, count, stretch), 2);
    EXPECT_EQ(stretch, 1);
    // The spans 0 to 5 and 3 to 8 share 3 to 5, so with stretch set the two points are the ends of
    // that stretch, not crossings.
    EXPECT_EQ(x[0].x, 3);
    EXPECT_EQ(x[1].x, 5);
    EXPECT_EQ(offEntityPairMeet(circle(0, 0, 1), circle(0, 0, 1), x, count, stretch), 2);
    EXPECT_EQ(x[0].y, 1);
    // The arcs cover 0 to 90 and 60 to 120 degrees, so they share 60 to 90.
    EXPECT_EQ(offEntityPairMeet(arc(0, 0, 1, 0, 90), arc(0, 0, 1, 60, 60), x, count, stretch), 2);
    EXPECT_EQ(stretch, 1);
    EXPECT_EQ(offEntityPairMeet(line(0, 0, 1, 0), line(0, 1, 1, 1), x, count, stretch), 0);
}

TEST(offSortPointsAlongEntity, FirstOrLastWithEndsPassedOver)
{
    const Dpoint2 points[3] = {{5, 0}, {0.005, 0}, {8, 0}};
    Dpoint2 chosen;
    // The 1 or 2 after the count asks for the first or last point along the entity; the next flag
    // set to 1 lets points near the ends take part.
    EXPECT_EQ(offSortPointsAlongEntity(line(0, 0, 10, 0), points, 3, 1, 0, chosen), 1);
    EXPECT_EQ(chosen.x, 5) << "the point within the connecting distance of the start is passed over";
    EXPECT_EQ(offSortPointsAlongEntity(line(0, 0, 10, 0), points, 3, 1, 1, chosen), 1);
    EXPECT_EQ(chosen.x, 0.005);
    // A result of 0 does not mean that nothing was chosen: chosen still moves to 8.
    EXPECT_EQ(offSortPointsAlongEntity(line(0, 0, 10, 0), points, 3, 2, 0, chosen), 0);
    EXPECT_EQ(chosen.x, 8);
    const Dpoint2 onArc[2] = {{0, 1}, {1, 0.0}};
    EXPECT_EQ(offSortPointsAlongEntity(arc(0, 0, 1, 0, 180), onArc, 2, 2, 1, chosen), 1);
    EXPECT_EQ(chosen.y, 1);
}

TEST(nestPagedSizeForCount, CapacityAboveTheCount)
{
    // The capacity must exceed the count even at 0 and on both sides of 16, so there is room for
    // one more item.
    for (int n : {0, 1, 15, 16, 17, 1000, 40000}) {
        int page = 0, capacity = 0;
        nestPagedSizeForCount(n, page, capacity);
        EXPECT_GT(capacity, n) << n;
    }
}
