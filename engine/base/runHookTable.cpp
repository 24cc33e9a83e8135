/*
 * Keeps the replaceable steps of a run as a table held in the current engine's order, which is
 * filled with defaults, installed by copy, and read back to pick the stored angle.
 */
#include "engine/base/runHookTable.h"

#include "engine/base/nestEngine.h"

namespace zorafit {

void runHooksDefaults(runHookTable* table)
{
    if (!table) return;
    table->slots.fill(runHookRoutine::defaultRoutine);
    table->unusedInteger = 0;
}

int runHooksInstall(const runHookTable& table)
{
    nestCurrentEngine().order.hooks = table;
    return 1;
}

const runHookTable& runHooksCurrent() { return nestCurrentEngine().order.hooks; }

double runHookAngleDifferenceStep(double placementAngle, double preRotationAngle)
{
    return placementAngle - preRotationAngle;
}

double runHookAngleDefaultStep(double placementAngle, double) { return placementAngle; }

double runHookStoredAngle(double placementAngle, double preRotationAngle)
{
    // With placement 90 and pre-rotation 30, angleDifference in this slot gives 60; any other
    // routine there gives 90.
    if (runHooksCurrent().slots[runHookAngleDifference] == runHookRoutine::angleDifference)
        return runHookAngleDifferenceStep(placementAngle, preRotationAngle);
    return runHookAngleDefaultStep(placementAngle, preRotationAngle);
}

} // namespace zorafit
