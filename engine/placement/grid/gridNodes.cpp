#include "engine/placement/grid/gridNodes.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace zorafit {

int gridIndexSpan(int a, int b, int step)
{
    if ((a == 0 && b == 0) || step <= 0) return 0;
    auto raised = [step](int v) { return v != 0 && v % step != 0 ? v + 1 : v; };
    return (raised(b) - raised(a)) / step;
}

int gridNodeLinkNeighbours(gridNodeList& nodes, bool mirrored, int elementStep, int firstNumber)
{
    for (gridNode& n : nodes) n.number = -1;
    // The nodes by pattern position, so that each finds its neighbours without a pass over all.
    auto key = [](int row, int column) {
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
    int lone = 0, number = firstNumber;
    for (gridNode& n : nodes) {
        if (!n.linked) {
            ++lone;
            continue;
        }
        n.number = number;
        number += elementStep;
    }
    return lone;
}

void gridNodeSortByColumn(gridNodeList& nodes)
{
    std::stable_sort(nodes.begin(), nodes.end(), [](const gridNode& a, const gridNode& b) {
        return a.patternColumn != b.patternColumn ? a.patternColumn < b.patternColumn : a.patternRow < b.patternRow;
    });
}

} // namespace zorafit
