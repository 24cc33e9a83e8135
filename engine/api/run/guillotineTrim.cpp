#include "engine/api/run/guillotineTrim.h"

namespace zorafit {

namespace {

int runEnd(const cellRun& run) { return run.first + run.length - 1; }

void markCells(cellMapRow& row, int columns, int first, int last)
{
    if (last < first) return;
    cmapMarkRange(row, columns, first, last - first + 1);
    row.longestRun = static_cast<std::uint16_t>(cmapRowLongestRun(row));
}

// The cells from the first free run's start to the last one's end.
struct rowSpan {
    int first = 0;
    int last = 0;
};

rowSpan spanOf(const cellMapRow& row) { return {row.runs[0].first, runEnd(row.runs[row.runCount - 1])}; }

} // namespace

void guillotineTrimSheetMap(cellMap& map)
{
    const int rows = map.rows, columns = map.columns;
    // Narrowing from the last row: a cut cannot reach free cells beyond what the rows after hold.
    int r = rows - 1;
    while (r >= 0 && map.row(r).runCount == 0) --r;
    if (r < 0) return;
    rowSpan span = spanOf(map.row(r));
    for (--r; r >= 0; --r) {
        cellMapRow& row = map.row(r);
        if (row.runCount == 0) continue;
        const rowSpan own = spanOf(row);
        markCells(row, columns, 1, span.first - 1);
        markCells(row, columns, span.last + 1, columns);
        span = own;
    }
    // Gaps downward: an occupied stretch between two free runs blocks the cells below it.
    for (r = 1; r < rows; ++r) {
        const cellMapRow& row = map.row(r);
        for (int i = 0; i + 1 < row.runCount; ++i) {
            const int from = runEnd(row.runs[i]) + 1, to = row.runs[i + 1].first - 1;
            markCells(map.row(r - 1), columns, from, to);
        }
    }
    // Clean start: the row before the first wide single-run row among the first fifth keeps no
    // free cell.
    const int wide = 3 * columns / 4;
    for (int i = 1; i <= rows / 5 - 1; ++i) {
        const cellMapRow& row = map.row(i - 1);
        if (row.runCount != 1 || row.runs[0].length < wide) continue;
        if (i > 1) {
            cellMapRow& before = map.row(i - 2);
            markCells(before, columns, 1, columns);
        }
        break;
    }
}

} // namespace zorafit
