#include "engine/placement/grid/gridNodes.h"

#include <algorithm>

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
    for (std::size_t q = 0; q < nodes.size(); ++q)
        for (std::size_t p = q + 1; p < nodes.size(); ++p) {
            gridNode& a = nodes[q];
            gridNode& b = nodes[p];
            if (b.patternRow == a.patternRow && b.patternColumn == a.patternColumn + 1) {
                (mirrored ? b : a).rowNeighbour = 1;
                a.linked = b.linked = 1;
            }
            if (b.patternColumn == a.patternColumn && b.patternRow == a.patternRow + 1) {
                a.nextRowNeighbour = 1;
                a.linked = b.linked = 1;
            }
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
