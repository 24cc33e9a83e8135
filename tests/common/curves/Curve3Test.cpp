/*
 * Checks curve records in space: lines, arcs, full circles and composites, each with a parameter
 * range and a stored box. Construction either gives an owned record or null, and queries then read
 * its data over the current range. Curves are also carried between a plane and space by an origin
 * and two frame vectors, which must keep their shape and swap the turning sense where the frame is
 * mirrored. The last tests work on the line and arc data directly, including arcs that stand for a
 * point.
 */
#include "common/curves/Curve3.h"

#include "CurveTestSupport.h"
#include "common/curves/Composite.h"
#include "common/curves/CurveBuild.h"

#include <cmath>

using namespace tarnex::curves;
using tarnex::curves::test::ExpectNear3;
using tarnex::curves::test::Random;

TEST(Curve3Circle, StartsOnUAndTurnsCounterClockwiseAboutItsNormal)
{
    // The range is 0..2, a half circle and its complement, which puts the start at 0, the opposite
    // point at 1 and the start again at 2.
    Curve3Ptr circle = Curve3MakeCircle({0, 0, 5}, 2, {0, 0, 1});
    ASSERT_NE(circle, nullptr);
    Point3 p, t;
    ASSERT_EQ(Curve3PointTangentAt(circle.get(), 0, &p, &t), 1);
    ExpectNear3(p, {2, 0, 5}, 1e-15, "start");
    EXPECT_GT(t.y, 0);
    ASSERT_EQ(Curve3Sample(circle.get(), 1, &p), 1);
    ExpectNear3(p, {-2, 0, 5}, 1e-15, "half way");
    const Box3& b = circle->box;
    ExpectNear3({b.xmin, b.ymin, b.zmin}, {-2, -2, 5}, 1e-12, "box low");
    ExpectNear3({b.xmax, b.ymax, b.zmax}, {2, 2, 5}, 1e-12, "box high");
    EXPECT_EQ(Curve3IsClosed(circle.get()), 1);
    EXPECT_NEAR(Curve3Length(circle.get()), 4 * std::numbers::pi, 1e-12);

    // In the plane of its centre: a full 2D circle, its bulge signed by the frame's turn.
    for (const auto& [v, bulge] : {std::pair{Point3{0, 1, 0}, 1.0}, std::pair{Point3{0, -1, 0}, -1.0}}) {
        // The origin of the frame is the circle's centre, so the flat circle is centred on (0, 0).
        // Turning v over mirrors the plane, which makes the same circle run clockwise and its
        // bulge -1.
        CurvePtr flat = Curve3ToPlane(circle.get(), {0, 0, 5}, {1, 0, 0}, v);
        ASSERT_NE(flat, nullptr);
        EXPECT_EQ(flat->kind, CURVE_ARC);
        EXPECT_NEAR(CurveArcData(flat.get())->bulge, bulge, 1e-15);
        EXPECT_DOUBLE_EQ(flat->end.t, 2.0);
        Point2 c;
        ASSERT_EQ(BulgeArcCenter(*CurveArcData(flat.get()), &c), 1);
        EXPECT_NEAR(c.x, 0, 1e-15);
        EXPECT_NEAR(c.y, 0, 1e-15);
        EXPECT_NEAR(BulgeArcRadius(*CurveArcData(flat.get())), 2, 1e-15);
    }
    EXPECT_EQ(Curve3ToPlane(circle.get(), {0, 0, 5}, {1, 0, 0}, {0, 2, 0}), nullptr); // not conformal
}

TEST(Curve3Records, LinesRangesPlanesAndNearestPoints)
{
    CurvePtr line2 = CurveMakeLine({0, 0}, {3, 4});
    Curve3Ptr line = CurveToSpaceAtHeight(line2.get(), 2);
    ASSERT_NE(line, nullptr);
    ExpectNear3(Curve3LineData(line.get())->p0, {0, 0, 2}, 0);
    ExpectNear3(Curve3LineData(line.get())->p1, {3, 4, 2}, 0);
    EXPECT_DOUBLE_EQ(Curve3Length(line.get()), 5.0);
    // Making the range empty brings both ends to the same point, which counts as closed whatever
    // the line's shape.
    line->end = line->start;
    EXPECT_EQ(Curve3IsClosed(line.get()), 1);

    Curve3Ptr x = Curve3MakeLine({0, 0, 0}, {10, 0, 0});
    CurveParam param;
    Point3 foot;
    // The foot at x = 12 lies past the end of the line, so the answer is 0, yet the parameter is
    // still written unclamped: 12 / 10 = 1.2.
    EXPECT_EQ(Curve3NearestPoint(x.get(), {12, 1, 0}, &param, &foot), 0);
    EXPECT_DOUBLE_EQ(param.t, 1.2);
    EXPECT_EQ(Curve3NearestPoint(x.get(), {5, 1, 0}, &param, &foot), 1);
    ExpectNear3(foot, {5, 0, 0}, 0);

    auto composite = std::make_unique<Polyline3>();
    const Point3 square[] = {{0, 0, -3}, {2, 0, -3}, {2, 2, -3}, {0, 2, -3}};
    Chain3Init(composite.get(), 4, 0);
    Chain3FromPoints(square, 4, composite.get());
    Point3 n;
    double d = 0;
    // Here 0 is the answer for points that do lie in one plane, unlike most calls in these tests,
    // where 0 means failure.
    EXPECT_EQ(Curve3Planarity(*composite, &n, &d), 0);
    // The square turns counter-clockwise about +z, yet the normal is -z, so its sign does not tell
    // the turning sense. It fits the distance below: n * p = (-1) * (-3) = 3.
    ExpectNear3(n, {0, 0, -1}, 1e-15);
    EXPECT_DOUBLE_EQ(d, 3.0);
    // The record takes ownership of the composite and leaves the local pointer null, so the plane
    // had to be worked out before this.
    Curve3Ptr c = Curve3MakeComposite(std::move(composite));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Curve3OnPlane(c.get(), n, d), 1);
    // Four points make three sides of 2; the square is not closed.
    EXPECT_NEAR(Curve3Length(c.get()), 6.0, 1e-12);
    ASSERT_EQ(Curve3NearestPoint(c.get(), {1, -1, -3}, &param, &foot), 1);
    EXPECT_NEAR(param.t, 0.5, 1e-12);
}

TEST(Curve3Construct, FailuresGiveNoRecord)
{
    EXPECT_EQ(Curve3MakeArcCenter({0, 0, 0}, {2, 0, 0}, {0.5, 1, 0}), nullptr);
    // Everything given here lies on the x axis, so nothing fixes the plane of an arc. The next
    // call fails for a like reason, its normal running along the chord.
    EXPECT_EQ(Curve3MakeArcCenterDir({0, 0, 0}, {2, 0, 0}, {1, 0, 0}, 1), nullptr);
    EXPECT_EQ(Curve3MakeArcBulgeNormal({0, 0, 0}, {2, 0, 0}, {1, 0, 0}, 0.5), nullptr);
    Curve3Ptr arc = Curve3MakeArcBulgeNormal({0, 0, 0}, {2, 0, 0}, {0, 0, 1}, 1.0);
    ASSERT_NE(arc, nullptr);
    Point3 mid;
    Curve3Sample(arc.get(), 0.5, &mid);
    ExpectNear3(mid, {1, -1, 0}, 1e-12); // counter-clockwise about +z
    // Kind numbers differ between space and plane, so a kind has to be converted before the two
    // are compared.
    EXPECT_EQ(Curve3KindTo2D(3), 4);
    EXPECT_EQ(Curve3KindFrom2D(6), 6);
    EXPECT_EQ(Curve3KindTo2D(9), 7);
}

// Plane to space to plane gives back the curve on any conformal frame.
TEST(Curve3Frames, PlaneToSpaceToPlaneIsTheIdentity)
{
    Random rng(5);
    for (int i = 0; i < 60; ++i) {
        Point3 n = {rng.Uniform(-1, 1), rng.Uniform(-1, 1), rng.Uniform(-1, 1)}, u, v;
        ASSERT_EQ(Vector3Frame(&n, &u, &v), 1);
        const double scale = rng.Uniform(0.5, 3);
        // Both vectors get the same factor, which keeps the frame conformal; unequal lengths would
        // turn circles into ellipses, which a bulge cannot hold.
        u = Point3Scale(u, scale);
        v = Point3Scale(v, scale);
        // Each second round mirrors the frame, so the sign change of the bulge on the way out must
        // be undone on the way back.
        if (i % 2)
            v = Vector3Negate(v);
        const Point3 o = {rng.Uniform(-9, 9), rng.Uniform(-9, 9), rng.Uniform(-9, 9)};
        std::vector<CurvePtr> curves;
        curves.push_back(CurveMakeLine(rng.InBox(5), rng.InBox(5)));
        curves.push_back(CurveMakeArc3P(rng.InBox(5), rng.InBox(5), rng.InBox(5)));
        auto poly = std::make_unique<Polyline>();
        ChainInit(poly.get(), 3, 0);
        // No segment arrives at the first vertex, so its bulge is 0; the other two vertices make
        // two arcs.
        ChainAppendPoint(poly.get(), rng.InBox(5), 0);
        ChainAppendPoint(poly.get(), rng.InBox(5), rng.Uniform(-1, 1));
        ChainAppendPoint(poly.get(), rng.InBox(5), rng.Uniform(-1, 1));
        curves.push_back(CurveMakeComposite(std::move(poly)));
        for (const CurvePtr& c : curves) {
            ASSERT_NE(c, nullptr);
            Curve3Ptr space = CurveToSpace(c.get(), o, u, v);
            ASSERT_NE(space, nullptr);
            // Going back measures along the frame vectors, and u has length s, so u / (s * s) is
            // needed to undo it. With s = 2, a unit of x becomes 2 long and 2 * (2 / 4) = 1 again.
            CurvePtr back =
                Curve3ToPlane(space.get(), o, Point3Scale(u, 1 / (scale * scale)), Point3Scale(v, 1 / (scale * scale)));
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->kind, c->kind);
            for (const double t : {0.0, 0.3, 0.5, 1.0}) {
                Point2 a, b;
                // Ranges end at different values for different kinds, so both curves are read at
                // the same fraction of their own end.
                ASSERT_EQ(CurvePointAt(c.get(), t * c->end.t, &a), 1);
                ASSERT_EQ(CurvePointAt(back.get(), t * back->end.t, &b), 1);
                EXPECT_NEAR(a.x, b.x, 1e-9) << c->kind;
                EXPECT_NEAR(a.y, b.y, 1e-9) << c->kind;
            }
        }
    }
}

TEST(Curve3Records, SamplesCopiesAndSubRanges)
{
    Curve3Ptr circle = Curve3MakeCircle({0, 0, 0}, 1, {0, 0, 1});
    Point3 points[5], t0, t1;
    // Null range ends take the record's whole range. Five points over 0..2 are 0.5 apart, so
    // points[2] is at t = 1, opposite the start.
    ASSERT_EQ(Curve3SamplePoints(circle.get(), nullptr, nullptr, 5, points, &t0, &t1), 1);
    ExpectNear3(points[0], {1, 0, 0}, 1e-15, "first");
    ExpectNear3(points[2], {-1, 0, 0}, 1e-15, "middle");
    ExpectNear3(points[4], {1, 0, 0}, 1e-12, "last");
    EXPECT_EQ(Curve3SamplePoints(circle.get(), nullptr, nullptr, 1, points, nullptr, nullptr), 0);
    Curve3Ptr copy = Curve3Copy(circle.get());
    ASSERT_NE(copy, nullptr);
    // The copy must own its data, since its range is changed below while the circle stays in use.
    EXPECT_NE(copy->data, circle->data);
    EXPECT_DOUBLE_EQ(Curve3Length(copy.get()), Curve3Length(circle.get()));
    // Part of the circle over the complement: its nearest point is found on either side.
    copy->start.t = 0.5;
    copy->end.t = 1.5;
    // The box is stored in the record and does not follow edits to the range, so it is refreshed
    // by hand. The window runs from (0, 1) through (-1, 0) to (0, -1), a length of pi.
    Curve3UpdateBox(copy.get());
    EXPECT_NEAR(Curve3Length(copy.get()), std::numbers::pi, 1e-12);
    CurveParam param;
    Point3 near;
    ASSERT_EQ(Curve3NearestPoint(copy.get(), {-3, 0, 0}, &param, &near), 1);
    ExpectNear3(near, {-1, 0, 0}, 1e-9, "nearest");
}

TEST(Curve3Data, LinesAndDegenerateArcs)
{
    const Point3 a{1, 2, 3}, b{4, 6, 3};
    std::unique_ptr<LineSeg3> line = LineSeg3New(&a, nullptr);
    ASSERT_NE(line, nullptr);
    // A missing end is filled in as the origin.
    ExpectNear3(line->p1, {0, 0, 0}, 0, "missing end");
    line->p1 = b;
    EXPECT_DOUBLE_EQ(LineSeg3Length(*line), 5.0);
    Point3 foot;
    // The projection is not limited to the segment. From (1, 2, 3) the offset is (6, 8, 6), its
    // product with the direction (3, 4, 0) is 50, and 50 / 25 = 2.
    EXPECT_DOUBLE_EQ(LineSeg3Project(*line, {7, 10, 9}, &foot), 2.0);
    ExpectNear3(foot, {7, 10, 3}, 1e-12, "foot");
    Point3 p, q, w{1, 1, 1};
    // The bulge vector starts as ones, so the zeros checked below must have been written by the
    // call.
    LineSeg3BulgeSegment(*line, 0.5, 1, &p, &q, &w);
    ExpectNear3(p, {2.5, 4, 3}, 0, "half way");
    ExpectNear3(w, {0, 0, 0}, 0, "straight");
    LineSeg3Reverse(line.get());
    ExpectNear3(line->p0, b, 0, "reversed");

    BulgeArc3 point;
    ASSERT_EQ(Arc3HalfCircle({1, 1, 1}, 1e-3, {0, 0, 1}, &point), 1);
    // The flag overrides the geometry: radius and bulge read as 0 and there is no normal, though
    // the half circle's ends and bulge vector are still stored. A plane is still found, and the
    // centre is the point the arc stands for.
    point.degenerate = 1;
    EXPECT_EQ(BulgeArc3Radius(point), 0.0);
    EXPECT_EQ(BulgeArc3Bulge(point), 0.0);
    Point3 n, c;
    double d = 0;
    EXPECT_EQ(BulgeArc3Normal(point, &n), 0);
    EXPECT_EQ(BulgeArc3Plane(point, &n, &d), 1);
    ASSERT_EQ(BulgeArc3Center(point, &c), 1);
    ExpectNear3(c, {1, 1, 1}, 1e-12, "the point it stands for");
    BulgeArc3Reverse(&point);
    EXPECT_EQ(point.degenerate, 1);
    Curve3Ptr record = Curve3MakeArcBulgeVector(point.p0, point.p1, point.w);
    // The record is built from ends and bulge vector only, which do not carry the flag, so it is
    // set again before evaluating.
    Curve3ArcData(record.get())->degenerate = 1;
    Point3 out[3];
    ASSERT_EQ(Curve3Evaluate(record.get(), 0.3, 2, out), 1);
    ExpectNear3(out[0], {1, 1, 1}, 1e-12, "centre");
    ExpectNear3(out[1], {0, 0, 0}, 0, "no derivative");
}
