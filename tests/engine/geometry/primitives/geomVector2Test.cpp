/*
 * Checks the 2D vector helpers on small values whose results can be worked out by hand. Many
 * helpers write into an output argument, and the arithmetic test feeds one result into the next
 * call, so the order of its steps matters. The angle tests then fix the turning direction and the
 * full-circle range of the results.
 */
#include "engine/geometry/primitives/geomVector2.h"

#include "engine/geometry/primitives/geomTolerance.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zorafit;

TEST(Dvector2, StartsAsOneOne)
{
    Dvector2 v;
    EXPECT_EQ(v.x, 1.0);
    EXPECT_EQ(v.y, 1.0);
    Dvector2 w(3, 4);
    v = w;
    EXPECT_EQ(v.y, 4.0);
    Dpoint2 p{5, 6};
    EXPECT_EQ(geomPoint2Clear(p).x, 0.0);
    EXPECT_EQ(geomPoint2Copy(p, {7, 8}).y, 8.0);
}

TEST(geomVectorOperations, ArithmeticInPlace)
{
    Dvector2 v(3, 4);
    // Input and output are the same vector here: (3, 4) becomes (6, 8), then (-6, -8), then a unit
    // vector.
    geomVectorScale(2, v, v);
    EXPECT_EQ(v.x, 6.0);
    geomVectorNegate(v, v);
    EXPECT_EQ(v.y, -8.0);
    geomVectorNormalize(v, v);
    EXPECT_DOUBLE_EQ(geomVectorLength(v), 1.0);
    EXPECT_EQ(geomVectorIsUnit(v), 1);
    Dvector2 d;
    geomVectorFromPoints({1, 1}, {4, 5}, d);
    EXPECT_EQ(d.x, 3.0);
    Dpoint2 p;
    geomPointPlusVector({1, 1}, d, p);
    EXPECT_EQ(p.y, 5.0);
    geomPointDifference({4, 5}, {1, 1}, p);
    EXPECT_EQ(p.x, 3.0);
    geomPointSum({4, 5}, {1, 1}, p);
    EXPECT_EQ(p.y, 6.0);
    double dot = 0;
    geomVectorDot({1, 2}, {3, 4}, dot);
    EXPECT_EQ(dot, 11.0);
    EXPECT_EQ(geomVectorCross({1, 0}, {0, 1}), 1.0);
    geomVectorSubtract({1, 2}, {3, 4}, d);
    EXPECT_EQ(d.x, -2.0);
    geomVectorPerpendicular({1, 0}, d);
    EXPECT_EQ(d.x, 0.0);
    EXPECT_EQ(d.y, 1.0);
    geomVectorPerpendicularCw({1, 0}, d);
    EXPECT_EQ(d.y, -1.0);
    geomVectorFromPolarDeg(2, 90, d);
    EXPECT_NEAR(d.y, 2.0, 1e-15);
    geomVectorFromPolar(2, geomPi, d);
    EXPECT_NEAR(d.x, -2.0, 1e-15);
    geomVectorFromAngle(180, d);
    EXPECT_NEAR(d.x, -1.0, 1e-15);
    geomVectorFromAngleRad(geomPi / 2, d);
    EXPECT_NEAR(d.y, 1.0, 1e-15);
    EXPECT_EQ(geomVectorIsZero({1e-7, 0}), 1);
    EXPECT_EQ(geomBoxArea({0, 0, 2, 3}), 6.0);
    EXPECT_EQ(geomBoxPerimeter({0, 0, 2, 3}), 10.0);
}

TEST(geomVectorAngle, DirectionRule)
{
    EXPECT_EQ(geomVectorAngle({0, 0}), 0.0);
    // Straight down reads as 270 rather than -90; the zero vector above gets 0 because it has no
    // direction.
    EXPECT_EQ(geomVectorAngle({0, -3}), 270.0);
    EXPECT_EQ(geomVectorAngle({-2, 0}), 180.0);
    EXPECT_NEAR(geomVectorAngleRad({0, -3}), 1.5 * geomPi, 1e-15);
}

TEST(geomVectorAngles, BetweenAndTurn)
{
    EXPECT_EQ(geomAngleBetweenVectors({1, 0}, {-1, 1e-9}), 180.0) << "cosine snapped to -1";
    EXPECT_NEAR(geomAngleBetweenVectors({1, 0}, {1, 1}), 45.0, 1e-12);
    EXPECT_NEAR(geomAngleBetweenVectorsRaw({1, 0}, {0, 1}), geomPi / 2, 1e-15);
    // The turn is measured counter-clockwise from the first vector to the second, so a quarter
    // turn clockwise counts as 270; the angle between them would be 90.
    EXPECT_NEAR(geomVectorTurnAngle({1, 0}, {0, -1}), 270.0, 1e-12);
    EXPECT_EQ(geomVectorTurnAngle({1, 0}, {2, 0}), 0.0);
    EXPECT_EQ(geomVectorTurnAngle({1, 0}, {-5, 0}), 180.0);
    EXPECT_NEAR(geomVectorTurnAngleRad({1, 0}, {0, -1}), 1.5 * geomPi, 1e-12);
}

TEST(geomVectorDirectionTests, OnUnitVectors)
{
    Dvector2 a(1, 0);
    Dvector2 at899;
    geomVectorFromAngle(89.9, at899);
    EXPECT_EQ(geomVectorsSameDirection(a, {5, 0}), 1);
    EXPECT_EQ(geomVectorsOpposite(a, {-5, 0}), 1);
    EXPECT_EQ(geomVectorsPointSameWay(a, {0, 1}), 0);
    // At 89.9 degrees the dot product is about 0.0017, still positive; at the exact right angle
    // above it is 0 and the answer is 0.
    EXPECT_EQ(geomVectorsPointSameWay(a, at899), 1);
    EXPECT_EQ(geomVectorsPointApart(a, {-1, 1}), 1);
    EXPECT_EQ(geomVectorsPerpendicular(a, {0, 3}), 1);
}
