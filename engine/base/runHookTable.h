#pragma once

// The run's replaceable steps: one table of 43 slots, one current table per engine. A slot names
// the routine it holds; the layer that runs a step calls the routine its slot names, so that a
// table can be built, compared and installed whole before those layers exist.

#include <array>

namespace zorafit {

inline constexpr int runHookSlotCount = 43;
inline constexpr int runHookPreRotation = 0;
inline constexpr int runHookAngleDifference = 2;
inline constexpr int runHookOrderRun = 5;
inline constexpr int runHookFewRowsAbove = 13;
inline constexpr int runHookUnusedInteger = 18; // holds an integer that nothing reads

enum class runHookRoutine {
    defaultRoutine,          // the slot's own default step
    preRotationMinRectangle, // slot 0: turn by the minimum-rectangle angle
    preRotationRestingEdge,  // slot 0: turn by the resting-edge angle
    preRotationLongestEdge,  // slot 0: turn by the longest-edge angle
    angleDifference,         // slot 2: placement angle less the part's pre-rotation angle
    fewRowsAboveSearch,      // slot 13: take a position a few rows higher nearer the first column
};

struct runHookTable {
    std::array<runHookRoutine, runHookSlotCount> slots{};
    int unusedInteger = 0;

    bool operator==(const runHookTable&) const = default;
};

// Fills the table with the default of every slot (the integer slot 0).
void runHooksDefaults(runHookTable* table);
// Makes the table the current engine's, all slots at once; 1.
int runHooksInstall(const runHookTable& table);
// The current engine's table.
const runHookTable& runHooksCurrent();

// The angle-difference step: the placement angle less the part's pre-rotation angle.
double runHookAngleDifferenceStep(double placementAngle, double preRotationAngle);
// The default of slot 2: the placement angle unchanged.
double runHookAngleDefaultStep(double placementAngle, double preRotationAngle);
// The angle stored for a placed copy: slot 2 of the current table.
double runHookStoredAngle(double placementAngle, double preRotationAngle);

} // namespace zorafit
