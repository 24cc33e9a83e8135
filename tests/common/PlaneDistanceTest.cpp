/*
 * Checks plane geometry helpers against cases worked out by hand: the roots of a quadratic,
 * squared distances to arcs and segments with the nearest point, and points reached after a given
 * distance. Double results are held to 1e-12 or closer, those returned as float to 1e-6.
 */
#include "common/PlaneDistance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SolveQuadratic, NearlyZeroDiscriminantCountsAsZero)
{
    double r1 = 7, r2 = 7;
    // The discriminant is 4 - 4.00004 = -0.00004, which counts as zero. With 1.001 it is -0.004:
    // no root, and the outputs keep their 7.
    ASSERT_EQ(SolveQuadratic(r1, r2, 1, -2, 1.00001), 1);
    EXPECT_DOUBLE_EQ(r1, 1);
    EXPECT_DOUBLE_EQ(r2, 1);
    r1 = r2 = 7;
    EXPECT_EQ(SolveQuadratic(r1, r2, 1, -2, 1.001), 0);
    EXPECT_EQ(r1, 7);
    // The result says that roots exist, not how many: two different ones also give 1.
    ASSERT_EQ(SolveQuadratic(r1, r2, 1, 0, -4), 1);
    EXPECT_DOUBLE_EQ(r1, 2);
    EXPECT_DOUBLE_EQ(r2, -2);
}

TEST(DistanceToArcSq, PointAtCentreGivesStartAndRadiusSquared)
{
    double nx = 0, ny = 0;
    EXPECT_DOUBLE_EQ(DistanceToArcSq(2, 0, 0, 2, 0, 0, 0, 0, 0, &nx, &ny), 4);
    EXPECT_EQ(nx, 2);
    EXPECT_EQ(ny, 0);
}

TEST(DistanceToArcSq, OutsideTheArcTheNearerEndWinsAndTiesGoToTheEnd)
{
    double nx = 0, ny = 0;
    // Both ends, (1, 0) and (0, 1), lie at 4 + 1 = 5 from the point.
    EXPECT_NEAR(DistanceToArcSq(1, 0, 0, 1, 0, 0, 0, -1, -1, &nx, &ny), 5, 1e-12);
    EXPECT_EQ(nx, 0);
    EXPECT_EQ(ny, 1);
    // Clockwise the same ends cover the other three quarters.
    const double d = DistanceToArcSq(1, 0, 0, 1, 0, 0, 1, -1, -1, &nx, &ny);
    EXPECT_NEAR(d, (std::sqrt(2.0) - 1) * (std::sqrt(2.0) - 1), 1e-12);
    EXPECT_NEAR(nx, -std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(ny, -std::sqrt(0.5), 1e-12);
    // Null outputs are allowed.
    EXPECT_NEAR(DistanceToArcSq(1, 0, 0, 1, 0, 0, 0, 2, 2, nullptr, nullptr),
                (2 * std::sqrt(2.0) - 1) * (2 * std::sqrt(2.0) - 1), 1e-12);
}

TEST(DistanceToSegmentSq, ClampsToTheSegment)
{
    const struct {
        double x1, y1, x2, y2, px, py, d, nx, ny;
    } cases[] = {
        {0, 0, 0, 5, 3, 7, 13, 0, 5}, // vertical, beyond the end
        {0, 0, 4, 0, 2, 3, 9, 2, 0},  // horizontal, foot inside
        {0, 0, 2, 2, 2, 0, 2, 1, 1},  // slanted, foot inside
        {0, 0, 2, 2, 4, 3, 5, 2, 2},  // slanted, beyond the end
    };
    for (const auto& c : cases) {
        double nx = 0, ny = 0;
        EXPECT_NEAR(DistanceToSegmentSq(c.x1, c.y1, c.x2, c.y2, c.px, c.py, &nx, &ny), c.d, 1e-12);
        EXPECT_NEAR(nx, c.nx, 1e-12);
        EXPECT_NEAR(ny, c.ny, 1e-12);
    }
}

TEST(PointOnArcAtDistance, FlagZeroMovesClockwise)
{
    float x = 0, y = 0;
    // A quarter turn of radius 1 is pi / 2 long.
    PointOnArcAtDistance(1, 0, 0, 0, M_PI / 2, 0, x, y);
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, -1, 1e-6);
    PointOnArcAtDistance(1, 0, 0, 0, M_PI / 2, 1, x, y);
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, 1, 1e-6);
}

TEST(PointAlongDirection, MovesTowardsTheTarget)
{
    float x = 0, y = 0;
    // The direction (3, 4) has length 5, so 2.5 goes halfway: (1 + 1.5, 1 + 2).
    PointAlongDirection(1, 1, 4, 5, 2.5, x, y);
    EXPECT_NEAR(x, 2.5f, 1e-6);
    EXPECT_NEAR(y, 3.0f, 1e-6);
}

} // namespace
