#pragma once

// Which pair kinds a fit-type-3 part is worth trying, and which of the tried kinds wins: the
// stacked and side-by-side trials of both copy maps tell whether the copies interlock at all, and
// the kinds are compared by the area of their pair block.

#include <array>

#include "engine/profiles/cellmap/cellMap.h"
#include "engine/profiles/cellmap/cmapPairSteps.h"

namespace zorafit {

// The trials of the worth-pairing test, kept for the kind searches: stacked and side by side,
// the second map against the first (order 0) and the first against the second (order 1).
struct prepPairOrders {
    cmapPairFit stacked[2];
    cmapPairFit beside[2];
    bool stackedFound[2] = {false, false};
    bool besideFound[2] = {false, false};
    bool tried[2] = {false, false};
};

// What the worth-pairing test reads of the part.
struct prepPairShape {
    bool centredCentroid = false; // the outline's centroid at its box centre within 1e-4
    int hasPunchProfiles = 0;
    double fillPercent = 0.0;     // the boundaries' area over the box
    bool sameOrientation = false; // both copies at one angle: one order of each trial
};

// 4 kinds to try, or 0 when the part is symmetric about its box centre (and has no punch
// profiles), or when no trial interlocks and the part fills more than 70 % of its box.
int prepPairKindCount(const cellMap& first, const cellMap& second, const prepPairShape& shape, double cellSize,
                      double pairArea, double cutOff, prepPairOrders& orders);

// The order in which kinds are tried and compared.
inline constexpr std::array<int, 4> prepChoiceKinds = {3, 7, 10, 12};

struct prepPairKindResult {
    int kind = 0; // the kind that was built (a kind 12 without interlock is built as kind 1)
    double columnStep = 0.0;
    double rowStep = 0.0;
    double blockArea = 1e12;
    double blockWidth = 0.0;
    double blockHeight = 0.0;
};

// The index of the kind with the smallest block, or -1: a block of area 0 never wins, nor a
// kind 12 that fell back to kind 1, and a tie within 1e-6 keeps the earlier kind.
int prepChoosePairKind(const std::array<prepPairKindResult, 4>& results);

} // namespace zorafit
