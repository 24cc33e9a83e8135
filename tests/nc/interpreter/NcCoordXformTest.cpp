/*
 * Checks how program coordinates become machine coordinates through units, offsets, scaling and
 * rotation, and how the way back restores them. Each test starts from Reset and sets just the
 * parts it needs, because the settings stay in the transform between calls.
 */
#include "nc/interpreter/NcCoordXform.h"

#include <gtest/gtest.h>

namespace {

TEST(NcCoordXform, MetricFactorIsTheSinglePrecisionValue)
{
    CNcCoordXform t;
    t.Reset();
    t.SetUnitFactor(CNcCoordXform::kMetricFactor);
    double x = 0, y = 0;
    t.Apply(25.4, 0, x, y);
    // The rounded factor misses 1/25.4 by enough to show here; a double-precision factor would
    // fail this check.
    EXPECT_NEAR(x, 1.000000015, 1e-9);
    EXPECT_NE(x, 1.0);
}

TEST(NcCoordXform, RotationAboutACentre)
{
    CNcCoordXform t;
    t.Reset();
    t.SetRotation(90, 1, 1);
    double x = 0, y = 0;
    // The point lies 1 to the right of the centre (1, 1), so a quarter turn counter-clockwise puts
    // it 1 above, at (1, 2).
    t.Apply(2, 1, x, y);
    EXPECT_NEAR(x, 1, 1e-12);
    EXPECT_NEAR(y, 2, 1e-12);
    // A tiny angle is no rotation at all, centre included.
    t.SetRotation(0.0005, 5, 5);
    EXPECT_EQ(t.GetRotationAngle(), 0);
    t.Apply(2, 1, x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
}

TEST(NcCoordXform, InverseUndoesApply)
{
    struct Setup {
        double angle, sx, sy, u;
    };
    // Negative scales mirror an axis, and the setups combine them with right and oblique angles.
    const Setup setups[] = {
        {0, 1, 1, 1},  {90, 1, 1, 1}, {-90, 2, 2, 1}, {30, 1, -1, 1}, {270, 0.5, 0.5, CNcCoordXform::kMetricFactor},
        {45, -2, 3, 1}};
    for (const Setup& s : setups) {
        CNcCoordXform t;
        t.Reset();
        t.SetUnitFactor(s.u);
        t.SetWorkOffset(2, 3, 4);
        t.SelectWorkOffset(2);
        t.SetLocalOffset(1, -1);
        t.AddShift(0.5, 0.25);
        t.SetExternalOffset(-2, 1);
        t.SetScale(s.sx, s.sy, 1, 2);
        t.SetRotation(s.angle, 3, -1);
        double X = 0, Y = 0, x = 0, y = 0;
        t.Apply(7.5, -3.25, X, Y);
        t.Inverse(X, Y, x, y);
        EXPECT_NEAR(x, 7.5, 1e-9) << s.angle;
        EXPECT_NEAR(y, -3.25, 1e-9) << s.angle;
    }
}

TEST(NcCoordXform, OffsetsAddUpInInches)
{
    CNcCoordXform t;
    t.Reset();
    t.SetWorkOffset(1, 10, 0);
    t.SetLocalOffset(1, 2);
    t.AddShift(0.5, 0);
    double x = 0, y = 0;
    t.Apply(0, 0, x, y);
    // 10 + 1 + 0.5, from the work offset, the local offset and the shift. Work offset 1 applies
    // without being selected.
    EXPECT_EQ(x, 11.5);
    EXPECT_EQ(y, 2);
    t.GetTotalOffset(x, y);
    EXPECT_EQ(x, 11.5);
    // Numbers outside 1 to 6 change nothing.
    t.SetWorkOffset(7, 99, 99);
    t.SelectWorkOffset(0);
    EXPECT_EQ(t.GetSelectedWorkOffset(), 1);
    EXPECT_FALSE(t.GetWorkOffset(7, x, y));
}

TEST(NcCoordXform, ScalingMirrorsAndScalesRadii)
{
    CNcCoordXform t;
    t.Reset();
    t.SetScale(-1, 1, 0, 0);
    EXPECT_TRUE(t.IsMirrored());
    double r = 2;
    EXPECT_TRUE(t.ScaleRadius(r));
    EXPECT_EQ(r, 2);
    t.SetScale(0.5, -3, 0, 0);
    r = 2;
    t.ScaleRadius(r);
    // Radii take the larger scale by magnitude: 2 * 3 = 6, with the sign dropped.
    EXPECT_EQ(r, 6);
    // A scale below 0.0001 is ignored.
    t.SetScale(0.00001, 1, 0, 0);
    double sx = 0, sy = 0;
    t.GetScale(sx, sy);
    // The call is refused as a whole, so the valid Y scale of 1 is not taken either.
    EXPECT_EQ(sx, 0.5);
    EXPECT_EQ(sy, -3);
}

TEST(NcCoordXform, PressuresConvertInMetricOnly)
{
    CNcCoordXform t;
    t.Reset();
    EXPECT_EQ(t.ConvertPressure(68.92), 68.92);
    t.SetUnitFactor(CNcCoordXform::kMetricFactor);
    // 68.92 / 6.892 = 10.
    EXPECT_NEAR(t.ConvertPressure(68.92), 10, 1e-12);
}

} // namespace
