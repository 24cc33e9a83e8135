#pragma once

// The copies of one grid-fit pattern: where each lies in the pattern and on the sheet map, which
// neighbours share a side with it, and the orders in which they are stored.

#include <cstdint>
#include <vector>

#include "engine/profiles/parts/commonEdgeRec.h"

namespace zorafit {

struct gridNode {
    std::int32_t number = -1;        // a running element number once linked
    std::int32_t patternColumn = -1; // from 1
    std::int32_t patternRow = -1;    // from 1
    std::int16_t linked = 0;
    std::int16_t rowNeighbour = 0;     // shares its side with the next copy along the row
    std::int16_t nextRowNeighbour = 0; // shares its side with the copy in the next pattern row
    std::uint16_t row = 0;             // the sheet-map row of the copy's first row
    std::uint16_t column = 0;          // and its first column
    double xOffset = 0.0;              // from the cycle's first copy, length units
    double yOffset = 0.0;
    std::int32_t holeMap = 0;
};

using gridNodeList = std::vector<gridNode>;

// Appends a copy found at its pattern position: pattern row and column from 1, its sheet-map cell,
// and its offsets from the cycle's first copy in length units.
inline void gridNodeAppend(gridNodeList& nodes, int patternRow, int patternColumn, int row, int column, double xOffset,
                           double yOffset)
{
    gridNode n;
    n.patternRow = patternRow;
    n.patternColumn = patternColumn;
    n.row = static_cast<std::uint16_t>(row);
    n.column = static_cast<std::uint16_t>(column);
    n.xOffset = xOffset;
    n.yOffset = yOffset;
    nodes.push_back(n);
}

// With a' = a + 1 when a is neither 0 nor a multiple of step (else a), and b' likewise:
// (b' - a') / step in integers; 0 when both are 0 or the step is not positive.
int gridIndexSpan(int a, int b, int step);

// Links the copies that share a side (the next pattern column in the same row, the next pattern
// row in the same column) and numbers the linked ones firstNumber, firstNumber + step, ... in list
// order; with mirrored set the row flag goes on the copy to the right. The number of lone copies.
int gridNodeLinkNeighbours(gridNodeList& nodes, bool mirrored, int elementStep, int firstNumber);

// Rewrites a cluster pair record between the copy and a neighbour in the pattern: the record's
// kind and the pattern's angle (degrees) say where the neighbour lies (kind 3 the next copy along
// the row or up the column, kind 5 a copy in the next row, as many columns on as the record's
// elements span), mirrored nesting turns the columns round. True when that neighbour is a linked
// copy: the record then names the copy's element and the neighbour's, each counted on from the
// copy's number by its place in its own cluster. Kinds other than 3 and 5 are left as they are
// and true in the first half turn.
bool gridNodePairTarget(const gridNodeList& nodes, const gridNode& node, commonEdgeRec& record, bool mirrored,
                        double angle, int elementStep);

// The copies column by column, within a column row by row, for a pattern of any size.
void gridNodeSortByColumn(gridNodeList& nodes);

} // namespace zorafit
