/*
 * Makes the maps that pair trials work on and turns a box in cells into the ratio, area and
 * utilisation by which they are judged. A map is handed out only once it is complete; a failure on
 * the way gives null and the partly made map is released.
 */
#include "engine/profiles/pair/cmapPairWork.h"

#include <algorithm>

#include "engine/profiles/cellmap/cellMapFit.h"

namespace zorafit {

cellMapPtr cmapWorkingMapWith(int rows, int columns, const cellMap& first, int row, int column)
{
    cellMapPtr working = cmapCreate(rows, columns, cmapWorkPageSize, cmapWorkCapacity);
    if (!working || !cmapMarkPlacedPart(*working, first, row, column)) return nullptr;
    return working;
}

cellMapPtr cmapWorkingPairMap(const cellMap& first, const cellMap& second)
{
    // Summing both sizes leaves room for the second copy wholly below or wholly beside the first.
    return cmapWorkingMapWith(first.rows + second.rows, first.columns + second.columns, first, 1, 1);
}

double cmapBoxRatio(int boxRows, int boxColumns)
{
    if (boxRows <= 0 || boxColumns <= 0) return 0.0;
    double ratio = static_cast<double>(boxColumns) / static_cast<double>(boxRows);
    // A box of 10 rows and 20 columns gives 2, turned over to 0.5, so a box and its quarter turn
    // rate the same.
    return ratio > 1.0 + 1e-6 ? 1.0 / ratio : ratio;
}

bool cmapMeasurePairBox(int boxRows, int boxColumns, double cellSize, double area, double cutOff, cmapPairTrial& trial)
{
    trial.ratio = cmapBoxRatio(boxRows, boxColumns);
    trial.boxArea = boxRows * cellSize * (boxColumns * cellSize);
    trial.utilisation = trial.boxArea > 0.0 ? area * 100.0 / trial.boxArea : 0.0;
    return trial.boxArea > 0.0 && trial.utilisation >= cutOff;
}

cellMapPtr cmapCutMap(const cellMap& map, int rows, int columns)
{
    rows = std::clamp(rows, 0, int(map.rows));
    columns = std::clamp(columns, 0, int(map.columns));
    cellMapPtr cut = cmapCreate(rows, columns, cmapWorkPageSize, cmapWorkCapacity);
    if (!cut) return nullptr;
    for (int r = 0; r < rows; ++r) {
        const cellMapRow& source = map.row(r);
        cellMapRow& target = cut->row(r);
        target.runCount = 0;
        for (int i = 0; i < source.runCount; ++i) {
            int first = source.runs[i].first;
            // A run of 10 cells from column 5, cut at column 8, keeps columns 5 to 8 and gets
            // length 4.
            int last = std::min(first + source.runs[i].length - 1, columns);
            // Stopping here relies on the runs of a row being in ascending column order.
            if (first > columns) break;
            cellRun* slot = target.runs.itemAt(target.runCount);
            if (!slot) return nullptr;
            *slot = cellRun{static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(last - first + 1)};
            ++target.runCount;
        }
    }
    // The runs were written directly, so the row statistics have to be made anew from them.
    cmapRowStatistics(*cut);
    return cut;
}

} // namespace zorafit
