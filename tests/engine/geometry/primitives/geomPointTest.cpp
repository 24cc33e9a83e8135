/*
 * Pins down how close points, values and distances must be before the geometry code treats them as
 * equal, and which point a lookup hands back. Expected values sit close to either side of the
 * limits, so a changed tolerance or comparison fails here. The helpers answer with int flags and
 * write points through output arguments.
 */
#include "engine/geometry/primitives/geomPoint.h"

#include "tests/engine/support/entityBuilders.h"

#include <gtest/gtest.h>

using namespace zorafit;

TEST(geomPointsEqual, BoxFastAcceptAndDistance)
{
    struct equalCase {
        Dpoint2 q;
        int equal;
    };
    // The limit is 1e-6 on the straight distance and is exclusive: 7e-7 on both axes gives 9.9e-7
    // and passes, while 8e-7 on both gives 1.13e-6 and fails although each axis alone is inside.
    const equalCase cases[] = {
        {{1e-6, 0}, 0}, {{9e-7, 0}, 1}, {{7e-7, 7e-7}, 1}, {{8e-7, 8e-7}, 0}, {{0, -9.9e-7}, 1}, {{0, 0}, 1},
    };
    for (const equalCase& c : cases) EXPECT_EQ(geomPointsEqual({0, 0}, c.q), c.equal) << c.q.x << "," << c.q.y;
    EXPECT_EQ(geomSamePointAndValue({0, 0}, 1.0, {0, 0}, 1.0000005), 1);
    EXPECT_EQ(geomSamePointAndValue({0, 0}, 1.0, {0, 0}, 1.00001), 0);
}

TEST(geomPointDistances, ToleranceHelpers)
{
    EXPECT_DOUBLE_EQ(geomDistance({1, 1}, {4, 5}), 5.0);
    EXPECT_EQ(geomDistanceEquals({0, 0}, 5.0000005, {3, 4}), 1);
    EXPECT_EQ(geomWithinDistance({0, 0}, {3, 4}, 4.9999995), 1);
    EXPECT_EQ(geomWithinDistance({0, 0}, {3, 4}, 4.99999), 0);
    // Tolerance widens both tests, so a distance of 5 is within 4.9999995 and also beyond
    // 5.0000005; the two are not each other's negation.
    EXPECT_EQ(geomBeyondDistance({0, 0}, {3, 4}, 5.0000005), 1);
    EXPECT_EQ(geomBeyondDistance({0, 0}, {3, 4}, 5.00001), 0);
    Dpoint2 mid;
    geomMidPoint({0, 0}, {2, 4}, mid);
    EXPECT_DOUBLE_EQ(mid.y, 2.0);
    EXPECT_EQ(geomPointsCollinear({0, 0}, {5, 5}, {2, 2}), 1);
    // The detour through (2, 2.001) exceeds the straight distance by only about 1.5e-7; through
    // (2, 2.1) it is about 1.5e-3.
    EXPECT_EQ(geomPointsCollinear({0, 0}, {5, 5}, {2, 2.001}), 1)
        << "the distance test is of second order in the offset";
    EXPECT_EQ(geomPointsCollinear({0, 0}, {5, 5}, {2, 2.1}), 0);
}

TEST(geomNearerPoint, TieGoesToTheSecond)
{
    Dpoint2 out;
    double d = 0;
    EXPECT_EQ(geomNearerPoint({0, 0}, {1, 0}, {0, 1}, &out, &d), 1);
    EXPECT_DOUBLE_EQ(out.y, 1.0);
    EXPECT_EQ(geomNearerPoint({0, 0}, {0.5, 0}, {0, 1}, &out, &d), 0);
    EXPECT_DOUBLE_EQ(d, 0.5);
    EXPECT_EQ(geomNearerPoint({0, 0}, {2, 0}, {0, 1}, nullptr, nullptr), 1);
}

TEST(geomEntityEndPoints, LinesAndArcsHaveThemCirclesDoNot)
{
    Dpoint2 p{-9, -9};
    geomEntityStartPoint(engineTest::arc(1, 1, 2, 90, -90), p);
    EXPECT_NEAR(p.x, 1.0, 1e-12);
    EXPECT_NEAR(p.y, 3.0, 1e-12);
    geomEntityEndPoint(engineTest::arc(1, 1, 2, 90, -90), p);
    EXPECT_NEAR(p.x, 3.0, 1e-12);
    EXPECT_NEAR(p.y, 1.0, 1e-12);
    geomEntityEndPoint(engineTest::line(0, 0, 4, 5), p);
    EXPECT_DOUBLE_EQ(p.y, 5.0);
    p = {-9, -9};
    // A circle has no start point: the call answers 1 and p keeps its marker.
    EXPECT_EQ(geomEntityStartPoint(engineTest::circle(0, 0, 1), p), 1);
    EXPECT_DOUBLE_EQ(p.x, -9.0);
    Dpoint2 axis[4];
    geomCircleAxisPoints({1, 2}, 3, axis);
    EXPECT_DOUBLE_EQ(axis[2].x, -2.0);
    EXPECT_DOUBLE_EQ(axis[3].y, -1.0);
}

TEST(geomEntityEquality, SegmentsCirclesArcsAndParallelLines)
{
    EXPECT_EQ(geomSegmentsEqual({0, 0}, {1, 1}, {1, 1}, {0, 0}), 1);
    EXPECT_EQ(geomSegmentsEqual({0, 0}, {1, 1}, {1, 1}, {0, 0.1}), 0);
    EXPECT_EQ(geomCirclesEqual({0, 0}, 1.0, {0, 0}, 1.0009), 1);
    EXPECT_EQ(geomCirclesEqual({0, 0}, 1.0, {0, 0}, 1.002), 0);
    // From 30 back by 60 ends at 330, so the second arc is the same curve run the other way.
    EXPECT_EQ(geomArcsEqual({0, 0}, 1, 30, -60, {0, 0}, 1, 330, 60), 1);
    EXPECT_EQ(geomArcsEqual({0, 0}, 1, 370, 10, {0, 0}, 1, 10, 10), 0) << "a start of 370 is not reduced";
    EXPECT_EQ(geomLineEntitiesParallel(engineTest::line(0, 0, 1, 1), engineTest::line(5, 5, 3, 3)), 1);
    EXPECT_EQ(geomLineEntitiesParallel(engineTest::line(0, 0, 1, 1), engineTest::line(0, 0, 1, 2)), 0);
    EXPECT_EQ(geomLineEntitiesParallel(engineTest::line(0, 0, 1, 1), engineTest::circle(0, 0, 1)), 0);
}
