/*
 * Checks the order in which a 2D placement mirrors, rotates, offsets and scales a point, and how
 * it rounds to whole units.
 */
#include "platform/Transform2D.h"

#include <gtest/gtest.h>

namespace {

TEST(Transform2D, RotatesAfterMirroring)
{
    CTransform2D t;
    t.Set(1, 0, 0, 90, 0);
    double x = 0, y = 0;
    t.Apply(1, 0, x, y);
    EXPECT_NEAR(x, 0, 1e-8);
    EXPECT_NEAR(y, 1, 1e-8);
    // The mirror first takes (1, 0) to (-1, 0), and the quarter turn then gives (0, -1); turning
    // first would give (0, 1).
    t.Set(1, 0, 0, 90, 1);
    t.Apply(1, 0, x, y);
    EXPECT_NEAR(x, 0, 1e-8);
    EXPECT_NEAR(y, -1, 1e-8);
}

TEST(Transform2D, ScaleAppliesToTheOffsetToo)
{
    CTransform2D t;
    t.Set(2, 10, 0, 0, 0);
    double x = 0, y = 0;
    t.Apply(1, 1, x, y);
    // (1 + 10) * 2 = 22: the offset is added before scaling.
    EXPECT_DOUBLE_EQ(x, 22);
    EXPECT_DOUBLE_EQ(y, 2);
}

TEST(Transform2D, ZeroAngleIsExact)
{
    CTransform2D t;
    t.Set(1, 0, 0, 0, 0);
    EXPECT_EQ(t.Cosine(), 1.0);
    EXPECT_EQ(t.Sine(), 0.0);
}

TEST(Transform2D, RoundedHalvesGoAwayFromZero)
{
    CTransform2D t;
    t.Set(1, 0, 0, 0, 0);
    const struct {
        double in;
        int32_t out;
    } cases[] = {{2.5, 3}, {-2.5, -3}, {2.49, 2}, {-2.49, -2}, {0.0, 0}};
    for (const auto& c : cases) {
        int32_t x = 99, y = 99;
        // Passing the negated value as y tests both signs on both axes.
        t.ApplyRounded(c.in, -c.in, x, y);
        EXPECT_EQ(x, c.out) << c.in;
        EXPECT_EQ(y, -c.out) << c.in;
    }
}

} // namespace
