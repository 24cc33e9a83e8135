/*
 * Checks the spatial vector and plane helpers on cases simple enough to work by hand. Results come
 * back through pointers where a function can refuse its input, and the return value, 1 or 0, tells
 * whether they were filled. Planes are given as a unit normal n and a distance d with n·p = d.
 */
#include "common/curves/Vector3.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace tarnex::curves;

TEST(Vector3Frame, CompletesTheNormalToARightHandedFrame)
{
    Point3 n{0, 0, -1};
    Point3 u;
    Point3 v;
    // The handedness follows the normal: for -Z, u stays +X and v turns to -Y, so that u × v is
    // again -Z.
    ASSERT_EQ(Vector3Frame(&n, &u, &v), 1);
    EXPECT_DOUBLE_EQ(u.x, 1);
    EXPECT_DOUBLE_EQ(u.z, 0);
    EXPECT_DOUBLE_EQ(v.y, -1);
    Point3 up{0, 0, 5};
    // The normal is normalised in place, from length 5 to 1, which is why it is passed by pointer.
    ASSERT_EQ(Vector3Frame(&up, &u, &v), 1);
    EXPECT_DOUBLE_EQ(up.z, 1);
    EXPECT_DOUBLE_EQ(u.x, 1);
    EXPECT_DOUBLE_EQ(v.y, 1);
    Point3 slanted{1, -2, 0.5};
    ASSERT_EQ(Vector3Frame(&slanted, &u, &v), 1);
    EXPECT_NEAR(Vector3Triple(u, v, slanted), 1.0, 1e-14);
    EXPECT_NEAR(Vector3Dot(u, slanted), 0.0, 1e-15);
    Point3 null{0, 0, 0};
    EXPECT_EQ(Vector3Frame(&null, &u, &v), 0);
}

TEST(Vector3FromSpherical, PolarAngleIsMeasuredFromZ)
{
    const Point3 a = Vector3FromSpherical(2, 0, std::numbers::pi / 2);
    EXPECT_NEAR(a.x, 2, 1e-15);
    EXPECT_NEAR(a.z, 0, 1e-15);
    const Point3 b = Vector3FromSpherical(2, 0, 0);
    EXPECT_DOUBLE_EQ(b.z, 2);
}

TEST(Vector3Operations, RotatesAndProjectsOntoPlanes)
{
    Point3 r;
    // The axis has length 2 and the result still has length 1, so the axis need not be a unit
    // vector; a zero axis is refused.
    ASSERT_EQ(Vector3Rotate({1, 0, 0}, {0, 0, 2}, std::numbers::pi / 2, &r), 1);
    EXPECT_NEAR(r.x, 0, 1e-15);
    EXPECT_NEAR(r.y, 1, 1e-15);
    EXPECT_EQ(Vector3Rotate({1, 0, 0}, {0, 0, 0}, 1.0, &r), 0);
    const Point3 p = Point3ProjectOnPlane({1, 2, 5}, {0, 0, 1}, 1);
    EXPECT_DOUBLE_EQ(p.z, 1);
    Point3 n;
    double d = 0;
    // The points turn counter-clockwise about +Z, yet the normal is -Z and d is positive: (-1)(-3)
    // = 3.
    ASSERT_EQ(PlaneFrom3Points({0, 0, -3}, {1, 0, -3}, {0, 1, -3}, &n, &d), 1);
    EXPECT_DOUBLE_EQ(d, 3);
    EXPECT_DOUBLE_EQ(n.z, -1);
    EXPECT_EQ(PlaneFrom3Points({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, &n, &d), 0);
    Point3 along;
    // The direction +X runs parallel to the plane z = 1 and does not meet it.
    EXPECT_EQ(Point3ProjectAlong({0, 0, 0}, {0, 0, 1}, 1, {1, 0, 0}, &along), 0);
}
