#pragma once

// The column pitch and row step, in cells, of a grid of one part's copies (or of a kind-12
// pair's) at the orientation of its first loaded map, kept in the part's cluster record.

#include "engine/profiles/cellmap/cellMap.h"
#include "engine/profiles/parts/partToBeNested.h"

namespace zorafit {

// The map beside itself gives the pitch and the row under a row of copies the step; without an
// interlock the map's own columns and rows. A kind-12 cluster's map along the rows takes its
// preset pair pitch as the row step. Both are swapped when the grid runs across the sheet's
// nesting direction (directionAngle, degrees) or the map is a quarter turn. Result 1.
int cmapGridPitchesSingle(partToBeNested& part, const angularCmap& record, double directionAngle);
// The grid of an interlocked pair at its preset pair pitch: along the map's rows the pair is
// laid beside itself twice (an uneven spacing is searched again from past the first); otherwise
// the preset pitch and the row step under a row of copies. Swapped as above. Result 1.
int cmapGridPitchesPair(partToBeNested& part, const angularCmap& record, double directionAngle);

} // namespace zorafit
