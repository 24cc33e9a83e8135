/*
 * Checks axis-parallel boxes in the plane and in space: building them, growing them, and testing
 * them for overlap and for points. Boxes are closed, and the plain overlap test adds a small slack
 * tied to the distance tolerance, so the gaps used here are multiples of that tolerance.
 */
#include "common/curves/Box2.h"

#include "common/curves/CurveTolerance.h"

#include <gtest/gtest.h>

using namespace tarnex::curves;

TEST(BoxOverlap, TouchingAndNearlyTouchingBoxesOverlap)
{
    const Box2 a{0, 0, 1, 1};
    const double tol = DistanceTolerance();
    EXPECT_EQ(BoxOverlap(a, {1, 0, 2, 1}), 1);
    EXPECT_EQ(BoxOverlap(a, {1 + 0.5 * tol, 0, 2, 1}), 1);
    EXPECT_EQ(BoxOverlap(a, {1 + 2 * tol, 0, 2, 1}), 0);
    EXPECT_EQ(BoxOverlap(a, {0, -2, 1, -2 * tol}), 0);
    EXPECT_EQ(BoxOverlapMargin(a, {1.5, 0, 2, 1}, 0.5), 1);
}

TEST(BoxFromPoints, BuildsFromPointsAndCentres)
{
    const Point2 one[] = {{3, 4}};
    Box2 box;
    BoxFromPoints(one, 1, &box);
    EXPECT_EQ(box.xmin, 3);
    EXPECT_EQ(box.xmax, 3);
    // A null centre stands for the origin and a negative width counts by its size: -4 by 2 gives x
    // from -2 to 2 and y from -1 to 1. The extent is width plus height, 4 + 2 = 6.
    BoxFromCenter(&box, nullptr, -4, 2);
    EXPECT_EQ(box.xmin, -2);
    EXPECT_EQ(box.ymin, -1);
    EXPECT_EQ(box.xmax, 2);
    EXPECT_EQ(box.ymax, 1);
    EXPECT_EQ(BoxExtent(&box), 6);
    EXPECT_EQ(BoxExtent(nullptr), 0);
    BoxInflate(&box, 1);
    EXPECT_EQ(BoxWidth(box), 6);
    EXPECT_EQ(BoxContainsPoint(box, {3, 2}, 0), 1);
    EXPECT_EQ(BoxContainsPoint(box, {3.5, 2}, 0.4), 0);
}

TEST(Box3OfCircle, BoxOfACircleInAnyPlane)
{
    Box3 box;
    ASSERT_EQ(Box3OfCircle(&box, {1, 2, 3}, 2, {0, 0, 1}), 1);
    EXPECT_NEAR(box.xmin, -1, 1e-15);
    EXPECT_NEAR(box.ymax, 4, 1e-15);
    EXPECT_NEAR(box.zmin, 3, 1e-15);
    EXPECT_NEAR(box.zmax, 3, 1e-15);
    // Along an axis the circle reaches r * sqrt(1 - n * n), with n the unit normal's component
    // there. A normal along x gives a flat box in x.
    ASSERT_EQ(Box3OfCircle(&box, {0, 0, 0}, 1, {1, 0, 0}), 1);
    EXPECT_NEAR(box.xmax, 0, 1e-15);
    EXPECT_NEAR(box.zmax, 1, 1e-15);
    EXPECT_EQ(Box3Overlap(box, {0, 0, 0, 1, 1, 1}), 1);
    EXPECT_EQ(Box3Extent(&box), 4);
}
