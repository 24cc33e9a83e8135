/*
 * Runs steps of a nesting run, two of them selectable. Pre-rotation and position refinement look
 * up their slot in the current hook table on each call, so a changed slot counts from the next
 * call. The sort, collection and clean-up steps go straight to one fixed routine.
 */
#include "engine/profiles/runHookSteps.h"

#include "engine/profiles/partDrawingList.h"
#include "engine/profiles/partPreRotation.h"
#include "engine/profiles/prepCollectDrawings.h"
#include "engine/profiles/runCleanup.h"

namespace zorafit {

int runHookBeforePartMaps(nestDrawing& drawing, partToBeNested& part)
{
    // With the default routine in the slot, 1 comes back and drawing and part stay untouched.
    runHookRoutine routine = runHooksCurrent().slots[runHookPreRotation];
    if (routine == runHookRoutine::defaultRoutine) return 1;
    return partPreRotate(drawing, part, routine);
}

void runHookSortParts(nestPartList& list, int first, int n,
                      const std::function<int(const partToBeNested&, const partToBeNested&)>& compare)
{
    // No call of the engine replaces this step.
    list.selectionSort(first, n, compare);
}

int runHookRefinePosition(const fewRowsAboveInput& input, fewRowsAboveProbe& probe, int& row, int& column)
{
    // Any other routine in the slot, the default included, gives 1 and leaves row and column as
    // the caller set them.
    if (runHooksCurrent().slots[runHookFewRowsAbove] != runHookRoutine::fewRowsAboveSearch) return 1;
    return fewRowsAboveSearch(input, probe, row, column);
}

// No call of the engine replaces the collection and clean-up steps.
int runHookCollectDrawings(nestEngine& engine, const nestPartList& parts) { return prepCollectDrawings(engine, parts); }

int runHookEndOfRunCleanup(nestEngine& engine) { return nestRunCleanup(engine); }

int runHookEndOfRunDrawings(nestEngine& engine) { return dwgRemovePartDrawings(engine); }

} // namespace zorafit
