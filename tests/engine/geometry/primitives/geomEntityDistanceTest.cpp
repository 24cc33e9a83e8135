/*
 * Checks distances between lines, arcs and circles, each reported as a code (apart, touching or
 * crossing) plus a value. Point-to-segment and parallel-overlap measurements are tested too. Some
 * calls leave results in shared state: a contact direction read afterwards, and the closest pair
 * with its running minimum, which must be reset before a new series of comparisons.
 */
#include "engine/geometry/primitives/geomEntityDistance.h"

#include "engine/geometry/primitives/geomPoint.h"
#include "tests/engine/support/entityBuilders.h"

#include <gtest/gtest.h>

using namespace zorafit;
using engineTest::arc;
using engineTest::circle;
using engineTest::line;

TEST(geomEntityDistance, CodesAndDistancesByKindPair)
{
    struct row {
        const char* what;
        profileEntity a, b;
        int code;
        double d;
    };
    // Collinear segments are measured between their ends even when they overlap: 0..10 against
    // 2..5 gives 2, and against 5..15 gives 5. A circle inside another gives the gap between the
    // rims, 3 - 1 = 2. An arc counts just where it is swept, so for the upper half circle and a
    // line at y = -3 the nearest points are the arc's ends, 3 away.
    const row rows[] = {
        {"circles apart", circle(0, 0, 1), circle(3, 0, 1), geomDistanceApart, 1},
        {"concentric circles", circle(0, 0, 3), circle(0, 0, 1), geomDistanceApart, 2},
        {"circles touching outside", circle(0, 0, 1), circle(2, 0, 1), geomDistanceTouch, 0},
        {"segment over a circle, through the foot", line(0, 0, 10, 0), circle(5, 3, 1), geomDistanceApart, 2},
        {"circle first, segment second", circle(5, 3, 1), line(0, 0, 10, 0), geomDistanceApart, 2},
        {"segment crossing a circle", line(0, 0, 10, 0), circle(5, 0.5, 2), geomDistanceCross, 0},
        {"segments crossing inside", line(0, 0, 2, 2), line(0, 2, 2, 0), geomDistanceCross, 0},
        {"segments meeting at an end", line(0, 0, 2, 0), line(2, 0, 2, 5), geomDistanceTouch, 0},
        {"end within 1e-4 of the crossing", line(0, 0, 2, 0), line(1.00005, -1, 1.00005, 0.00005), geomDistanceTouch,
         0},
        {"collinear, one inside the other", line(0, 0, 10, 0), line(2, 0, 5, 0), geomDistanceApart, 2},
        {"collinear, partly overlapping", line(0, 0, 10, 0), line(5, 0, 15, 0), geomDistanceApart, 5},
        {"parallel segments", line(0, 0, 10, 0), line(2, 3, 5, 3), geomDistanceApart, 3},
        {"zero-length segment inside a segment", line(3, 0, 3, 0), line(0, 0, 10, 0), geomDistanceApart, 3},
        {"two equal zero-length segments", line(3, 0, 3, 0), line(3, 0, 3, 0), geomDistanceApart, 0},
        {"segment and arc, foot on the arc", line(-5, 3, 5, 3), arc(0, 0, 2, 0, 180), geomDistanceApart, 1},
        {"segment and arc, arc end nearest", line(-5, -3, 5, -3), arc(0, 0, 2, 0, 180), geomDistanceApart, 3},
        {"segment touching an arc end", line(2, 0, 2, -5), arc(0, 0, 2, 0, 180), geomDistanceTouch, 0},
        {"circle and arc apart", circle(10, 0, 1), arc(0, 0, 2, -90, 180), geomDistanceApart, 7},
        {"circle and arc, end nearest", circle(0, -10, 1), arc(0, 0, 2, 0, 180), geomDistanceApart,
         std::hypot(2, 10) - 1},
        {"arcs apart on their centre line", arc(0, 0, 1, -90, 180), arc(5, 0, 1, 90, 180), geomDistanceApart, 3},
        {"arcs of one circle end to start", arc(0, 0, 1, 0, 90), arc(0, 0, 1, 90, 90), geomDistanceTouch, 0},
        {"arcs meeting inside", arc(0, 0, 1, 0, 180), arc(1, 0, 1, 90, 180), geomDistanceCross, 0},
    };
    for (const row& r : rows) {
        // The negative preset shows that touching and crossing pairs really write 0.
        double d = -1;
        EXPECT_EQ(geomEntityDistance(r.a, r.b, d), r.code) << r.what;
        EXPECT_NEAR(d, r.d, 1e-9) << r.what;
    }
}

TEST(geomEntityDistance, UnknownKindLeavesTheDistance)
{
    // A default entity has no kind that can be measured. The call returns 0 on either side and
    // leaves the caller's 42 alone.
    profileEntity unknown;
    double d = 42;
    EXPECT_EQ(geomEntityDistance(unknown, line(0, 0, 1, 0), d), 0);
    EXPECT_EQ(geomEntityDistance(line(0, 0, 1, 0), unknown, d), 0);
    EXPECT_EQ(d, 42);
}

TEST(geomPointSegmentDistance, DistanceAndContactDirection)
{
    double dir = 0;
    EXPECT_DOUBLE_EQ(geomPointSegmentDistance({5, 5}, {0, 0}, {10, 0}), 5);
    // The direction belongs to the distance call just before it, so it is read before the next
    // measurement.
    offLastCornerAngle(dir);
    EXPECT_DOUBLE_EQ(dir, 90);
    // The foot would fall beyond x = 10, so the distance runs to the end (10, 0): sqrt(2 * 2 + 1 *
    // 1).
    EXPECT_DOUBLE_EQ(geomPointSegmentDistance({12, 1}, {0, 0}, {10, 0}), std::sqrt(5.0));
    offLastCornerAngle(dir);
    EXPECT_DOUBLE_EQ(dir, geomLineAngle({12, 1}, {10, 0}) + 90);
    EXPECT_DOUBLE_EQ(geomPointSegmentDistance({3, 4}, {0, 0}, {0, 0}), 5) << "a zero-length segment is its point";
}

TEST(geomParallelOverlapLength, FacingLengthOfParallelSegments)
{
    double len = -1, dir = -1;
    EXPECT_EQ(geomParallelOverlapLength({0, 0}, {10, 0}, {4, 1}, {20, 1}, len, dir), 1);
    // The facing part runs from x = 4 to x = 10.
    EXPECT_DOUBLE_EQ(len, 6);
    EXPECT_EQ(geomParallelOverlapLength({0, 0}, {10, 0}, {12, 1}, {20, 1}, len, dir), 0);
    EXPECT_EQ(len, 0);
    // Meeting at one point still returns 1 with length 0, so the length alone cannot tell this
    // from the disjoint case above.
    EXPECT_EQ(geomParallelOverlapLength({0, 0}, {10, 0}, {10, 0}, {20, 0}, len, dir), 1) << "end to end";
    EXPECT_EQ(len, 0);
    EXPECT_EQ(geomParallelOverlapLength({0, 0}, {10, 0}, {0, 1}, {10, 3}, len, dir), 0);
    EXPECT_EQ(geomParallelOverlapLength({0, 10}, {0, 0}, {1, 2}, {1, 4}, len, dir), 1);
    EXPECT_DOUBLE_EQ(len, 2);
    // The direction follows the first segment, which runs downwards.
    EXPECT_DOUBLE_EQ(dir, 270);
}

TEST(geomEntityDistanceKeep, KeepsThePairOfTheSmallestDistance)
{
    // Clears what earlier comparisons kept; otherwise an older, smaller minimum could hide this
    // pair.
    segDistanceReset();
    double d = 0;
    EXPECT_EQ(geomEntityDistanceKeep(circle(0, 0, 1), circle(3, 0, 1), d), geomDistanceApart);
    // Held as a reference, so the checks below see the values that later calls store.
    const geomDistanceValues& kept = geomDistanceState();
    EXPECT_NEAR(kept.keptFirst.x, 1, 1e-12);
    EXPECT_NEAR(kept.keptSecond.x, 2, 1e-12);
    EXPECT_DOUBLE_EQ(kept.runningMin, 1);
    // A larger distance later does not replace the pair; a smaller one does.
    EXPECT_EQ(geomEntityDistanceKeep(line(0, 5, 10, 5), line(0, 9, 10, 9), d), geomDistanceApart);
    EXPECT_DOUBLE_EQ(kept.runningMin, 1);
    // The arc's top is at y = 4.5, half a unit below the line at y = 5, so it replaces the minimum
    // of 1.
    EXPECT_EQ(geomEntityDistanceKeep(line(0, 5, 10, 5), arc(5, 0, 4.5, 0, 180), d), geomDistanceApart);
    EXPECT_NEAR(d, 0.5, 1e-9);
    EXPECT_NEAR(kept.runningMin, 0.5, 1e-9);
    EXPECT_NEAR(kept.keptSecond.y, 4.5, 1e-9);
    // A common point keeps that point twice and leaves the running minimum.
    EXPECT_EQ(geomEntityDistanceKeep(line(0, 0, 2, 2), line(0, 2, 2, 0), d), geomDistanceCross);
    EXPECT_NEAR(kept.keptFirst.x, 1, 1e-12);
    EXPECT_NEAR(kept.keptSecond.y, 1, 1e-12);
    EXPECT_NEAR(kept.runningMin, 0.5, 1e-9);
    // The keeping form does not use the 1e-4 touch box of the plain form.
    EXPECT_EQ(geomEntityDistanceKeep(line(0, 0, 2, 0), line(1.00005, -1, 1.00005, 0.00005), d), geomDistanceCross);
}

TEST(geomPointDirectionRad, QuadrantsAndAxes)
{
    const double pi = 3.141592653589793;
    EXPECT_NEAR(geomPointDirectionRad({1, 1}, {0, 0}, std::sqrt(2.0)), pi / 4, 1e-12);
    EXPECT_NEAR(geomPointDirectionRad({-1, 1}, {0, 0}, std::sqrt(2.0)), 3 * pi / 4, 1e-12);
    EXPECT_NEAR(geomPointDirectionRad({-1, -1}, {0, 0}, std::sqrt(2.0)), 5 * pi / 4, 1e-12);
    // The result runs counter-clockwise from 0 and stays positive, so the fourth quadrant gives
    // 7/4 pi, not -1/4 pi. The last argument is the point's distance from the centre.
    EXPECT_NEAR(geomPointDirectionRad({1, -1}, {0, 0}, std::sqrt(2.0)), 7 * pi / 4, 1e-12);
    EXPECT_NEAR(geomPointDirectionRad({0, -2}, {0, 0}, 2), 3 * pi / 2, 1e-12);
    EXPECT_NEAR(geomPointDirectionRad({-2, 0}, {0, 0}, 2), pi, 1e-12);
}
