#include "common/curves/Arc3.h"

#include "CurveTestSupport.h"
#include "common/curves/Bulge.h"

#include <cmath>
#include <numbers>

using namespace tarnex::curves;
using tarnex::curves::test::ExpectNear3;
using tarnex::curves::test::Random;

namespace {

Point3 In3(const Point2& p) { return {p.x, p.y, 0.0}; }

// The 2D arc from (1, 2) to (4, 3) with bulge 0.4, placed in z = 0.
const BulgeArc kArc2 = BulgeArcMake({1, 2}, 0.4, {4, 3});
const Point3 kW = {0.12649110640673517, -0.3794733192202055, 0};
BulgeArc3 Placed() { return {{1, 2, 0}, kW, {4, 3, 0}, 0}; }

} // namespace

TEST(Arc3Evaluate, APlacedArcEvaluatesLikeItsPlaneArc)
{
    const BulgeArc3 arc = Placed();
    for (const double t : {0.0, 0.25, 0.5, 0.9, 1.0}) {
        Point3 p, d;
        EXPECT_EQ(Arc3PointDeriv(arc, t, &p, &d), 1);
        Point2 q, e;
        BulgeArcPointDeriv(kArc2, t, &q, &e);
        ExpectNear3(p, In3(q), 1e-12, "point");
        ExpectNear3(d, In3(e), 1e-12, "derivative");
    }
    Point3 mid;
    Arc3PointDeriv(arc, 0.5, &mid, nullptr);
    ExpectNear3(mid, {2.7, 1.9, 0}, 1e-12);
    // Higher derivatives by the homogeneous form agree with the plane arc's.
    Point3 out[4];
    Point2 out2[4];
    ASSERT_EQ(Arc3Derivatives(arc, 0.3, 3, out), 1);
    ASSERT_EQ(BulgeArcDerivatives(kArc2, 0.3, 3, out2), 1);
    for (int k = 0; k < 4; ++k)
        ExpectNear3(out[k], In3(out2[k]), 1e-9, "derivative order");
}

TEST(Arc3Construct, EveryConstructionGivesBackTheBulgeVector)
{
    const BulgeArc3 arc = Placed();
    Point3 w;
    Point3 at03;
    Arc3PointDeriv(arc, 0.3, &at03, nullptr);
    Arc3ThreePointBulge(arc.p0, at03, arc.p1, &w);
    ExpectNear3(w, kW, 1e-12, "three points");
    Point3 start;
    Arc3StartDirection(arc, &start);
    BulgeArc3 fromTangent;
    Arc3FromStartTangent(arc.p0, start, arc.p1, &fromTangent);
    ExpectNear3(fromTangent.w, kW, 1e-12, "start tangent");
    Point3 centre;
    ASSERT_EQ(Arc3Centre(arc, &centre), 1);
    BulgeArc3 aboutCentre;
    ASSERT_EQ(Arc3AboutCentre(arc.p0, arc.p1, centre, &aboutCentre), 1);
    ExpectNear3(aboutCentre.w, kW, 1e-12, "about centre");
    Point2 c2;
    ASSERT_EQ(BulgeArcCenter(kArc2, &c2), 1);
    ExpectNear3(centre, In3(c2), 1e-12, "centre");
    EXPECT_NEAR(Arc3Radius(arc), BulgeArcRadius(kArc2), 1e-12);
    EXPECT_NEAR(Arc3Length(arc), BulgeArcLength(kArc2), 1e-12);
    // A counter-clockwise plane arc turns about +z; the chord-bulge form with that normal makes it.
    Point3 n;
    ASSERT_EQ(Arc3Normal(arc, &n), 1);
    ExpectNear3(n, {0, 0, 1}, 1e-15);
    BulgeArc3 chord;
    ASSERT_EQ(Arc3FromChordBulge(arc.p0, arc.p1, {0, 0, 1}, 0.4, &chord), 1);
    ExpectNear3(chord.w, kW, 1e-12, "chord and bulge");
    EXPECT_EQ(Arc3FromChordBulge(arc.p0, arc.p1, Point3Subtract(arc.p1, arc.p0), 0.4, &chord), 0);
}

TEST(Arc3Construct, DegenerateCases)
{
    const BulgeArc3 straight = {{0, 0, 0}, {0, 0, 0}, {3, 4, 0}, 0};
    Point3 c{7, 7, 7};
    EXPECT_EQ(Arc3CentreRadius(straight, &c), -1.0);
    ExpectNear3(c, {7, 7, 7}, 0, "centre unwritten");
    EXPECT_DOUBLE_EQ(Arc3Length(straight), 5.0);
    EXPECT_EQ(Arc3Info(straight, &c, &c, nullptr, nullptr, nullptr), 0);
    ExpectNear3(c, {3, 4, 0}, 0, "end written first");
    BulgeArc3 out;
    EXPECT_EQ(Arc3FromCentreDir({0, 0, 0}, {2, 0, 0}, {1, 0, 0}, 1, &out), 0); // collinear
    EXPECT_EQ(Arc3AboutCentre({0, 0, 0}, {2, 0, 0}, {0.5, 1, 0}, &out), 0);    // off the bisector
    double k = -5;
    EXPECT_EQ(CurvatureCentre3({{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}, &k, &c), 1);
    EXPECT_DOUBLE_EQ(k, 1.0);
    ExpectNear3(c, {0, 0, 0}, 1e-15);
    EXPECT_EQ(CurvatureCentre3({{1, 0, 0}, {0, 1, 0}, {0, 2, 0}}, &k, &c), -1);
    EXPECT_EQ(k, 0.0);
    EXPECT_EQ(CurvatureCentre3({{1, 0, 0}, {0, 0, 0}, {0, 2, 0}}, &k, &c), 0);
}

TEST(Arc3Construct, ComplementAnglesAndCentreDirections)
{
    BulgeArc3 half;
    ASSERT_EQ(Arc3HalfCircle({1, 2, 3}, 2, {0, 0, 1}, &half), 1);
    EXPECT_NEAR(Arc3Bulge(half), 1.0, 1e-15);
    BulgeArc3 rest;
    ASSERT_EQ(Arc3Complement(half, &rest), 1);
    ExpectNear3(rest.w, Vector3Negate(half.w), 1e-15, "other half");
    ExpectNear3(rest.p0, half.p1, 0, "starts at the end");

    // A quarter arc: the angle at 1.5 lies on the complement.
    const BulgeArc3 quarter = {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, 0};
    BulgeArc3 q = quarter;
    Arc3ThreePointBulge(q.p0, {std::sqrt(0.5), std::sqrt(0.5), 0}, q.p1, &q.w);
    BulgeArc3 qc;
    ASSERT_EQ(Arc3Complement(q, &qc), 1);
    const double phi = Arc3AngleAtParam(q, 1.5);
    EXPECT_NEAR(phi, std::numbers::pi / 2 + BulgeAngleAtParam(0.5, Arc3Bulge(qc)), 1e-12);
    EXPECT_NEAR(Arc3ParamAtAngle(q, phi), 1.5, 1e-12);

    // About a centre: the shorter way with dir 1, the longer otherwise.
    BulgeArc3 shorter, longer;
    ASSERT_EQ(Arc3FromCentreDir({1, 0, 0}, {0, 1, 0}, {0, 0, 0}, 1, &shorter), 1);
    ASSERT_EQ(Arc3FromCentreDir({1, 0, 0}, {0, 1, 0}, {0, 0, 0}, 0, &longer), 1);
    EXPECT_NEAR(Arc3Length(shorter), std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(Arc3Length(longer), 3 * std::numbers::pi / 2, 1e-12);
}

// Reversal keeps W: the reversed arc passes through the same points, backwards.
TEST(Arc3Reverse, TracesTheSameArcBackwards)
{
    Random rng(11);
    for (int i = 0; i < 50; ++i) {
        BulgeArc3 arc;
        Arc3Through3Points({rng.Uniform(-5, 5), rng.Uniform(-5, 5), rng.Uniform(-5, 5)},
                           {rng.Uniform(-5, 5), rng.Uniform(-5, 5), rng.Uniform(-5, 5)},
                           {rng.Uniform(-5, 5), rng.Uniform(-5, 5), rng.Uniform(-5, 5)}, &arc);
        BulgeArc3 back;
        Arc3Reverse(arc, &back);
        for (const double t : {0.0, 0.2, 0.5, 0.7, 1.0}) {
            Point3 p, q;
            Arc3PointDeriv(arc, t, &p, nullptr);
            Arc3PointDeriv(back, 1.0 - t, &q, nullptr);
            ExpectNear3(p, q, 1e-9);
        }
    }
}

TEST(Arc3Measure, BoxesExtremesAndClosestPoints)
{
    // The half circle about the origin in z = 0 from (2, 0, 0) over +y to (-2, 0, 0).
    BulgeArc3 half;
    ASSERT_EQ(Arc3HalfCircle({0, 0, 0}, 2, {0, 0, 1}, &half), 1);
    Box3 box;
    Arc3WindowBox(half, 0, 1, &box);
    EXPECT_NEAR(box.xmin, -2, 1e-12);
    EXPECT_NEAR(box.xmax, 2, 1e-12);
    EXPECT_NEAR(box.ymin, std::min(0.0, half.w.y * 2), 1e-12);
    EXPECT_NEAR(box.ymax, std::max(0.0, half.w.y * 2), 1e-12);
    double ts[2];
    EXPECT_EQ(Arc3ExtremeParams(half, 1, ts), 1);
    EXPECT_NEAR(ts[0], 0.5, 1e-12);
    // Closest point: the foot on the circle, and none beyond the arc's ends.
    double t = -1;
    Point3 p;
    const Point3 mid = Point3Scale(half.w, 4.0); // on the arc's side, radius 4
    ASSERT_EQ(Arc3ClosestParam(half, mid, &t, &p), 1);
    EXPECT_NEAR(t, 0.5, 1e-9);
    ExpectNear3(p, Point3Scale(half.w, 2.0), 1e-9);
    // Only stationary points count, the ends never do: from the far side the one stationary point
    // is the arc's middle.
    ASSERT_EQ(Arc3ClosestParam(half, Point3Scale(half.w, -4.0), &t, &p), 1);
    EXPECT_NEAR(t, 0.5, 1e-9);
    // The sub-arc and halves lie on the same circle.
    BulgeArc3 first, second, sub;
    Arc3Halves(half, &first, &second);
    EXPECT_NEAR(Arc3Length(first) + Arc3Length(second), Arc3Length(half), 1e-12);
    Arc3SubArc(half, 0.25, 1.5, &sub);
    EXPECT_NEAR(Arc3Radius(sub), 2.0, 1e-9);
}
