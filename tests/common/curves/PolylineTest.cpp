/*
 * Tests planar chains of vertices joined by straight or bulged segments: storage and growth,
 * lookup by parameter, joining, cutting, measuring and appending arcs. Segment i covers t from i
 * to i + 1, and several functions also take the number of segments that come before the chain, so
 * that their parameters count across chains. The helpers build a chain with one bulge throughout
 * and evaluate a point on it. The appending tests build on the chain left by their earlier steps,
 * so the order of those calls matters.
 */
#include "common/curves/Polyline.h"

#include "CurveTestSupport.h"

#include <cmath>

using namespace tarnex::curves;
using tarnex::curves::test::ExpectNear;

namespace {

// An appended bulge belongs to the segment that arrives at the point, so n points give n - 1 equal
// segments.
PolylineChain ChainThrough(std::initializer_list<Point2> points, double bulge)
{
    PolylineChain chain;
    for (const Point2& p : points)
        ChainAppendPoint(&chain, p, bulge);
    return chain;
}

Point2 ChainPoint(const PolylineChain& chain, double t)
{
    Point2 p;
    // EXPECT is used because the fatal ASSERT form cannot stand in a function that returns a
    // value.
    EXPECT_EQ(ChainEvaluate(chain, t, 0, &p), 1);
    return p;
}

} // namespace

TEST(ChainStorage, CapacityHoldsThreeDoublesPerVertexLessOneAndGrowsWithSpare)
{
    auto chain = ChainNew(4);
    // Each vertex needs x and y and each gap between vertices one bulge: 3 * 4 - 1 = 11.
    EXPECT_EQ(chain->vertices.size(), 11u);
    for (int i = 0; i < 4; ++i)
        ChainAppendStraight(chain.get(), {double(i), 0});
    EXPECT_EQ(ChainCapacity(*chain), 4);
    ChainAppendStraight(chain.get(), {4, 0});
    // The fifth vertex forces the storage to grow, with room to spare: 3 * 15 - 1 = 44 doubles.
    // The vertices already there must survive the move.
    EXPECT_EQ(ChainCapacity(*chain), 15);
    EXPECT_EQ(chain->vertices.size(), 44u);
    ExpectNear(ChainVertex(*chain, 3), {3, 0}, 0);
    EXPECT_EQ(ChainRemoveLast(chain.get()), chain.get());
    EXPECT_EQ(ChainCount(*chain), 4);
    PolylineChain one = ChainThrough({{1, 1}}, 0);
    // Removing the only vertex does take effect, but the result is null because no chain is left.
    EXPECT_EQ(ChainRemoveLast(&one), nullptr);
    EXPECT_EQ(one.count, 0);
}

TEST(ChainLocate, TruncatesBelowTheParameterAndClampsOutside)
{
    const PolylineChain chain = ChainThrough({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0);
    // A whole parameter belongs to the segment that ends there, so 2.0 gives index 1. The
    // parameter is clamped to 0 to 3 and is not reduced to the segment: 2.5 stays 2.5.
    const struct {
        double t;
        int index;
        double local;
    } cases[] = {{2.0, 1, 2.0}, {-0.3, 0, 0.0}, {0.5, 0, 0.5}, {2.5, 2, 2.5}, {7.0, 2, 3.0}};
    for (const auto& k : cases) {
        double t = k.t;
        int i = -1;
        ASSERT_EQ(ChainLocate(chain, &t, &i), 1);
        EXPECT_EQ(i, k.index) << k.t;
        EXPECT_DOUBLE_EQ(t, k.local) << k.t;
    }
    ExpectNear(ChainPoint(chain, 7.0), {3, 0}, 0);
}

TEST(ChainSegment, IsACopyThatNeverAliasesTheVertices)
{
    PolylineChain chain = ChainThrough({{0, 0}, {1, 0}, {1, 1}}, 0.5);
    BulgeArc s = ChainSegment(chain, 1);
    EXPECT_EQ(s.x0, 1);
    EXPECT_EQ(s.y1, 1);
    EXPECT_EQ(s.bulge, 0.5);
    s.x0 = 99;
    EXPECT_EQ(ChainVertex(chain, 1).x, 1);
    // Writing a segment also moves the vertex it shares with its neighbour, so segment 1 now
    // starts at (2, 0).
    ChainSetSegment(&chain, 0, BulgeArcMake({0, 0}, -0.25, {2, 0}));
    EXPECT_EQ(ChainVertex(chain, 1).x, 2);
    EXPECT_EQ(ChainBulge(chain, 0), -0.25);
    // The chain has two segments, so index 5 fails here and is lowered to 5 - 2 = 3 for the next
    // chain.
    int index = 5;
    BulgeArc out;
    EXPECT_EQ(ChainSegmentAt(chain, &index, &out), 0);
    EXPECT_EQ(index, 3) << "an index past the chain continues on the next one";
}

TEST(ChainAppendJoined, ReversesASingleSegmentWhoseStartTouches)
{
    PolylineChain chain = ChainThrough({{0, 0}, {1, 0}}, 0.3);
    // The new segment ends at (0, 0), where the chain starts. The single segment is turned round
    // so that it ends there, and the new one is traced backwards from (0, 0) to (-1, 1). Both
    // bulges change sign because both directions do.
    ASSERT_NE(ChainAppendJoined(&chain, {-1, 1}, {0, 0}, 0.2, 1e-6), nullptr);
    ASSERT_EQ(chain.count, 3);
    ExpectNear(ChainVertex(chain, 0), {1, 0}, 0);
    EXPECT_EQ(ChainBulge(chain, 0), -0.3);
    ExpectNear(ChainVertex(chain, 2), {-1, 1}, 0);
    EXPECT_EQ(ChainBulge(chain, 1), -0.2);
    // Neither end touches the chain, so nothing is appended.
    EXPECT_EQ(ChainAppendJoined(&chain, {5, 5}, {6, 6}, 0, 1e-6), nullptr);
    EXPECT_EQ(chain.count, 3);
}

TEST(ChainSubRange, KeepsTheWindowWithPartialEndSegments)
{
    const PolylineChain chain = ChainThrough({{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 0}}, 0.4);
    PolylineChain part;
    // The window holds half of segment 0, all of segment 1 and half of segment 2, hence four
    // vertices. Each cut piece becomes a whole segment, so t = 0 and t = 3 on the part match 0.5
    // and 2.5 on the chain.
    ASSERT_EQ(ChainSubRange(chain, 0.5, 2.5, 0, &part), 1);
    ASSERT_EQ(part.count, 4);
    ExpectNear(ChainPoint(part, 0), ChainPoint(chain, 0.5), 1e-14);
    ExpectNear(ChainPoint(part, 3), ChainPoint(chain, 2.5), 1e-14);
    ExpectNear(ChainVertex(part, 1), {1, 0}, 0);
    ExpectNear(ChainVertex(part, 2), {2, 1}, 0);
    EXPECT_EQ(ChainBulge(part, 1), 0.4);
    EXPECT_NEAR(ChainLength(part, 0, 3, 0), ChainLength(chain, 0.5, 2.5, 0), 1e-13);
    // The chain ends at t = 4, so this window holds none of it.
    EXPECT_EQ(ChainSubRange(chain, 5, 6, 0, &part), 0);
}

TEST(ChainLength, SumsSegmentsAndHonoursTheOffset)
{
    const PolylineChain chain = ChainThrough({{0, 0}, {1, 0}, {2, 1}, {3, 0}}, 0.7);
    double sum = 0;
    for (int i = 0; i < 3; ++i)
        sum += BulgeArcLength(ChainSegment(chain, i));
    EXPECT_NEAR(ChainLength(chain, 0, 3, 0), sum, 1e-14);
    BulgeArc sub;
    BulgeArcSubArc(ChainSegment(chain, 1), 0.2, 0.6, &sub);
    EXPECT_NEAR(ChainLength(chain, 1.2, 1.6, 0), BulgeArcLength(sub), 1e-14);
    // With ten segments before the chain, 11.2 to 11.6 is the same stretch as 1.2 to 1.6 above.
    EXPECT_NEAR(ChainLength(chain, 11.2, 11.6, 10), BulgeArcLength(sub), 1e-14);
    EXPECT_EQ(ChainLength(chain, 0, 5, 10), 0.0) << "a window before the chain holds none of it";
}

TEST(ChainFindPoint, UsesGlobalParametersOnFurtherChains)
{
    const PolylineChain chain = ChainThrough({{0, 0}, {2, 0}, {2, 2}}, 0);
    double t = 0;
    double best = 1;
    // The point is the middle of the second segment, at 1.5 in the chain, and five earlier
    // segments make that 6.5.
    ASSERT_EQ(ChainFindPoint(chain, 5, 7, 5, {2, 1}, 1e-9, &t, &best), 1);
    EXPECT_NEAR(t, 6.5, 1e-14);
    // This window stops at 0.9 in the chain, short of the segment that holds the point.
    EXPECT_EQ(ChainFindPoint(chain, 0, 5.9, 5, {2, 1}, 1e-9, &t, nullptr), 0);
    Point2 nearest;
    ASSERT_EQ(ChainClosestPoint(chain, 0, 2, 0, {1, 0.3}, &t, &nearest), 1);
    EXPECT_NEAR(t, 0.5, 1e-14);
}

TEST(ChainAppendArc, TangentArcsContinueTheLastDirection)
{
    PolylineChain chain = ChainThrough({{0, 0}, {1, 0}}, 0);
    ASSERT_NE(ChainAppendTangentArc(&chain, {2, 1}), nullptr);
    Point2 out[2];
    // Evaluated just past the joint, because t = 1 itself still belongs to the straight segment
    // before it. The slope must be close to that segment's, which is 0.
    ChainEvaluate(chain, 1.0 + 1e-9, 1, out);
    EXPECT_NEAR(out[1].y / out[1].x, 0, 1e-6);
    // The arc goes about (2, 0) from 90 to 360 degrees, so its middle is at 225 degrees.
    ASSERT_NE(ChainAppendArcCentre(&chain, {2, 0}, {3, 0}), nullptr);
    ExpectNear(ChainPoint(chain, 2.5), {2 - std::sqrt(0.5), -std::sqrt(0.5)}, 1e-14); // counter-clockwise, the long way
    ASSERT_NE(ChainAppendArc3P(&chain, {4, -1}, {5, 0}), nullptr);
    ExpectNear(ChainPoint(chain, 3.5), {4, -1}, 1e-14);
    // The half circle before this ends at (5, 0) heading up, so the foot of (6, 3) on that tangent
    // is (5, 3).
    ASSERT_NE(ChainAppendTangentFoot(&chain, {6, 3}), nullptr);
    ExpectNear(ChainVertex(chain, chain.count - 1), {5, 3}, 1e-14);
    ASSERT_NE(ChainClose(&chain), nullptr);
    EXPECT_EQ(ChainIsClosed(chain), 1);
}
