/*
 * Checks the arithmetic that links bulge, parameter and angle, and the evaluation of points and
 * derivatives built on it. The parameter is rational, so equal steps of t are not equal angles,
 * and parts of an arc need their own parameter mapping. Closed values on the unit circle fix the
 * basics, while seeded random arcs test round trips and compare derivatives with finite
 * differences.
 */
#include "common/curves/Bulge.h"

#include "CurveTestSupport.h"

#include <cmath>
#include <numbers>

using namespace tarnex::curves;
using tarnex::curves::test::ExpectNear;
using tarnex::curves::test::kQuarter;
using tarnex::curves::test::Random;

TEST(BulgeAngles, ParameterIsNotProportionalToTheAngle)
{
    EXPECT_NEAR(BulgeAngleAtParam(0.5, kQuarter), std::numbers::pi / 4, 1e-15);
    // A quarter of the parameter reaches 21.598 degrees, not the 22.5 that an even split of 90
    // would give; by symmetry only the middle and the ends agree.
    EXPECT_NEAR(BulgeAngleAtParam(0.25, kQuarter), 21.598 * std::numbers::pi / 180, 1e-5);
    for (const double b : {0.2, kQuarter, 1.0, 2.5})
        EXPECT_NEAR(BulgeParamAtAngle(BulgeSweep(b), b), 1.0, 1e-14) << b;
    Random rng(7);
    for (int i = 0; i < 100; ++i) {
        const double b = rng.Uniform(0.05, 3);
        const double t = rng.Uniform(0.01, 0.99);
        EXPECT_NEAR(BulgeParamAtAngle(BulgeAngleAtParam(t, b), b), t, 1e-12);
    }
}

TEST(BulgeSubArc, PartsOfAnArcAddUpToTheWhole)
{
    const double b = 0.8;
    // Sweeps add up but bulges do not, since the sweep is 4 * atan(b); the parts must be turned
    // into angles before they are summed.
    EXPECT_NEAR(BulgeSweep(BulgeSubArc(b, 0, 0.3)) + BulgeSweep(BulgeSubArc(b, 0.3, 1)), BulgeSweep(b), 1e-14);
    EXPECT_NEAR(BulgeSubArc(b, 0, 1), b, 1e-15);
    EXPECT_NEAR(BulgeSweep(BulgeHalf(b)), BulgeSweep(b) / 2, 1e-15);
    // The point at fraction f of the part u..v is the parent's point at BulgeSubParam.
    const BulgeArc arc = BulgeArcMake({1, 0}, b, {-0.5, 2});
    BulgeArc part;
    BulgeArcSubArc(arc, 0.2, 0.7, &part);
    Point2 p;
    Point2 q;
    BulgeArcPointDeriv(part, 0.4, &p, nullptr);
    // The part has a parameterisation of its own, so a linear guess of 0.2 + 0.4 * 0.5 = 0.4 on
    // the parent would give another point.
    BulgeArcPointDeriv(arc, BulgeSubParam(b, 0.2, 0.7, 0.4), &q, nullptr);
    ExpectNear(p, q, 1e-14);
}

TEST(BulgeArcDerivatives, QuarterArcValuesFromTheClosedForm)
{
    const BulgeArc arc = BulgeArcMake({1, 0}, kQuarter, {0, 1});
    Point2 out[2];
    ASSERT_EQ(BulgeArcDerivatives(arc, 0.5, 0, out), 1);
    ExpectNear(out[0], {std::sqrt(0.5), std::sqrt(0.5)}, 1e-15);
    BulgeArcDerivatives(arc, 0.25, 0, out);
    ExpectNear(out[0], {0.92979, 0.36809}, 1e-5);
    BulgeArcDerivatives(arc, 0.0, 1, out);
    // The end tangents of the quarter arc meet at (1, 1), whose weight is sqrt(0.5). The
    // derivative at the start is 2 * sqrt(0.5) times the step (0, 1), which is sqrt(2) upwards.
    ExpectNear(out[1], {0, std::sqrt(2.0)}, 1e-15);
    Point2 centre;
    ASSERT_EQ(BulgeArcCenter(arc, &centre), 1);
    ExpectNear(centre, {0, 0}, 1e-15);
    EXPECT_NEAR(BulgeArcRadius(arc), 1, 1e-15);
    EXPECT_NEAR(BulgeArcLength(arc), std::numbers::pi / 2, 1e-15);
    // A bulge this small counts as straight, and a radius of -1 reports that.
    EXPECT_EQ(BulgeArcRadius(BulgeArcMake({0, 0}, 1e-14, {1, 0})), -1);
}

TEST(BulgeArcDerivatives, HigherOrdersMatchFiniteDifferences)
{
    Random rng(11);
    for (int i = 0; i < 50; ++i) {
        const BulgeArc arc = BulgeArcMake(rng.InBox(5), rng.Uniform(-2.5, 2.5), rng.InBox(5));
        // Staying off the ends keeps t - h and t + h on the arc.
        const double t = rng.Uniform(0.1, 0.9);
        const double h = 1e-4;
        Point2 at[4];
        Point2 lo[3];
        Point2 hi[3];
        ASSERT_EQ(BulgeArcDerivatives(arc, t, 3, at), 1);
        BulgeArcDerivatives(arc, t - h, 2, lo);
        BulgeArcDerivatives(arc, t + h, 2, hi);
        // The closed first derivative and the homogeneous path agree at every order.
        Point2 closed[2];
        BulgeArcDerivatives(arc, t, 1, closed);
        ExpectNear(at[1], closed[1], 1e-9 * (1 + Vector2Length(closed[1])));
        for (int k = 1; k <= 3; ++k) {
            // Central difference of the order below: lo and hi hold orders 0 to 2, which gives a
            // check for orders 1 to 3. The tolerance grows with the size of the derivative because
            // higher orders can be large.
            const Point2 fd = Point2Scale(Point2Subtract(hi[k - 1], lo[k - 1]), 1 / (2 * h));
            ExpectNear(at[k], fd, 1e-5 * (1 + Vector2Length(at[k])));
        }
    }
}

TEST(BulgeArcEvaluate, ComplementContinuesTheCircleAndDegenerateArcsAreTheirCentre)
{
    const BulgeArc half = BulgeArcMake({1, 0}, 1, {-1, 0});
    Point2 p[3];
    BulgeArcEvaluate(half, 0.5, 0, p);
    ExpectNear(p[0], {0, 1}, 1e-15);
    BulgeArcEvaluate(half, 1.5, 0, p);
    ExpectNear(p[0], {0, -1}, 1e-15);
    Point2 clamped;
    // Parameters past 2 are clamped to the end of the complement, so 2.7 must give the very same
    // point as 2.0, with no tolerance.
    BulgeArcEvaluate(half, 2.7, 0, p);
    BulgeArcEvaluate(half, 2.0, 0, &clamped);
    ExpectNear(p[0], clamped, 0);
    const BulgeArc cw = BulgeArcMake({1, 0}, -1, {-1, 0});
    BulgeArcEvaluate(cw, 0.5, 0, p);
    ExpectNear(p[0], {0, -1}, 1e-15);
    BulgeArc point = BulgeArcMake({3, 2}, 1, {1, 2}, 1);
    // A degenerate arc keeps its chord but stands for its centre, here the chord's midpoint (2,
    // 2). It does not move with t, so its derivatives are exactly zero.
    ASSERT_EQ(BulgeArcEvaluate(point, 0.3, 2, p), 1);
    ExpectNear(p[0], {2, 2}, 1e-15);
    ExpectNear(p[1], {0, 0}, 0);
    ExpectNear(p[2], {0, 0}, 0);
    EXPECT_EQ(BulgeArcEvaluate(BulgeArcMake({0, 0}, 0, {1, 0}), 1.5, 0, p), 0) << "a straight arc has no complement";
}
