/*
 * Passes a grid cycle's copy count and part to the worker's hook once two or more were stored.
 */
#include "engine/placement/grid/placeGridCycle.h"

namespace zorafit {

void gridCycleHookDefault(int, const partToBeNested&) {}

void placeGridCycleEnd(placeWorker& worker, int copies, const partToBeNested& part)
{
    if (copies < 2) return;
    if (worker.gridCycleHook) worker.gridCycleHook(copies, part);
    else gridCycleHookDefault(copies, part);
}

} // namespace zorafit
