/*
 * Drives curve records through the functions that work on every kind: evaluation, ranges and
 * reversal, offsets and tolerances. The records are owned by smart pointers and go at the end of
 * each test body, before the shared fixture counts what is still live. Expected values are mostly
 * worked out from simple lines and circles, while the offset derivatives are checked against
 * finite differences. The tolerance test changes values that the other tests read too and puts
 * them back itself.
 */
#include "common/curves/Curve.h"

#include "common/curves/Composite.h"
#include "common/curves/CurveBuild.h"
#include "common/curves/CurveTolerance.h"

#include "CurveTestSupport.h"

#include <cmath>
#include <numbers>

using namespace tarnex::curves;
using tarnex::curves::test::ExpectNear;
using tarnex::curves::test::PoolChecked;
using tarnex::curves::test::Random;

namespace {

// Two chains: a unit square's three sides, then a separate arc chain further right.
CurvePtr TwoChainComposite()
{
    // The three sides take t from 0 to 3 and the arc of the second chain takes 3 to 4. Bulge 1
    // makes that arc a half circle about (4, 0), run counter-clockwise from (3, 0) through (4, -1)
    // to (5, 0).
    auto data = CompositeNew(0, 0);
    ChainAppendStraight(data.get(), {0, 0});
    ChainAppendStraight(data.get(), {1, 0});
    ChainAppendStraight(data.get(), {1, 1});
    ChainAppendStraight(data.get(), {0, 1});
    auto second = ChainNew(0);
    ChainAppendStraight(second.get(), {3, 0});
    ChainAppendPoint(second.get(), {5, 0}, 1.0);
    data->further.push_back(std::move(second));
    return CurveMakeComposite(std::move(data));
}

} // namespace

using CurveEvaluateTest = PoolChecked;
using CurveRangeTest = PoolChecked;
using CurveOffsetEvaluateTest = PoolChecked;
using CurveToleranceTest = PoolChecked;

TEST_F(CurveEvaluateTest, FullCircleRecordRunsOverBothHalves)
{
    CurvePtr circle = CurveMakeCircle({0, 0}, 1);
    Point2 a;
    Point2 b;
    CurvePointAt(circle.get(), 0.5, &a);
    CurvePointAt(circle.get(), 1.5, &b);
    // Each half spans 1 in t, so 0.5 and 1.5 are the middles of the two halves and lie opposite
    // each other about the centre.
    ExpectNear(b, Vector2Negate(a), 1e-15);
    EXPECT_EQ(circle->end.piece, 1);
    CurvePtr zero = CurveMakeCircle({2, 3}, 0);
    Point2 d[3];
    // A zero radius is still evaluated: the point is the centre and the second derivative
    // vanishes.
    ASSERT_EQ(CurveEvaluate(zero.get(), 0.7, 2, d), 1);
    ExpectNear(d[0], {2, 3}, 1e-15);
    ExpectNear(d[2], {0, 0}, 0);
}

TEST_F(CurveEvaluateTest, PointKindHasTangentsOnlyAtItsEnds)
{
    CurvePtr p = CurveMakePointTangents({1, 2}, {1, 0}, {0, 1});
    Point2 point;
    Point2 tangent;
    ASSERT_EQ(CurvePointTangentAt(p.get(), 0, &point, &tangent), 1);
    ExpectNear(tangent, {1, 0}, 0);
    ASSERT_EQ(CurvePointTangentAt(p.get(), 1, &point, &tangent), 1);
    ExpectNear(tangent, {0, 1}, 0);
    // Between the two ends there is no tangent to report, so the call fails, although plain
    // evaluation at the same t succeeds.
    EXPECT_EQ(CurvePointTangentAt(p.get(), 0.5, &point, &tangent), 0);
    // The second slot holds a marker: evaluation returns 1 for the position but must leave the
    // derivative it cannot give untouched.
    Point2 out[2] = {{}, {9, 9}};
    EXPECT_EQ(CurveEvaluate(p.get(), 0.5, 1, out), 1);
    ExpectNear(out[0], {1, 2}, 0);
    ExpectNear(out[1], {9, 9}, 0);
    EXPECT_NEAR(CurveEndAngle(p.get()), std::numbers::pi / 2, 1e-15);
}

TEST_F(CurveEvaluateTest, CompositeChainsFormOneRangeAndClampAtBothEnds)
{
    CurvePtr c = TwoChainComposite();
    EXPECT_EQ(c->end.t, 4);
    EXPECT_EQ(c->end.piece, 3);
    // The joint at t = 3 belongs to the chain that ends there, giving (0, 1) and not the second
    // chain's start (3, 0). Parameters below 0 or above 4 give the first or last point.
    const struct {
        double t;
        Point2 expected;
    } cases[] = {
        {-0.5, {0, 0}}, {0.5, {0.5, 0}}, {2.5, {0.5, 1}}, {3.0, {0, 1}}, {3.5, {4, -1}}, {4.0, {5, 0}}, {9.0, {5, 0}},
    };
    for (const auto& k : cases) {
        Point2 p;
        EXPECT_EQ(CurvePointAt(c.get(), k.t, &p), 1);
        ExpectNear(p, k.expected, 1e-14);
    }
    Point2 p;
    EXPECT_EQ(CompositeEvaluate(*CurveCompositeData(c.get()), -0.5, 0, &p), 0)
        << "the composite itself reports a negative t";
    Point2 tangent;
    ASSERT_EQ(CurveEndTangent(c.get(), &tangent), 1);
    // A counter-clockwise half circle about (4, 0) arrives at (5, 0) heading straight up.
    EXPECT_NEAR(tangent.x, 0, 1e-14);
    EXPECT_GT(tangent.y, 0);
}

TEST_F(CurveEvaluateTest, UnknownKindAnswersNothing)
{
    CurvePtr c = CurveMakeLine({0, 0}, {1, 0});
    // No function may take the record for a line now: the point keeps its 7, the angle falls back
    // to 0 and normalizing returns null.
    c->kind = 4;
    Point2 p{7, 7};
    EXPECT_EQ(CurvePointAt(c.get(), 0.5, &p), 0);
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(CurveTangentAngleAt(c.get(), 0.5), 0.0);
    CurveParam param{0.5, 0};
    EXPECT_EQ(CurveNormalizeParam(c.get(), &param), nullptr);
    // The kind is put back before c is released, so that the record matches the line data it holds
    // when the fixture counts live lines.
    c->kind = CURVE_LINE;
}

TEST_F(CurveRangeTest, LinePiecesAndReversal)
{
    CurvePtr line = CurveMakeLine({0, 0}, {4, 0});
    EXPECT_EQ(line->start.piece, 1);
    EXPECT_EQ(line->end.piece, 2);
    // The piece 9 is deliberately wrong; normalizing must derive the piece from t and not keep
    // what the caller passed.
    CurveParam param{0.7, 9};
    CurveNormalizeParam(line.get(), &param);
    EXPECT_EQ(param.piece, 1);
    // Reversing a full line keeps the range 0 to 1 and exchanges the end points, so the start is
    // now (4, 0).
    CurveReverse(line.get());
    EXPECT_EQ(line->start.t, 0);
    EXPECT_EQ(line->end.t, 1);
    Point2 p;
    CurveStartPoint(line.get(), &p);
    ExpectNear(p, {4, 0}, 0);
    // On a partial range, reversal also mirrors the parameters: 0.2 to 0.7 becomes 1 - 0.7 = 0.3
    // to 1 - 0.2 = 0.8.
    CurveSetRangeT(line.get(), 0.2, 0.7);
    CurveReverse(line.get());
    EXPECT_NEAR(line->start.t, 0.3, 1e-15);
    EXPECT_NEAR(line->end.t, 0.8, 1e-15);
}

TEST_F(CurveRangeTest, ReversedFullCircleTraversesTheSamePointsBackwards)
{
    CurvePtr circle = CurveMakeCircle({1, 1}, 2);
    CurvePtr reversed = CurveMakeCircle({1, 1}, 2);
    CurveReverse(reversed.get());
    EXPECT_EQ(reversed->start.t, 0);
    EXPECT_EQ(reversed->end.t, 2);
    // The step is a power of two, so t has no rounding error and the loop does reach 2. The point
    // at t must be found at 2 - t on the reversed circle.
    for (double t = 0; t <= 2; t += 0.125) {
        Point2 a;
        Point2 b;
        CurvePointAt(circle.get(), t, &a);
        CurvePointAt(reversed.get(), 2 - t, &b);
        ExpectNear(a, b, 1e-14);
    }
    CurvePtr arc = CurveMakeArcBulge({1, 0}, {0, 1}, 0.5);
    // The end at 1.4 lies past the arc's own end at 1, so the reversal has to cope with a range
    // that runs into the complement of the arc.
    CurveSetRangeT(arc.get(), 0.3, 1.4);
    Point2 before;
    Point2 after;
    CurveStartPoint(arc.get(), &before);
    CurveReverse(arc.get());
    CurveEndPoint(arc.get(), &after);
    ExpectNear(before, after, 1e-14);
}

TEST_F(CurveRangeTest, SettersRefuseInvertedRangesAndCompareWithTolerance)
{
    // A quarter circle about the origin, from (1, 0) to (0, 1).
    CurvePtr arc = CurveMakeArcBulge({1, 0}, {0, 1}, 0.41421356237309503);
    const Box2 box = arc->box;
    // A refused setter returns null and must leave range and box as they were. Here the start
    // would pass the end at 1, or the end would fall before the start at 0.
    EXPECT_EQ(CurveSetRangeT(arc.get(), 0.6, 0.4), nullptr);
    EXPECT_EQ(arc->end.t, 1);
    EXPECT_EQ(CurveSetStartChecked(arc.get(), {1.5, 1}), nullptr);
    EXPECT_EQ(CurveSetEndChecked(arc.get(), {-0.5, 0}), nullptr);
    EXPECT_EQ(arc->box.xmax, box.xmax);
    // The result is 0 inside the range or within the tolerance of an end, 1 beyond the end and -1
    // before the start.
    EXPECT_EQ(CurveCompareParam(arc.get(), 1 + 0.5 * ParamTolerance()), 0);
    EXPECT_EQ(CurveCompareParam(arc.get(), 1 + 2 * ParamTolerance()), 1);
    EXPECT_EQ(CurveCompareParam(arc.get(), -2 * ParamTolerance()), -1);
    ASSERT_NE(CurveSetRangeT(arc.get(), 0.5, 1), nullptr);
    // The range now starts at 45 degrees, where x is the square root of 0.5, and x only falls from
    // there to the end.
    EXPECT_NEAR(arc->box.xmax, std::sqrt(0.5), 1e-15) << "the setters recompute the box";
    CurveParam mid;
    ASSERT_EQ(CurveMidParam(arc.get(), &mid), 1);
    EXPECT_DOUBLE_EQ(mid.t, 0.75);
}

TEST_F(CurveOffsetEvaluateTest, OffsetOfACircleIsTheConcentricCircle)
{
    CurvePtr circle = CurveMakeCircle({1, 2}, 3);
    Random rng(5);
    for (int i = 0; i < 20; ++i) {
        const double t = rng.Uniform(0, 2);
        Point2 q[3];
        ASSERT_EQ(CurveOffsetEvaluate(circle.get(), t, 2, 0.5, q), 1);
        // The circle runs counter-clockwise, so the right of travel is outside and the radius
        // grows from 3 to 3.5.
        EXPECT_NEAR(Point2Distance(q[0], {1, 2}), 3.5, 1e-13) << "positive offsets lie right of travel";
        // Central differences check the derivatives: offset points give the first and offset first
        // derivatives give the second. The tolerances scale with the vector lengths because the
        // differences are only approximate.
        const double h = 1e-5;
        Point2 lo[2];
        Point2 hi[2];
        CurveOffsetEvaluate(circle.get(), t - h, 1, 0.5, lo);
        CurveOffsetEvaluate(circle.get(), t + h, 1, 0.5, hi);
        ExpectNear(q[1], Point2Scale(Point2Subtract(hi[0], lo[0]), 1 / (2 * h)), 1e-6 * Vector2Length(q[1]));
        ExpectNear(q[2], Point2Scale(Point2Subtract(hi[1], lo[1]), 1 / (2 * h)), 1e-5 * (1 + Vector2Length(q[2])));
    }
    CurvePtr dot = CurveMakeCircle({0, 0}, 0);
    Point2 q;
    EXPECT_EQ(CurveOffsetPointAt(dot.get(), 0.5, 1, &q), 0) << "no normal where the speed is zero";
}

TEST_F(CurveToleranceTest, SettingTheParameterToleranceKeepsTheRatio)
{
    SetParamTolerance(1e-10);
    // The distance tolerance follows at ten times the parameter tolerance: 10 * 1e-10 = 1e-9.
    EXPECT_DOUBLE_EQ(DistanceTolerance(), 1e-9);
    EXPECT_DOUBLE_EQ(ModelScale(), 10);
    // Later tests use the same tolerances, so the default must come back; the factor is reset
    // below for the same reason.
    SetParamTolerance(kDefaultParamTolerance);
    EXPECT_DOUBLE_EQ(DistanceTolerance(), kDefaultDistanceTolerance);
    SetDistanceToleranceFactor(20);
    EXPECT_DOUBLE_EQ(ModelScale(), 20);
    SetDistanceToleranceFactor(10);
    // The two checks use separate limits: 0.5e-11 still counts as a zero distance, while the
    // smaller 2e-12 is already too large for a zero parameter.
    EXPECT_EQ(IsZeroDistance(0.5e-11), 1);
    EXPECT_EQ(IsZeroParam(2e-12), 0);
}
