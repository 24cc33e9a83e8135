/*
 * Checks the planar vector helpers on hand-worked numbers, each test passing literals straight to
 * the functions and sharing no state with the others. Angles come out counter-clockwise in
 * radians, and the yes-or-no helpers answer 1 or 0. Results that are exact on paper are compared
 * with nearly exact equality, those that pass through trigonometry within 1e-15.
 */
#include "common/curves/Vector2.h"

#include "common/curves/CurveTolerance.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace tarnex::curves;

namespace {}

TEST(Angle2, AnswersZeroToTwoPiWithAxisSnapping)
{
    EXPECT_DOUBLE_EQ(Angle2(0, -3), std::numbers::pi);
    // The true angle lies a hair below zero and would wrap to nearly two pi; snapping to the axis
    // gives 0 instead. The arguments go in the order of atan2, y first.
    EXPECT_DOUBLE_EQ(Angle2(-1e-12, 1), 0.0);
    EXPECT_DOUBLE_EQ(Angle2(-1, 0), 4.7123889803846915);
    EXPECT_DOUBLE_EQ(Angle2(1, 0), 1.570796326794897);
    EXPECT_NEAR(Angle2(-0.5, 1), 2 * std::numbers::pi - 0.4636476090008061, 1e-15);
    EXPECT_DOUBLE_EQ(Angle2(0, 0), 0.0);
}

TEST(Vector2Normalize, RefusesNullVectorsAndSurvivesHugeOnes)
{
    Point2 out{7, 7};
    // A length of 1e-13 counts as null: the result is 0 and the output keeps its 7.
    EXPECT_EQ(Vector2Normalize({1e-13, 0}, &out), 0);
    EXPECT_EQ(out.x, 7);
    // Squaring 3e300 overflows a double, so the length cannot come from a plain sum of squares;
    // scaled down this is the 3-4-5 triangle.
    ASSERT_EQ(Vector2Normalize({3e300, 4e300}, &out), 1);
    EXPECT_DOUBLE_EQ(out.x, 0.6);
    EXPECT_DOUBLE_EQ(out.y, 0.8);
}

TEST(Vector2InWedge, TakesTheSmallerWedgeInEitherSense)
{
    EXPECT_EQ(Vector2InWedge({1, 0}, {0, 1}, {1, 1}), 1);
    EXPECT_EQ(Vector2InWedge({0, 1}, {1, 0}, {1, 1}), 1);
    EXPECT_EQ(Vector2InWedge({1, 0}, {0, 1}, {1, -1}), 0);
    EXPECT_EQ(Vector2InWedge({0, 1}, {1, 0}, {1, -1}), 0);
}

TEST(Point2SideOfLine, CountsPointsWithinToleranceAsOnTheLine)
{
    const Point2 q{0, 0};
    const Point2 n{1, 0};
    EXPECT_EQ(Point2SideOfLine({0.5, 0.5 * DistanceTolerance()}, q, n), 0);
    // The line runs along +X from q, so a point below it is on the right and gives 1.
    EXPECT_EQ(Point2SideOfLine({0.5, -1}, q, n), 1);
    EXPECT_EQ(Point2SideOfLine({0.5, 1}, q, n), -1);
}

TEST(Vector2Operations, RotateReflectProjectAndCompare)
{
    // The offset from the centre is (1, 0); a quarter turn makes it (0, 1), which lands on (1, 2).
    const Point2 r = Point2RotateAbout({2, 1}, {1, 1}, std::numbers::pi / 2);
    EXPECT_NEAR(r.x, 1, 1e-15);
    EXPECT_NEAR(r.y, 2, 1e-15);
    const Point2 m = Point2Reflect({3, 2}, {0, 1}, {0, 1});
    EXPECT_DOUBLE_EQ(m.y, 0);
    Point2 foot;
    EXPECT_DOUBLE_EQ(Point2ProjectParam({0, 0}, {4, 0}, {1, 3}, &foot), 0.25);
    EXPECT_DOUBLE_EQ(foot.x, 1);
    // The angle runs counter-clockwise from the first vector to the second, so +Y to +X is three
    // quarters of a turn, not the shorter quarter.
    EXPECT_DOUBLE_EQ(Vector2AngleBetween({0, 1}, {1, 0}), 3 * std::numbers::pi / 2);
    EXPECT_EQ(Vector2Parallel({1, 1}, {-2, -2}), 1);
    EXPECT_EQ(Point2Equal({1, 1}, {1 + 0.5 * DistanceTolerance(), 1}), 1);
    double re = 0;
    double im = 0;
    // The ratio is (c - a) / (b - a) in complex numbers: i / 2 gives 0 and 0.5.
    Point2ComplexRatio({0, 0}, {2, 0}, {0, 1}, &re, &im);
    EXPECT_DOUBLE_EQ(re, 0);
    EXPECT_DOUBLE_EQ(im, 0.5);
}
