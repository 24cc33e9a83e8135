#include "engine/geometry/primitives/geomOnEntity.h"

#include <gtest/gtest.h>

using namespace zorafit;

TEST(geomPointOnSegment, WidensEachEndByTheCoincidenceLength)
{
    struct segmentCase {
        Dpoint2 a, b, p;
        int on;
    };
    const segmentCase cases[] = {
        {{0, 0}, {10, 0}, {5, 0}, 1},
        {{0, 0}, {10, 0}, {10.0000005, 0}, 1},
        {{0, 0}, {10, 0}, {10.000002, 0}, 0},
        {{0, 0}, {10, 0}, {-0.0000005, 0}, 1},
        {{0, 0}, {10, 0}, {5, 0.00001}, 0},
        {{0, 0}, {3, 4}, {1.5, 2}, 1},
        {{0, 0}, {3, 4}, {6, 8}, 0},
        {{1, 1}, {1, 1.0000005}, {1, 1}, 0},
        {{0, 0}, {0, -10}, {0, -10.0000005}, 1},
    };
    for (const segmentCase& c : cases) {
        EXPECT_EQ(geomPointOnSegment(c.a, c.b, c.p), c.on) << c.p.x << "," << c.p.y;
        EXPECT_EQ(geomPointOnSegmentFirst(c.p, c.a, c.b), c.on);
    }
}

TEST(geomPointOnSegmentParametric, HorizontalVerticalAndSlanted)
{
    struct segmentCase {
        Dpoint2 a, b, p;
        int on;
    };
    const segmentCase cases[] = {
        {{0, 0}, {10, 0}, {5, 0}, 1},  {{0, 0}, {10, 0}, {11, 0}, 0}, {{0, 0}, {0, 10}, {0, 3}, 1},
        {{0, 0}, {0, 10}, {0, -1}, 0}, {{0, 0}, {4, 4}, {2, 2}, 1},   {{0, 0}, {4, 4}, {5, 5}, 0},
        {{0, 0}, {4, 4}, {-1, -1}, 0}, {{0, 0}, {4, 4}, {2, 2.1}, 0}, {{2, 2}, {-2, -2}, {0, 0}, 1},
    };
    for (const segmentCase& c : cases)
        EXPECT_EQ(geomPointOnSegmentParametric(c.a, c.b, c.p), c.on) << c.p.x << "," << c.p.y;
}

TEST(geomPointOnSegmentParametric, NearlyFlatSegments)
{
    // A point away from the start whose offset across the segment's long axis is within the slack
    // while the segment's own is not still lies on it; one behind the start still does not.
    struct segmentCase {
        Dpoint2 a, b, p;
        int on;
    };
    const segmentCase cases[] = {
        {{0, 0}, {2, 4e-5}, {0.02, 4e-7}, 1},
        {{0, 0}, {2, 4e-5}, {-0.02, -4e-7}, 0},
        {{0, 0}, {4e-5, 2}, {4e-7, 0.02}, 1},
        {{1, 1}, {-1, 1 - 4e-5}, {0.98, 1 - 4e-7}, 1},
    };
    for (const segmentCase& c : cases)
        EXPECT_EQ(geomPointOnSegmentParametric(c.a, c.b, c.p), c.on) << c.p.x << "," << c.p.y;
}

TEST(geomPointOnRay, OnlyAheadOfItsStart)
{
    EXPECT_EQ(geomPointOnRay({0, 0}, 45, {2, 2}), 1);
    EXPECT_EQ(geomPointOnRay({0, 0}, 45, {-2, -2}), 0);
    EXPECT_EQ(geomPointOnRay({0, 0}, 45, {0, 0}), 1);
    EXPECT_EQ(geomPointOnRay({0, 0}, 45, {2, 2.1}), 0);
}

TEST(geomPointOnArc, RadiusAndAngularTests)
{
    const Dpoint2 c{0, 0};
    struct arcCase {
        double r, start, sweep;
        Dpoint2 p;
        int loose, strict;
    };
    const arcCase cases[] = {
        {1, 0, 90, {0, 1}, 1, 1},                 // the end direction counts
        {1, 0, 90, {0.7071075, 0.7071075}, 1, 0}, // within 1e-5 of the radius, not within 1e-6
        {1, 0, 90, {0, 1.000002}, 1, 0},
        {1, 0, 90, {0, 1.00002}, 0, 0},
        {1, 0, 90, {-1, 0}, 0, 0},
        {1, 90, -90, {0.6, 0.8}, 1, 1},
        {1, 90, -90, {-0.6, 0.8}, 0, 0},
        {1, 0, 360, {-0.6, -0.8}, 1, 1},
        {1, 0, -360, {0.6, -0.8}, 1, 1},
        {1, 10, 5e-7, {1, 0}, 0, 0},
        {5e-7, 0, 90, {0, 5e-7}, 0, 0},
        {2, 300, 120, {2, 0}, 1, 1}, // across 0 degrees
    };
    for (const arcCase& a : cases) {
        EXPECT_EQ(geomPointOnArc(c, a.r, a.start, a.sweep, a.p), a.loose) << a.p.x << "," << a.p.y;
        EXPECT_EQ(geomPointOnArcStrict(c, a.r, a.start, a.sweep, a.p), a.strict) << a.p.x << "," << a.p.y;
    }
}

TEST(geomArcExtremePoints, AxisPointsOffTheArcBecomeItsEnds)
{
    Dpoint2 out[4];
    geomArcExtremePoints({0, 0}, 1, 0, 90, out);
    EXPECT_NEAR(out[0].x, 1, 1e-12); // largest x: on the arc
    EXPECT_NEAR(out[1].y, 1, 1e-12); // largest y: on the arc
    EXPECT_NEAR(out[2].x, 0, 1e-12); // smallest x: the end point (0, 1)
    EXPECT_NEAR(out[2].y, 1, 1e-12);
    EXPECT_NEAR(out[3].x, 1, 1e-12); // smallest y: the start point (1, 0)
    EXPECT_NEAR(out[3].y, 0, 1e-12);
}
