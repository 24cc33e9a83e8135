#include "common/curves/Polyline3.h"

#include "CurveTestSupport.h"

#include <cmath>
#include <numbers>

using namespace tarnex::curves;
using tarnex::curves::test::ExpectNear3;

namespace {

// A quarter circle from (1, 0) to (0, 1) about the origin, counter-clockwise.
PolylineChain QuarterChain()
{
    PolylineChain c;
    ChainInit(&c, 2, 0);
    ChainAppendStraight(&c, {1, 0});
    ChainAppendPoint(&c, {0, 1}, std::tan(std::numbers::pi / 8));
    return c;
}

} // namespace

TEST(Chain3Frames, AQuarterArcMapsToSpaceAndBack)
{
    const PolylineChain quarter = QuarterChain();
    const Point3 o{0, 0, 5}, x{1, 0, 0}, y{0, 1, 0}, yDown{0, -1, 0};
    const double b = ChainBulge(quarter, 0);
    ASSERT_GT(b, 0.4);
    const struct {
        Point3 there, back;
        double bulge;
    } cases[] = {{y, y, b}, {yDown, yDown, b}, {yDown, y, -b}};
    for (const auto& c : cases) {
        std::unique_ptr<PolylineChain3> space;
        ASSERT_NE(Chain2To3D(quarter, o, x, c.there, nullptr, &space), nullptr);
        EXPECT_EQ(space->count, quarter.count);
        ExpectNear3(Chain3Vertex(*space, 0), {1, 0, 5}, 1e-15);
        std::unique_ptr<PolylineChain> plane;
        ASSERT_NE(Chain3To2D(*space, o, x, c.back, nullptr, &plane), nullptr);
        EXPECT_EQ(plane->count, 2);
        EXPECT_NEAR(ChainBulge(*plane, 0), c.bulge, 1e-15);
        EXPECT_NEAR(ChainVertex(*plane, 1).x, 0, 1e-15);
        EXPECT_NEAR(std::fabs(ChainVertex(*plane, 1).y), 1, 1e-15);
    }
    // With Y pointing down the bulge vector lies on the other side.
    std::unique_ptr<PolylineChain3> up, down;
    Chain2To3D(quarter, o, x, y, nullptr, &up);
    Chain2To3D(quarter, o, x, yDown, nullptr, &down);
    EXPECT_NEAR(Chain3Segment(*up, 0).w.y, -Chain3Segment(*down, 0).w.y, 1e-15);
    EXPECT_GT(Chain3Segment(*up, 0).w.x, 0); // from the chord's middle out to the arc's middle
    EXPECT_GT(Chain3Segment(*up, 0).w.y, 0);

    // Axes that are not conformal convert nothing, and a given target stays as it was.
    PolylineChain3 target;
    Chain3Init(&target, 3, 0);
    Chain3AppendStraight(&target, {9, 9, 9});
    EXPECT_EQ(Chain2To3D(quarter, o, x, {0, 2, 0}, &target, nullptr), nullptr);
    EXPECT_EQ(target.count, 1);
    ExpectNear3(Chain3Vertex(target, 0), {9, 9, 9}, 0);
    PolylineChain flat;
    ChainInit(&flat, 3, 0);
    ChainAppendPoint(&flat, {7, 7}, 0);
    EXPECT_EQ(Chain3To2D(*up, o, x, {0.5, 1, 0}, &flat, nullptr), nullptr);
    EXPECT_EQ(flat.count, 1);
}

TEST(Chain3Plane, StraightPlanarAndTwistedChains)
{
    const Point3 straight[] = {{0, 0, 0}, {1, 1, 1}};
    const Point3 planar[] = {{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}};
    const Point3 twisted[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}};
    const struct {
        const Point3* points;
        int n;
        int result;
    } cases[] = {{straight, 2, 1}, {planar, 4, 0}, {twisted, 4, 2}};
    for (const auto& c : cases) {
        PolylineChain3 chain;
        Chain3Init(&chain, c.n, 0);
        Chain3FromPoints(c.points, c.n, &chain);
        Point3 n{9, 9, 9};
        double d = -1;
        EXPECT_EQ(Chain3Plane(chain, &n, &d), c.result);
        if (c.result == 0) {
            ExpectNear3(n, {0, 0, 1}, 1e-15);
            EXPECT_NEAR(d, 2, 1e-15);
            EXPECT_EQ(Chain3OnPlane(chain, n, d), 1);
        }
    }
}

TEST(Chain3Append, ArcsCentresAndJoinedSegments)
{
    PolylineChain3 chain;
    Chain3Init(&chain, 2, 0);
    Chain3AppendStraight(&chain, {1, 0, 0});
    EXPECT_EQ(Chain3AppendArcCentre(&chain, {0.3, 0.2, 0}, {-1, 0, 0}), nullptr); // off the bisector
    EXPECT_EQ(chain.count, 1);
    ASSERT_NE(Chain3AppendArc3P(&chain, {0, 1, 0}, {-1, 0, 0}), nullptr);
    EXPECT_NEAR(Chain3Length(chain, 0, 1, 0), std::numbers::pi, 1e-12);
    ASSERT_NE(Chain3AppendTangentArc(&chain, {1, 0, 0}), nullptr); // the other half, tangent on
    EXPECT_EQ(Chain3IsClosed(chain), 1);
    EXPECT_NEAR(Chain3Length(chain, 0, 2, 0), 2 * std::numbers::pi, 1e-12);
    Box3 box;
    ASSERT_EQ(Chain3Box(chain, 0, 2, 0, &box), 1);
    EXPECT_NEAR(box.ymin, -1, 1e-12);
    EXPECT_NEAR(box.ymax, 1, 1e-12);
    double t = 0;
    Point3 near;
    ASSERT_EQ(Chain3ClosestPoint(chain, 0, 2, 0, {0, -3, 0}, &t, &near), 1);
    EXPECT_NEAR(t, 1.5, 1e-9);
    ExpectNear3(near, {0, -1, 0}, 1e-9);

    // Joining at the first vertex of a one-segment chain turns the segment round without
    // mirroring it: the half circle still bulges to +y.
    PolylineChain3 one;
    Chain3Init(&one, 2, 0);
    Chain3AppendStraight(&one, {1, 0, 0});
    Chain3AppendArc3P(&one, {0, 1, 0}, {-1, 0, 0});
    const Point3 w = Chain3Segment(one, 0).w;
    ASSERT_NE(Chain3AppendJoined(&one, {1, 0, 0}, {2, 0, 0}, {0, 0, 0}, 1e-9), nullptr);
    Point3 mid;
    Arc3MidPoint(Chain3Segment(one, 0), &mid);
    ExpectNear3(mid, {0, 1, 0}, 1e-12);
    ExpectNear3(Chain3Segment(one, 0).w, w, 0);
    // Appended from Q's end, the segment P -> Q is traced backwards and keeps its arc.
    const Point3 bulge{0, -1, 0};
    ASSERT_NE(Chain3AppendJoined(&one, {4, 0, 0}, {2, 0, 0}, bulge, 1e-9), nullptr);
    Arc3MidPoint(Chain3Segment(one, 2), &mid);
    ExpectNear3(mid, {3, -1, 0}, 1e-12);
}

TEST(Chain3Ranges, ExtremesInTheWindowAndSubRanges)
{
    // A full circle of two halves about the origin in z = 1: y is highest at 0.5, lowest at 1.5.
    PolylineChain3 circle;
    Chain3Init(&circle, 3, 0);
    Chain3AppendStraight(&circle, {1, 0, 1});
    Chain3AppendArc3P(&circle, {0, 1, 1}, {-1, 0, 1});
    Chain3AppendArc3P(&circle, {0, -1, 1}, {1, 0, 1});
    // As a further chain that starts after three segments of earlier chains.
    const struct {
        double a, b;
        std::vector<double> ts;
    } windows[] = {{3.0, 5.0, {3.5, 4.5}}, {3.2, 3.8, {3.5}}, {3.6, 5.0, {4.5}}, {0.0, 3.4, {}}};
    for (const auto& w : windows) {
        std::vector<CurveExtreme> list;
        EXPECT_EQ(Chain3AxisExtremes(circle, w.a, w.b, 3, 1, &list), int(w.ts.size())) << w.a << " " << w.b;
        ASSERT_EQ(list.size(), w.ts.size());
        for (size_t i = 0; i < list.size(); ++i)
            EXPECT_NEAR(list[i].t, w.ts[i], 1e-12);
    }
    PolylineChain3 part;
    ASSERT_EQ(Chain3SubRange(circle, 0.5, 1.5, 0, &part), 1);
    EXPECT_EQ(part.count, 3);
    ExpectNear3(Chain3Vertex(part, 0), {0, 1, 1}, 1e-12);
    ExpectNear3(Chain3Vertex(part, 2), {0, -1, 1}, 1e-12);
    EXPECT_NEAR(Chain3Length(part, 0, 2, 0), std::numbers::pi, 1e-12);
    EXPECT_EQ(Chain3SubRange(circle, 2.5, 3, 0, &part), 0);
    // The tangent foot continues the end tangent straight on.
    ASSERT_NE(Chain3AppendTangentFoot(&circle, {1, 5, 1}), nullptr);
    ExpectNear3(Chain3Vertex(circle, 3), {1, 5, 1}, 1e-12);
}
