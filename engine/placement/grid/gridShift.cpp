/*
 * Prepares and applies the move of a whole grid pattern. One step marks where runs of neighbours
 * start, others cap the shift and split it into cells and remainder, and the last lower the nodes'
 * cells. Only these last change the list; nothing is kept between calls.
 */
#include "engine/placement/grid/gridShift.h"

#include <algorithm>
#include <cmath>

namespace zorafit {

namespace {

// The subtraction runs in int, so 3 lowered by 5 stops at 0 instead of wrapping to 65534.
std::uint16_t lowered(std::uint16_t value, int by) { return static_cast<std::uint16_t>(std::max(value - by, 0)); }

} // namespace

std::vector<gridShiftEntry> gridShiftEntries(const gridNodeList& nodes)
{
    std::vector<gridShiftEntry> entries;
    entries.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        gridShiftEntry e;
        e.position = static_cast<int>(i);
        e.patternColumn = nodes[i].patternColumn;
        e.patternRow = nodes[i].patternRow;
        // A copy in a new pattern row has no neighbour on its left in the pattern whatever its
        // column: its own travel bounds the shift.
        e.runStart = i == 0 || nodes[i].patternColumn != entries.back().patternColumn + 1 ||
                             nodes[i].patternRow != entries.back().patternRow
                         ? 1
                         : 0;
        entries.push_back(e);
    }
    return entries;
}

double gridShiftWithinLimit(double shift, int rows, int columns, double cellSize)
{
    // A shift equal to the limit is kept: 10 rows, 6 columns and cells of 2.0 allow 6.0.
    return std::fabs(shift) > std::min(rows, columns) * cellSize / 2.0 ? 0.0 : shift;
}

gridShiftSplit gridRowShiftSplit(double dy, double cellSize)
{
    // With cells of 2.0, dy = -5.0 gives 2 cells and remainder -1.0.
    return {static_cast<int>(std::trunc(std::fabs(dy) / cellSize + 1e-6)),
            dy - std::trunc(dy / cellSize - 1e-6) * cellSize};
}

gridShiftSplit gridColumnShiftSplit(double dx, double cellSize)
{
    return {static_cast<int>(std::trunc(std::fabs(dx) / cellSize)), dx - std::trunc(dx / cellSize) * cellSize};
}

void gridNodesShiftColumns(gridNodeList& nodes, double dx, double cellSize)
{
    // The sign of dx is dropped: either direction lowers the columns.
    const int by = static_cast<int>(std::trunc(std::fabs(dx) / cellSize + 1e-6));
    for (gridNode& n : nodes) n.column = lowered(n.column, by);
}

void gridNodesShiftRows(gridNodeList& nodes, double dy, double cellSize)
{
    const int by = static_cast<int>(std::trunc(std::fabs(dy) / cellSize));
    for (gridNode& n : nodes) n.row = lowered(n.row, by);
}

} // namespace zorafit
