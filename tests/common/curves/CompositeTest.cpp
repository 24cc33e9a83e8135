/*
 * Checks plane curves made of several chains of straight segments and arcs, addressed by one
 * global parameter. The sample is a closed unit-high rectangle, segments 0 to 3, followed by a
 * separate chain of two half circles, segments 4 and 5. Lookups, lengths, cuts and searches must
 * all turn a global number into the right chain and back. Edits reach either the first chain or
 * the last one, and a copy shares no vertices with its source.
 */
#include "common/curves/Composite.h"

#include "CurveTestSupport.h"

#include <cmath>

using namespace tarnex::curves;
using tarnex::curves::test::ExpectNear;

namespace {

// The fifth corner repeats the first, and that repetition is what makes the chain closed.
std::unique_ptr<Polyline> Rectangle()
{
    const Point2 corners[] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}};
    return CompositeFromPoints(corners, 5);
}

// The rectangle followed by a chain of two arcs.
std::unique_ptr<Polyline> TwoChains()
{
    auto composite = Rectangle();
    auto chain = ChainNew(3);
    ChainAppendStraight(chain.get(), {5, 0});
    // The bulge passed with a vertex belongs to the segment that arrives at it. This arc turns
    // counter-clockwise from (5, 0) to (7, 0) and so dips to (6, -1); the next turns clockwise and
    // rises to (8, 1).
    ChainAppendPoint(chain.get(), {7, 0}, 1.0);
    ChainAppendPoint(chain.get(), {9, 0}, -1.0);
    composite->further.push_back(std::move(chain));
    return composite;
}

} // namespace

TEST(CompositeIsClosed, ClosedRectangleOfFiveVertices)
{
    auto rect = Rectangle();
    EXPECT_EQ(CompositeIsClosed(*rect), 1);
    EXPECT_EQ(CompositeVertexCount(*rect), 5);
    // Lowering the count drops the last vertex, so the chain now ends at (0, 1). Closing has to
    // bring it back to (0, 0).
    rect->count = 4;
    EXPECT_EQ(CompositeIsClosed(*rect), 0);
    ASSERT_EQ(CompositeClose(rect.get()), rect.get());
    EXPECT_EQ(CompositeIsClosed(*rect), 1);
}

TEST(CompositeSegmentAt, NumbersSegmentsAcrossChains)
{
    auto composite = TwoChains();
    // Six segments plus one, although the chains store 5 + 3 = 8 vertices.
    EXPECT_EQ(CompositeVertexCount(*composite), 7);
    BulgeArc s;
    ASSERT_EQ(CompositeSegmentAt(*composite, 4, &s), 1);
    EXPECT_EQ(s.x0, 5);
    EXPECT_EQ(s.bulge, 1.0);
    ASSERT_EQ(CompositeSegmentAt(*composite, 5, &s), 1);
    EXPECT_EQ(s.x1, 9);
    EXPECT_EQ(CompositeSegmentAt(*composite, 6, &s), 0);
    EXPECT_EQ(CompositeSegmentAt(*composite, -1, &s), 0);
    Point2 centre;
    Point2 end;
    double radius = 0;
    double sweep = 0;
    ASSERT_EQ(CompositeSegmentGeometry(*composite, 5, &centre, &end, &radius, nullptr, &sweep, nullptr), 1);
    ExpectNear(centre, {8, 0}, 1e-15);
    EXPECT_NEAR(sweep, -std::numbers::pi, 1e-15);
    EXPECT_EQ(CompositeSegmentGeometry(*composite, 0, &centre, &end, &radius, nullptr, nullptr, nullptr), 0);
    ExpectNear(end, {2, 0}, 0); // written even for a straight segment
}

TEST(CompositeLength, CoversEveryChainOfTheRange)
{
    auto composite = TwoChains();
    // The rectangle's perimeter is 2 + 1 + 2 + 1 = 6 and each half circle of radius 1 adds pi. The
    // jump from (0, 0) to (5, 0) is not part of the length.
    EXPECT_NEAR(CompositeLength(*composite, 0, 6), 6 + 2 * std::numbers::pi, 1e-13);
    EXPECT_NEAR(CompositeLength(*composite, 3.5, 5), 0.5 + std::numbers::pi, 1e-13);
    EXPECT_NEAR(CompositeLength(*composite, 5, 6), std::numbers::pi, 1e-13);
}

TEST(CompositeSubRange, KeepsTheNonEmptyPartsOfEveryChain)
{
    auto composite = TwoChains();
    auto part = CompositeSubRange(*composite, 2.5, 5.5);
    ASSERT_NE(part, nullptr);
    // The first part keeps (1, 1), (0, 1) and (0, 0); the second keeps (5, 0), (7, 0) and the cut
    // end (8, 1).
    EXPECT_EQ(part->count, 3);
    ASSERT_EQ(part->further.size(), 1u);
    EXPECT_EQ(part->further[0]->count, 3);
    // The vertex count minus one is the segment count, here 4, and so the end of the part's own
    // parameter range.
    EXPECT_NEAR(CompositeLength(*part, 0, CompositeVertexCount(*part) - 1), CompositeLength(*composite, 2.5, 5.5),
                1e-13);
    auto later = CompositeSubRange(*composite, 4.5, 6);
    // The empty first chain stays in place and the cut chain remains in the list, whereas the
    // space version moves it up to be the first chain.
    EXPECT_EQ(later->count, 0) << "the first chain has no part in the window";
    ASSERT_EQ(later->further.size(), 1u);
    Point2 first;
    ASSERT_EQ(CompositeFirstPoint(*later, &first), 1);
    ExpectNear(first, {6, -1}, 1e-14);
}

TEST(CompositeFindPoint, FindsPointsOnLaterChainsWithGlobalParameters)
{
    auto composite = TwoChains();
    double t = 0;
    double d = 1;
    ASSERT_EQ(CompositeFindPoint(*composite, 0, 6, {8, 1}, 1e-9, &t, &d), 1);
    EXPECT_NEAR(t, 5.5, 1e-12);
    // The point is on the curve at 5.5, past the end of this window, so it must not be found.
    EXPECT_EQ(CompositeFindPoint(*composite, 0, 5.2, {8, 1}, 1e-9, &t, &d), 0);
    Point2 nearest;
    ASSERT_EQ(CompositeClosestPoint(*composite, 0, 6, {6, -3}, &t, &nearest), 1);
    ExpectNear(nearest, {6, -1}, 1e-14);
    EXPECT_NEAR(t, 4.5, 1e-12);
    std::vector<CurveExtreme> extremes;
    EXPECT_EQ(CompositeAxisExtremes(*composite, 4, 6, 1, &extremes), 2);
    EXPECT_NEAR(extremes[0].coordinate, -1, 1e-14);
    // The piece is the global segment number, not the index within its chain.
    EXPECT_EQ(extremes[1].piece, 5);
}

TEST(CompositeAppend, WorksOnTheLastChainWithVertices)
{
    auto composite = TwoChains();
    ASSERT_EQ(CompositeAppendStraight(composite.get(), {9, 2}), composite.get());
    // The append goes to the last chain, from 3 to 4 vertices, and leaves the first at 5. Setting
    // the start point below writes to the first chain instead.
    EXPECT_EQ(composite->further[0]->count, 4);
    EXPECT_EQ(composite->count, 5);
    Point2 last;
    CompositeLastPoint(*composite, &last);
    ExpectNear(last, {9, 2}, 0);
    ASSERT_EQ(CompositeSetStartPoint(composite.get(), {0, -1}), 1);
    EXPECT_EQ(ChainVertex(*composite, 0).y, -1);
    auto empty = CompositeNew(0, 0);
    EXPECT_EQ(CompositeAppendStraight(empty.get(), {1, 1}), nullptr);
    EXPECT_EQ(CompositeLastChain(empty.get()), nullptr);
    auto copy = CompositeCopy(*composite);
    EXPECT_EQ(CompositeVertexCount(*copy), CompositeVertexCount(*composite));
    // The first stored number is the x of the chain's first vertex. Changing it in the copy must
    // leave the 5 of the original alone.
    copy->further[0]->vertices[0] = 100;
    EXPECT_EQ(composite->further[0]->vertices[0], 5);
}
