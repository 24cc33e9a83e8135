/*
 * Probes sheet rows above a found position and weighs each hit by a linear score in which a lower
 * value is better. A fit at the topmost row in the unchanged column ends the search at once;
 * otherwise a short bisection picks the row from which the upward scan starts. Row and column are
 * both input and output, and change only when a scanned row is accepted.
 */
#include "engine/placement/search/fewRowsAboveSearch.h"

#include "engine/profiles/cellmap/cellMapFit.h"

namespace zorafit {

namespace {

// Scores of two positions within this are equal, and then the higher row wins.
constexpr double scoreTie = 1e-6;

} // namespace

bool fewRowsAboveMapProbe::fitsAt(int row, int* column)
{
    // The local keeps the caller's column untouched when nothing fits.
    int at = 0;
    if (!cmapFindFitInRows(sheetMap_, partMap_, rowOrder_, row, firstColumn_, lastColumn_, extentRow_, &at))
        return false;
    *column = at;
    return true;
}

fewRowsAboveInput fewRowsAboveInputFor(const angularCmap& orientation, int found, int rows, double fraction,
                                       int rowLimit, double cellSize)
{
    fewRowsAboveInput input;
    input.found = found;
    input.rows = rows;
    input.fraction = fraction;
    input.mapRows = orientation.cmap ? orientation.cmap->rows : 0;
    input.offsetX = orientation.centroidX;
    input.offsetY = orientation.centroidY;
    input.rowLimit = rowLimit;
    input.cellSize = cellSize;
    return input;
}

int fewRowsAboveSearch(const fewRowsAboveInput& input, fewRowsAboveProbe& probe, int& row, int& column)
{
    if (!input.found) return 0;
    const int n = input.rows;
    if (n <= 0) return 1;
    const int r0 = row;
    const int c0 = column;
    // A probe only where the whole map stays inside the sheet map's rows.
    auto probeAt = [&](int r, int* c) { return r + input.mapRows < input.rowLimit && probe.fitsAt(r, c); };

    int c = 0;
    if (probeAt(r0 + n, &c) && c == c0) return 1;

    // Bisection for the highest row at which the part still fits above the found column.
    int lo = r0 + 1;
    int hi = r0 + n;
    int start = r0;
    for (int repetition = 0; repetition < n; ++repetition) {
        int m = (lo + hi) / 2 - 1;
        if (m < 1) m = 1;
        if (!probeAt(m, &c)) continue;
        if (c == c0) {
            lo = m;
        } else if (repetition == 0) {
            hi = m;
        } else {
            start = lo;
            break;
        }
    }

    const double v = input.fraction;
    const double s = input.cellSize;
    auto score = [&](int r, int col) {
        return v * (input.offsetX / s + col - 1) + (1.0 - v) * (input.offsetY / s + r - 1);
    };
    double best = score(r0, c0);
    bool moved = false;
    for (int r = start + 1; r <= r0 + n; ++r) {
        if (!probeAt(r, &c)) continue;
        double candidate = score(r, c);
        // Rows are scanned upwards, so a tie goes to the later, higher row. With weight 0.75,
        // going 2 rows up costs 0.5 and going 1 column back gains 0.75, so the move is taken.
        if (candidate < best + scoreTie) {
            row = r;
            column = c;
            best = candidate;
            moved = true;
            // No column is lower than 1, so a higher row could only add to the score.
            if (c == 1) break;
        }
    }
    return moved ? 1 : 0;
}

} // namespace zorafit
