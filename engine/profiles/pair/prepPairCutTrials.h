#pragma once

// The common-cut trial inside the stacked and side-by-side pair searches: for a cluster that
// prefers common edges every order of the arrangement is moved together onto the cut its copies
// share, and the pair with the longer common cut is kept rather than the best-filled one.

#include "engine/profiles/pair/prepPairSearch.h"
#include "engine/profiles/pair/prepTryPairPlacement.h"

namespace zorafit {

// For kind 1 (stacked), 2 (side by side) or 3 (either): each arrangement's orders go through the
// common-cut trial in turn (the longer cut stays, on equal length the better-filled, the first
// order on a tie; without a cut the orders compare as in the pair search); of kind 3's two
// arrangements the longer cut stays, on equal length the better-filled, on equal fill the
// squarer box, stacked on a tie (1e-6 in every comparison). The copies start at the base
// positions of element 0's two placements, the searched one moved by its shift in cells; trial
// takes the kept pair with the margins added and the cut's move made, arrangement its
// arrangement. false when no order of the kind reaches the cut-off.
bool prepPairCutTrials(int kind, partToBeNested& part, const cmapPrepParams& run, const nestDrawing& offsetDrawing,
                       const cellMap& first, const cellMap& second, const prepPairSearchValues& values,
                       const prepPairOrders& orders, const clusterElementPosn (&base)[2], prepCommonCutFinder& finder,
                       prepPairCutPass& trial, int& arrangement);

} // namespace zorafit
