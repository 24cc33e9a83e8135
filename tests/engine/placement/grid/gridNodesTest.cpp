#include "engine/placement/grid/gridNodes.h"

#include <gtest/gtest.h>

#include <utility>

namespace zorafit {
namespace {

TEST(GridNodes, IndexSpan)
{
    struct spanCase {
        int a, b, step, span;
    };
    const spanCase cases[] = {
        {0, 0, 2, 0}, {3, 7, 2, 2},                // (8 - 4) / 2
        {2, 6, 2, 2},                              // multiples stay
        {0, 5, 2, 3},                              // 0 stays, 5 becomes 6
        {1, 2, 1, 1}, {7, 3, 2, -2}, {4, 9, 0, 0}, // no step
    };
    for (const spanCase& c : cases)
        EXPECT_EQ(gridIndexSpan(c.a, c.b, c.step), c.span) << c.a << " " << c.b << " " << c.step;
}

gridNode at(int patternRow, int patternColumn)
{
    gridNode n;
    n.patternRow = patternRow;
    n.patternColumn = patternColumn;
    return n;
}

TEST(GridNodes, NeighboursAreLinkedAndNumberedLoneCopiesCounted)
{
    // Row 1: columns 1, 2 and 4; row 2: column 1; row 3: column 3 (alone).
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        gridNodeList nodes = {at(1, 1), at(1, 2), at(1, 4), at(2, 1), at(3, 3)};
        EXPECT_EQ(gridNodeLinkNeighbours(nodes, mirrored, 2, 5), 2);
        EXPECT_EQ(nodes[0].rowNeighbour, mirrored ? 0 : 1);
        EXPECT_EQ(nodes[1].rowNeighbour, mirrored ? 1 : 0);
        EXPECT_EQ(nodes[0].nextRowNeighbour, 1);
        EXPECT_EQ(nodes[2].linked, 0);
        EXPECT_EQ(nodes[4].linked, 0);
        EXPECT_EQ(nodes[0].number, 5);
        EXPECT_EQ(nodes[1].number, 7);
        EXPECT_EQ(nodes[2].number, -1);
        EXPECT_EQ(nodes[3].number, 9);
    }
}

TEST(GridNodes, ANodeLinksOnlyToNeighboursLaterInTheList)
{
    // (1, 3) under (2, 3), (2, 2) beside it, (3, 3) over it, (1, 1) alone: in the pattern's order
    // every neighbour comes later; the same nodes the other way round have none later.
    const gridNodeList pattern = {at(1, 1), at(1, 3), at(2, 2), at(2, 3), at(3, 3)};
    gridNodeList nodes = pattern;
    EXPECT_EQ(gridNodeLinkNeighbours(nodes, false, 1, 1), 1);
    EXPECT_EQ(nodes[0].number, -1);
    EXPECT_EQ(nodes[1].nextRowNeighbour, 1);
    EXPECT_EQ(nodes[2].rowNeighbour, 1);
    EXPECT_EQ(nodes[3].nextRowNeighbour, 1);
    EXPECT_EQ(nodes[3].rowNeighbour, 0);
    EXPECT_EQ(nodes[4].number, 4);
    nodes.assign(pattern.rbegin(), pattern.rend());
    EXPECT_EQ(gridNodeLinkNeighbours(nodes, false, 1, 1), 5);
}

TEST(GridNodes, PairTargetsFollowTheAngleRangeKindAndMirror)
{
    // A 3 x 3 pattern, numbered 1, 3, 5, ... row by row (two elements per copy); the records
    // are rewritten for the middle copy (number 9) and the neighbour found at (row, column).
    gridNodeList nodes;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) nodes.push_back(at(r, c));
    ASSERT_EQ(gridNodeLinkNeighbours(nodes, false, 2, 1), 0);
    const gridNode& middle = nodes[4];
    ASSERT_EQ(middle.number, 9);
    auto numberAt = [&](int r, int c) { return 1 + 2 * ((r - 1) * 3 + c - 1); };
    struct targetCase {
        double angle;
        int kind;
        bool mirrored;
        int row, column; // the neighbour's pattern place; 0: none found
    };
    // Kind 5 records span elements 1 to 4: one pattern column.
    const targetCase cases[] = {
        {0.0, 3, false, 2, 3},   {0.0, 3, true, 2, 1},    {0.0, 5, false, 3, 3},   {0.0, 5, true, 3, 1},
        {90.0, 3, false, 3, 2},  {90.0, 3, true, 3, 2},   {90.0, 5, false, 3, 1},  {90.0, 5, true, 3, 3},
        {180.0, 3, false, 2, 1}, {180.0, 3, true, 2, 3},  {180.0, 5, false, 1, 1}, {180.0, 5, true, 1, 3},
        {270.0, 3, false, 1, 2}, {270.0, 3, true, 1, 2},  {270.0, 5, false, 1, 3}, {270.0, 5, true, 1, 1},
        {45.0, 3, false, 2, 3},  {135.0, 3, false, 3, 2}, {225.0, 3, false, 2, 1}, {315.0, 3, false, 1, 2},
        {-5.0, 3, false, 0, 0}, // outside every range: no offset, and the copy itself is no neighbour
    };
    for (const targetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " kind " << c.kind << " mirrored " << c.mirrored);
        commonEdgeRec record;
        record.kind = c.kind;
        record.movingId = 1;
        record.fixedId = c.kind == 5 ? 4 : 2;
        const bool found = gridNodePairTarget(nodes, middle, record, c.mirrored, c.angle, 2);
        ASSERT_EQ(found, c.row != 0);
        if (!found) {
            EXPECT_EQ(record.movingId, 1);
            continue;
        }
        EXPECT_EQ(record.movingId, 9);                            // element 1 of the copy
        EXPECT_EQ(record.fixedId, numberAt(c.row, c.column) + 1); // element 2 (or 4) of the neighbour
    }

    // Other kinds stand as they are in the first half turn; a copy at the pattern's edge has no
    // neighbour there; element numbers of 0 or below count on from the cluster's last.
    commonEdgeRec other;
    other.kind = 1;
    other.movingId = 1;
    other.fixedId = 2;
    EXPECT_TRUE(gridNodePairTarget(nodes, middle, other, false, 45.0, 2));
    EXPECT_EQ(other.movingId, 1);
    EXPECT_EQ(other.fixedId, 2);
    commonEdgeRec edge;
    edge.kind = 3;
    edge.movingId = 0;
    edge.fixedId = -1;
    EXPECT_FALSE(gridNodePairTarget(nodes, nodes[2], edge, false, 0.0, 2));
    EXPECT_TRUE(gridNodePairTarget(nodes, nodes[0], edge, false, 0.0, 2));
    EXPECT_EQ(edge.movingId, 2); // element 2 of copy 1
    EXPECT_EQ(edge.fixedId, 3);  // element 1 of copy 3
}

TEST(GridNodes, ColumnOrderHoldsForPatternsPastFiveHundred)
{
    // A pattern of 3 rows by 700 columns, laid row by row.
    gridNodeList nodes;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 700; ++c) nodes.push_back(at(r, c));
    gridNodeSortByColumn(nodes);
    ASSERT_EQ(nodes.size(), 2100u);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i].patternColumn, static_cast<int>(i / 3) + 1);
        EXPECT_EQ(nodes[i].patternRow, static_cast<int>(i % 3) + 1);
    }
}

} // namespace
} // namespace zorafit
