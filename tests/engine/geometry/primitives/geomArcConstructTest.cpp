/*
 * Checks how arcs are derived from points, tangents and sweeps, and how existing arcs are refitted
 * when an end moves. Results come back through reference arguments, with a return value that tells
 * success from refusal. The cases pair ordinary fits with degenerate input such as coinciding
 * points, a tangent along the chord or a whole turn.
 */
#include "engine/geometry/primitives/geomArcConstruct.h"

#include "engine/geometry/primitives/geomPoint.h"
#include "tests/engine/support/entityBuilders.h"

#include <gtest/gtest.h>

using namespace zorafit;

namespace {
// Directions compared on the circle: 360 and 0 are the same direction.
double turnDifference(double a, double b)
{
    double d = std::fmod(std::fabs(a - b), 360.0);
    // Taking the shorter way round makes 359 and 1 differ by 2, not 358.
    return std::fmin(d, 360.0 - d);
}
} // namespace

TEST(geomArcFromTangent, TurnsTheWayTheTangentPoints)
{
    Dpoint2 c;
    double r = 0, s = 0, w = 0;
    ASSERT_EQ(geomArcFromTangent({1, 0}, {0, 1}, {0, 1}, c, r, s, w), 1);
    EXPECT_NEAR(c.x, 0, 1e-12);
    EXPECT_NEAR(c.y, 0, 1e-12);
    EXPECT_NEAR(r, 1, 1e-12);
    EXPECT_NEAR(turnDifference(s, 0), 0, 1e-12);
    EXPECT_NEAR(w, 90, 1e-9);
    // Turning the tangent round keeps the same circle but travels it clockwise, so the quarter
    // turn becomes -270.
    ASSERT_EQ(geomArcFromTangent({1, 0}, {0, 1}, {0, -1}, c, r, s, w), 1);
    EXPECT_NEAR(r, 1, 1e-12);
    EXPECT_NEAR(w, -270, 1e-9) << "clockwise the long way round";
    EXPECT_EQ(geomArcFromTangent({1, 0}, {0, 1}, {-1, 1}, c, r, s, w), 0) << "tangent along the chord";
    EXPECT_EQ(geomArcFromTangent({1, 0}, {1, 0}, {0, 1}, c, r, s, w), 0) << "coinciding points";
}

TEST(geomEntitySnapEndPoint, RefitsThroughBothPointsKeepingTheStartDirection)
{
    profileEntity a = engineTest::arc(0, 0, 1, 0, 90);
    geomEntitySnapEndPoint(a, {0, 1.01}, 2);
    // The vertical tangent at (1, 0) keeps the centre on y = 0. Equal distances to both points
    // give 1 - 2x = 1.01 squared, so x = -0.01005 and the radius is 1.01005.
    EXPECT_NEAR(a.centre().x, -0.01005, 1e-5);
    EXPECT_NEAR(a.centre().y, 0, 1e-12);
    EXPECT_NEAR(a.radius(), 1.01005, 1e-5);
    EXPECT_NEAR(turnDifference(a.startAngle(), 0), 0, 1e-9);
    EXPECT_NEAR(a.sweep(), 89.43, 0.01);
    Dpoint2 end;
    geomEntityEndPoint(a, end);
    EXPECT_NEAR(end.x, 0, 1e-9);
    EXPECT_NEAR(end.y, 1.01, 1e-9);

    profileEntity l = engineTest::line(0, 0, 1, 0);
    // The last argument names the end to move: 1 is the start, 2 the end.
    geomEntitySnapEndPoint(l, {-1, 0}, 1);
    EXPECT_EQ(l.lineStart().x, -1);
    // A snap whose tangent would run along the chord leaves the arc as it was.
    profileEntity b = engineTest::arc(0, 0, 1, 0, 90);
    geomEntitySnapEndPoint(b, {1, 1}, 2);
    EXPECT_EQ(b.radius(), 1);
    EXPECT_EQ(b.sweep(), 90);
}

TEST(geomArcRefitSweep, KeepsTheSenseOfTheSweep)
{
    double r = 1, s = 350, w = 20;
    Dpoint2 start, moved;
    geomPointOnCircle({0, 0}, 1, 350, start);
    geomPointOnCircle({0, 0}, 1, 30, moved);
    // The old sweep supplies the turning direction: from 350 to 30 it is +40 here, and from 10 to
    // 330 below it is -40, not +320.
    ASSERT_EQ(geomArcRefitSweep(start, moved, {}, {0, 0}, r, s, w, 2), 1);
    EXPECT_NEAR(w, 40, 1e-9);
    s = 10, w = -20;
    geomPointOnCircle({0, 0}, 1, 10, start);
    geomPointOnCircle({0, 0}, 1, 330, moved);
    ASSERT_EQ(geomArcRefitSweep(start, moved, {}, {0, 0}, r, s, w, 2), 1);
    EXPECT_NEAR(w, -40, 1e-9);
    // Moving the start keeps the end where it was.
    s = 0, w = 90;
    Dpoint2 end;
    geomPointOnCircle({0, 0}, 1, 30, moved);
    geomPointOnCircle({0, 0}, 1, 90, end);
    ASSERT_EQ(geomArcRefitSweep(moved, end, {}, {0, 0}, r, s, w, 1), 1);
    EXPECT_NEAR(s, 30, 1e-9);
    EXPECT_NEAR(w, 60, 1e-9);
    EXPECT_EQ(geomArcRefitSweep(end, end, {}, {0, 0}, r, s, w, 1), 0);
}

TEST(geomArcsThroughPoints, TwoArcsOfTheSweep)
{
    Dpoint2 c[2];
    double r[2], s[2], w[2];
    ASSERT_EQ(geomArcsThroughPoints({-1, 0}, {1, 0}, 90, c, r, s, w), 2);
    // Half the chord is 1 and half the sweep is 45 degrees, so the radius is 1 / sin 45 = sqrt(2)
    // and the centres lie 1 above and 1 below the chord.
    EXPECT_NEAR(c[0].y, 1, 1e-12);
    EXPECT_NEAR(c[1].y, -1, 1e-12);
    EXPECT_NEAR(r[0], std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(w[0], 90, 1e-12);
    EXPECT_NEAR(s[1], 45, 1e-9) << "the second arc runs from P2 to P1";
    EXPECT_EQ(geomArcsThroughPoints({-1, 0}, {-1, 0}, 90, c, r, s, w), 0);
    EXPECT_EQ(geomArcsThroughPoints({-1, 0}, {1, 0}, 360, c, r, s, w), 0) << "no arc of a whole turn";
    EXPECT_EQ(geomArcsThroughPoints({-1, 0}, {1, 0}, 0, c, r, s, w), 0);
}

TEST(geomPolarStepAndGapCloseMove, RefusalsAndTrivialMoves)
{
    Dpoint2 start{-1, -1};
    double length = -1, dir = -1, value = -1;
    EXPECT_EQ(geomPolarStep({0, 0}, {1, 1}, 360, start, length, dir, value), 0);
    EXPECT_EQ(length, -1) << "nothing written for 360";
    // Unlike the refusal for 360, a step that is too short does write its length, as 0.
    EXPECT_EQ(geomPolarStep({0, 0}, {1e-7, 0}, 10, start, length, dir, value), 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(geomPolarStep({0, 0}, {0, 2}, 10, start, length, dir, value), 1);
    EXPECT_EQ(dir, 90);

    Dvector2 move;
    // The fourth argument is the present distance and the fifth the wanted one. Equal values
    // succeed with a zero move, while a wanted distance larger than the present one is refused
    // below.
    EXPECT_EQ(geomGapCloseMove({0, 1}, {0, 0}, {10, 0}, 1, 1, 0, move, 0, 0), 1);
    EXPECT_EQ(move.x, 0);
    EXPECT_EQ(move.y, 0);
    EXPECT_EQ(geomGapCloseMove({0, 1}, {0, 0}, {10, 0}, 1, 2, 0, move, 0, 0), 0);
    // A point 2 above a horizontal line brought to 0.5 above it moves 1.5 down.
    ASSERT_EQ(geomGapCloseMove({5, 2}, {0, 0}, {10, 0}, 2, 0.5, 0, move, 0, 0), 1);
    EXPECT_NEAR(move.x, 0, 1e-12);
    EXPECT_NEAR(move.y, -1.5, 1e-12);
}
