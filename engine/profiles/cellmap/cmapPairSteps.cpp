#include "engine/profiles/cellmap/cmapPairSteps.h"

#include <vector>

#include "engine/profiles/cellmap/cellMapFit.h"

namespace zorafit {

namespace {

// A wholly free map for both copies with the first marked at (1, 1); null when it cannot be made.
cellMapPtr workingMapWithFirst(const cellMap& first, const cellMap& second)
{
    cellMapPtr working =
        cmapCreate(first.rows + second.rows, first.columns + second.columns, cmapWorkPageSize, cmapWorkCapacity);
    if (!working || !cmapMarkPlacedPart(*working, first, 1, 1)) return nullptr;
    return working;
}

// The box of boxRows x boxColumns cells: ratio at most 1 and the utilisation of the area in it.
bool measure(int boxRows, int boxColumns, double cellSize, double area, double cutOff, cmapPairFit& fit)
{
    double ratio = static_cast<double>(boxColumns) / static_cast<double>(boxRows);
    if (ratio > 1.0 + 1e-6) ratio = 1.0 / ratio;
    fit.ratio = ratio;
    fit.utilisation = area / (boxRows * cellSize * (boxColumns * cellSize)) * 100.0;
    return fit.utilisation >= cutOff;
}

} // namespace

int cmapPairSideBySide(const cellMap& first, const cellMap& second, double cellSize, double area, double cutOff,
                       cmapPairFit& fit)
{
    if (first.rows == 0 || second.columns == 0) return 0;
    cellMapPtr working = workingMapWithFirst(first, second);
    if (!working) return 0;
    int column = 0;
    if (!cmapFindFitInRows(*working, second, nullptr, 1, 1, 2 * second.columns, 2 * second.rows, &column)) return 0;
    fit.offset = column - 1;
    return measure(first.rows, fit.offset + second.columns, cellSize, area, cutOff, fit) ? 1 : 0;
}

int cmapPairStacked(const cellMap& first, const cellMap& second, double cellSize, double area, double cutOff,
                    cmapPairFit& fit)
{
    if (first.columns == 0 || second.rows == 0) return 0;
    cellMapPtr working = workingMapWithFirst(first, second);
    if (!working) return 0;
    std::vector<std::uint16_t> order = cmapBuildRowOrder(second);
    // No fit in any row of the first map leaves the second wholly below it.
    int row = first.rows + 1;
    for (int r = 1; r <= first.rows; ++r) {
        int column = 0;
        if (cmapFindFitInRows(*working, second, order.data(), r, 1, second.columns, second.rows, &column) &&
            column == 1) {
            row = r;
            break;
        }
    }
    fit.offset = row - 1;
    return measure(fit.offset + second.rows, first.columns, cellSize, area, cutOff, fit) ? 1 : 0;
}

} // namespace zorafit
