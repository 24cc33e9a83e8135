/*
 * Links the copies of a grid pattern to their neighbours, numbers the linked ones, and uses those
 * numbers to turn a pair record written in cluster element ids into one between two actual copies.
 * Linking has to come first, because the pair lookup accepts only linked neighbours and builds its
 * ids on their numbers. Both steps rest on one rule: a linked copy owns a block of elementStep
 * consecutive numbers. Sorting by column moves whole nodes, so numbers and flags travel along but
 * may no longer rise through the list.
 */
#include "engine/placement/grid/gridNodes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace zorafit {

// With a step of 2 the raising puts both ids of a cluster on the same value: 1 and 2 become 2, 3
// and 4 become 4. Ids 1 and 4 thus give (4 - 2) / 2 = 1, one cluster on. The result can be
// negative when b is the smaller id.
int gridIndexSpan(int a, int b, int step)
{
    if ((a == 0 && b == 0) || step <= 0) return 0;
    auto raised = [step](int v) { return v != 0 && v % step != 0 ? v + 1 : v; };
    return (raised(b) - raised(a)) / step;
}

namespace {

// Numbers the linked nodes in list order, elementStep apart from firstNumber; the count of the
// others.
int numberLinked(gridNodeList& nodes, int elementStep, int firstNumber)
{
    int lone = 0, number = firstNumber;
    for (gridNode& n : nodes) {
        if (!n.linked) {
            ++lone;
            continue;
        }
        // The number is the first of the copy's block; with step 2 from 1 the linked copies get 1,
        // 3, 5. Lone copies use up no numbers and keep the -1 set by the caller.
        n.number = number;
        number += elementStep;
    }
    return lone;
}

} // namespace

int gridNodeLinkNeighbours(gridNodeList& nodes, bool mirrored, int elementStep, int firstNumber)
{
    // Only the numbers are reset. The link and neighbour flags are set below but not cleared, so
    // flags already on a node still count.
    for (gridNode& n : nodes) n.number = -1;
    auto before = [](const gridNode& a, int row, int column) {
        return a.patternRow != row ? a.patternRow < row : a.patternColumn < column;
    };
    // The test is strict, so a repeated position also counts as unordered and goes to the slower
    // search, which can link several nodes at one position.
    bool ordered = true;
    for (std::size_t q = 1; ordered && q < nodes.size(); ++q)
        ordered = before(nodes[q - 1], nodes[q].patternRow, nodes[q].patternColumn);
    if (ordered) {
        // The pattern's own order, row by row and each position once: a node's neighbours lie
        // after it, the one beside it next, the one above it where a forward cursor reaches.
        std::size_t above = 0;
        for (std::size_t q = 0; q < nodes.size(); ++q) {
            gridNode& a = nodes[q];
            if (q + 1 < nodes.size() && nodes[q + 1].patternRow == a.patternRow &&
                nodes[q + 1].patternColumn == a.patternColumn + 1) {
                (mirrored ? nodes[q + 1] : a).rowNeighbour = 1;
                a.linked = nodes[q + 1].linked = 1;
            }
            // The position sought, one row up in the same column, only moves forward as q grows,
            // so the cursor never has to go back and the whole pass stays linear.
            above = std::max(above, q + 1);
            while (above < nodes.size() && before(nodes[above], a.patternRow + 1, a.patternColumn)) ++above;
            if (above < nodes.size() && nodes[above].patternRow == a.patternRow + 1 &&
                nodes[above].patternColumn == a.patternColumn) {
                a.nextRowNeighbour = 1;
                a.linked = nodes[above].linked = 1;
            }
        }
        return numberLinked(nodes, elementStep, firstNumber);
    }
    // The nodes by pattern position, so that each finds its neighbours without a pass over all.
    auto key = [](int row, int column) {
        // Row in the upper half, column in the lower. The unsigned cast keeps a negative column
        // from spreading its sign into the row bits.
        return (static_cast<long long>(row) << 32) ^ static_cast<std::uint32_t>(column);
    };
    std::vector<std::pair<long long, std::size_t>> byPosition;
    byPosition.reserve(nodes.size());
    for (std::size_t q = 0; q < nodes.size(); ++q)
        byPosition.emplace_back(key(nodes[q].patternRow, nodes[q].patternColumn), q);
    std::sort(byPosition.begin(), byPosition.end());
    // Every node after q in the list at the position.
    auto forLater = [&](std::size_t q, int row, int column, auto&& link) {
        const long long k = key(row, column);
        // Pairs compare by key, then by list index, so starting at q + 1 skips q and the nodes
        // before it. This matches the ordered pass, where a neighbour must also come later in the
        // list.
        auto at = std::lower_bound(byPosition.begin(), byPosition.end(), std::pair{k, q + 1});
        for (; at != byPosition.end() && at->first == k; ++at) link(nodes[at->second]);
    };
    for (std::size_t q = 0; q < nodes.size(); ++q) {
        gridNode& a = nodes[q];
        forLater(q, a.patternRow, a.patternColumn + 1, [&](gridNode& b) {
            (mirrored ? b : a).rowNeighbour = 1;
            a.linked = b.linked = 1;
        });
        forLater(q, a.patternRow + 1, a.patternColumn, [&](gridNode& b) {
            a.nextRowNeighbour = 1;
            a.linked = b.linked = 1;
        });
    }
    return numberLinked(nodes, elementStep, firstNumber);
}

// For kind 5 the offset (s, 1) in columns and rows is turned by a quarter per quadrant: (s, 1),
// (-1, s), (-s, -1), (1, -s). Example with step 2, ids 1 and 4, angle 30, not mirrored: s is 1, so
// the neighbour is one column on in the next row; copy numbers 5 and 9 then turn the ids into 5
// and 10. When false is returned the record is untouched.
bool gridNodePairTarget(const gridNodeList& nodes, const gridNode& node, commonEdgeRec& record, bool mirrored,
                        double angle, int elementStep)
{
    // Taken from the ids before they are rewritten; a second call on the same record would measure
    // the new numbers instead.
    const int s = gridIndexSpan(record.movingId, record.fixedId, elementStep);
    const int u = mirrored ? -1 : 1;
    const bool five = record.kind == 5, three = record.kind == 3;
    // An angle within 1e-6 of a quadrant's upper end belongs to the next quadrant, so rounding
    // around 90 cannot change the direction chosen.
    auto near = [angle](double value) { return std::fabs(angle - value) <= 1e-6; };
    int dc = 0, dr = 0;
    if (angle > -1e-6 && angle < 90.000001 && !near(90.0)) {
        if (!five && !three) return true;
        dc = five ? s * u : u;
        dr = five ? 1 : 0;
    } else if (angle > 89.999999 && angle < 180.000001 && !near(180.0)) {
        if (!five && !three) return true;
        dc = five ? -u : 0;
        dr = five ? s : 1;
    } else if (angle > 179.999999 && angle < 270.000001 && !near(270.0)) {
        dc = five ? -s * u : three ? -u : 0;
        dr = five ? -1 : 0;
    } else if (angle > 269.999999) {
        dc = five ? u : 0;
        dr = five ? -s : three ? -1 : 0;
    }
    const auto neighbour = std::find_if(nodes.begin(), nodes.end(), [&](const gridNode& n) {
        return &n != &node && n.linked && n.patternRow == node.patternRow + dr &&
               n.patternColumn == node.patternColumn + dc;
    });
    // The step test also protects the helper below, which would loop forever or divide by zero
    // with a step of 0.
    if (neighbour == nodes.end() || elementStep <= 0) return false;
    // An element number counted from 1 within its cluster, moved onto the copy's own numbers.
    auto onto = [elementStep](std::int32_t element, int number) {
        while (element <= 0) element += elementStep;
        // An id of 0 has been raised to the step by now and so means the last element of the
        // cluster.
        return (element - 1) % elementStep + number;
    };
    record.movingId = onto(record.movingId, node.number);
    record.fixedId = onto(record.fixedId, neighbour->number);
    return true;
}

void gridNodeSortByColumn(gridNodeList& nodes)
{
    std::stable_sort(nodes.begin(), nodes.end(), [](const gridNode& a, const gridNode& b) {
        return a.patternColumn != b.patternColumn ? a.patternColumn < b.patternColumn : a.patternRow < b.patternRow;
    });
}

} // namespace zorafit
