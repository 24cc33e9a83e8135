#pragma once

// The end of a grid-fit cycle: the engine's grid-cycle hook told what the cycle stored.

#include "engine/placement/place/placeWorker.h"

namespace zorafit {

// The default of the grid-cycle hook: nothing.
void gridCycleHookDefault(int copies, const partToBeNested& part);

// A cycle that stored two or more copies calls the worker's grid-cycle hook (its default when
// none is held) with the count and the part; a cycle of fewer calls nothing.
void placeGridCycleEnd(placeWorker& worker, int copies, const partToBeNested& part);

} // namespace zorafit
