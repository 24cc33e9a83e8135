#include "engine/profiles/pair/prepPairSearch.h"

#include "engine/profiles/cellmap/cmapPairSteps.h"
#include "engine/profiles/pair/cmapInterlockPair.h"

namespace zorafit {

namespace {

// Stacked or side by side in both orders: the best-filled pair, the squarer box on a tie.
bool bestAligned(bool stacked, const cellMap& first, const cellMap& second, const prepPairSearchValues& values,
                 const prepPairOrders& orders, bool& found, prepPairPlacement& best)
{
    bool each[2] = {false, false};
    prepPairPlacement pairs[2];
    prepPairOrderPlacements(stacked, first, second, values, orders, each, pairs);
    for (int order = 0; order < 2; ++order) {
        if (!each[order]) continue;
        const prepPairPlacement& fit = pairs[order];
        if (found &&
            !(fit.utilisation > best.utilisation || (fit.utilisation == best.utilisation && fit.ratio > best.ratio)))
            continue;
        best = fit;
        found = true;
    }
    return found;
}

} // namespace

void prepPairOrderPlacements(bool stacked, const cellMap& first, const cellMap& second,
                             const prepPairSearchValues& values, const prepPairOrders& orders, bool (&found)[2],
                             prepPairPlacement (&placements)[2])
{
    const cellMap* fixed[2] = {&first, &second};
    const cellMap* searched[2] = {&second, &first};
    for (int order = 0; order < 2; ++order) {
        found[order] = false;
        if (order == 1 && values.sameOrientation) break;
        cmapPairFit fit;
        bool ok = false;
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
    bool found = false;
    switch (kind) {
    case 1:
        return bestAligned(true, first, second, values, orders, found, placement) ? 1 : 0;
    case 2:
        return bestAligned(false, first, second, values, orders, found, placement) ? 2 : 0;
    case 3:
        bestAligned(true, first, second, values, orders, found, placement);
        return bestAligned(false, first, second, values, orders, found, placement) ? 3 : 0;
    case 12: {
        cmapInterlock pair;
        if (cmapFindInterlockPair(first, second, pair)) {
            placement = prepPairPlacement{};
            placement.columnShift = pair.column - 1;
            placement.rowShift = pair.row - 1;
            if (pairPitch) *pairPitch = pair.pairPitch;
            return 12;
        }
        return bestAligned(true, first, second, values, orders, found, placement) ? 1 : 0;
    }
    default:
        return 0;
    }
}

} // namespace zorafit
