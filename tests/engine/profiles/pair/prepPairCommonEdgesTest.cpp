// The common edges between copies laid out together: lines one gap apart, parallel and facing over
// the minimum length, named by the copies they belong to; and the edges a grid of pair blocks
// shares with its neighbours.

#include "engine/profiles/pair/prepPairCommonEdges.h"

#include <gtest/gtest.h>

#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"

using namespace zorafit;

namespace {

nestDrawing drawingOf(std::initializer_list<std::array<double, 4>> rectangles, std::int16_t kind = profileBoundary)
{
    nestDrawing drawing(10, 100);
    int member = 0;
    for (const auto& r : rectangles) {
        nestPartProfile profile = cellMapTest::rectangleProfile(r[0], r[1], r[2], r[3], kind);
        profile.memberNo = rectangles.size() > 1 ? ++member : 0;
        drawing.append(std::move(profile));
    }
    return drawing;
}

// A 10 x 4 plate at the origin against a second plate: only lines the gap apart, facing over the
// minimum length, make an edge; leads never do; a full list takes no more.
TEST(PairCommonEdges, LinesOneGapApartFacingOverTheMinimumLength)
{
    struct row {
        const char* name;
        double x, y;
        double minimum;
        std::int16_t kind;
        int capacity;
        int edges;
    };
    const row rows[] = {
        {"beside", 10.5, 0.0, 1.0, profileBoundary, 100, 1},
        {"further than the gap", 10.6, 0.0, 1.0, profileBoundary, 100, 0},
        {"facing below the minimum", 10.5, 3.5, 1.0, profileBoundary, 100, 0},
        {"facing just the minimum", 10.5, 3.5, 0.5, profileBoundary, 100, 1},
        {"a lead", 10.5, 0.0, 1.0, profileLeads, 100, 0},
        {"a full list", 10.5, 0.0, 1.0, profileBoundary, 0, 0},
    };
    const nestDrawing fixed = drawingOf({{0, 0, 10, 4}});
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const nestDrawing moving = drawingOf({{r.x, r.y, 10, 4}}, r.kind);
        commonEdgeRecList edges;
        edges.capacity = r.capacity;
        EXPECT_EQ(prepCommonEdgesBetween(fixed, moving, 0.5, r.minimum, 1, 0, 1, edges), r.edges);
        ASSERT_EQ(static_cast<int>(edges.items.size()), r.edges);
        if (r.edges == 0) continue;
        const commonEdgeRec& e = edges.items.front();
        EXPECT_EQ(e.kind, 1);
        EXPECT_EQ(e.movingId, 1);
        EXPECT_EQ(e.fixedId, 0);
        EXPECT_DOUBLE_EQ(e.movingEdge[0], r.x); // the moving plate's left side
        EXPECT_DOUBLE_EQ(e.fixedEdge[0], 10.0); // the fixed plate's right side
    }
}

// A pair's copies at element 0's placements: the second turned by a half turn lies the gap above.
TEST(PairCommonEdges, APairKeepsTheEdgeBetweenItsCopies)
{
    clusterElement element;
    element.positions.resize(2);
    element.positions[1].angle = 180.0;
    element.positions[1].x = 10.0;
    element.positions[1].y = 8.5;
    commonEdgeRecList edges;
    edges.items.push_back(commonEdgeRec{}); // an earlier preparation's
    prepPairCommonEdges(drawingOf({{0, 0, 10, 4}}), element, 0.5, 1.0, edges);
    ASSERT_EQ(edges.items.size(), 1u);
    EXPECT_DOUBLE_EQ(edges.items[0].movingEdge[1], 4.5);
    EXPECT_DOUBLE_EQ(edges.items[0].fixedEdge[1], 4.0);
}

// Pair blocks of two plates 0.5 apart, at a column step of 21 and a row step of 4.5: this block's
// second copy shares its right side with the first copy of the block to the right (kind 3, that
// block's copies numbered on from 3); both copies share their tops with the block right above
// (kind 5), the blocks beside that one reach no copy. The pair's own edge stays; the edges of an
// earlier step go.
TEST(PairCommonEdges, BlocksShareEdgesWithTheirNeighbours)
{
    const nestDrawing pair = drawingOf({{0, 0, 10, 4}, {10.5, 0, 10, 4}});
    commonEdgeRecList edges;
    commonEdgeRec inner, stale;
    stale.kind = 3;
    edges.items = {inner, stale};
    prepBlockCommonEdges(pair, 2, 21.0, 4.5, 20.5, 0.5, 1.0, edges);
    struct id {
        int kind, moving, fixed;
        bool operator==(const id&) const = default;
    };
    std::vector<id> ids;
    for (const commonEdgeRec& e : edges.items) ids.push_back({e.kind, e.movingId, e.fixedId});
    const std::vector<id> expected = {{1, 0, 0}, {3, 2, 3}, {5, 1, 1}, {5, 2, 2}};
    EXPECT_EQ(ids, expected);
    EXPECT_DOUBLE_EQ(edges.items[1].movingEdge[0], 20.5);
    EXPECT_DOUBLE_EQ(edges.items[1].fixedEdge[0], 21.0);
    // Turned back by a quarter turn, the block edges alone move.
    prepTurnBlockEdges(edges, 90.0);
    EXPECT_NEAR(edges.items[1].fixedEdge[1], 21.0, 1e-12);
    EXPECT_EQ(edges.items[0].movingEdge[1], 0.0);
}

} // namespace
