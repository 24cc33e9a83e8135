/*
 * Finds the best placement of two copies for the aligned and interlocked kinds. Placements for
 * each order come from earlier trials or a fresh search, are reduced to one per arrangement, and
 * for kind 3 the two arrangements are then compared. An interlocked pair has its own search and
 * falls back to the stacked one. The shifts are in cells and apply to the copy named by moved.
 */
#include "engine/profiles/pair/prepPairSearch.h"

#include <cmath>

#include "engine/profiles/cellmap/cmapPairSteps.h"
#include "engine/profiles/pair/cmapInterlockPair.h"

namespace zorafit {

namespace {

// Two measures within this of each other count as equal.
constexpr double measureTolerance = 1e-6;

// Stacked or side by side in both orders: order 1 kept where prepSecondOrderWins says so.
bool bestAligned(bool stacked, bool byRatio, const cellMap& first, const cellMap& second,
                 const prepPairSearchValues& values, const prepPairOrders& orders, prepPairPlacement& best)
{
    bool each[2] = {false, false};
    prepPairPlacement pairs[2];
    prepPairOrderPlacements(stacked, first, second, values, orders, each, pairs);
    bool found = false;
    for (int order = 0; order < 2; ++order) {
        // The first order found is taken without comparison, so order 1 can win alone when order 0
        // fails.
        if (!each[order] || (found && !prepSecondOrderWins(byRatio, best.utilisation, best.ratio,
                                                           pairs[order].utilisation, pairs[order].ratio)))
            continue;
        best = pairs[order];
        found = true;
    }
    return found;
}

} // namespace

bool prepSecondOrderWins(bool byRatio, double firstUtilisation, double firstRatio, double secondUtilisation,
                         double secondRatio)
{
    // With utilisations both 80 and ratios 0.5 and 0.7, the second order wins; without byRatio the
    // same figures keep the first.
    if (byRatio && std::fabs(secondUtilisation - firstUtilisation) <= measureTolerance)
        return secondRatio - firstRatio >= measureTolerance;
    return secondUtilisation - firstUtilisation >= measureTolerance;
}

bool prepBesideWins(double stackedUtilisation, double stackedRatio, double besideUtilisation, double besideRatio)
{
    // Here the better fill decides first: 81 against 80 wins even with a less square box.
    if (std::fabs(besideUtilisation - stackedUtilisation) > measureTolerance)
        return besideUtilisation > stackedUtilisation;
    return besideRatio - stackedRatio > measureTolerance;
}

void prepPairOrderPlacements(bool stacked, const cellMap& first, const cellMap& second,
                             const prepPairSearchValues& values, const prepPairOrders& orders, bool (&found)[2],
                             prepPairPlacement (&placements)[2])
{
    const cellMap* fixed[2] = {&first, &second};
    const cellMap* searched[2] = {&second, &first};
    for (int order = 0; order < 2; ++order) {
        found[order] = false;
        // found[1] is already cleared at this point, so callers can read both entries.
        if (order == 1 && values.sameOrientation) break;
        cmapPairFit fit;
        bool ok = false;
        // A trial that ran and failed is reused as a failure and not searched again; only orders
        // not yet tried are searched here.
        if (orders.tried[order]) {
            ok = stacked ? orders.stackedFound[order] : orders.besideFound[order];
            fit = stacked ? orders.stacked[order] : orders.beside[order];
        } else {
            ok = (stacked ? cmapPairStacked(*fixed[order], *searched[order], values.cellSize, values.pairArea,
                                            values.cutOff, fit)
                          : cmapPairSideBySide(*fixed[order], *searched[order], values.cellSize, values.pairArea,
                                               values.cutOff, fit)) != 0;
        }
        if (!ok) continue;
        prepPairPlacement& pair = placements[order];
        pair = prepPairPlacement{};
        // Order 0 searched the second copy, so that is copy 1; order 1 searched the first, copy 0.
        // The shift belongs to this copy alone.
        pair.moved = order == 0 ? 1 : 0;
        pair.arrangement = stacked ? 2 : 1;
        pair.columnShift = stacked ? 0 : fit.offset;
        pair.rowShift = stacked ? fit.offset : 0;
        pair.utilisation = fit.utilisation;
        pair.ratio = fit.ratio;
        found[order] = true;
    }
}

int prepPairSearch(int kind, const cellMap& first, const cellMap& second, const prepPairSearchValues& values,
                   const prepPairOrders& orders, prepPairPlacement& placement, int* pairPitch)
{
    switch (kind) {
    case 1:
        return bestAligned(true, false, first, second, values, orders, placement) ? 1 : 0;
    case 2:
        return bestAligned(false, false, first, second, values, orders, placement) ? 2 : 0;
    case 3: {
        prepPairPlacement stacked, beside;
        bool up = bestAligned(true, true, first, second, values, orders, stacked);
        bool across = bestAligned(false, true, first, second, values, orders, beside);
        if (!up && !across) return 0;
        // Stacked is kept when it is the only one found or when side by side does not beat it;
        // otherwise side by side is taken, which the test above ensures was found.
        placement =
            up && !(across && prepBesideWins(stacked.utilisation, stacked.ratio, beside.utilisation, beside.ratio))
                ? stacked
                : beside;
        // The kind stays 3 whichever was kept; the placement's arrangement tells them apart.
        return 3;
    }
    case 12: {
        cmapInterlock pair;
        if (cmapFindInterlockPair(first, second, pair)) {
            placement = prepPairPlacement{};
            // Column 1 and row 1 mean no shift. The placement was reset just before, so the second
            // copy is the moved one, the arrangement is 1, and utilisation and ratio stay 0.
            placement.columnShift = pair.column - 1;
            placement.rowShift = pair.row - 1;
            if (pairPitch) *pairPitch = pair.pairPitch;
            return 12;
        }
        // The return value 1 tells the caller that a stacked pair was built instead; pairPitch is
        // then left untouched.
        return bestAligned(true, false, first, second, values, orders, placement) ? 1 : 0;
    }
    default:
        return 0;
    }
}

} // namespace zorafit
