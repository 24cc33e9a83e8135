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
