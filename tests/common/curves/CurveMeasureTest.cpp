/*
 * Measures finished curve records: length, sample points, angles and radii of arcs, the parameter
 * of a given point, trimming of composites and conversion of a range to a single bulge segment.
 * Known shapes give exact expectations, and random records are checked by properties, such as
 * length against a sum of chords or a parameter found again from its point. Many cases first
 * narrow the record's range, since the queries work on that range and not on the whole underlying
 * shape.
 */
#include "common/curves/CurveMeasure.h"

#include "common/curves/CurveBuild.h"

#include "CurveTestSupport.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace tarnex::curves;
using tarnex::curves::test::AnyKind;
using tarnex::curves::test::ExpectNear;
using tarnex::curves::test::PoolChecked;
using tarnex::curves::test::Random;
using tarnex::curves::test::RandomCurve;
using tarnex::curves::test::RandomKind;

namespace {
// Bulge of a 90 degree arc, the tangent of a quarter of the sweep, about 0.414.
const double kQuarter = std::tan(std::numbers::pi / 8);
} // namespace

using CurveLengthTest = PoolChecked;
using CurveSamplePointsTest = PoolChecked;
using ArcCurveTest = PoolChecked;
using CurveFindPointTest = PoolChecked;
using CompositeCurveTest = PoolChecked;
using CurveBulgeSegmentTest = PoolChecked;

TEST_F(CurveLengthTest, ParameterIsNotArcLength)
{
    CurvePtr circle = CurveMakeCircle({0, 0}, 1);
    EXPECT_NEAR(CurveLength(circle.get()), 2 * std::numbers::pi, 1e-14);
    CurvePtr quarter = CurveMakeArcBulge({1, 0}, {0, 1}, kQuarter);
    // Equal steps in t are not equal steps along an arc. A quarter of the range of this arc, which
    // is pi/2 long, measures 0.37696 and not 0.3927; only at the middle, t = 0.5, do the two agree
    // by symmetry.
    CurveSetRangeT(quarter.get(), 0, 0.25);
    EXPECT_NEAR(CurveLength(quarter.get()), 0.37696, 1e-5);
    CurveSetRangeT(quarter.get(), 0, 0.5);
    EXPECT_NEAR(CurveLength(quarter.get()), std::numbers::pi / 4, 1e-15);
    CurvePtr line = CurveMakeLine({0, 0}, {3, 4});
    CurveSetRangeT(line.get(), 0.5, 1);
    EXPECT_DOUBLE_EQ(CurveLength(line.get()), 2.5);
    CurvePtr point = CurveMakePointTangents({0, 0}, {1, 0}, {0, 1});
    EXPECT_EQ(CurveLength(point.get()), 0.0);
}

TEST_F(CurveLengthTest, EqualsAFineChordSumOnRandomRecords)
{
    // Chords are summed piece by piece: a composite's vertices may be corners and its
    // chains need not meet, so no chord may cut across a segment boundary.
    auto chordSum = [](const Curve* c, double u, double v, int n) {
        double sum = 0;
        Point2 prev;
        CurvePointAt(c, u, &prev);
        for (int k = 1; k <= n; ++k) {
            Point2 p;
            CurvePointAt(c, u + (v - u) * k / n, &p);
            sum += Point2Distance(prev, p);
            prev = p;
        }
        return sum;
    };
    Random rng(99);
    for (int i = 0; i < 200; ++i) {
        CurvePtr c = RandomCurve(rng, AnyKind(rng));
        const double u = c->start.t;
        const double v = c->end.t;
        double chords = 0;
        if (c->kind == CURVE_COMPOSITE) {
            // In a composite, segment i covers t from i to i + 1. A range from 0.3 to 2.5 is
            // summed as 0.3 to 1, 1 to 2 and 2 to 2.5. The offset of 2e-12 puts the first sample
            // just past the vertex, inside this segment, because the one before may end somewhere
            // else.
            for (int seg = static_cast<int>(u); seg < v; ++seg)
                chords += chordSum(c.get(), std::max(u, seg + 2e-12), std::min(v, seg + 1.0), 5000);
        } else {
            chords = chordSum(c.get(), u, v, 20000);
        }
        const double length = CurveLength(c.get());
        // The factor 1 + length makes the tolerance absolute for short curves and relative for
        // long ones.
        EXPECT_NEAR(length, chords, 1e-6 * (1 + length)) << "record " << i << " kind " << c->kind;
    }
}

TEST_F(CurveSamplePointsTest, EndsAndStepsOfTheRange)
{
    CurvePtr arc = CurveMakeArcCenter({0, 0}, {1, 0}, {-1, 0}, 1);
    Point2 pts[5];
    Point2 t0;
    Point2 t1;
    // At least two points are needed, one for each end. Null limits stand for the record's own
    // start and end.
    EXPECT_EQ(CurveSamplePoints(arc.get(), nullptr, nullptr, 1, pts, &t0, &t1), 0);
    ASSERT_EQ(CurveSamplePoints(arc.get(), nullptr, nullptr, 2, pts, &t0, &t1), 1);
    ExpectNear(pts[0], {1, 0}, 1e-15);
    ExpectNear(pts[1], {-1, 0}, 1e-15);
    // The tangent is a derivative by t and keeps its length, here 2, so callers who need a
    // direction must normalise it.
    ExpectNear(t0, {0, 2}, 1e-15);
    const CurveParam from{0.5, 0};
    ASSERT_EQ(CurveSamplePoints(arc.get(), &from, nullptr, 3, pts, &t0, &t1), 1);
    ExpectNear(pts[0], {0, 1}, 1e-15);
    CurvePtr point = CurveMakePointTangents({0, 0}, {1, 0}, {0, 1});
    EXPECT_EQ(CurveSamplePoints(point.get(), nullptr, nullptr, 3, pts, &t0, &t1), 1);
    const CurveParam half{0.5, 0};
    // A point record has tangents at its two ends but none between them, so a range starting at
    // 0.5 fails although the position would be known.
    EXPECT_EQ(CurveSamplePoints(point.get(), &half, nullptr, 3, pts, &t0, &t1), 0) << "no tangent inside a point";
}

TEST_F(ArcCurveTest, SweepAnglesAndParametersOfRecords)
{
    CurvePtr circle = CurveMakeCircle({0, 0}, 1);
    double sweep = 0;
    ArcCurveSweep(circle.get(), &sweep);
    // Tolerance 0 asks for exactly 2 * pi, with no rounding left over from adding the two halves.
    EXPECT_NEAR(sweep, 2 * std::numbers::pi, 0);
    // The sweep is positive for both directions; the sign is reported separately by
    // ArcCurveDirection.
    for (const int dir : {1, -1}) {
        CurvePtr quarter = CurveMakeArcCenterAngles({0, 0}, 1, 0, std::numbers::pi / 2, dir);
        ArcCurveSweep(quarter.get(), &sweep);
        EXPECT_NEAR(sweep, std::numbers::pi / 2, 1e-15);
    }
    double angle = 0;
    // The second half of the circle covers t from 1 to 2, so 1.5 is its middle, at 270 degrees.
    // The inverse query below must lead back to the same parameter, on piece 1.
    ArcCurveAngleAtParam(circle.get(), 1.5, &angle);
    EXPECT_NEAR(angle, 3 * std::numbers::pi / 2, 1e-15);
    CurveParam param;
    ArcCurveParamAtAngle(circle.get(), 3 * std::numbers::pi / 2, &param);
    EXPECT_NEAR(param.t, 1.5, 1e-15);
    EXPECT_EQ(param.piece, 1);
    Point2 centre;
    double radius = 0;
    double start = 0;
    int direction = 0;
    CurvePtr arc = CurveMakeArcCenterAngles({2, 1}, 3, std::numbers::pi / 3, std::numbers::pi / 2, -1);
    ASSERT_EQ(ArcCurveGeometry(arc.get(), &centre, &radius, &start, &sweep, &direction), 1);
    ExpectNear(centre, {2, 1}, 1e-14);
    EXPECT_NEAR(radius, 3, 1e-14);
    EXPECT_NEAR(start, std::numbers::pi / 3, 1e-14);
    EXPECT_EQ(direction, -1);
    CurvePtr dot = CurveMakeCircle({0, 0}, 0);
    ArcCurveRadius(dot.get(), &radius);
    // A degenerate circle reports radius 0 and direction 0, while a straight arc further down
    // reports radius -1 and has no centre. Callers can tell the two cases apart by the radius.
    EXPECT_EQ(radius, 0);
    ArcCurveDirection(dot.get(), &direction);
    EXPECT_EQ(direction, 0);
    CurvePtr straight = CurveMakeArcBulge({0, 0}, {1, 0}, 0);
    EXPECT_EQ(ArcCurveCenter(straight.get(), &centre), 0);
    ArcCurveRadius(straight.get(), &radius);
    EXPECT_EQ(radius, -1);
    CurvePtr line = CurveMakeLine({0, 0}, {1, 0});
    EXPECT_EQ(ArcCurveSweep(line.get(), &sweep), 0);
}

TEST_F(CurveFindPointTest, LineToleranceAcrossTheDominantAxis)
{
    CurvePtr line = CurveMakeLine({0, 0}, {10, 0});
    CurveParam param;
    double d = 0;
    // The point is 0.005 off the line, inside the tolerance of 0.01, and the distance is returned
    // as well. At 0.02 off the line, or 0.5 past its end, the search fails.
    ASSERT_EQ(CurveFindPoint(line.get(), {5, 0.005}, 0.01, &param, &d), 1);
    EXPECT_DOUBLE_EQ(param.t, 0.5);
    EXPECT_EQ(param.piece, 1);
    EXPECT_DOUBLE_EQ(d, 0.005);
    EXPECT_EQ(CurveFindPoint(line.get(), {5, 0.02}, 0.01, &param, &d), 0);
    EXPECT_EQ(CurveFindPoint(line.get(), {10.5, 0}, 0.01, &param, &d), 0);
    // A line of zero length has no direction to project on, so nothing is found even for its own
    // point.
    CurvePtr tiny = CurveMakeLine({1, 1}, {1, 1});
    EXPECT_EQ(CurveFindPoint(tiny.get(), {1, 1}, 0.01, &param, &d), 0);
}

TEST_F(CurveFindPointTest, TheParameterOfAnEvaluatedPointGivesBackTheParameter)
{
    Random rng(31);
    for (int i = 0; i < 300; ++i) {
        CurvePtr c = RandomCurve(rng, AnyKind(rng));
        for (int k = 0; k < 10; ++k) {
            const double t = rng.Uniform(c->start.t, c->end.t);
            Point2 p;
            CurvePointAt(c.get(), t, &p);
            CurveParam found;
            // Starting at 1 makes the check on d below fail if the call leaves it unset.
            double d = 1;
            ASSERT_EQ(CurveFindPoint(c.get(), p, 1e-9, &found, &d), 1) << "record " << i << " kind " << c->kind;
            Point2 back;
            CurvePointAt(c.get(), found.t, &back);
            // Self-crossing composites may answer another parameter of the same point.
            if (c->kind != CURVE_COMPOSITE) {
                EXPECT_NEAR(found.t, t, 1e-9) << "record " << i << " kind " << c->kind;
            }
            ExpectNear(back, p, 1e-9);
            EXPECT_LE(d, 1e-9);
        }
    }
}

TEST_F(CompositeCurveTest, SegmentQueriesAndTrim)
{
    auto data = CompositeNew(0, 0);
    ChainAppendStraight(data.get(), {0, 0});
    // The bulge belongs to the segment that arrives at the new vertex: this is a half circle from
    // (0, 0) to (2, 0) with its lowest point at (1, -1).
    ChainAppendPoint(data.get(), {2, 0}, 1);
    ChainAppendStraight(data.get(), {2, 3});
    CurvePtr c = CurveMakeComposite(std::move(data));
    EXPECT_EQ(CompositeCurveVertexCount(c.get()), 3);
    int result = -1;
    Point2 centre;
    Point2 end;
    double radius = 0;
    // The result value tells arcs (1) from straight segments (0), and outputs that are not wanted
    // may be null. Three vertices make two segments, so index 2 returns 0.
    ASSERT_EQ(CompositeCurveSegmentGeometry(c.get(), 0, &result, &centre, &end, &radius, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(result, 1);
    ExpectNear(centre, {1, 0}, 1e-15);
    ASSERT_EQ(CompositeCurveSegmentGeometry(c.get(), 1, &result, &centre, &end, &radius, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(CompositeCurveSegmentGeometry(c.get(), 2, &result, &centre, &end, &radius, nullptr, nullptr, nullptr), 0);
    Point2 s;
    double bulge = 0;
    ASSERT_EQ(CompositeCurveSegmentEnds(c.get(), 1, &s, &end, &bulge), 1);
    ExpectNear(end, {2, 3}, 0);
    const double from = 0.5;
    const double to = 1.5;
    // The window starts halfway through the half circle, at (1, -1), and ends halfway up the
    // straight segment, at (2, 1.5). The remaining segments are numbered afresh, so the end is now
    // t = 2 on piece 1.
    ASSERT_EQ(CompositeCurveTrim(c.get(), &from, &to), 1);
    EXPECT_EQ(c->end.t, 2);
    EXPECT_EQ(c->end.piece, 1);
    CurveStartPoint(c.get(), &s);
    ExpectNear(s, {1, -1}, 1e-15);
    EXPECT_NEAR(c->box.ymax, 1.5, 1e-15);
    CurvePtr line = CurveMakeLine({0, 0}, {1, 0});
    EXPECT_EQ(CompositeCurveTrim(line.get(), &from, &to), 0);
    EXPECT_EQ(CompositeCurveVertexCount(line.get()), 0);
}

TEST_F(CompositeCurveTest, TrimKeepsTheLengthAndEndsOfTheWindow)
{
    Random rng(57);
    for (int i = 0; i < 200; ++i) {
        CurvePtr c = RandomCurve(rng, rng.Below(2) ? RandomKind::Composite : RandomKind::TwoChains);
        const double u = rng.Uniform(c->start.t, c->end.t);
        const double v = rng.Uniform(u, c->end.t);
        CurveSetRangeT(c.get(), u, v);
        // Length and ends must be read before trimming, because the trim rewrites the record in
        // place.
        const double length = CurveLength(c.get());
        Point2 start;
        Point2 end;
        CurveStartPoint(c.get(), &start);
        CurveEndPoint(c.get(), &end);
        // With null limits the trim uses the range set above.
        ASSERT_EQ(CompositeCurveTrim(c.get(), nullptr, nullptr), 1);
        EXPECT_NEAR(CurveLength(c.get()), length, 1e-9 * (1 + length)) << i;
        Point2 p;
        CurveStartPoint(c.get(), &p);
        EXPECT_LE(Point2Distance(p, start), 1e-9) << i;
        CurveEndPoint(c.get(), &p);
        EXPECT_LE(Point2Distance(p, end), 1e-9) << i;
    }
}

TEST_F(CurveBulgeSegmentTest, RangeAsOneBulgeSegment)
{
    CurvePtr arc = CurveMakeArcBulge({1, 0}, {-1, 0}, 1);
    // The upper half circle is cut to its second half, from (0, 1) to (-1, 0), which is a quarter
    // turn.
    CurveSetRangeT(arc.get(), 0.5, 1);
    Point2 p;
    Point2 q;
    double b = 0;
    ASSERT_EQ(CurveBulgeSegment(arc.get(), &p, &q, &b), 1);
    ExpectNear(p, {0, 1}, 1e-15);
    EXPECT_NEAR(b, kQuarter, 1e-15);
    CurveSetRangeT(arc.get(), 0.5, 1.5);
    ASSERT_EQ(CurveBulgeSegment(arc.get(), &p, &q, &b), 1);
    ExpectNear(q, {0, -1}, 1e-15);
    EXPECT_NEAR(b, 1, 1e-14) << "the range over the seam is still one half circle";
    CurvePtr circle = CurveMakeCircle({0, 0}, 1);
    // A full circle starts and ends at one point, so its chord has no length and no single bulge
    // can describe it.
    EXPECT_EQ(CurveBulgeSegment(circle.get(), &p, &q, &b), 0);
    CurvePtr dot = CurveMakeArcCenterAngles({0, 0}, 0, 0, 1, 1);
    EXPECT_EQ(CurveBulgeSegment(dot.get(), &p, &q, &b), 0);
}
