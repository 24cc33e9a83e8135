/*
 * Checks the 3D vector helpers and the matrix product, passing some vectors as both input and
 * output so that overwriting a component too early would give a wrong result.
 */
#include "engine/geometry/primitives/geomVector3.h"

#include <gtest/gtest.h>

using namespace zorafit;

TEST(geomVector3, ZeroTestAndNormalizeInPlace)
{
    EXPECT_EQ(geomVector3IsZero({1e-6, 0, 0}), 1);
    EXPECT_EQ(geomVector3IsZero({2e-6, 0, 0}), 0);
    geomVector3 v{3, 0, 4};
    EXPECT_EQ(geomVector3Normalize(v, v), 1);
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.z, 0.8);
    geomUnitY3(v);
    EXPECT_EQ(v.y, 1.0);
    geomUnitZ3(v);
    EXPECT_EQ(geomVector3Length(v), 1.0);
}

TEST(geomMatrix3Apply, LinearPartOnly)
{
    // The fourth column holds an offset that must not be added: (1, 2, 3) comes back unchanged,
    // not as (6, 8, 10).
    geomMatrix34 identity{{{1, 0, 0, 5}, {0, 1, 0, 6}, {0, 0, 1, 7}}};
    geomVector3 v{1, 2, 3};
    geomMatrix3Apply(identity, v, v);
    EXPECT_EQ(v.x, 1.0);
    EXPECT_EQ(v.y, 2.0);
    EXPECT_EQ(v.z, 3.0);
    geomMatrix34 turn{{{0, -1, 0, 9}, {1, 0, 0, 9}, {0, 0, 1, 9}}};
    geomUnitX3(v);
    geomMatrix3Apply(turn, v, v);
    EXPECT_EQ(v.x, 0.0);
    EXPECT_EQ(v.y, 1.0);
    EXPECT_EQ(v.z, 0.0);
}

TEST(geomVector3Angle, AngleBetweenLinesWithTheTurnFlag)
{
    struct angleCase {
        geomVector3 a, b;
        double angle;
        int flag;
    };
    // Opposite vectors give 0 because a line has no heading, so a angle stays within 0 to 90. The
    // flag is 0 for the clockwise case, whose cross product has a negative z.
    const angleCase cases[] = {
        {{1, 0, 0}, {1, 1, 0}, 45, 1}, {{1, 0, 0}, {1, -1, 0}, 45, 0},         {{1, 0, 0}, {-1, 0, 0}, 0, 1},
        {{1, 0, 0}, {0, 1, 0}, 90, 1}, {{0.6, 0.8, 0}, {-0.8, 0.6, 0}, 90, 1},
    };
    for (const angleCase& c : cases) {
        int flag = -1;
        EXPECT_NEAR(geomVector3Angle(c.a, c.b, flag), c.angle, 1e-9);
        EXPECT_EQ(flag, c.flag);
    }
    double length = 0;
    int flag = 0;
    geomVector3Cross({1, 0, 0}, {0, 2, 0}, length, flag);
    EXPECT_DOUBLE_EQ(length, 2.0);
}
