#pragma once

// Trials of one pair on cell maps: the second copy placed against the first at a given shift or
// at the first shift that fits, with the free area left where the two copies' boxes overlap, and
// the overlapping placements of the second copy around the first.

#include "engine/profiles/cellmap/cellMap.h"
#include "engine/profiles/pair/cmapPairWork.h"

namespace zorafit {

// The second copy beside the first at a column shift: the free area in the boxes' overlap must
// reach the horizontal/vertical cut-off of the area (else it is reported 0) and the utilisation
// the given cut-off. 1 or 0.
int cmapPairSideBySideAtShift(const cellMap& first, const cellMap& second, const cmapPairParams& params, double area,
                              double cutOff, int shift, cmapPairTrial& trial);
// The second copy under the first at a row shift: within the first's rows it must fit in column
// 1 there and leave the cut-off's free area in the overlap; at the first's row count the copies
// meet edge to edge; beyond it the trial fails.
int cmapPairStackedAtShift(const cellMap& first, const cellMap& second, const cmapPairParams& params, double area,
                           double cutOff, int shift, cmapPairTrial& trial);
// As the side-by-side search of the cell maps (the first fit on row 1), with the second copy's
// row order and the overlap's free area held to the horizontal/vertical cut-off.
int cmapPairOverlapHV(const cellMap& first, const cellMap& second, const cmapPairParams& params, double area,
                      double cutOff, cmapPairTrial& trial);
// As the stacked search of the cell maps; the first row that fits decides, and its overlap must
// reach the horizontal/vertical cut-off.
int cmapPairStackedHV(const cellMap& first, const cellMap& second, const cmapPairParams& params, double area,
                      double cutOff, cmapPairTrial& trial);

// One overlapping placement: the working map holds the first copy at row first.rows + 1,
// column 1; the second copy's first fitting column from the row.
struct cmapOverlapShift {
    int row = 0;
    int column = 0;
    double overlapArea = 0.0;
    double utilisation = 0.0; // area over the union box, a fraction
    double boxArea = 0.0;     // the union box of both copies
};
// 1 when the second copy fits from the row and leaves the overlap cut-off's free area in the
// boxes' overlap.
int cmapTryOverlapShift(const cellMap& working, const cellMap& first, const cellMap& second, double area,
                        const cmapPairParams& params, int row, cmapOverlapShift& result);
// The rows from, from + step, ... up to to: the placement with the most overlap area (the
// earlier row on a tie); without any, the row from at column first.columns + 1 and no area.
cmapOverlapShift cmapScanOverlapShifts(const cellMap& working, const cellMap& first, const cellMap& second, int fromRow,
                                       int toRow, double area, const cmapPairParams& params, int step);

} // namespace zorafit
