#pragma once

// The overlapping-or-aligned pair (pair kind 7) on the copies' cell maps: the overlap search in
// both orders against the best stacked or side-by-side pair, the overlapping one chosen only when
// it leaves clearly more free area in its box.

#include "engine/profiles/cellmap/cellMap.h"
#include "engine/profiles/pair/cmapPairWork.h"
#include "engine/profiles/pair/prepPairKinds.h"

namespace zorafit {

struct prepOverlapPairValues {
    cmapPairParams search;
    double pairArea = 0.0;
    double cutOff = 0.0;           // the cluster's utilisation cut-off, percent
    double materialCutOff = 85.0;  // above this map utilisation no overlap is searched
    double differenceCutOff = 7.0; // points of overlap share the overlap pair must win by
    bool searchShifts = false;     // search the aligned shifts instead of reusing the test's
    bool sameOrientation = false;
};

// Where the pair's copies go, in cells from their base positions.
struct prepPairPlacement {
    int moved = 1; // the copy that was searched: 0 the first, 1 the second; the other stays
    int columnShift = 0;
    int rowShift = 0;
    int arrangement = 1; // 1 side by side (and overlapping), 2 stacked
    double utilisation = 0.0;
    double ratio = 0.0;
    double overlapShare = 0.0; // free overlap area over the box, percent
};

// 1 with the chosen placement; 0 when the first copy fills its map's box (a rectangle gains
// nothing) or no trial succeeds. orders are the worth-pairing test's trials.
int prepOverlapPair(const cellMap& first, const cellMap& second, const prepOverlapPairValues& values,
                    const prepPairOrders& orders, prepPairPlacement& placement);

} // namespace zorafit
