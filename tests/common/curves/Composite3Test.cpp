/*
 * Checks space curves made of several chains, the first held by the composite itself and the
 * others owned through its list of further chains. One parameter runs through them all, a unit per
 * segment, and the jump from one chain to the next takes up none of it. The tests read the
 * composite through global parameters, cut windows out of it, and then edit a copy to see which
 * chain an edit reaches. Chains without vertices are passed over.
 */
#include "common/curves/Composite3.h"

#include "CurveTestSupport.h"

using namespace tarnex::curves;
using tarnex::curves::test::ExpectNear3;

namespace {

// Two chains: (0,0,0) -> (1,0,0) -> (1,1,0), then (5,0,0) -> (5,0,2); segments 0, 1 and 2.
std::unique_ptr<Polyline3> TwoChains()
{
    const Point3 first[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    auto p = Composite3FromPoints(first, 3);
    auto second = Chain3New(2);
    Chain3AppendStraight(second.get(), {5, 0, 0});
    Chain3AppendStraight(second.get(), {5, 0, 2});
    p->further.push_back(std::move(second));
    return p;
}

} // namespace

TEST(Composite3, GlobalParametersRunOnAcrossChains)
{
    const auto p = TwoChains();
    EXPECT_EQ(Composite3SegmentCount(*p), 3);
    // This is the segment count plus one, not the number of stored vertices, which is 3 + 2 = 5.
    // The highest global parameter is therefore this count minus 1.
    EXPECT_EQ(Composite3VertexCount(*p), 4);
    BulgeArc3 seg;
    ASSERT_EQ(Composite3SegmentAt(*p, 2, &seg), 1);
    ExpectNear3(seg.p0, {5, 0, 0});
    ExpectNear3(seg.p1, {5, 0, 2});
    EXPECT_EQ(Composite3SegmentAt(*p, 3, &seg), 0);
    EXPECT_EQ(Composite3SegmentAt(*p, -1, &seg), 0);

    Point3 at[2];
    // Parameter 2.5 is the middle of segment 2. The derivative is taken per unit of the parameter,
    // so a straight segment gives its whole chord, (0, 0, 2).
    ASSERT_EQ(Composite3Evaluate(*p, 2.5, 1, at), 1);
    ExpectNear3(at[0], {5, 0, 1});
    ExpectNear3(at[1], {0, 0, 2});
    ASSERT_EQ(Composite3Evaluate(*p, 1.5, 0, at), 1);
    ExpectNear3(at[0], {1, 0.5, 0});

    EXPECT_NEAR(Composite3Length(*p, 0, 3), 4.0, 1e-9);
    // Half of segment 1 adds 0.5 and half of segment 2, which is 2 long, adds 1. The gap from (1,
    // 1, 0) to (5, 0, 0) adds nothing.
    EXPECT_NEAR(Composite3Length(*p, 1.5, 2.5), 1.5, 1e-9);

    Box3 box;
    ASSERT_EQ(Composite3Box(*p, 0, 3, &box), 1);
    EXPECT_NEAR(box.xmin, 0, 1e-9);
    EXPECT_NEAR(box.xmax, 5, 1e-9);
    EXPECT_NEAR(box.ymax, 1, 1e-9);
    EXPECT_NEAR(box.zmax, 2, 1e-9);
    // A window on the second chain alone leaves the first out of the box.
    ASSERT_EQ(Composite3Box(*p, 2.2, 3, &box), 1);
    EXPECT_NEAR(box.xmin, 5, 1e-9);
    // The window enters segment 2 at a fifth of its length: 0.2 * 2 = 0.4.
    EXPECT_NEAR(box.zmin, 0.4, 1e-9);

    double t = -1;
    Point3 nearest;
    ASSERT_EQ(Composite3ClosestPoint(*p, 2.2, 3, {6, 0, 1.5}, &t, &nearest), 1);
    // A height of 1.5 on a segment 2 long is 0.75 of it, counted on from the 2 segments before.
    EXPECT_NEAR(t, 2.75, 1e-9);
    ExpectNear3(nearest, {5, 0, 1.5});
    // The first chain that answers wins, even when a later chain lies nearer.
    ASSERT_EQ(Composite3ClosestPoint(*p, 0, 3, {6, 0, 1.5}, &t, &nearest), 1);
    EXPECT_LE(t, 2.0 + 1e-9);
}

TEST(Composite3, SubRangeKeepsEachChainsPart)
{
    const auto p = TwoChains();
    const auto part = Composite3SubRange(*p, 0.5, 2.5);
    ASSERT_NE(part, nullptr);
    // This counts the first chain alone: half of segment 0 and all of segment 1. The cut part of
    // the second chain is kept apart in the list, so the gap is not bridged.
    EXPECT_EQ(Chain3SegmentCount(*part), 2);
    ASSERT_EQ(part->further.size(), 1u);
    Point3 a, b;
    ASSERT_EQ(Composite3FirstPoint(*part, &a), 1);
    ASSERT_EQ(Composite3LastPoint(*part, &b), 1);
    ExpectNear3(a, {0.5, 0, 0});
    ExpectNear3(b, {5, 0, 1});

    // A window on the second chain only: its part becomes the first chain.
    const auto tail = Composite3SubRange(*p, 2.5, 3);
    ASSERT_NE(tail, nullptr);
    EXPECT_TRUE(tail->further.empty());
    ASSERT_EQ(Composite3FirstPoint(*tail, &a), 1);
    ExpectNear3(a, {5, 0, 1});
}

TEST(Composite3, CopyIsIndependentAndEditsGoToTheLastChain)
{
    const auto p = TwoChains();
    auto copy = Composite3Copy(*p);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Composite3IsClosed(*copy), 0);
    // Closing adds a segment to the last chain, which goes from 1 to 2, and the total from 3 to 4.
    // The original must stay at 3, which shows that the further chains were copied and are not
    // shared.
    ASSERT_EQ(Composite3Close(copy.get()), copy.get());
    EXPECT_EQ(Composite3SegmentCount(*copy), 4);
    EXPECT_EQ(Chain3SegmentCount(*copy->further.back()), 2);
    EXPECT_EQ(Composite3IsClosed(*copy), 1);
    EXPECT_EQ(Composite3SegmentCount(*p), 3);

    ASSERT_EQ(Composite3RemoveLast(copy.get()), copy.get());
    EXPECT_EQ(Composite3SegmentCount(*copy), 3);
    // Unlike closing and removing, this edit reaches the first chain, whose first vertex it
    // overwrites.
    ASSERT_EQ(Composite3SetStartPoint(copy.get(), {0, 0, 7}), 1);
    Point3 a;
    Composite3FirstPoint(*copy, &a);
    ExpectNear3(a, {0, 0, 7});
    Composite3FirstPoint(*p, &a);
    ExpectNear3(a, {0, 0, 0});
}

TEST(Composite3, AnEmptyFirstChainGivesWayToTheNext)
{
    auto p = Composite3New(0, 0);
    ASSERT_NE(p, nullptr);
    Point3 a;
    // With no vertices at all, queries and the start point edit answer 0, while calls that return
    // a pointer give null.
    EXPECT_EQ(Composite3FirstPoint(*p, &a), 0);
    EXPECT_EQ(Composite3LastChain(p.get()), nullptr);
    EXPECT_EQ(Composite3SetStartPoint(p.get(), {1, 1, 1}), 0);
    EXPECT_EQ(Composite3Close(p.get()), nullptr);
    Box3 box;
    EXPECT_EQ(Composite3Box(*p, 0, 1, &box), 0);
    EXPECT_EQ(Composite3Evaluate(*p, 0, 0, &a), 0);

    auto chain = Chain3New(2);
    Chain3AppendStraight(chain.get(), {2, 0, 0});
    Chain3AppendStraight(chain.get(), {2, 3, 0});
    p->further.push_back(std::move(chain));
    // The empty chain held by the composite is skipped and uses up no parameter, so 0..1 below is
    // the only segment of the added chain.
    EXPECT_EQ(Composite3FirstChain(p.get()), p->further.front().get());
    ASSERT_EQ(Composite3FirstPoint(*p, &a), 1);
    ExpectNear3(a, {2, 0, 0});
    EXPECT_NEAR(Composite3Length(*p, 0, 1), 3.0, 1e-9);
    // Appends on an empty composite start its own first chain.
    auto q = Composite3New(0, 2);
    ASSERT_EQ(Composite3AppendStraight(q.get(), {0, 0, 0}), q.get());
    ASSERT_EQ(Composite3AppendStraight(q.get(), {0, 0, 4}), q.get());
    // Two appends make one segment, since the first only sets the start vertex.
    EXPECT_EQ(Composite3SegmentCount(*q), 1);
}
