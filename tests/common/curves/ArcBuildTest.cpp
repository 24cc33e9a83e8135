/*
 * Checks the builders that make a planar bulge arc from points, tangents, a centre or an offset
 * against values known in closed form. The expected bulge is the tangent of a quarter of the
 * signed turn, positive counter-clockwise, so a quarter circle gives tan(pi/8) and a half circle
 * gives 1. Each test reuses one output arc, which is why a builder's return value is asserted
 * before its arc is read.
 */
#include "common/curves/ArcBuild.h"

#include "common/curves/ArcData.h"
#include "common/curves/Curve.h"

#include "CurveTestSupport.h"

#include <cmath>
#include <numbers>

using namespace tarnex::curves;
using tarnex::curves::test::ExpectNear;
using tarnex::curves::test::Random;

namespace {}

TEST(BulgeArc3P, ThroughThreePoints)
{
    BulgeArc arc;
    BulgeArc3P({1, 0}, {std::sqrt(0.5), std::sqrt(0.5)}, {0, 1}, &arc);
    EXPECT_NEAR(arc.bulge, std::tan(std::numbers::pi / 8), 1e-12);
    BulgeArc3P({0, 1}, {-1, 0}, {0, -1}, &arc);
    EXPECT_NEAR(arc.bulge, 1, 1e-15);
    BulgeArc3P({0, 0}, {1, 1}, {2, 2}, &arc);
    EXPECT_EQ(arc.bulge, 0) << "collinear points give a straight arc";
    Random rng(17);
    for (int i = 0; i < 50; ++i) {
        // Round trip: a point taken from a known arc must give back its bulge. Parameters from 0.1
        // to 0.9 keep that point away from the ends, where three points would no longer fix the
        // circle well.
        const BulgeArc source = BulgeArcMake(rng.InBox(5), rng.Uniform(-2, 2), rng.InBox(5));
        Point2 mid;
        BulgeArcPointDeriv(source, rng.Uniform(0.1, 0.9), &mid, nullptr);
        BulgeArc3P(BulgeArcStart(source), mid, BulgeArcEnd(source), &arc);
        EXPECT_NEAR(arc.bulge, source.bulge, 1e-9 * (1 + std::fabs(source.bulge)));
    }
}

TEST(BulgeArcCorner, QuarterOfTheTurnOnBothSides)
{
    BulgeArc arc;
    ASSERT_EQ(BulgeArcCorner({0, 0}, 1, {1, 0}, {0, 1}, &arc), 1);
    // The arc starts at the corner moved by 1 to the right of the incoming direction: right of (1,
    // 0) is (0, -1).
    ExpectNear(BulgeArcStart(arc), {0, -1}, 1e-15);
    ExpectNear(BulgeArcEnd(arc), {1, 0}, 1e-15);
    EXPECT_NEAR(arc.bulge, std::tan(std::numbers::pi / 8), 1e-15);
    // Turns of more than a right angle, left and right: the bulge follows the turn.
    for (const double turn : {3 * std::numbers::pi / 4, -3 * std::numbers::pi / 4, std::numbers::pi / 3,
                              -std::numbers::pi / 3, -0.55 * std::numbers::pi}) {
        ASSERT_EQ(BulgeArcCorner({0, 0}, 1, {1, 0}, {std::cos(turn), std::sin(turn)}, &arc), 1);
        EXPECT_NEAR(arc.bulge, std::tan(turn / 4), 1e-14) << turn;
    }
}

TEST(BulgeArcStartTangent, LeavesAlongTheTangent)
{
    BulgeArc arc;
    // The tangent has length 2, so only its direction may count. It makes 45 degrees with the
    // chord (-1, 1), which is half the turn.
    ASSERT_EQ(BulgeArcStartTangent({1, 0}, {0, 2}, {0, 1}, &arc), 1);
    EXPECT_NEAR(arc.bulge, std::tan(std::numbers::pi / 8), 1e-15);
    EXPECT_EQ(BulgeArcStartTangent({1, 0}, {0, 0}, {0, 1}, &arc), 0);
    EXPECT_EQ(BulgeArcStartTangent({1, 0}, {0, 1}, {1, 0}, &arc), 0);
    EXPECT_EQ(BulgeArcStartTangent({0, 0}, {-1, 0}, {1, 0}, &arc), 0) << "a tangent straight back has no bulge";
}

TEST(BulgeArcCenter3P, EqualAndUnequalRadii)
{
    BulgeArc arc;
    ASSERT_EQ(BulgeArcCenter3P({1, 0}, {-1, 0}, {0, 0}, 1, &arc), 1);
    EXPECT_NEAR(arc.bulge, 1, 1e-15);
    // The ends are opposite, so both half circles fit; the sign of the fourth argument picks the
    // clockwise one here.
    ASSERT_EQ(BulgeArcCenter3P({1, 0}, {-1, 0}, {0, 0}, -1, &arc), 1);
    EXPECT_NEAR(arc.bulge, -1, 1e-15);
    ASSERT_EQ(BulgeArcCenter3P({1, 0}, {0, 1.1}, {0, 0}, 1, &arc), 1);
    Point2 tangent;
    BulgeArcStartDirection(arc, &tangent);
    EXPECT_NEAR(tangent.x, 0, 1e-14) << "radii differ: the start tangent is kept";
}

TEST(BulgeArcTwoTangents, MeanOfTheTwoHalfAngles)
{
    BulgeArc arc;
    ASSERT_EQ(BulgeArcTwoTangents({1, 0}, {0, 1}, {0, 1}, {-1, 0}, &arc), 1);
    EXPECT_NEAR(arc.bulge, std::tan(std::numbers::pi / 8), 1e-15);
    EXPECT_EQ(BulgeArcTwoTangents({0, 0}, {1, 0}, {1, 0}, {1, 0}, &arc), 0) << "tangents along the chord";
    EXPECT_EQ(BulgeArcTwoTangents({0, 0}, {0, 0}, {1, 0}, {0, 1}, &arc), 0);
    // The cosine part comes first: (-1, 1) lies at 135 degrees, half of which is 3*pi/8.
    EXPECT_NEAR(HalfAngleTan(-1, 1), std::tan(3 * std::numbers::pi / 8), 1e-15);
}

TEST(BulgeArcOffsetCopy, DegenerateArcsBecomeCirclesAndCollapsedOffsetsDegenerate)
{
    BulgeArc out;
    BulgeArcOffsetCopy(BulgeArcMake({1, 0}, 1, {-1, 0}, 1), 0.5, &out);
    EXPECT_EQ(out.degenerate, 0);
    EXPECT_NEAR(BulgeArcRadius(out), 0.5, 1e-15);
    const BulgeArc cw = BulgeArcMake({0, 1}, -std::tan(std::numbers::pi / 8), {1, 0});
    // This quarter circle has radius 1, less than the offset of 3.
    BulgeArcOffsetCopy(cw, 3, &out);
    EXPECT_EQ(out.degenerate, 1);
    PointTangents corner{{0, 0}, {1, 0}, {0, 1}};
    EXPECT_EQ(PointTangentsOffsetArc(corner, 0, &out), 0);
    ASSERT_EQ(PointTangentsOffsetArc(corner, 1, &out), 1);
    ExpectNear(BulgeArcStart(out), {0, -1}, 1e-15);
}
