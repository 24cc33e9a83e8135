#pragma once

// The overlapping pair: the second copy tried at rows around the first, coarse strides first,
// then every row of the narrowed range, keeping the placement whose union box the pair fills
// best.

#include "engine/profiles/cellmap/cellMap.h"
#include "engine/profiles/pair/cmapPairWork.h"

namespace zorafit {

// trial.shift takes the column offset, trial.rowShift the row offset (negative above the first
// copy), with the box and overlap areas. 0 when the first map reaches 20000 rows or columns, no
// placement is found, or the utilisation falls below the cut-off (percent).
int cmapPairOverlapJump(const cellMap& first, const cellMap& second, const cmapPairParams& params, double area,
                        double cutOff, cmapPairTrial& trial);

} // namespace zorafit
