/*
 * Tries the second copy against the first on a cell map that already holds the first, then weighs
 * the free cells left where the two boxes overlap. The side-by-side and stacked trials make their
 * own working map with the first copy at (1, 1). The overlap trial takes a map from its caller, so
 * one map serves a whole scan of rows. Each trial settles a shift, holds the free area to a share
 * of the pair's area and then measures the box around both copies.
 */
#include "engine/profiles/pair/cmapPairTrials.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/profiles/cellmap/cellMapFit.h"

namespace zorafit {

namespace {

// Free cells of the working map in the window, as an area; the window may be empty.
double freeArea(const cellMap& working, int firstRow, int lastRow, int firstColumn, int lastColumn, double cellSize)
{
    // Copies that only touch give such a window: a shift of 10 beside a first copy of 10 columns
    // asks for columns 11 to 10, which is no area.
    if (firstRow > lastRow || firstColumn > lastColumn) return 0.0;
    int count = 0;
    cmapCountCells(working, firstRow, firstColumn, lastRow, lastColumn, &count);
    return count * std::pow(cellSize, 2);
}

// The overlap keeps at least the cut-off's share of the area; a refused overlap is reported 0.
bool overlapHolds(cmapPairTrial& trial, double cutOff, double area)
{
    // With a cut-off of 2 and an area of 500 the free area must reach 10. For a positive area and
    // cut-off, a pair that merely meets edge to edge is therefore refused.
    if (trial.overlapArea >= cutOff * area / 100.0) return true;
    trial.overlapArea = 0.0;
    return false;
}

} // namespace

int cmapPairSideBySideAtShift(const cellMap& first, const cellMap& second, const cmapPairParams& params, double area,
                              double cutOff, int shift, cmapPairTrial& trial)
{
    // No fit is tested here, so the shift has to come from a search that already found one.
    cellMapPtr working = cmapWorkingPairMap(first, second);
    if (!working) return 0;
    trial.shift = shift;
    // Columns count from 1, so shift + 1 is the second copy's first column. With 10 first columns,
    // 6 second columns and a shift of 7, the window is columns 8 to 10.
    trial.overlapArea = freeArea(*working, 1, std::min<int>(second.rows, first.rows), shift + 1,
                                 std::min<int>(shift + second.columns, first.columns), params.cellSize);
    if (!overlapHolds(trial, params.hvCutOff, area)) return 0;
    return cmapMeasurePairBox(first.rows, shift + second.columns, params.cellSize, area, cutOff, trial) ? 1 : 0;
}

int cmapPairStackedAtShift(const cellMap& first, const cellMap& second, const cmapPairParams& params, double area,
                           double cutOff, int shift, cmapPairTrial& trial)
{
    if (shift > first.rows || shift < 0) return 0;
    trial.shift = shift;
    trial.overlapArea = 0.0;
    // At a shift equal to the first's rows nothing overlaps, so neither the map nor the overlap
    // cut-off is needed and only the box decides.
    if (shift < first.rows) {
        cellMapPtr working = cmapWorkingPairMap(first, second);
        if (!working) return 0;
        int column = 0;
        if (!cmapFindFitInRows(*working, second, nullptr, shift + 1, 1, second.columns, second.rows, &column)) return 0;
        // The window runs from the second copy's top row to whichever ends first, its own last row
        // or the first copy's: 10 rows against 8 at a shift of 6 give rows 7 to 10.
        trial.overlapArea =
            freeArea(*working, shift + 1, std::min<int>(shift + second.rows, first.rows), std::max(column, 1),
                     std::min<int>(column + second.columns - 1, first.columns), params.cellSize);
        if (!overlapHolds(trial, params.hvCutOff, area)) return 0;
    }
    return cmapMeasurePairBox(shift + second.rows, first.columns, params.cellSize, area, cutOff, trial) ? 1 : 0;
}

int cmapPairOverlapHV(const cellMap& first, const cellMap& second, const cmapPairParams& params, double area,
                      double cutOff, cmapPairTrial& trial)
{
    trial.overlapArea = 0.0;
    if (first.rows == 0 || second.columns == 0) return 0;
    cellMapPtr working = cmapWorkingPairMap(first, second);
    if (!working) return 0;
    std::vector<std::uint16_t> order = cmapBuildRowOrder(second);
    int column = 0;
    if (!cmapFindFitInRows(*working, second, order.data(), 1, 1, 2 * second.columns, 2 * second.rows, &column))
        return 0;
    // The fit is a 1-based column and the shift an offset, so column 1 becomes shift 0, and shift
    // plus the second's columns is the pair's last column.
    trial.shift = column - 1;
    trial.overlapArea = freeArea(*working, 1, std::min<int>(second.rows, first.rows), column,
                                 std::min<int>(column + second.columns - 1, first.columns), params.cellSize);
    if (!overlapHolds(trial, params.hvCutOff, area)) return 0;
    return cmapMeasurePairBox(first.rows, trial.shift + second.columns, params.cellSize, area, cutOff, trial) ? 1 : 0;
}

int cmapPairStackedHV(const cellMap& first, const cellMap& second, const cmapPairParams& params, double area,
                      double cutOff, cmapPairTrial& trial)
{
    trial.overlapArea = 0.0;
    if (first.columns == 0 || second.rows == 0) return 0;
    cellMapPtr working = cmapWorkingPairMap(first, second);
    if (!working) return 0;
    std::vector<std::uint16_t> order = cmapBuildRowOrder(second);
    int row = first.rows + 1; // no fit within the first's rows: wholly below it
    // Rows are tried from the top and the loop stops at the first fit, so the smallest row shift
    // wins. Lower rows are not tried when that one later misses a cut-off.
    for (int r = 1; r <= first.rows; ++r) {
        int column = 0;
        if (cmapFindFitInRows(*working, second, order.data(), r, 1, second.columns, second.rows, &column)) {
            row = r;
            break;
        }
    }
    trial.shift = row - 1;
    trial.overlapArea = freeArea(*working, row, std::min<int>(row + second.rows - 1, first.rows), 1,
                                 std::min<int>(second.columns, first.columns), params.cellSize);
    if (!overlapHolds(trial, params.hvCutOff, area)) return 0;
    return cmapMeasurePairBox(trial.shift + second.rows, first.columns, params.cellSize, area, cutOff, trial) ? 1 : 0;
}

int cmapTryOverlapShift(const cellMap& working, const cellMap& first, const cellMap& second, double area,
                        const cmapPairParams& params, int row, cmapOverlapShift& result)
{
    std::vector<std::uint16_t> order = cmapBuildRowOrder(second);
    int column = 0;
    if (!cmapFindFitInRows(working, second, order.data(), row, 1, 2 * second.columns, 2 * second.rows, &column))
        return 0;
    int r1 = first.rows;
    // The first copy fills rows r1 + 1 to 2 * r1 of this map. With r1 = 10, a second copy of 8
    // rows placed at row 5 ends at row 12, and the shared rows are 11 and 12.
    double overlap =
        freeArea(working, std::max(row, r1 + 1), std::min(row + second.rows - 1, 2 * r1), std::max(column, 1),
                 std::min<int>(column + second.columns - 1, first.columns), params.cellSize);
    int boxColumns = std::max<int>(first.columns, column + second.columns - 1) - std::min(column, 1) + 1;
    // The union runs from the higher top to the lower bottom: in the same example rows 5 to 20,
    // which makes 16 rows.
    int boxRows = std::max(row + second.rows - 1, 2 * r1) - std::min(r1 + 1, row) + 1;
    double boxArea = boxColumns * boxRows * std::pow(params.cellSize, 2);
    // The result is written only past this test, so a refused row leaves the caller's values as
    // they were.
    if (overlap < params.overlapCutOff * area / 100.0) return 0;
    result.row = row;
    result.column = column;
    result.overlapArea = overlap;
    result.boxArea = boxArea;
    // A fraction here, whereas cmapPairTrial holds its utilisation in percent.
    result.utilisation = boxArea > 0.0 ? area / boxArea : 0.0;
    return 1;
}

cmapOverlapShift cmapScanOverlapShifts(const cellMap& working, const cellMap& first, const cellMap& second, int fromRow,
                                       int toRow, double area, const cmapPairParams& params, int step)
{
    cmapOverlapShift best;
    best.row = fromRow;
    best.column = first.columns + 1;
    // A step of 0 or less would keep the loop from ever moving on.
    step = std::max(step, 1);
    for (int r = fromRow; r <= toRow; r += step) {
        cmapOverlapShift trial;
        // The best starts with no overlap area, so a placement must leave more than 1e-6 to count
        // at all, and an equal later row does not replace an earlier one.
        if (cmapTryOverlapShift(working, first, second, area, params, r, trial) &&
            trial.overlapArea > best.overlapArea + 1e-6)
            best = trial;
    }
    return best;
}

} // namespace zorafit
