// Chaining a category's entities into loops: first entity in list order, 1e-4 on x and on y,
// ambiguous junctions refused, circles as loops of their own.

#include "engine/io/geometry/dxfChain.h"

#include <gtest/gtest.h>

using namespace zorafit;

namespace {

dxfEntity line(double x1, double y1, double x2, double y2) { return dxfLineEntity(x1, y1, x2, y2); }
dxfEntity circle(double cx, double cy, double r) { return dxfCircleEntity(cx, cy, r); }

TEST(DxfChain, ASquareInAnyOrderJoinsInJoiningOrder)
{
    // Drawn out of order and one side backwards.
    std::vector<dxfEntity> list = {line(0, 0, 10, 0), line(10, 10, 0, 10), line(10, 10, 10, 0), line(0, 10, 0, 0)};
    dxfLoops loops;
    ASSERT_EQ(dxfChainLoops(list, loops), dxfChained);
    ASSERT_EQ(loops.closed.size(), 1u);
    EXPECT_TRUE(loops.open.empty());
    const auto& chain = loops.closed[0];
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[1].v[0], 10); // the backward side comes second, unchanged
    EXPECT_EQ(chain[1].v[1], 10);
    EXPECT_EQ(chain[1].v[3], 0);
    EXPECT_EQ(chain[2].v[0], 10);
    EXPECT_EQ(chain[2].v[1], 10);
    EXPECT_EQ(chain[2].v[2], 0);
    for (const dxfEntity& e : list) EXPECT_TRUE(e.used);
}

TEST(DxfChain, JoinsWithinTheToleranceOnEachAxis)
{
    struct Case {
        double x;
        bool joins;
    };
    for (const Case c : {Case{10.00005, true}, Case{10.0001, true}, Case{10.0002, false}, Case{9.99995, true}}) {
        std::vector<dxfEntity> list = {line(0, 0, 10, 0), line(c.x, 0, 20, 5)};
        dxfLoops loops;
        ASSERT_EQ(dxfChainLoops(list, loops), dxfChained);
        EXPECT_EQ(loops.open.size(), c.joins ? 1u : 2u) << c.x;
    }
}

TEST(DxfChain, ThreeEndsAtOnePointAreAmbiguous)
{
    std::vector<dxfEntity> list = {line(0, 0, 1, 0), line(1, 0, 2, 0), line(1, 0, 1, 1)};
    dxfLoops loops;
    EXPECT_EQ(dxfChainLoops(list, loops), dxfAmbiguous);
    EXPECT_TRUE(loops.closed.empty() && loops.open.empty());

    // A polyline's inner vertex at a junction counts too.
    dxfEntity poly;
    poly.type = dxfLwPolyline;
    poly.vertices = {{5, 5, 0}, {1, 0, 0}, {5, -5, 0}};
    std::vector<dxfEntity> withVertex = {line(0, 0, 1, 0), line(1, 0, 2, 0), poly};
    EXPECT_EQ(dxfChainLoops(withVertex, loops), dxfAmbiguous);
}

TEST(DxfChain, CirclesAreLoopsOfTheirOwnInListOrder)
{
    std::vector<dxfEntity> list = {circle(50, 50, 1), line(0, 0, 10, 0), circle(60, 60, 1), line(10, 0, 0, 5),
                                   line(0, 5, 0, 0),  circle(70, 70, 1), line(0, 0, 0, 0)};
    dxfLoops loops;
    ASSERT_EQ(dxfChainLoops(list, loops), dxfChained);
    ASSERT_EQ(loops.closed.size(), 4u);
    // The scan for the second line passes the first two circles; the scan that ends the loop
    // meets the last one before the loop is stored.
    EXPECT_EQ(loops.closed[0][0].v[0], 50);
    EXPECT_EQ(loops.closed[1][0].v[0], 60);
    EXPECT_EQ(loops.closed[2][0].v[0], 70);
    EXPECT_EQ(loops.closed[3].size(), 3u);

    // Circles alone still give their loops.
    std::vector<dxfEntity> only = {circle(0, 0, 1), circle(5, 0, 1)};
    ASSERT_EQ(dxfChainLoops(only, loops), dxfChained);
    EXPECT_EQ(loops.closed.size(), 2u);
}

TEST(DxfChain, AClosedPolylineIsALoopAtOnce)
{
    dxfEntity poly;
    poly.type = dxfPolyline;
    poly.flags = 1;
    poly.vertices = {{0, 0, 0}, {4, 0, 1}, {4, 4, 0}, {0, 0, 0}};
    std::vector<dxfEntity> list = {poly, line(10, 0, 11, 0)};
    dxfLoops loops;
    ASSERT_EQ(dxfChainLoops(list, loops), dxfChained);
    EXPECT_EQ(loops.closed.size(), 1u);
    EXPECT_EQ(loops.open.size(), 1u);
}

TEST(DxfChain, MoreChainsThanTheTablesHoldFail)
{
    std::vector<dxfEntity> list;
    for (std::size_t i = 0; i <= dxfChainLimit; ++i) list.push_back(line(i * 3.0, 0, i * 3.0 + 1, 0));
    dxfLoops loops;
    EXPECT_EQ(dxfChainLoops(list, loops), dxfAmbiguous);
}

} // namespace
