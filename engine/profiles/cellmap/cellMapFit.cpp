#include "engine/profiles/cellmap/cellMapFit.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/base/nestInvariant.h"

namespace zorafit {

int cmapRowFindFree(const cellMapRow& sheetRow, int length, int column, int* found)
{
    int start = column;
    int available = length;
    if (!cmapRowFindRun(sheetRow, &start, &available)) return 0;
    *found = start;
    return 1;
}

int cmapRowFit(const cellMapRow& sheetRow, const cellMapRow& partRow, int partColumns, int startColumn, int lastColumn,
               int* column)
{
    if (partRow.longestRun > sheetRow.longestRun) return 0;
    int e = startColumn;
    if (e + partColumns - 1 > lastColumn) return 0;
    int lastMover = -1;
    for (;;) {
        bool changed = false;
        for (int k = 0; k < partRow.runCount; ++k) {
            int s = partRow.runs[k].first;
            int found = 0;
            if (!cmapRowFindFree(sheetRow, partRow.runs[k].length, e + s - 1, &found)) return 0;
            int candidate = found - (s - 1);
            if (candidate != e) {
                e = candidate;
                lastMover = k;
                changed = true;
            } else if (lastMover == k) {
                *column = e;
                return 1;
            }
            if (e + partColumns - 1 > lastColumn) return 0;
        }
        if (!changed) break;
    }
    *column = e;
    return 1;
}

int cmapFindFitInRows(const cellMap& sheetMap, const cellMap& partMap, const std::uint16_t* rowOrder, int sheetRow,
                      int startColumn, int lastColumn, int extentRow, int* column)
{
    return cmapFindFitInRowsFailing(sheetMap, partMap, rowOrder, sheetRow, startColumn, lastColumn, extentRow, column,
                                    nullptr);
}

int cmapFindFitInRowsFailing(const cellMap& sheetMap, const cellMap& partMap, const std::uint16_t* rowOrder,
                             int sheetRow, int startColumn, int lastColumn, int extentRow, int* column,
                             int* failingPosition)
{
    int rows = partMap.rows;
    if (sheetRow < 1 || sheetRow + rows - 1 > sheetMap.rows) return 0;
    int c = startColumn;
    int lastMover = -1;
    for (;;) {
        int begin = c;
        // Two sweeps: the rows inside the nest extent, where misfits are likely, then the others.
        for (int sweep = 0; sweep < 2; ++sweep) {
            for (int position = 0; position < rows; ++position) {
                int m = rowOrder ? rowOrder[position] : position + 1;
                int o = sheetRow + m - 1;
                if ((o + 1 <= extentRow) != (sweep == 0)) continue;
                int fitted = 0;
                if (!cmapRowFit(sheetMap.row(o - 1), partMap.row(m - 1), partMap.columns, c, lastColumn, &fitted)) {
                    if (failingPosition) *failingPosition = position;
                    return 0;
                }
                if (fitted != c) {
                    c = fitted;
                    lastMover = m;
                } else if (m == lastMover) {
                    *column = c;
                    return 1;
                }
            }
        }
        if (c == begin) break;
    }
    *column = c;
    return 1;
}

namespace {

// Calls cells(sheetRow, first, length) for every part run placed at (row, column), clipped to the target.
template <class Cells>
void forPlacedCells(cellMap& target, const cellMap& part, int row, int column, bool gaps, Cells cells)
{
    int columns = target.columns;
    for (int i = 0; i < part.rows; ++i) {
        int r = row + i;
        if (r < 1 || r > target.rows) continue;
        const cellMapRow& partRow = part.row(i);
        cellMapRow& targetRow = target.row(r - 1);
        int pieces = gaps ? partRow.runCount - 1 : partRow.runCount;
        for (int k = 0; k < pieces; ++k) {
            int first = gaps ? partRow.runs[k].first + partRow.runs[k].length : partRow.runs[k].first;
            int end = gaps ? partRow.runs[k + 1].first - 1 : partRow.runs[k].first + partRow.runs[k].length - 1;
            int low = std::max(column + first - 1, 1);
            int high = std::min(column + end - 1, columns);
            if (high >= low) cells(targetRow, low, high - low + 1);
        }
        targetRow.longestRun = static_cast<std::uint16_t>(cmapRowLongestRun(targetRow));
    }
}

// Takes the cells low..high (within 1..columns) from a row's free runs. A copy placed on free
// cells takes them from one free run: from one end, the whole run or its middle, done in place;
// a range over several runs or gaps goes the general way.
// Splits run i of the row around low..high, which lies inside it; a full row stays unchanged, as
// in the general removal.
void splitRun(cellMapRow& row, int i, int low, int high)
{
    const int count = row.runCount;
    if (!row.runs.itemAt(count)) return;
    const int first = row.runs[i].first, end = first + row.runs[i].length - 1;
    for (int k = count; k > i + 1; --k) row.runs[k] = row.runs[k - 1];
    row.runs[i].length = static_cast<std::uint16_t>(low - first);
    row.runs[i + 1] = {static_cast<std::uint16_t>(high + 1), static_cast<std::uint16_t>(end - high)};
    row.runCount = static_cast<std::uint16_t>(count + 1);
}

void eraseRun(cellMapRow& row, int i)
{
    const int count = row.runCount;
    for (int k = i; k + 1 < count; ++k) row.runs[k] = row.runs[k + 1];
    row.runCount = static_cast<std::uint16_t>(count - 1);
}

// hint, when given, is a run at or before the last run starting at or before low (copies taken
// left to right find it there), and is left at that run.
inline void takeCells(cellMapRow& row, int columns, int low, int high, int* hint = nullptr)
{
    const int count = row.runCount;
    if (count > 0) {
        cellRun* runs = &row.runs[0];
        int i = 0; // the last run starting at or before low
        if (hint && *hint < count && runs[*hint].first <= low) {
            for (i = *hint; i + 1 < count && runs[i + 1].first <= low;) ++i;
            *hint = i;
        } else {
            for (int hi = count - 1; i < hi;) {
                const int middle = i + (hi - i + 1) / 2;
                if (runs[middle].first <= low) i = middle;
                else hi = middle - 1;
            }
            if (hint) *hint = i;
        }
        const int first = runs[i].first, end = first + runs[i].length - 1;
        if (first <= low && high <= end) {
            if (first == low && high < end) {
                runs[i] = {static_cast<std::uint16_t>(high + 1), static_cast<std::uint16_t>(end - high)};
            } else if (first < low && high == end) {
                runs[i].length = static_cast<std::uint16_t>(low - first);
            } else if (first < low) {
                splitRun(row, i, low, high);
            } else {
                eraseRun(row, i);
            }
            return;
        }
    }
    cmapRowRemoveCells(row, columns, low, high - low + 1, 1, 0);
}

void recountLongest(cellMapRow& row)
{
    int longest = 0;
    for (int k = 0; k < row.runCount; ++k) longest = std::max<int>(longest, row.runs[k].length);
    row.longestRun = static_cast<std::uint16_t>(longest);
}

// A sheet row's free runs less ranges taken in column order, written to out (room for every run
// the row and the ranges can make).
class rowMerge {
public:
    rowMerge(const cellMapRow& row, cellRun* out) : sheet_(row.runs.data()), runs_(row.runCount), out_(out)
    {
        if (runs_ > 0) start(0);
    }
    // Takes low..high, which begins at or after every range taken before.
    void take(int low, int high)
    {
        while (i_ < runs_ && end_ < low) {
            keep(from_, end_);
            if (++i_ < runs_) start(i_);
        }
        while (i_ < runs_ && sheet_[i_].first <= high) {
            if (low > from_) keep(from_, low - 1);
            if (high < end_) {
                from_ = std::max(from_, high + 1);
                return;
            }
            if (++i_ < runs_) start(i_);
        }
    }
    // Keeps what is left; the number of runs written.
    int finish()
    {
        if (i_ < runs_) keep(from_, end_);
        for (++i_; i_ < runs_; ++i_) keep(sheet_[i_].first, sheet_[i_].first + sheet_[i_].length - 1);
        return n_;
    }
    int longest() const { return longest_; }

private:
    void start(int i)
    {
        from_ = sheet_[i].first;
        end_ = from_ + sheet_[i].length - 1;
    }
    void keep(int first, int end)
    {
        out_[n_++] = cellRun{static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(end - first + 1)};
        longest_ = std::max(longest_, end - first + 1);
    }

    const cellRun* sheet_;
    int runs_;
    cellRun* out_;
    int i_ = 0; // the run under way; its cells before from_ are settled
    int from_ = 0, end_ = 0;
    int n_ = 0, longest_ = 0;
};

// How copies on one row stand: columns[0..count) and the steps between neighbours.
struct copyColumns {
    const int* columns = nullptr;
    int count = 0;
    bool ascending = true;
    int minStep = 0, maxStep = 0;

    copyColumns(const int* at, int n) : columns(at), count(n)
    {
        for (int q = 1; q < n; ++q) {
            const int step = at[q] - at[q - 1];
            ascending = ascending && step >= 0;
            minStep = q == 1 ? step : std::min(minStep, step);
            maxStep = std::max(maxStep, step);
        }
    }
};

// Takes the runs of copies of a part row from a sheet row's free runs in one merge, when the
// copies stand in column order far enough apart that their runs come in column order: what
// taking them one after another leaves, longest run recounted. False, with the row unchanged,
// when they do not, or when the row's list might not hold the runs on the way (every run taken
// splits at most one). The merge writes into the caller's scratch runs, which grow as needed.
bool takeCopiesInOrder(cellMapRow& row, int sheetColumns, const cellMapRow& partRow, const copyColumns& copies,
                       std::vector<cellRun>& scratch)
{
    const int runs = row.runCount, partRuns = partRow.runCount, count = copies.count;
    if (partRuns == 0 || count == 0) {
        row.longestRun = static_cast<std::uint16_t>(cmapRowLongestRun(row));
        return true;
    }
    const cellRun* part = partRow.runs.data();
    const int firstOffset = part[0].first - 1, lastOffset = part[partRuns - 1].first - 1;
    const int reach = part[partRuns - 1].first + part[partRuns - 1].length - 2;
    // Out of order, a later run could reach back into runs already kept.
    if (count > 1 && (!copies.ascending || copies.minStep < lastOffset - firstOffset)) return false;
    const int bound = runs + count * partRuns + 1;
    if (bound > row.runs.capacity()) return false;
    if (scratch.size() < std::size_t(bound)) scratch.resize(std::size_t(bound));
    rowMerge merge(row, scratch.data());
    const int* columns = copies.columns;
    // Every copy lies on the sheet, so no run is cut; one run a copy that meets or overlaps its
    // neighbour's makes one range of them all.
    const bool inside = columns[0] + firstOffset >= 1 && columns[count - 1] + reach <= sheetColumns;
    if (inside && partRuns == 1 && copies.maxStep <= part[0].length) {
        merge.take(columns[0] + firstOffset, columns[count - 1] + reach);
    } else {
        // Runs that meet or overlap are taken as one: copies side by side take one range.
        int pendingLow = 1, pendingHigh = -1;
        for (int q = 0; q < count; ++q) {
            const int at = columns[q];
            for (int k = 0; k < partRuns; ++k) {
                int low = at + part[k].first - 1, high = low + part[k].length - 1;
                if (!inside) {
                    low = std::max(low, 1);
                    high = std::min(high, sheetColumns);
                    if (high < low) continue;
                }
                if (low <= pendingHigh + 1) {
                    pendingHigh = std::max(pendingHigh, high);
                    continue;
                }
                if (pendingHigh >= pendingLow) merge.take(pendingLow, pendingHigh);
                pendingLow = low;
                pendingHigh = high;
            }
        }
        if (pendingHigh >= pendingLow) merge.take(pendingLow, pendingHigh);
    }
    const int n = merge.finish();
    if (n > 0) {
        if (!row.runs.itemAt(n - 1)) return false;
        std::copy(scratch.data(), scratch.data() + n, &row.runs[0]);
    }
    row.runCount = static_cast<std::uint16_t>(n);
    row.longestRun = static_cast<std::uint16_t>(merge.longest());
    return true;
}

} // namespace

int cmapMarkPlacedPart(cellMap& sheetMap, const cellMap& partMap, int row, int column)
{
    if (row > cmapMaxPosition || column > cmapMaxPosition) return 0;
    const int columns = sheetMap.columns;
    const int firstRow = std::max(row, 1), lastRow = std::min(row + partMap.rows - 1, static_cast<int>(sheetMap.rows));
    for (int r = firstRow; r <= lastRow; ++r) {
        const cellMapRow& partRow = partMap.row(r - row);
        cellMapRow& target = sheetMap.row(r - 1);
        for (int k = 0; k < partRow.runCount; ++k) {
            const cellRun& run = partRow.runs[k];
            const int low = std::max(column + run.first - 1, 1);
            const int high = std::min(column + run.first + run.length - 2, columns);
            if (high >= low) takeCells(target, columns, low, high);
        }
        recountLongest(target);
    }
    NEST_INVARIANT(cmapInvariantsHold(sheetMap));
    return 1;
}

int cmapMarkPlacedParts(cellMap& sheetMap, const cellMap& partMap, int row, const int* columns, int count)
{
    if (row > cmapMaxPosition) return 0;
    for (int q = 0; q < count; ++q)
        if (columns[q] > cmapMaxPosition) return 0;
    // Rows are independent; a row whose copies' runs do not come in column order takes them in
    // the given order, as one mark after another would. Either way the longest free run is
    // counted once per row instead of per copy.
    const int sheetColumns = sheetMap.columns;
    const int firstRow = std::max(row, 1), lastRow = std::min(row + partMap.rows - 1, static_cast<int>(sheetMap.rows));
    const copyColumns copies(columns, count);
    std::vector<cellRun> scratch;
    for (int r = firstRow; r <= lastRow; ++r) {
        const cellMapRow& partRow = partMap.row(r - row);
        cellMapRow& target = sheetMap.row(r - 1);
        if (takeCopiesInOrder(target, sheetColumns, partRow, copies, scratch)) continue;
        const int runs = partRow.runCount;
        const cellRun* part = runs > 0 ? &partRow.runs[0] : nullptr;
        int hint = 0;
        for (int q = 0; q < count; ++q) {
            const int at = columns[q];
            for (int k = 0; k < runs; ++k) {
                const int low = std::max(at + part[k].first - 1, 1);
                const int high = std::min(at + part[k].first + part[k].length - 2, sheetColumns);
                if (high >= low) takeCells(target, sheetColumns, low, high, &hint);
            }
        }
        recountLongest(target);
    }
    NEST_INVARIANT(cmapInvariantsHold(sheetMap));
    return 1;
}

int cmapMarkRectangle(cellMap& sheetMap, int row, int column, int rows, int columns)
{
    if (row > cmapMaxPosition || column > cmapMaxPosition) return 0;
    const int sheetColumns = sheetMap.columns;
    const int low = std::max(column, 1), high = std::min(column + columns - 1, sheetColumns);
    const int firstRow = std::max(row, 1), lastRow = std::min(row + rows - 1, static_cast<int>(sheetMap.rows));
    for (int r = firstRow; r <= lastRow; ++r) {
        cellMapRow& target = sheetMap.row(r - 1);
        if (high >= low) takeCells(target, sheetColumns, low, high);
        recountLongest(target);
    }
    NEST_INVARIANT(cmapInvariantsHold(sheetMap));
    return 1;
}

int cmapAddPartGaps(cellMap& targetMap, const cellMap& partMap, int row, int column)
{
    if (row > cmapMaxPosition || column > cmapMaxPosition) return 0;
    int columns = targetMap.columns;
    forPlacedCells(targetMap, partMap, row, column, true, [columns](cellMapRow& target, int first, int length) {
        cmapRowAddRun(target, columns, first, length, 0);
    });
    NEST_INVARIANT(cmapInvariantsHold(targetMap));
    return 1;
}

std::vector<std::uint16_t> cmapBuildRowOrder(const cellMap& partMap)
{
    int n = partMap.rows;
    std::vector<std::uint16_t> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i + 1);
    if (n == 0) return order;
    int fullest = 1;
    int most = -1;
    for (int r = 1; r <= n; ++r) {
        const cellMapRow& row = partMap.row(r - 1);
        int total = 0;
        for (int k = 0; k < row.runCount; ++k) total += row.runs[k].length;
        if (total > most) {
            most = total;
            fullest = r;
        }
    }
    if (n > 2) {
        std::swap(order[2], order[static_cast<std::size_t>(n - 1)]);
        if (fullest != 1 && fullest != 2 && fullest != n) {
            auto at = std::find(order.begin(), order.end(), static_cast<std::uint16_t>(fullest));
            *at = 2;
            order[0] = static_cast<std::uint16_t>(fullest);
            order[1] = 1;
        }
    }
    if (n > 3) {
        std::vector<std::uint16_t> scratch(static_cast<std::size_t>(n - 3));
        rowOrderBisection(order.data() + 3, scratch.data(), n - 3);
    }
    return order;
}

} // namespace zorafit
