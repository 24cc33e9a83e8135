#pragma once

// What a caller tells the engine about a job before it runs, as the engine context holds it: the
// parameter store with its settings, the run hook table, the engine-wide limits of the lists and
// the lists themselves. The lists are records of a later layer; the context holds them through an
// owner that the layer making them gives its own release routine.

#include <memory>

#include "engine/base/nestParameters.h"
#include "engine/base/runTimer.h"
#include "engine/base/runHookTable.h"

namespace zorafit {

class nestEngine;
struct nestOrderLists;
using nestOrderListsRelease = void (*)(nestOrderLists*);
using nestOrderListsPtr = std::unique_ptr<nestOrderLists, nestOrderListsRelease>;

inline constexpr int nestDefaultPartListSize = 1000;
inline constexpr int nestDefaultGroupSize = 20;

struct nestOrderInput {
    nestParameters params;
    nestParameterSettings settings;
    runHookTable hooks;

    int totalPartListSize = nestDefaultPartListSize; // kept over open and close; never below 1000
    int maxGroupSize = nestDefaultGroupSize;         // kept over open and close; only raised
    int lastReferenceCorner = 1;                     // of the last sheet added with valid codes
    int lastNestingDirection = 2;
    int unifiedGeometrySwitch = 0;
    int progressState = 0;  // the last interactive point the run reported
    int inPartAddition = 0; // set by the run while the caller's run-time part-addition callback runs

    runTimer timer;

    nestOrderListsPtr lists{nullptr, nullptr};
    // The run's work-file clean-up, registered by the layer that makes the lists; run at close.
    void (*cleanup)(nestEngine&) = nullptr;
};

// The open engine's start: parameter defaults, default hooks, the leather switch off, no lists.
void nestOrderInputOpen(nestEngine& engine);
// The close: the lists are released and the leather switch is cleared.
void nestOrderInputClose(nestEngine& engine);

} // namespace zorafit
