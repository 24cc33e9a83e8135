/*
 * Decides whether pairing is worth trying and, once the kinds are built, which one wins. The first
 * function stores each trial's outcome in orders for later searches to reuse, while the second
 * compares only the finished block areas.
 */
#include "engine/profiles/pair/prepPairKinds.h"

#include <cmath>

namespace zorafit {

int prepPairKindCount(const cellMap& first, const cellMap& second, const prepPairShape& shape, double cellSize,
                      double pairArea, double cutOff, prepPairOrders& orders)
{
    if (shape.centredCentroid && shape.hasPunchProfiles == 0) return 0;
    const cellMap* searched[2] = {&second, &first};
    const cellMap* fixed[2] = {&first, &second};
    bool interlocks = false;
    for (int order = 0; order < (shape.sameOrientation ? 1 : 2); ++order) {
        const cellMap& a = *fixed[order];
        const cellMap& b = *searched[order];
        orders.tried[order] = true;
        orders.stackedFound[order] = cmapPairStacked(a, b, cellSize, pairArea, cutOff, orders.stacked[order]) != 0;
        orders.besideFound[order] = cmapPairSideBySide(a, b, cellSize, pairArea, cutOff, orders.beside[order]) != 0;
        // An offset smaller than the fixed map's extent means the boxes overlap: with 40 rows and
        // an offset of 33, the copies share 7 rows.
        interlocks = interlocks || (orders.stackedFound[order] && orders.stacked[order].offset < a.rows) ||
                     (orders.besideFound[order] && orders.beside[order].offset < a.columns);
    }
    return !interlocks && shape.fillPercent > 70.0 ? 0 : 4;
}

int prepChoosePairKind(const std::array<prepPairKindResult, 4>& results)
{
    int winner = -1;
    double best = 1e12;
    for (int k = 0; k < 4; ++k) {
        const prepPairKindResult& r = results[static_cast<std::size_t>(k)];
        if (r.kind != prepChoiceKinds[static_cast<std::size_t>(k)]) continue; // a fallen-back kind 12
        double area = r.blockArea;
        // An area must be smaller by more than 1e-6 to replace the best. An unbuilt result keeps
        // its default 1e12, which equals the starting best and so cannot win.
        if (std::fabs(area - best) > 1e-6 && std::fabs(area) > 1e-6 && area < best + 1e-6) {
            best = area;
            winner = k;
        }
    }
    return winner;
}

} // namespace zorafit
