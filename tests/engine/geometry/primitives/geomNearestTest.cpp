/*
 * Checks the functions that find the closest point on a line, segment, arc, circle or whole
 * entity, and the distances and ratios built on it. Bounded shapes fall back to an end when the
 * perpendicular or radial point lies off them, while an entity marked unbounded uses its full line
 * or circle. Points come back through an out parameter and angles are in degrees.
 */
#include "engine/geometry/primitives/geomNearest.h"

#include "tests/engine/support/entityBuilders.h"

#include <gtest/gtest.h>

using namespace zorafit;

namespace {
void expectPoint(const Dpoint2& got, double x, double y, const char* what)
{
    EXPECT_NEAR(got.x, x, 1e-9) << what;
    EXPECT_NEAR(got.y, y, 1e-9) << what;
}
} // namespace

TEST(geomFoot, OnLinesAndSegments)
{
    Dpoint2 out;
    geomFootOnLineAtAngle({3, 5}, {0, 0}, 0, out);
    expectPoint(out, 3, 0, "horizontal line");
    geomFootOnLine({0, 2}, {0, 0}, {2, 2}, out);
    expectPoint(out, 1, 1, "diagonal line");
    // The marker shows that nothing is written when the foot, here (5, 0), lies past the end at x
    // = 2. The result must be checked before out is used.
    out = {-7, -7};
    EXPECT_EQ(geomFootOnSegment({5, 1}, {0, 0}, {2, 0}, out), 0);
    expectPoint(out, -7, -7, "a foot off the segment leaves out unchanged");
    EXPECT_EQ(geomFootOnSegment({1, 1}, {0, 0}, {2, 0}, out), 1);
    expectPoint(out, 1, 0, "foot on the segment");
    EXPECT_NEAR(geomDistanceToLine({0, 2}, {0, 0}, {2, 2}), std::sqrt(2.0), 1e-12);
}

TEST(geomSegmentNearestPoint, FootOrNearerEnd)
{
    Dpoint2 out;
    geomSegmentNearestPoint({5, 3}, {0, 0}, {2, 0}, out);
    expectPoint(out, 2, 0, "beyond the end");
    geomSegmentNearestPoint({-5, 3}, {0, 0}, {2, 0}, out);
    expectPoint(out, 0, 0, "before the start");
    EXPECT_NEAR(geomSegmentParamOfNearest({0, 0}, {4, 0}, {1, 7}), 0.25, 1e-12);
    // The parameter is held to the segment: 9 / 4 would be 2.25 but comes back as 1. A segment of
    // no length gives 0.
    EXPECT_NEAR(geomSegmentParamOfNearest({0, 0}, {4, 0}, {9, 7}), 1.0, 1e-12);
    EXPECT_EQ(geomSegmentParamOfNearest({1, 1}, {1, 1}, {9, 7}), 0.0);
    EXPECT_NEAR(geomPointRatioOnLine({0, 0}, {4, 0}, {2, 0}), 0.5, 1e-12);
    // Unlike the parameter above, this ratio is not clamped and goes negative behind the start: -2
    // / 4.
    EXPECT_NEAR(geomPointRatioOnLine({0, 0}, {4, 0}, {-2, 0}), -0.5, 1e-12);
    EXPECT_EQ(geomPointRatioOnLine({0, 0}, {4, 0}, {0, 0}), 0.0);
}

TEST(geomArcNearestPoint, RadialPointOrNearerEnd)
{
    Dpoint2 out;
    geomArcNearestPoint({2, 2}, {0, 0}, 1, 0, 90, out);
    expectPoint(out, std::sqrt(0.5), std::sqrt(0.5), "radial point on the arc");
    // The point lies at about 183 degrees, off the quarter arc. The end (0, 1) is about 2.28 away
    // and the start (1, 0) about 3.0, so the end wins.
    geomArcNearestPoint({-2, -0.1}, {0, 0}, 1, 0, 90, out);
    expectPoint(out, 0, 1, "the end is nearer");
    // A point on the centre has no direction of its own, so angle 0 is used.
    geomCirclePointTowards({0, 0}, {0, 0}, 2, out);
    expectPoint(out, 2, 0, "from the centre: angle 0");
}

TEST(geomEntityNearestPoint, UnboundedTakesTheCarrier)
{
    struct nearestCase {
        profileEntity e;
        Dpoint2 p;
        Dpoint2 nearest;
        const char* what;
    };
    profileEntity infinite = engineTest::line(0, 0, 1, 0);
    infinite.unbounded = 1;
    profileEntity fullCircle = engineTest::arc(0, 0, 1, 0, 90);
    fullCircle.unbounded = 1;
    // The line and the arc appear both bounded and unbounded. For the point (0, -3), the bounded
    // arc gives its nearer end (1, 0), while its full circle gives (0, -1).
    const nearestCase cases[] = {
        {engineTest::line(0, 0, 1, 0), {5, 1}, {1, 0}, "segment"},
        {infinite, {5, 1}, {5, 0}, "infinite line"},
        {engineTest::circle(0, 0, 2), {0, -5}, {0, -2}, "circle"},
        {engineTest::arc(0, 0, 1, 0, 90), {0, -3}, {1, 0}, "arc"},
        {fullCircle, {0, -3}, {0, -1}, "arc as its circle"},
    };
    for (const nearestCase& c : cases) {
        Dpoint2 out;
        geomEntityNearestPoint(c.p, c.e, out);
        expectPoint(out, c.nearest.x, c.nearest.y, c.what);
    }
    EXPECT_NEAR(geomPointEntityDistance(engineTest::circle(0, 0, 2), {0, -5}), 3.0, 1e-12);

    profileEntity e1 = engineTest::line(0, 0, 1, 0);
    double d = 0;
    // The call marks e1 as unbounded and leaves it so; pass a copy if the entity must stay
    // bounded. The distance of 2 runs from the extended line to the circle's centre at (7, 2),
    // without taking off the radius.
    EXPECT_EQ(geomEntityCarrierDistance(e1, engineTest::circle(7, 2, 1), d), 1);
    EXPECT_EQ(e1.unbounded, 1);
    EXPECT_NEAR(d, 2.0, 1e-12);
}

TEST(geomArcSweepToPoint, SignedLikeTheArc)
{
    // Just the direction of the point counts: (0, 5) is far off the unit circle, yet gives the
    // full 90 degrees.
    EXPECT_NEAR(geomArcSweepToPoint({0, 0}, 1, 0, 90, {0, 5}), 90.0, 1e-9);
    EXPECT_NEAR(geomArcSweepToPoint({0, 0}, 1, 0, 90, {1, 1}), 45.0, 1e-9);
    EXPECT_NEAR(geomArcSweepToPoint({0, 0}, 1, 90, -90, {1, 1}), -45.0, 1e-9);
    // A sweep of 5e-7 degrees is treated as none, so the answer is exactly 0.
    EXPECT_EQ(geomArcSweepToPoint({0, 0}, 1, 90, 5e-7, {1, 1}), 0.0);
}
