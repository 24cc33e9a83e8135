/*
 * Looks for room for the blade by turning a point into a map cell, trying rows in a window around
 * it and widening the window until a fit turns up or the whole map has been covered.
 */
#include "engine/api/live/nestBladeSearch.h"

#include <algorithm>
#include <cmath>

#include "engine/profiles/cellmap/cellMapFit.h"

namespace zorafit {

int bladeFindFreePlace(const bladeSearchMaps& maps, double x, double y, double* outX, double* outY)
{
    const cellMap& free = maps.freeCells;
    const double r = maps.cellSize;
    if (free.rows < 1 || free.columns < 1 || maps.blade.rows < 1 || r <= 0.0) return 0;
    // Cells count from 1: with origin 0 and cell size 10, x = 15 gives column 2. The 1e-6 keeps
    // rounding noise just above a cell edge from moving to the next cell.
    const int column = static_cast<int>(std::ceil((x - maps.originX) / r - 1e-6));
    const int row = static_cast<int>(std::ceil((y - maps.originY) / r - 1e-6));
    const int k = std::max(1, static_cast<int>(std::trunc(maps.bladeWidth / r)));
    // Blade width 25 and cell size 10 give k = 2 and a step of 10 cells.
    const int step = 5 * k;
    // First row, first column, last row, last column; each bound kept on the map by itself.
    int window[4] = {row - step, column - step, row + step, column + step};
    for (;;) {
        window[0] = std::clamp(window[0], 1, static_cast<int>(free.rows));
        window[2] = std::clamp(window[2], 1, static_cast<int>(free.rows));
        window[1] = std::clamp(window[1], 1, static_cast<int>(free.columns));
        window[3] = std::clamp(window[3], 1, static_cast<int>(free.columns));
        for (int i = window[0]; i < window[2] - k; ++i) {
            int c = 0;
            // The first fit ends the search, so lower rows win within a window.
            if (cmapFindFitInRows(free, maps.blade, maps.rowOrder, i, window[1], window[3], 0, &c)) {
                *outX = (c - 1) * r + maps.originX + maps.bladeWidth;
                *outY = (i - 1) * r + maps.originY + maps.bladeWidth;
                return 1;
            }
        }
        // Tested after clamping; this is what ends the loop.
        if (window[0] == 1 && window[1] == 1 && window[2] == free.rows && window[3] == free.columns) return 0;
        window[0] -= step;
        window[1] -= step;
        window[2] += step;
        window[3] += step;
    }
}

} // namespace zorafit
