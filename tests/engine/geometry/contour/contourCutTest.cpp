#include "engine/geometry/contour/contourCut.h"

#include "engine/base/nestError.h"
#include "engine/geometry/contour/contourShape.h"
#include "tests/engine/geometry/contour/contourFixtures.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace zorafit;
using engineTest::line;

TEST(contourCutByEntity, SquareCutInTwoKeepsItsTurningSense)
{
    contourList square = contourTest::rectangle(0, 0, 2, 2);
    std::vector<std::unique_ptr<contourList>> regions;
    int count = 0;
    ASSERT_EQ(contourCutByEntity(square, line(1, -1, 1, 3), regions, count), 1);
    ASSERT_EQ(count, 2);
    EXPECT_TRUE(contourTest::samePoints(contourTest::starts(*regions[0]), {{1, 0}, {1, 2}, {0, 2}, {0, 0}}));
    EXPECT_TRUE(contourTest::samePoints(contourTest::starts(*regions[1]), {{1, 2}, {1, 0}, {2, 0}, {2, 2}}));
    for (auto& r : regions) {
        EXPECT_TRUE(contourTest::closedHeadToTail(*r));
        EXPECT_NEAR(contourTest::area(*r), 2.0, 1e-12);
    }
    EXPECT_EQ(square.count(), 4) << "the contour is not changed";
}

TEST(contourCutByEntity, CuttersThatCutNothing)
{
    contourList square = contourTest::rectangle(0, 0, 2, 2);
    const profileEntity cutters[] = {
        line(-1, 1, 1, 3),        // touches the corner (0, 2)... passes outside but for that point
        line(3, -1, 3, 3),        // outside
        line(-1, 0, 3, 0),        // along the bottom side
        line(0.5, 0.5, 1.5, 1.5), // wholly inside, meets the boundary nowhere
    };
    for (const profileEntity& cutter : cutters) {
        std::vector<std::unique_ptr<contourList>> regions;
        int count = 7;
        EXPECT_EQ(contourCutByEntity(square, cutter, regions, count), 0);
        EXPECT_EQ(count, 0);
        EXPECT_TRUE(regions.empty());
    }
}

TEST(contourCutByEntity, APieceWhoseFarSideFindsNoStartKeepsTheRegion)
{
    // A U whose two arms are cut by one line: its first piece cuts the left arm, the second piece
    // the right arm. The region left of the first piece has no node at the second piece's ends,
    // so it passes through whole; the one region the second piece touches is cut again.
    contourList u = contourTest::polygon({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
    std::vector<std::unique_ptr<contourList>> regions;
    int count = 0;
    ASSERT_EQ(contourCutByEntity(u, line(-1, 2, 4, 2), regions, count), 1);
    ASSERT_EQ(count, 3);
    double total = 0.0;
    for (auto& r : regions) {
        EXPECT_TRUE(contourTest::closedHeadToTail(*r));
        total += contourTest::area(*r);
    }
    EXPECT_NEAR(total, contourTest::area(u), 1e-9);
}

TEST(contourCutByEntity, ARegionWhoseSecondSideFindsNoStartIsKeptNotFreed)
{
    // A cutter that starts inside the U's left arm: its first piece (0.5,2)-(1,2) starts at no
    // node, so its first side takes every node of the region without closing and its second side
    // finds no start. The region is kept in the new set (with no nodes left) and never freed
    // while the set holds it; a sanitizer build proves there is no use after free.
    contourList u = contourTest::polygon({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
    std::vector<std::unique_ptr<contourList>> regions;
    int count = 0;
    ASSERT_EQ(contourCutByEntity(u, line(0.5, 2, 2.5, 2), regions, count), 1);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(regions[0]->count(), 10 + 1) << "the split U's ten nodes after the piece";
    EXPECT_EQ(regions[1]->count(), 0) << "the region that gave up its nodes";
    EXPECT_TRUE(contourTest::linksConsistent(*regions[0]));
    EXPECT_EQ(u.count(), 8);
}

TEST(contourCutByEntity, MoreRegionsThanASetHoldsReportTheArrayLimit)
{
    // A comb of k teeth cut across the teeth gives k + 1 regions; a region set holds 200.
    auto comb = [](int k) {
        std::vector<Dpoint2> p{{0, 0}, {2.0 * k, 0}, {2.0 * k, 2}};
        for (int i = k - 1; i >= 0; --i) {
            p.push_back({2.0 * i + 1, 2});
            p.push_back({2.0 * i + 1, 4});
            p.push_back({2.0 * i, 4});
            if (i > 0) p.push_back({2.0 * i, 2});
        }
        return contourTest::polygon(p);
    };
    std::vector<std::unique_ptr<contourList>> regions;
    int count = 0;
    ASSERT_EQ(contourCutByEntity(comb(199), line(-1, 3, 500, 3), regions, count), 1);
    EXPECT_EQ(count, 200);
    try {
        contourCutByEntity(comb(200), line(-1, 3, 500, 3), regions, count);
        ADD_FAILURE() << "201 regions stored in a set of 200";
    } catch (const nestErrorGen& record) {
        EXPECT_EQ(record.messageNumber, nestMsgArrayLimit);
    }
}

TEST(contourSplitAtShortestExtension, LShapeTakesTheFirstOfTwoEqualChords)
{
    contourList l = contourTest::polygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    contourList first, second;
    ASSERT_EQ(l.splitAtShortestExtension(first, second), 1);
    EXPECT_EQ(l.count(), 0);
    EXPECT_EQ(l.forgetNodes(), nullptr) << "every node went to a half";
    EXPECT_TRUE(contourTest::closedHeadToTail(first));
    EXPECT_TRUE(contourTest::closedHeadToTail(second));
    // The chord (1,1)->(0,1) extends the line from (2,1) to (1,1).
    EXPECT_NEAR(contourTest::area(first), 2.0, 1e-12);
    EXPECT_NEAR(contourTest::area(second), 1.0, 1e-12);
    EXPECT_EQ(first.count(), 5) << "the rectangle (0,0)-(2,1) with two collinear lines";
    EXPECT_EQ(contourIsRectangle(second), 1);
    EXPECT_EQ(contourIsRectangle(first), 1);

    contourList convex = contourTest::rectangle(0, 0, 3, 1);
    EXPECT_EQ(convex.splitAtShortestExtension(first, second), 0);
    EXPECT_EQ(convex.count(), 4);
}

TEST(contourSplitAtShortestExtension, ADartOfFourSidesSplitsAtItsInnerCorner)
{
    // The fewest sides a split can have: a side into the dart's inner corner (2,1) runs on to the
    // middle of the far side and cuts off a triangle of area 1; the halves hold the four sides,
    // the far one in two, and the chord both ways.
    contourList dart = contourTest::polygon({{0, 0}, {2, 1}, {4, 0}, {2, 3}});
    contourList first, second;
    ASSERT_EQ(dart.splitAtShortestExtension(first, second), 1);
    EXPECT_EQ(first.count() + second.count(), 7);
    EXPECT_NEAR(std::fmin(contourTest::area(first), contourTest::area(second)), 1.0, 1e-12);
    contourList triangle = contourTest::polygon({{0, 0}, {2, 1}, {1, 2}});
    EXPECT_EQ(triangle.splitAtShortestExtension(first, second), 0);
}

TEST(contourSplitAtShortestExtension, AChordMeetsAnArcFarFromItsEnds)
{
    // A slot rises from the floor under a half disc (centre (5,2), radius 5): the shortest chord
    // runs up from the slot's top corner to the arc near its crown, about 7 high, where neither of
    // the arc's ends (both 2 high) comes near it. The arc comes first, so the chords of about 2
    // from its ends to the floor, which cut off slivers, are found before the slot's.
    contourList shape;
    shape.appendCopy(engineTest::arc(5, 2, 5, 0, 180));
    const Dpoint2 p[] = {{0, 2}, {0, 0}, {4.9, 0}, {4.9, 6}, {5.1, 6}, {5.1, 0}, {10, 0}, {10, 2}};
    for (int i = 0; i + 1 < 8; ++i) shape.appendCopy(line(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y));
    contourList first, second;
    ASSERT_EQ(shape.splitAtShortestExtension(first, second), 1);
    EXPECT_GT(contourTest::area(first), 20.0);
    EXPECT_GT(contourTest::area(second), 20.0);
}

TEST(contourSplitAtShortestExtension, AnArcExtendsAlongItsCircle)
{
    // Under the half disc the lines' extensions meet nothing inside; the arc's circle, run on
    // from either end, meets the floor 5 - sqrt(21) from the nearer corner and cuts off a triangle.
    contourList shape;
    shape.appendCopy(engineTest::arc(5, 2, 5, 0, 180));
    const Dpoint2 p[] = {{0, 2}, {0, 0}, {10, 0}, {10, 2}};
    for (int i = 0; i + 1 < 4; ++i) shape.appendCopy(line(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y));
    contourList first, second;
    ASSERT_EQ(shape.splitAtShortestExtension(first, second), 1);
    const double small = std::fmin(contourTest::area(first), contourTest::area(second));
    EXPECT_NEAR(small, 5.0 - std::sqrt(21.0), 1e-9);
}

TEST(contourSplitAtShortestExtension, EachEndOfALineTakesTheNearerOfTwoPointsOnACircle)
{
    // More than half a disc (centre (0.75,0), radius 2) cut off by the line x = 0.5, with a notch
    // in that flat side. The arc's record is marked unbounded, so the line of the notch's top side
    // meets its whole circle, once on either side of the centre, which the side straddles. Its
    // start takes the point behind it, on the circle's missing part and not on the arc; its end
    // takes the one ahead, on the arc at 0.75 + sqrt(3.96). That chord is the shortest that
    // passes, shorter than the one from the bottom side, which lies nearer the centre.
    const double a = std::acos(-0.125) * 180 / std::acos(-1.0);
    profileEntity arc = engineTest::arc(0.75, 0, 2, -a, 2 * a);
    arc.unbounded = 1;
    contourList shape;
    shape.appendCopy(arc);
    const Dpoint2 p[] = {geomEntityEnd(arc), {0.5, 0.2}, {1, 0.2}, {1, -0.1}, {0.5, -0.1}, geomEntityStart(arc)};
    for (int i = 0; i + 1 < 6; ++i) shape.appendCopy(line(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y));
    contourList first, second;
    ASSERT_EQ(shape.splitAtShortestExtension(first, second), 1);
    const Dpoint2 hit{0.75 + std::sqrt(3.96), 0.2};
    bool found = false;
    for (const contourList* half : {&first, &second})
        for (const contourNode* n = half->head(); n; n = n->next()) {
            const Dpoint2 s = geomEntityStart(*n->entity()), t = geomEntityEnd(*n->entity());
            found = found || (std::fabs(s.x - 1) < 1e-9 && std::fabs(s.y - 0.2) < 1e-9 &&
                              std::fabs(t.x - hit.x) < 1e-9 && std::fabs(t.y - hit.y) < 1e-9);
        }
    EXPECT_TRUE(found) << "no chord from (1,0.2) to the arc";
}

TEST(contourSplitAtShortestExtension, AnArcWhoseSweepIsNotANumberLeavesTheSearchOrder)
{
    // The arc closing the outline has a sweep that is not a number: its box holds its start
    // alone, yet every point of its circle passes as on it, so chords to its circle are shorter
    // than their ends' distance from its box. Such a search keeps its own order, which passes
    // over an end no nearer an entity's box than the best chord so far: the chord kept runs up
    // from (1,-2) to the side from (3,1) to (-3,2), not the shortest one to the circle.
    contourList shape = contourTest::polygon({{-3, -3}, {1, -3}, {1, -2}, {4, -4}, {3, 1}, {-3, 2}, {-4, 1}});
    shape.remove(shape.tail());
    shape.appendCopy(
        engineTest::arc(-3.5, -1, std::sqrt(17.0) / 2, std::atan2(2.0, -0.5) * 180 / std::acos(-1.0), std::nan("")));
    contourList first, second;
    ASSERT_EQ(shape.splitAtShortestExtension(first, second), 1);
    EXPECT_EQ(first.count(), 6);
    EXPECT_TRUE(contourTest::samePoints(contourTest::starts(second), {{1, -2}, {4, -4}, {3, 1}, {1, 4.0 / 3}}));
}

TEST(contourSplitIntoRectangles, AChordAcrossANotchMouthIsRefused)
{
    // The extension of the top side (6,7)-(4,7) to the left would run across the mouth of the
    // notch (3..4, 5..7) to (2,7), its middle on the vertex (3,7): it would cut off the notch,
    // which lies outside, as a clockwise piece. Such chords are refused, so the pieces tile.
    contourList shape = contourTest::polygon({{0, 0}, {2, 0}, {2, 1}, {4, 1}, {4, 2}, {5, 2}, {5, 0}, {7, 0}, {7, 1},
                                              {8, 1}, {8, 7}, {7, 7}, {7, 3}, {6, 3}, {6, 8}, {5, 8}, {5, 7}, {4, 7},
                                              {4, 5}, {3, 5}, {3, 7}, {2, 7}, {2, 8}, {1, 8}, {1, 9}, {0, 9}});
    contourArray out(10, 200);
    contourSplitIntoRectangles(shape, out);
    double total = 0.0;
    for (int i = 0; i < out.count; ++i) {
        double a = contourTest::area(*out.at(i));
        EXPECT_GT(a, 0.0) << "piece " << i;
        total += a;
    }
    EXPECT_NEAR(total, contourTest::area(shape), 1e-9);
}

TEST(contourSplitIntoRectangles, LShapeRectangleAndTriangle)
{
    contourList l = contourTest::polygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    contourArray out(5, 200);
    EXPECT_EQ(contourSplitIntoRectangles(l, out), 1);
    ASSERT_EQ(out.count, 2);
    EXPECT_EQ(out.at(0)->count(), 4) << "the collinear lines merged";
    EXPECT_NEAR(contourTest::area(*out.at(0)) + contourTest::area(*out.at(1)), 3.0, 1e-12);
    EXPECT_EQ(l.count(), 6);
    contourList shapes[2] = {contourTest::rectangle(0, 0, 3, 1), contourTest::polygon({{0, 0}, {2, 0}, {1, 2}})};
    for (const contourList& shape : shapes) {
        contourArray none(5, 200);
        EXPECT_EQ(contourSplitIntoRectangles(shape, none), 1);
        EXPECT_EQ(none.count, 0);
    }
}

namespace {

// The rectangles of splitting each queued piece on its own, in the queue's order.
std::vector<contourList> rectanglesPieceByPiece(const contourList& shape)
{
    std::vector<contourList> queue, rectangles;
    queue.push_back(shape.copy());
    for (std::size_t i = 0; i < queue.size(); ++i) {
        contourList first, second;
        if (!queue[i].splitAtShortestExtension(first, second)) continue;
        for (contourList* half : {&first, &second}) {
            if (contourIsRectangle(*half)) rectangles.push_back(std::move(*half));
            else queue.push_back(std::move(*half));
        }
    }
    return rectangles;
}

} // namespace

TEST(contourSplitIntoRectangles, SameRectanglesAsSplittingEachPieceAlone)
{
    // The run shares what it found of one piece's entities with the pieces split off it; every
    // rectangle must be the same to the bit as the one a split of each piece alone gives, also
    // where the same records meet again in other pieces and in a second run.
    contourList stairs = contourTest::polygon({{0, 0},
                                               {6, 0},
                                               {6, 1},
                                               {5, 1},
                                               {5, 2},
                                               {4, 2},
                                               {4, 3},
                                               {3, 3},
                                               {3, 4},
                                               {2, 4},
                                               {2, 5},
                                               {1, 5},
                                               {1, 6},
                                               {0, 6}});
    contourList notch = contourTest::polygon({{0, 0}, {2, 0}, {2, 1}, {4, 1}, {4, 2}, {5, 2}, {5, 0}, {7, 0}, {7, 1},
                                              {8, 1}, {8, 7}, {7, 7}, {7, 3}, {6, 3}, {6, 8}, {5, 8}, {5, 7}, {4, 7},
                                              {4, 5}, {3, 5}, {3, 7}, {2, 7}, {2, 8}, {1, 8}, {1, 9}, {0, 9}});
    contourList cross = contourTest::polygon(
        {{1, 0}, {2, 0}, {2, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 3}, {1, 3}, {1, 2}, {0, 2}, {0, 1}, {1, 1}});
    // An L whose inner corner is a quarter arc: the arc and its circle's extensions among the lines.
    contourList rounded;
    const Dpoint2 q[] = {{0, 0}, {4, 0}, {4, 1}, {2, 1}};
    for (int i = 0; i + 1 < 4; ++i) rounded.appendCopy(line(q[i].x, q[i].y, q[i + 1].x, q[i + 1].y));
    rounded.appendCopy(engineTest::arc(2, 2, 1, 270, -90));
    const Dpoint2 r[] = {{1, 2}, {1, 4}, {0, 4}, {0, 0}};
    for (int i = 0; i + 1 < 4; ++i) rounded.appendCopy(line(r[i].x, r[i].y, r[i + 1].x, r[i + 1].y));
    const contourList* shapes[] = {&stairs, &notch, &cross, &rounded, &stairs};
    for (const contourList* shape : shapes) {
        contourArray out(10, 200);
        contourSplitIntoRectangles(*shape, out);
        const std::vector<contourList> alone = rectanglesPieceByPiece(*shape);
        ASSERT_EQ(out.count, static_cast<int>(alone.size()));
        EXPECT_GT(out.count, 1);
        for (int i = 0; i < out.count; ++i)
            EXPECT_TRUE(contourTest::sameRecords(*out.at(i), alone[i])) << "rectangle " << i;
    }
}

namespace {

// The outcome of splitting each queued piece on its own with the limits of a run: a queue of 200
// pieces and the caller's array of 200 rectangles. Whether a limit stopped it, and the rectangles
// found by then.
struct limitedSplits {
    bool limited = false;
    std::vector<contourList> rectangles;
};

limitedSplits splitPieceByPieceUpToTheLimits(const contourList& shape)
{
    limitedSplits result;
    std::vector<contourList> queue;
    queue.push_back(shape.copy());
    for (std::size_t i = 0; i < queue.size(); ++i) {
        contourList first, second;
        if (!queue[i].splitAtShortestExtension(first, second)) continue;
        for (contourList* half : {&first, &second}) {
            std::vector<contourList>& into = contourIsRectangle(*half) ? result.rectangles : queue;
            if (into.size() == 200) {
                result.limited = true;
                return result;
            }
            into.push_back(std::move(*half));
        }
    }
    return result;
}

} // namespace

TEST(contourSplitIntoRectangles, APieceThatSplitsOffNothingButASliverRepeatsUntilTheQueueIsFull)
{
    // A square with a slot whose far side runs into a ring of arcs: one of the pieces keeps
    // splitting off a chord and its reverse and leaving a half with its own records, so the run
    // ends when the queue is full. Each such half splits as its piece did; up to that limit the run
    // must find the rectangles a split of each piece alone finds, in the same order.
    contourList shape;
    shape.appendCopy(line(0, 0, 3, 0));
    shape.appendCopy(line(3, 0, 3, 3));
    shape.appendCopy(line(3, 3, 2, 3));
    shape.appendCopy(line(2, 3, 2, -0x1.ed0e560418937p+2));
    shape.appendCopy(engineTest::arc(-0x1.281aa31f2a9adp+4, -0x1.699ca8d3044c6p+4, 0x1.958a06b8e7a67p+4,
                                     0x1.1ff822b76060cp+5, 0x1.2p+2));
    shape.appendCopy(engineTest::arc(-0x1.598e7d7f5620fp+4, -0x1.a605c7ace25p+0, 0x1.6cfe0c604f6fep+4,
                                     0x1.5ca46a4389aefp+8, -0x1.2p+5));
    shape.appendCopy(engineTest::arc(-0x1.87e44cf14d071p+1, 0x1.60dc0b18cd43p+1, 0x1.568a51228acdep+4,
                                     0x1.05b8d68902f3bp+8, 0x1.08p+4));
    shape.appendCopy(engineTest::arc(-0x1.93233017016cp+1, 0x1.44e7821cf086ap+5, 0x1.d90826cb8f5eap+5,
                                     0x1.110da5c4b520fp+8, 0x1.08p+4));
    shape.appendCopy(engineTest::arc(-0x1.bbf5b5576b2f9p+5, -0x1.3764af5391fe1p+6, 0x1.7e6a1dcf1b11ep+6,
                                     0x1.4821ab775932cp+5, 0x1.bp+3));

    const limitedSplits alone = splitPieceByPieceUpToTheLimits(shape);
    ASSERT_TRUE(alone.limited) << "the fixture no longer repeats its split";
    ASSERT_FALSE(alone.rectangles.empty());
    for (int run = 0; run < 2; ++run) {
        contourArray out(10, 200);
        try {
            contourSplitIntoRectangles(shape, out);
            ADD_FAILURE() << "the queue held more than 200 pieces";
        } catch (const nestErrorGen& record) {
            EXPECT_EQ(record.messageNumber, nestMsgArrayLimit);
        }
        ASSERT_EQ(out.count, static_cast<int>(alone.rectangles.size()));
        for (int i = 0; i < out.count; ++i)
            EXPECT_TRUE(contourTest::sameRecords(*out.at(i), alone.rectangles[static_cast<std::size_t>(i)]))
                << "rectangle " << i;
    }
    EXPECT_EQ(shape.count(), 9);
}
