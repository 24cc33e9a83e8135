/*
 * Checks that a transform record turns and moves points and decomposes back into its translation,
 * angles and scales, and that a point copy is refused below a length threshold.
 */
#include "engine/modules/exact/geomTransform.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zorafit;

TEST(TransformRecord, RotationApplyAndDecompose)
{
    geomTransform t;
    geomTransformFromRotation(0, 0, 0, 90, 0, 0, 0, t);
    geomVector3 out;
    geomTransformApply(t, {1, 0, 0}, out);
    EXPECT_NEAR(out.x, 0, 1e-15);
    EXPECT_NEAR(out.y, 1, 1e-15);
    geomTransformApply(t, {0, 1, 0}, out);
    EXPECT_NEAR(out.x, -1, 1e-15);
    EXPECT_NEAR(out.y, 0, 1e-15);

    geomTransformFromRotation(3, -2, 0, 30, 0, 0, 1, t);
    geomTransformApply(t, {2, 0, 0}, out);
    // The turn comes before the shift: (2, 0) turned 30 degrees is (1.732, 1), then moved by (3,
    // -2) gives (4.732, -1).
    EXPECT_NEAR(out.x, 3 + 2 * std::cos(3.141592653589793 / 6), 1e-12);
    EXPECT_NEAR(out.y, -2 + 1, 1e-12);

    geomTransform copy;
    geomTransformCopy(t, copy);
    geomVector3 translation;
    double angles[2];
    double scales[3];
    geomTransformDecompose(copy, translation, angles, scales);
    EXPECT_EQ(translation.x, 3);
    EXPECT_EQ(translation.y, -2);
    EXPECT_NEAR(angles[0], 30, 1e-12);
    EXPECT_NEAR(angles[1], 0, 1e-12);
    EXPECT_NEAR(scales[0], 1, 1e-12);
    EXPECT_NEAR(scales[1], 1, 1e-12);
    EXPECT_NEAR(scales[2], 1, 1e-12);

    // Exact comparison also rules out NaN, so a zero scale must still give angle 0.
    geomTransformDecompose(geomTransform{}, translation, angles, scales);
    EXPECT_EQ(angles[0], 0);
    EXPECT_EQ(scales[0], 0);
}

TEST(TransformRecord, PointCopyIfNonZero)
{
    // The sevens show that a refused copy leaves both outputs untouched; 0.0001 itself is
    // accepted.
    Dpoint2 out{7, 7};
    double length = 7;
    EXPECT_EQ(pointCopyIfNonZero({1, 2}, 0.0000999, out, length), 0);
    EXPECT_EQ(out.x, 7);
    EXPECT_EQ(length, 7);
    EXPECT_EQ(pointCopyIfNonZero({1, 2}, 0.0001, out, length), 1);
    EXPECT_EQ(out.y, 2);
    EXPECT_EQ(length, 0.0001);
}
