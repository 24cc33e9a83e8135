#pragma once

// Two copies interlocked within a row: the second copy searched under a row of first copies at
// the first's own pitch, kept only when it enters the row's band far enough up.

#include "engine/profiles/cellmap/cellMap.h"

namespace zorafit {

struct cmapInterlock {
    int row = 0; // the second copy's row and column (1-based, first copy at (1, 1))
    int column = 0;
    int pairPitch = 0; // the column at which the pair fits beside itself
};
// 1 when the second copy fits within 70 % of the first's height and width; 0 otherwise, or when
// a mark fails. The pair pitch is the first's own fitting column until the pair is measured.
int cmapFindInterlockPair(const cellMap& first, const cellMap& second, cmapInterlock& result);

} // namespace zorafit
