#pragma once

// How closely two part maps can sit, side by side or one above the other: the second map is
// searched against a working map that holds the first at the top left, and the offset found
// gives the pair's box, its aspect ratio and its utilisation.

#include "engine/profiles/cellmap/cellMap.h"

namespace zorafit {

struct cmapPairFit {
    double utilisation = 0.0; // area over the pair's box, percent
    int offset = 0;           // columns (side by side) or rows (stacked) of the second map's shift
    double ratio = 0.0;       // the box's smaller side over its larger
};

// The second map beside the first: searched on row 1 from column 1 up to twice its own columns.
// 0 when it does not fit or the utilisation of area in the box falls below cutOff percent.
int cmapPairSideBySide(const cellMap& first, const cellMap& second, double cellSize, double area, double cutOff,
                       cmapPairFit& fit);
// The second map under the first, in column 1: the first row from which it fits, or wholly below
// the first when no row does. 0 when the utilisation falls below cutOff percent.
int cmapPairStacked(const cellMap& first, const cellMap& second, double cellSize, double area, double cutOff,
                    cmapPairFit& fit);

} // namespace zorafit
