/*
 * Tests curve intersection on two levels: CurveIntersect on whole records, and the solvers for
 * plain segments and arcs with explicit parameter windows. Hand-made pairs pin down counts, hit
 * codes and parameters for crossings, tangencies, overlaps and misses. Random pairs are then
 * checked against an independent answer, either a second solver or crossings of sampled polylines.
 * Hits come back in parallel arrays, where one index describes the same hit in each, and special
 * outcomes such as coincident curves are reported through the count.
 */
#include "common/curves/CurveIntersect.h"

#include "common/curves/CurveBuild.h"
#include "common/curves/CurveTolerance.h"

#include "CurveTestSupport.h"

#include <cmath>
#include <numbers>
#include <vector>

using namespace tarnex::curves;
using tarnex::curves::test::ExpectNear;
using tarnex::curves::test::PoolChecked;
using tarnex::curves::test::Random;
using tarnex::curves::test::RandomCurve;
using tarnex::curves::test::RandomKind;

namespace {

// Holds the parallel output arrays of one CurveIntersect call, each sized to kCurveHitCapacity.
// Entries are meaningful only below count, and count can also hold a kIntersect status instead of
// a number of hits, so compare it before indexing.
struct Result {
    int count = 0;
    double tA[kCurveHitCapacity] = {};
    double tB[kCurveHitCapacity] = {};
    Point2 points[kCurveHitCapacity] = {};
    int codes[kCurveHitCapacity] = {};
    int tangency[kCurveHitCapacity] = {};
};

Result Intersect(const CurvePtr& a, const CurvePtr& b)
{
    Result r;
    r.count = CurveIntersect(a.get(), b.get(), r.tA, r.tB, r.points, r.codes, r.tangency);
    return r;
}

} // namespace

using CurveIntersectTest = PoolChecked;
using CurveHitsInRangeTest = PoolChecked;

TEST_F(CurveIntersectTest, LinePairs)
{
    CurvePtr a = CurveMakeLine({0, 0}, {1, 0});
    CurvePtr outside = CurveMakeLine({2, -1}, {2, 1});
    Result r;
    // CurveIntersectKinds does not clip to the segments: the carrier lines meet at (2, 0), which
    // is t = 2 on a, beyond its end at 1. CurveIntersect would drop this hit, as the next pair
    // shows.
    EXPECT_EQ(CurveIntersectKinds(a.get(), outside.get(), r.tA, r.tB, r.points, r.codes, r.tangency), 1);
    EXPECT_DOUBLE_EQ(r.tA[0], 2);
    CurvePtr far = CurveMakeLine({2, -1}, {2, -0.5});
    CurvePtr wide = CurveMakeLine({0, -1}, {4, 1});
    EXPECT_EQ(Intersect(far, wide).count, 0) << "the crossing lies outside the first segment";
    // Both lie on the x axis and share the stretch from 0.5 to 1. Two line records in this
    // position give a status, not the ends of the stretch.
    CurvePtr overlap = CurveMakeLine({0.5, 0}, {3, 0});
    EXPECT_EQ(Intersect(a, overlap).count, kIntersectCoincident);
    // A gap of 1e-6 is already wide enough for parallel lines to count as separate.
    CurvePtr parallel = CurveMakeLine({0, 1e-6}, {1, 1e-6});
    EXPECT_EQ(Intersect(a, parallel).count, 0);
    CurvePtr cross = CurveMakeLine({0.25, -1}, {0.25, 1});
    r = Intersect(a, cross);
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(r.codes[0], HIT_CROSSING);
    EXPECT_DOUBLE_EQ(r.tA[0], 0.25);
    EXPECT_DOUBLE_EQ(r.tB[0], 0.5);
    EXPECT_EQ(r.tangency[0], 0);
}

TEST_F(CurveIntersectTest, LinesAndCirclesTouchingAndMissing)
{
    CurvePtr circle = CurveMakeCircle({0, 0}, 1);
    // The line touches the top of the circle, a quarter turn from its start at (1, 0), hence t =
    // 0.5 on the circle.
    CurvePtr tangent = CurveMakeLine({-2, 1}, {2, 1});
    Result r = Intersect(tangent, circle);
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(r.codes[0], HIT_TANGENT);
    ExpectNear(r.points[0], {0, 1}, 1e-15);
    EXPECT_NEAR(r.tB[0], 0.5, 1e-12);
    // The line passes outside the circle by half the distance tolerance. There is no exact
    // solution, yet it must be reported as a tangent hit.
    CurvePtr barelyMissing = CurveMakeLine({-2, 1 + 0.5 * DistanceTolerance()}, {2, 1 + 0.5 * DistanceTolerance()});
    r = Intersect(barelyMissing, circle);
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(r.codes[0], HIT_TANGENT);
    CurvePtr missing = CurveMakeLine({-2, 1.001}, {2, 1.001});
    EXPECT_EQ(Intersect(missing, circle).count, 0);
    CurvePtr through = CurveMakeLine({-2, 0.5}, {2, 0.5});
    // The circle is the first argument here, so its parameters must arrive in tA; swapping the
    // operands must not swap the outputs.
    r = Intersect(circle, through);
    ASSERT_EQ(r.count, 2);
    for (int i = 0; i < 2; ++i) {
        Point2 onCircle;
        CurvePointAt(circle.get(), r.tA[i], &onCircle);
        ExpectNear(onCircle, r.points[i], 1e-14);
        EXPECT_NEAR(r.points[i].y, 0.5, 1e-15);
    }
    // This is the upper half of the circle, t from 0 to 1. The line y = -0.5 meets the same circle
    // only at parameters between 1 and 2.
    CurvePtr arc = CurveMakeArcCenter({0, 0}, {1, 0}, {-1, 0}, 1);
    EXPECT_EQ(Intersect(through, arc).count, 2);
    CurvePtr below = CurveMakeLine({-2, -0.5}, {2, -0.5});
    EXPECT_EQ(Intersect(below, arc).count, 0) << "hits on the complement lie outside the arc's range";
}

TEST_F(CurveIntersectTest, CirclePairs)
{
    CurvePtr unit = CurveMakeCircle({0, 0}, 1);
    // The tangency flag is separate from the hit code. An exact touch gives one HIT_TANGENT with
    // the flag at 0. With centres 2 - 1e-12 apart the circles really cross, at about y = 1e-6 and
    // y = -1e-6, so two HIT_CROSSING entries are expected, both with the flag set to 1.
    const struct {
        const char* name;
        Point2 centre;
        double radius;
        int count;
        int code;
        int tangency;
    } cases[] = {
        {"touching outside", {2, 0}, 1, 1, HIT_TANGENT, 0},
        {"touching inside", {0.5, 0}, 0.5, 1, HIT_TANGENT, 0},
        {"crossing", {1, 1}, 1, 2, HIT_CROSSING, 0},
        {"nearly touching outside", {2 - 1e-12, 0}, 1, 2, HIT_CROSSING, 1},
        {"apart", {3, 0}, 1, 0, 0, 0},
        {"same circle", {0, 0}, 1, kIntersectCoincident, 0, 0},
        {"concentric", {0, 0}, 0.5, 0, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        CurvePtr other = CurveMakeCircle(k.centre, k.radius);
        const Result r = Intersect(unit, other);
        // This has to stop the test on a mismatch, because the loop below uses count as an array
        // bound.
        ASSERT_EQ(r.count, k.count);
        for (int i = 0; i < r.count; ++i) {
            EXPECT_EQ(r.codes[i], k.code);
            EXPECT_EQ(r.tangency[i], k.tangency);
        }
    }
}

TEST_F(CurveIntersectTest, AHitOnTheSeamOfACircleKeepsTheParameterNearZero)
{
    CurvePtr unit = CurveMakeCircle({0, 0}, 1);
    // The contact point (1, 0) is the seam of the unit circle, where t = 0 and t = 2 give the same
    // point. The smaller parameter is expected.
    CurvePtr touching = CurveMakeCircle({2, 0}, 1);
    const Result r = Intersect(unit, touching);
    ASSERT_EQ(r.count, 1);
    EXPECT_LT(r.tA[0], 0.5);
    // The parameter gets a much looser tolerance than the point, since near a tangency a tiny
    // error in distance becomes a far larger shift along the curve.
    EXPECT_NEAR(r.tA[0], 0, 1e-5);
    ExpectNear(r.points[0], {1, 0}, 1e-12);
}

TEST_F(CurveIntersectTest, StraightArcsAreTheirChords)
{
    // A bulge this far below the parameter tolerance is treated as zero, so the arc is intersected
    // as the segment from (0, 0) to (2, 0).
    CurvePtr flat = CurveMakeArcBulge({0, 0}, {2, 0}, 0.2 * ParamTolerance());
    CurvePtr cross = CurveMakeLine({1, -1}, {1, 1});
    Result r = Intersect(flat, cross);
    ASSERT_EQ(r.count, 1);
    EXPECT_NEAR(r.tA[0], 0.5, 1e-15);
    // The shared stretch runs from x = 1 to x = 2, which is t = 0.5 to 1 on the flat arc. Unlike
    // two line records, this pair reports both ends of the overlap as hits.
    CurvePtr along = CurveMakeLine({1, 0}, {5, 0});
    r = Intersect(flat, along);
    ASSERT_EQ(r.count, 2);
    EXPECT_EQ(r.codes[0], HIT_OVERLAP_END);
    EXPECT_EQ(r.codes[1], HIT_OVERLAP_END);
    EXPECT_NEAR(r.tA[0], 0.5, 1e-15);
    EXPECT_NEAR(r.tA[1], 1, 1e-15);
    // Here the overlap shrinks to the single point (2, 0), which gives one HIT_TOUCH instead of
    // two coinciding ends.
    CurvePtr endToEnd = CurveMakeLine({2, 0}, {5, 0});
    r = Intersect(flat, endToEnd);
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(r.codes[0], HIT_TOUCH);
    ExpectNear(r.points[0], {2, 0}, 1e-15);
    CurvePtr otherFlat = CurveMakeArcBulge({1, -1}, {1, 1}, 0.1 * ParamTolerance());
    r = Intersect(flat, otherFlat);
    ASSERT_EQ(r.count, 1);
    ExpectNear(r.points[0], {1, 0}, 1e-12);
}

TEST_F(CurveIntersectTest, NearlyStraightArcsOfLargeRadiusStillCross)
{
    // The chord is about 4.32 long, so this bulge means a radius of roughly 2450. The arc is
    // nearly flat but its bulge is well above zero, so it must still be solved as an arc without
    // losing the hit to rounding.
    CurvePtr a = CurveMakeArcBulge({-3.04818, -0.502072}, {-4.80589, 3.44791}, 0.00044057);
    CurvePtr b = CurveMakeArcBulge({-0.712978, -4.47417}, {-4.40781, 2.06006}, 0.262071);
    const Result r = Intersect(a, b);
    ASSERT_EQ(r.count, 1);
    Point2 pa;
    Point2 pb;
    // Each parameter is evaluated on its own curve, which catches a correct point paired with a
    // wrong parameter.
    CurvePointAt(a.get(), r.tA[0], &pa);
    CurvePointAt(b.get(), r.tB[0], &pb);
    EXPECT_LE(Point2Distance(pa, r.points[0]), 1e-9);
    EXPECT_LE(Point2Distance(pb, r.points[0]), 1e-9);
}

TEST_F(CurveIntersectTest, SameRecordAndUnsupportedKinds)
{
    CurvePtr line = CurveMakeLine({0, 0}, {1, 1});
    // Passing the same record twice has its own status, distinct from that for two different
    // records that coincide.
    Result r = Intersect(line, line);
    EXPECT_EQ(r.count, kIntersectSameCurve);
    auto data = CompositeNew(0, 0);
    ChainAppendStraight(data.get(), {0, 1});
    ChainAppendStraight(data.get(), {1, 0});
    // The composite data is moved into the record, so data must not be used afterwards.
    CurvePtr composite = CurveMakeComposite(std::move(data));
    EXPECT_EQ(Intersect(line, composite).count, kIntersectUnsupported);
    // The unsupported kind is the first argument here and the second one above, so both positions
    // are covered.
    CurvePtr point = CurveMakePointTangents({0.5, 0.5}, {1, 0}, {0, 1});
    EXPECT_EQ(Intersect(point, line).count, kIntersectUnsupported);
}

TEST_F(CurveHitsInRangeTest, CompactsEveryArrayTogether)
{
    CurvePtr a = CurveMakeLine({0, 0}, {1, 0});
    CurvePtr b = CurveMakeLine({0, 0}, {0, 1});
    // Both lines run from 0 to 1. Entries 0 and 2 fail on tA (-0.5 and 1.7), while entries 1 and 3
    // pass on both curves. The survivors move to slots 0 and 1 in their old order, and each array
    // must shift alike or a hit would get another hit's code.
    double tA[4] = {-0.5, 0.2, 1.7, 0.9};
    double tB[4] = {0.5, 0.3, 0.5, 0.1};
    Point2 points[4] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    int codes[4] = {1, 2, -2, -1};
    int tangency[4] = {0, 1, 0, 0};
    ASSERT_EQ(CurveHitsInRange(a.get(), b.get(), tA, tB, points, codes, tangency, 4), 2);
    EXPECT_EQ(tA[0], 0.2);
    EXPECT_EQ(codes[0], 2);
    EXPECT_EQ(tangency[0], 1);
    EXPECT_EQ(points[1].x, 3);
    EXPECT_EQ(codes[1], -1);
    EXPECT_EQ(tangency[1], 0);
}

TEST(LineSegOverlap, SharedStretchesAndTouchingEnds)
{
    const LineSeg s{{0, 0}, {4, 0}};
    double tA[4];
    double tB[4];
    Point2 p[4];
    int codes[4];
    // The second segment runs backwards from x = 6 to x = 2. The shared stretch from 2 to 4 is t =
    // 0.5 to 1 on s, but t = 1 down to 0.5 on the other, so the hits follow the first segment's
    // order.
    ASSERT_EQ(LineSegOverlap(s, 0, 1, {{6, 0}, {2, 0}}, 0, 1, tA, tB, p, codes), 2);
    EXPECT_DOUBLE_EQ(tA[0], 0.5);
    EXPECT_DOUBLE_EQ(tB[0], 1);
    EXPECT_DOUBLE_EQ(tA[1], 1);
    EXPECT_DOUBLE_EQ(tB[1], 0.5);
    EXPECT_EQ(codes[0], HIT_OVERLAP_END);
    ASSERT_EQ(LineSegOverlap(s, 0, 1, {{4, 0}, {8, 0}}, 0, 1, tA, tB, p, codes), 1);
    EXPECT_EQ(codes[0], HIT_TOUCH);
    EXPECT_EQ(LineSegOverlap(s, 0, 1, {{5, 0}, {8, 0}}, 0, 1, tA, tB, p, codes), 0);
}

TEST(ArcOverlapEnds, EndsOfTheSharedStretchOfOneCircle)
{
    // One arc is the upper half of the unit circle and the other the left half, so they share the
    // quarter from (0, 1) to (-1, 0).
    const BulgeArc a = BulgeArcMake({1, 0}, 1, {-1, 0});
    const BulgeArc b = BulgeArcMake({0, 1}, 1, {0, -1});
    double tA[4];
    double tB[4];
    Point2 p[4];
    int codes[4];
    const int n = ArcOverlapEnds(a, 0, 1, b, 0, 1, tA, tB, p, codes);
    ASSERT_EQ(n, 2);
    ExpectNear(p[0], {0, 1}, 1e-14);
    ExpectNear(p[1], {-1, 0}, 1e-14);
    EXPECT_EQ(codes[0], HIT_OVERLAP_END);
    EXPECT_EQ(BulgeArcOverlapEnds(a, b, tA, tB, p, codes), 2);
    // Start and end of the full circle are the same point, but both are reported, with parameters
    // 0 and 2, so the overlap is not mistaken for a single touch.
    ASSERT_EQ(ArcOverlapEnds(a, 0, 2, a, 0, 2, tA, tB, p, codes), 2) << "one whole circle twice";
    EXPECT_EQ(tB[0], 0);
    EXPECT_EQ(tB[1], 2);
    EXPECT_EQ(codes[0], HIT_OVERLAP_END);
    EXPECT_EQ(codes[1], HIT_OVERLAP_END);
    ASSERT_EQ(ArcOverlapEnds(a, 0, 0.5, a, 0.5, 1, tA, tB, p, codes), 1) << "end to end";
    EXPECT_EQ(codes[0], HIT_TOUCH);
    ExpectNear(p[0], {0, 1}, 1e-14);
}

TEST(ArcArcIntersectIn, KeepsHitsInsideBothWindows)
{
    const BulgeArc a = BulgeArcMake({1, 0}, 1, {-1, 0});
    // This circle has its centre at (1, 0) and meets the unit circle at x = 0.5, y = ±sqrt(0.75).
    // The window from 0 to 1 on a keeps the upper half, and so just one of the two points.
    const BulgeArc b = BulgeArcMake({1, 1}, 1, {1, -1});
    double tA[8];
    double tB[8];
    Point2 p[8];
    int codes[8];
    const int all = ArcArcIntersectIn(a, 0, 2, b, 0, 2, tA, tB, p, codes);
    EXPECT_EQ(all, 2);
    const int upper = ArcArcIntersectIn(a, 0, 1, b, 0, 1, tA, tB, p, codes);
    ASSERT_EQ(upper, 1);
    ExpectNear(p[0], {0.5, std::sqrt(0.75)}, 1e-12);
    double tL[8];
    // The line meets the circle at about x = -0.866 and x = 0.866, which is t = 0.28 and 0.72 on
    // the line. Its window ends at 0.5, so only the first remains.
    EXPECT_EQ(LineArcIntersectIn({{-2, 0.5}, {2, 0.5}}, 0, 0.5, a, 0, 1, tL, tA, p, codes), 1);
    EXPECT_EQ(LineLineIntersectIn({{0, 0}, {1, 0}}, 0, 1, {{2, -1}, {2, 1}}, 0, 1, tA, tB, p, codes), 0);
}

TEST(BulgeArcArcHits, AgreesWithTheCentreSolverOnRandomArcs)
{
    Random rng(8080);
    int compared = 0;
    for (int i = 0; i < 3000; ++i) {
        // Bulges up to 2 in size include arcs of more than half a circle, as bulge 2 sweeps about
        // 254 degrees.
        const BulgeArc a = BulgeArcMake(rng.InBox(5), rng.Uniform(-2, 2), rng.InBox(5));
        const BulgeArc b = BulgeArcMake(rng.InBox(5), rng.Uniform(-2, 2), rng.InBox(5));
        double tA[8];
        double tB[8];
        Point2 p[8];
        int codes[8];
        const int n = BulgeArcArcHits(a, b, tA, tB, p, codes);
        // These hits must be checked before the second solver runs, because it writes into the
        // same arrays.
        for (int k = 0; k < n; ++k) {
            Point2 pa;
            Point2 pb;
            BulgeArcPointDeriv(a, tA[k], &pa, nullptr);
            BulgeArcPointDeriv(b, tB[k], &pb, nullptr);
            EXPECT_LE(Point2Distance(pa, pb), 1e-9) << i;
        }
        // The windows from 0 to 2 cover both full circles, so the hits lying within the arcs are
        // picked out by the loop below.
        const int m = ArcArcIntersectIn(a, 0, 2, b, 0, 2, tA, tB, p, codes);
        int inside = 0;
        for (int k = 0; k < m; ++k)
            inside += tA[k] > 1e-6 && tA[k] < 1 - 1e-6 && tB[k] > 1e-6 && tB[k] < 1 - 1e-6;
        // Hits at an arc's end may fall either side of the window in the two solvers.
        if (inside == m) {
            EXPECT_EQ(n, inside) << i;
            compared += inside;
        }
    }
    // Pairs without hits also pass the comparison above, so this guards against a run that matched
    // nothing but empty results.
    EXPECT_GT(compared, 100) << "too few hits were compared to mean anything";
}

TEST_F(CurveIntersectTest, RandomPairsReportTrueCrossingsAndMissNone)
{
    // Polylines of the two curves stand in for dense sampling: every crossing of the two
    // polylines must have a reported hit nearby, and every hit must lie on both curves.
    const RandomKind kinds[] = {RandomKind::Line, RandomKind::Arc, RandomKind::PartialArc, RandomKind::Circle,
                                RandomKind::FlatArc};
    // Returns n + 1 points spread evenly in parameter, not in length, over the curve's own range,
    // both ends included.
    auto sample = [](const Curve* c, int n) {
        std::vector<Point2> pts(static_cast<size_t>(n + 1));
        for (int k = 0; k <= n; ++k)
            CurvePointAt(c, c->start.t + (c->end.t - c->start.t) * k / n, &pts[static_cast<size_t>(k)]);
        return pts;
    };
    // Solves p + t * d1 = r + u * d2 with cross products. The ranges leave out 0 and include 1, so
    // a crossing at a vertex shared by two neighbouring pieces is counted for one of them, not
    // both. Parallel pieces give a zero denominator and are skipped.
    auto segmentsCross = [](Point2 p, Point2 q, Point2 r, Point2 s, Point2* at) {
        const Point2 d1 = Point2Subtract(q, p);
        const Point2 d2 = Point2Subtract(s, r);
        const double den = Vector2Cross(d1, d2);
        if (den == 0)
            return false;
        const double t = Vector2Cross(Point2Subtract(r, p), d2) / den;
        const double u = Vector2Cross(Point2Subtract(r, p), d1) / den;
        if (t <= 0 || t > 1 || u <= 0 || u > 1)
            return false;
        *at = Point2AddScaled(p, d1, t);
        return true;
    };
    Random rng(4242);
    int crossingsSeen = 0;
    for (int i = 0; i < 400; ++i) {
        // Below(5) has to match the number of entries in kinds, which leaves out composites and
        // points because CurveIntersect does not support them.
        CurvePtr a = RandomCurve(rng, kinds[rng.Below(5)]);
        CurvePtr b = RandomCurve(rng, kinds[rng.Below(5)]);
        const Result r = Intersect(a, b);
        ASSERT_GE(r.count, 0) << "pair " << i;
        for (int k = 0; k < r.count; ++k) {
            Point2 pa;
            Point2 pb;
            CurvePointAt(a.get(), r.tA[k], &pa);
            CurvePointAt(b.get(), r.tB[k], &pb);
            EXPECT_LE(Point2Distance(pa, r.points[k]), 1e-9) << "pair " << i;
            EXPECT_LE(Point2Distance(pb, r.points[k]), 1e-9) << "pair " << i;
            EXPECT_EQ(CurveParamInside(a.get(), r.tA[k]), 1);
            EXPECT_EQ(CurveParamInside(b.get(), r.tB[k]), 1);
        }
        const int n = 300;
        const std::vector<Point2> pa = sample(a.get(), n);
        const std::vector<Point2> pb = sample(b.get(), n);
        // A polyline crossing is only near the true one, so the allowed distance grows with the
        // size of the curves and shrinks with finer sampling. Extents of 10 and 5 would give 2 *
        // 15 / 300 = 0.1.
        const double reach = 2 * (BoxExtent(&a->box) + BoxExtent(&b->box)) / n;
        for (size_t x = 0; x < pa.size() - 1; ++x) {
            for (size_t y = 0; y < pb.size() - 1; ++y) {
                Point2 at;
                if (!segmentsCross(pa[x], pa[x + 1], pb[y], pb[y + 1], &at))
                    continue;
                ++crossingsSeen;
                bool reported = false;
                for (int k = 0; k < r.count; ++k)
                    reported = reported || Point2Distance(at, r.points[k]) <= reach;
                EXPECT_TRUE(reported) << "pair " << i << " missed a crossing near (" << at.x << ", " << at.y << ")";
            }
        }
    }
    EXPECT_GT(crossingsSeen, 100);
}
