#pragma once

// Steps of grids of one part or pair on cell maps: the row step under a row of copies at a
// column pitch, the nearest neighbour below or beside, and the grid of a pair whose second copy
// is found under the first.

#include <cstdint>

#include "engine/profiles/cellmap/cellMap.h"

namespace zorafit {

// The row step (rows) of the second map under the middle of a row of first maps at the column
// pitch, with enough copies on each side to reach every cell the second could touch. rowOrder
// may be null. 0 when the pitch is below 1, a mark fails or no row fits.
int cmapGridRowStep(const cellMap& first, const cellMap& second, const std::uint16_t* rowOrder, int pitch,
                    int* rowStep);
// The same without a row order; also 0 when the working map would reach 60000 rows or columns.
int cmapFindRowStep(const cellMap& first, const cellMap& second, int pitch, int* rowStep);

// The first row (from 1 to the first's rows) at which the second map fits within the last
// column beside or under the first at (1, 1): its row and column offsets. 0 when none fits.
int cmapFindFirstFitDown(const cellMap& first, const cellMap& second, int lastColumn, int* rowOffset,
                         int* columnOffset);

enum class cmapNeighbour { below = 1, beside = 2 };

struct cmapNeighbourOffset {
    int rowOffset = 0;
    int columnOffset = 0;
    int columnStep = 0; // range 1: the block's column step, otherwise the column offset
    int rowStep = 0;    // range 1: the block's row step, otherwise the row offset
};
// The second map's first fit below or beside the first. Range 1 searches the whole working map
// and measures the pair of both as a block (its own column step beside itself and row step
// under a row of itself); range 2 searches beside on row 1 only; range 3 below, within the
// first's columns. 0 when nothing fits.
int cmapFindNeighbourOffset(const cellMap& first, const cellMap& second, cmapNeighbour direction, int range,
                            cmapNeighbourOffset& result);

struct cmapPairGrid {
    int rowOffset = 0; // the second copy's offset from the first
    int columnOffset = 0;
    int columnPitch = 0; // of the grid of pairs
    int rowStep = 0;
};
// The second copy found under the first within one and a half of its widths, and the grid of
// the pair they make. 0 (found 0) when the second copy finds no place.
int cmapFindPairGrid(const cellMap& first, const cellMap& second, cmapPairGrid& grid);

// The map of two copies placed on a free map of the given size, turned into a part map of the
// cells both occupy; null when a mark fails.
cellMapPtr cmapPairMapOf(int rows, int columns, const cellMap& first, const cellMap& second, int secondRow,
                         int secondColumn);

} // namespace zorafit
