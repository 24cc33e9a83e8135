/*
 * Passes the run's sorting, drawing and clean-up steps straight to the routines that do the work;
 * only the position refinement reads the current hook table, while the extension points answer
 * from a fixed switch.
 */
#include "engine/api/run/runHookSteps.h"

#include "engine/profiles/parts/partDrawingList.h"
#include "engine/profiles/prep/prepCollectDrawings.h"
#include "engine/profiles/parts/runCleanup.h"

namespace zorafit {

void runHookSortParts(nestPartList& list, int first, int n,
                      const std::function<int(const partToBeNested&, const partToBeNested&)>& compare)
{
    // No call of the engine replaces this step.
    list.selectionSort(first, n, compare);
}

int runHookRefinePosition(const fewRowsAboveInput& input, fewRowsAboveProbe& probe, int& row, int& column)
{
    // Whatever else the slot holds counts as no search, so row and column come back untouched.
    if (runHooksCurrent().slots[runHookFewRowsAbove] != runHookRoutine::fewRowsAboveSearch) return 1;
    return fewRowsAboveSearch(input, probe, row, column);
}

// No call of the engine replaces the collection and clean-up steps.
int runHookCollectDrawings(nestEngine& engine, const nestPartList& parts) { return prepCollectDrawings(engine, parts); }

int runHookEndOfRunCleanup(nestEngine& engine) { return nestRunCleanup(engine); }

int runHookEndOfRunDrawings(nestEngine& engine) { return dwgRemovePartDrawings(engine); }

int runHookExtension(int slot)
{
    // Slot 25 answers 1, for example, while slot 30 falls to the default and answers 0, as an
    // unknown slot number does.
    switch (slot) {
    case runHookSheetDrawing:
    case runHookRectangleSheet:
    case runHookOutlineSheet:
    case runHookSheetMapDone:
    case runHookSheetFrame:
    case runHookPassEnd:
    case runHookSheetRestart:
        return 1;
    default:
        return 0;
    }
}

void runHookRestartAsk(double&) {}

} // namespace zorafit
