/*
 * Checks plane bulge arcs whose parameter covers the arc itself on 0..1 and its complement, the
 * rest of the same circle, on 1..2. Most expected values come from arcs of the unit circle about
 * the origin, where angles, lengths and coordinates can be worked out by hand. Elsewhere the
 * functions are held against each other, for instance by evaluating a point at t and projecting it
 * back to t. Results come back through pointers beside a count or a 0/1 answer, and some outputs
 * are checked even where the answer is 0.
 */
#include "common/curves/ArcData.h"

#include "common/curves/CurveTolerance.h"

#include "CurveTestSupport.h"

#include <cmath>
#include <numbers>

using namespace tarnex::curves;
using tarnex::curves::test::ExpectNear;
using tarnex::curves::test::kQuarter;
using tarnex::curves::test::Random;

namespace {
// A bulge is the tangent of a quarter of the sweep, so a half turn has tan(45°) = 1 and a quarter
// turn tan(22.5°), about 0.4142. Both arcs run counter-clockwise on the unit circle about the
// origin.
const BulgeArc kQuarterArc = BulgeArcMake({1, 0}, kQuarter, {0, 1});
const BulgeArc kHalfCircle = BulgeArcMake({1, 0}, 1, {-1, 0});

Point2 At(const BulgeArc& arc, double t)
{
    Point2 p;
    BulgeArcPointDeriv(arc, t, &p, nullptr);
    return p;
}
} // namespace

TEST(BulgeArcParamOfPoint, InvertsTheParameterisationForEveryTurningSense)
{
    // A negative bulge turns clockwise, and a size above 1 sweeps more than half a turn: 2 gives 4
    // * atan(2), about 253.7 degrees.
    for (const double b : {kQuarter, -0.6, 1.0, 2.0, -2.5}) {
        const BulgeArc arc = BulgeArcMake({0.5, -1}, b, {2, 3});
        for (const double t : {0.0, 0.1, 0.3, 0.5, 0.77, 1.0}) {
            double back = -1;
            ASSERT_EQ(BulgeArcParamOfPoint(arc, At(arc, t), &back, nullptr), 1) << b << " " << t;
            EXPECT_NEAR(back, t, 1e-12) << b;
        }
        // A point outside the circle on the radius through P(0.3) projects back onto 0.3.
        Point2 centre;
        BulgeArcCenter(arc, &centre);
        const Point2 outside = Point2AddScaled(centre, Point2Subtract(At(arc, 0.3), centre), 1.7);
        double t = -1;
        ASSERT_EQ(BulgeArcParamOfPoint(arc, outside, &t, nullptr), 1);
        EXPECT_NEAR(t, 0.3, 1e-12) << b;
    }
}

TEST(BulgeArcParamOfPoint, ZeroOverZeroAtTheEndOfAHalfCircleAndComplementPointsFail)
{
    double t = -1;
    // The end of a half circle lies opposite its start, where the tangent of half the turned angle
    // has no finite value. The answer must still be exactly 1.
    ASSERT_EQ(BulgeArcParamOfPoint(kHalfCircle, {-1, 0}, &t, nullptr), 1);
    EXPECT_DOUBLE_EQ(t, 1);
    EXPECT_EQ(BulgeArcParamOfPoint(kQuarterArc, {-1, 0}, &t, nullptr), 0);
    // The parameter is written although the answer is 0. With c the cosine of half the sweep, the
    // point opposite the start lies at t = 1 / (1 - c); for a quarter arc c = sqrt(0.5), so t is
    // about 3.41.
    EXPECT_NEAR(t, 1 / (1 - std::sqrt(0.5)), 1e-12);
    EXPECT_EQ(BulgeArcParamOfPoint(kQuarterArc, {0, 0}, &t, nullptr), 0) << "the centre has no projection";
}

TEST(BulgeArcExtremeParams, EndsAndTheTopOfAHalfCircle)
{
    // A circle has two extremes along an axis, so two slots are enough. Axis 0 is x and 1 is y,
    // and an extreme that falls exactly on an end of the arc still counts.
    double t[2];
    ASSERT_EQ(BulgeArcExtremeParams(kQuarterArc, 0, t), 1);
    EXPECT_NEAR(t[0], 0, 1e-12);
    ASSERT_EQ(BulgeArcExtremeParams(kQuarterArc, 1, t), 1);
    EXPECT_NEAR(t[0], 1, 1e-12);
    ASSERT_EQ(BulgeArcExtremeParams(kHalfCircle, 0, t), 2);
    EXPECT_NEAR(t[0], 0, 1e-12);
    EXPECT_NEAR(t[1], 1, 1e-12);
    ASSERT_EQ(BulgeArcExtremeParams(kHalfCircle, 1, t), 1);
    EXPECT_NEAR(t[0], 0.5, 1e-12);
}

TEST(BulgeArcOffset, MovesEndsRightOfTravelAndRefusesAnInvertedChord)
{
    BulgeArc out;
    ASSERT_EQ(BulgeArcOffset(kQuarterArc, 0.5, &out), 1);
    EXPECT_NEAR(BulgeArcRadius(out), 1.5, 1e-14) << "right of a counter-clockwise arc is outwards";
    const BulgeArc cw = BulgeArcMake({0, 1}, -kQuarter, {1, 0});
    // The right of a clockwise arc is inwards, so moving by 2 on a radius of 1 passes the centre
    // and flips the chord. The offset ends are written all the same: (0, 1) goes to (0, -1).
    EXPECT_EQ(BulgeArcOffset(cw, 2, &out), 0);
    ExpectNear(BulgeArcStart(out), {0, -1}, 1e-14);
    // The fourth argument marks the arc as degenerate, a point whose radius counts as 0, so the
    // radius after the offset is the offset itself.
    BulgeArc point = BulgeArcMake({1, 0}, 1, {-1, 0}, 1);
    ASSERT_EQ(BulgeArcRadiusOffset(point, 0.25, &out), 1);
    EXPECT_NEAR(BulgeArcRadius(out), 0.25, 1e-15);
}

TEST(BulgeArcDirections, TangentsCurvatureAndHeight)
{
    Point2 d;
    BulgeArcStartDirection(kQuarterArc, &d);
    // Only the direction is checked, by one zero component and the sign of the other; the length
    // of the vector is left open.
    EXPECT_NEAR(d.x, 0, 1e-15);
    EXPECT_GT(d.y, 0);
    BulgeArcEndDirection(kQuarterArc, &d);
    EXPECT_LT(d.x, 0);
    EXPECT_NEAR(d.y, 0, 1e-15);
    EXPECT_NEAR(BulgeArcChordCurvature(kQuarterArc), 1, 1e-15);
    EXPECT_LT(BulgeArcChordCurvature(BulgeArcMake({0, 1}, -kQuarter, {1, 0})), 0);
    EXPECT_EQ(BulgeArcChordCurvature(BulgeArcMake({0, 0}, 0, {1, 0})), 0);
    EXPECT_NEAR(BulgeArcHeight(kHalfCircle), 1, 1e-15);
    BulgeArc first;
    BulgeArc second;
    BulgeArcHalves(kHalfCircle, &first, &second);
    ExpectNear(BulgeArcEnd(first), {0, 1}, 1e-15);
    EXPECT_NEAR(BulgeSweep(second.bulge), std::numbers::pi / 2, 1e-15);
}

TEST(CircleCentreFromTangent, CentreOfTheTouchingCircle)
{
    Point2 c;
    ASSERT_EQ(CircleCentreFromTangent({0, 0}, {0, 1}, {2, 0}, &c), 1);
    ExpectNear(c, {1, 0}, 1e-15);
    // A tangent along the chord belongs to a straight line, so no circle touches it and passes
    // through the second point.
    EXPECT_EQ(CircleCentreFromTangent({0, 0}, {1, 0}, {2, 0}, &c), 0);
}

TEST(BulgeArcSweepBetween, WindowsOverArcAndComplement)
{
    EXPECT_NEAR(BulgeArcSweepBetween(kQuarterArc, 0, 1), std::numbers::pi / 2, 1e-15);
    // The zero tolerance demands exactly 2 * pi for the whole circle, with no rounding from adding
    // arc and complement.
    EXPECT_NEAR(BulgeArcSweepBetween(kQuarterArc, 0, 2), 2 * std::numbers::pi, 0);
    EXPECT_NEAR(BulgeArcSweepBetween(kQuarterArc, 1, 2), 3 * std::numbers::pi / 2, 1e-14);
    // The middle of the complement lies at pi/2 + 3*pi/4 = 5*pi/4 and the middle of the arc at
    // pi/4, so this window spans pi.
    EXPECT_NEAR(BulgeArcSweepBetween(kQuarterArc, 0.5, 1.5),
                BulgeArcAngleAtParam(kQuarterArc, 1.5) - std::numbers::pi / 4, 1e-14);
    EXPECT_NEAR(BulgeArcLengthBetween(kQuarterArc, 0.5, 1.5), BulgeArcSweepBetween(kQuarterArc, 0.5, 1.5), 1e-14);
    EXPECT_NEAR(BulgeArcLengthBetween(kQuarterArc, 0, 2), 2 * std::numbers::pi, 1e-14);
}

TEST(BulgeArcAngleAtParam, UnsignedForBothTurningSenses)
{
    const BulgeArc cw = BulgeArcMake({0, 1}, -kQuarter, {1, 0});
    EXPECT_NEAR(BulgeArcAngleAtParam(cw, 0.5), std::numbers::pi / 4, 1e-15);
    // The complement has the reciprocal bulge, because its quarter sweep and that of the arc add
    // up to 90 degrees. Parameter 1.5 is therefore its own parameter 0.5, counted on from the
    // arc's full sweep.
    EXPECT_NEAR(BulgeArcAngleAtParam(cw, 1.5), std::numbers::pi / 2 + BulgeAngleAtParam(0.5, 1 / kQuarter), 1e-14);
    EXPECT_NEAR(BulgeArcParamAtAngle(cw, std::numbers::pi / 4), 0.5, 1e-15);
    EXPECT_NEAR(BulgeArcParamAtAngle(cw, BulgeArcAngleAtParam(cw, 1.7)), 1.7, 1e-12);
}

TEST(BulgeArcClosestPoint, CentreAnswersTheMiddleAndComplementCounts)
{
    double t = 0;
    Point2 p;
    // Each point of the arc is equally far from the centre, so the middle of the window is the
    // agreed answer: (0.2 + 0.6) / 2 = 0.4.
    ASSERT_EQ(BulgeArcClosestPoint(kQuarterArc, 0.2, 0.6, {0, 0}, &t, &p), 1);
    EXPECT_DOUBLE_EQ(t, 0.4);
    ASSERT_EQ(BulgeArcClosestPoint(kQuarterArc, 0, 2, {-3, 0}, &t, &p), 1);
    ExpectNear(p, {-1, 0}, 1e-14);
    EXPECT_GT(t, 1);
    // The nearest point (-1, 0) lies on the complement. With the window cut to the arc the call
    // answers 0 and does not fall back on an end.
    EXPECT_EQ(BulgeArcClosestPoint(kQuarterArc, 0, 1, {-3, 0}, &t, &p), 0);
    double d = 0;
    ASSERT_EQ(BulgeArcFindPoint(kQuarterArc, 0, 2, {0, -1.0000000001}, 1e-9, &t, &d), 1);
    EXPECT_NEAR(d, 1e-10, 1e-14);
    EXPECT_EQ(BulgeArcFindPoint(kQuarterArc, 0, 1, {0, -1}, 1e-9, &t, &d), 0);
}

TEST(BulgeArcAxisExtremes, ReportsMaximumAndMinimumInsideTheWindow)
{
    std::vector<CurveExtreme> list;
    EXPECT_EQ(BulgeArcAxisExtremes(kHalfCircle, 0, 2, 0, &list), 2);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].side, 1);
    EXPECT_NEAR(list[0].coordinate, 1, 1e-15);
    EXPECT_EQ(list[1].side, -1);
    list.clear();
    EXPECT_EQ(BulgeArcAxisExtremes(kHalfCircle, 0, 2, 1, &list), 2);
    EXPECT_EQ(list[1].piece, 1) << "the minimum of y lies on the complement";
    EXPECT_EQ(BulgeArcAxisExtremes(BulgeArcMake({0, 0}, 0, {1, 0}), 0, 1, 0, &list), 0);
}

TEST(BulgeArcDataBox, HoldsADenseSampleOfRandomArcs)
{
    Random rng(3);
    for (int i = 0; i < 200; ++i) {
        const BulgeArc arc = BulgeArcMake(rng.InBox(10), rng.Uniform(-3, 3), rng.InBox(10));
        const double u = rng.Uniform(0, 0.9);
        // Drawing v from u upwards keeps the window forward. Both stay within 0..1, so this covers
        // parts of the arc and not of the complement, and it proves that the box is large enough,
        // not that it is tight.
        const double v = rng.Uniform(u, 1);
        Box2 box;
        BulgeArcDataBox(arc, u, v, &box);
        for (int k = 0; k <= 100; ++k)
            EXPECT_EQ(BoxContainsPoint(box, At(arc, u + (v - u) * k / 100), 1e-12), 1);
    }
}
