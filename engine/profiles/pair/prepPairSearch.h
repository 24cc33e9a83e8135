#pragma once

// The stacked, side-by-side and interlocked pairs (pair kinds 1, 2, 3 and 12) on the copies'
// cell maps: each arrangement tried with either copy searched against the other, the pair that
// fills its box best kept.

#include "engine/profiles/cellmap/cellMap.h"
#include "engine/profiles/pair/prepOverlapPair.h"
#include "engine/profiles/pair/prepPairKinds.h"

namespace zorafit {

struct prepPairSearchValues {
    double cellSize = 1.0;
    double pairArea = 0.0;
    double cutOff = 0.0; // the cluster's utilisation cut-off, percent
    bool sameOrientation = false;
};

// Whether the second order's pair replaces the first's, from their utilisations and box ratios:
// only when better by 1e-6, for kind 3 by the ratio when the utilisations agree within 1e-6,
// else (and for other kinds) by the utilisation.
bool prepSecondOrderWins(bool byRatio, double firstUtilisation, double firstRatio, double secondUtilisation,
                         double secondRatio);

// Whether the side-by-side pair replaces the stacked one: it fills its box better by more than
// 1e-6, or as well with a squarer box; a full tie stays stacked.
bool prepBesideWins(double stackedUtilisation, double stackedRatio, double besideUtilisation, double besideRatio);

// The kind built (kind 12 without an interlock is built as kind 1), or 0 when no pair reaches
// the cut-off. orders are the worth-pairing test's trials, reused where they ran. For kind 12
// pairPitch takes the interlocked pair's pitch.
int prepPairSearch(int kind, const cellMap& first, const cellMap& second, const prepPairSearchValues& values,
                   const prepPairOrders& orders, prepPairPlacement& placement, int* pairPitch = nullptr);

// The pair of each order of one arrangement (stacked, else side by side): order 0 searches the
// second copy against the first, order 1 the first against the second (none with both copies
// turned alike); found says which reached the cut-off.
void prepPairOrderPlacements(bool stacked, const cellMap& first, const cellMap& second,
                             const prepPairSearchValues& values, const prepPairOrders& orders, bool (&found)[2],
                             prepPairPlacement (&placements)[2]);

} // namespace zorafit
