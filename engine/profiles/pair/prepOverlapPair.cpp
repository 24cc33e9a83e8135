/*
 * Picks the best placement of two copies from two families: overlapping placements around the
 * fixed copy, and aligned ones, stacked or side by side. Each family tries both orders, with
 * either copy fixed, and keeps its own winner by utilisation. The two winners are then compared by
 * the share of their box that is free overlap, not by utilisation. The caller's placement is
 * written only when one of them exists.
 */
#include "engine/profiles/pair/prepOverlapPair.h"

#include <cmath>

#include "engine/profiles/cellmap/cmapPairSteps.h"
#include "engine/profiles/pair/cmapOverlapJump.h"
#include "engine/profiles/pair/cmapPairTrials.h"

namespace zorafit {

namespace {

double shareOf(const cmapPairTrial& trial)
{
    return trial.boxArea > 0.0 ? trial.overlapArea * 100.0 / trial.boxArea : 0.0;
}

prepPairPlacement placementOf(const cmapPairTrial& trial, int moved, bool stacked)
{
    prepPairPlacement p;
    // The index of the copy that moves: 1 when the first map stays fixed, 0 when the order is
    // swapped.
    p.moved = moved;
    p.arrangement = stacked ? 2 : 1;
    p.columnShift = stacked ? 0 : trial.shift;
    p.rowShift = stacked ? trial.shift : 0;
    p.utilisation = trial.utilisation;
    p.ratio = trial.ratio;
    p.overlapShare = shareOf(trial);
    return p;
}

} // namespace

int prepOverlapPair(const cellMap& first, const cellMap& second, const prepOverlapPairValues& values,
                    const prepPairOrders& orders, prepPairPlacement& placement)
{
    if (first.rows == 0 || first.columns == 0) return 0;
    int cells = 0;
    cmapCountCells(first, 1, 1, first.rows, first.columns, &cells);
    double mapUtilisation = cells * 100.0 / (double(first.rows) * first.columns);
    // A first map that fills its whole box has no free cells for the other copy to reach into, so
    // no search is worth running.
    if (std::fabs(mapUtilisation - 100.0) <= 1e-6) return 0;

    const double area = values.pairArea;
    const cmapPairParams& params = values.search;
    const cellMap* fixed[2] = {&first, &second};
    const cellMap* searched[2] = {&second, &first};

    bool overlapFound = false;
    prepPairPlacement overlap;
    // The overlap search is kept for maps that leave enough of their box free; a fuller one goes
    // straight to the aligned trials.
    if (mapUtilisation <= values.materialCutOff) {
        for (int order = 0; order < 2; ++order) {
            cmapPairTrial trial;
            if (!cmapPairOverlapJump(*fixed[order], *searched[order], params, area, values.cutOff, trial)) continue;
            // An equal result in the second order does not replace the first.
            if (trial.utilisation < 0.0 || (overlapFound && trial.utilisation <= overlap.utilisation)) continue;
            overlap.moved = order == 0 ? 1 : 0;
            overlap.arrangement = 1;
            overlap.columnShift = trial.shift;
            overlap.rowShift = trial.rowShift;
            overlap.utilisation = trial.utilisation;
            overlap.overlapShare = shareOf(trial);
            overlapFound = true;
        }
    }

    // Stacked in both orders, then side by side in both orders.
    bool alignedFound = false;
    prepPairPlacement aligned;
    // t = 0 and 1 are stacked in order 0 and 1, t = 2 and 3 side by side in order 0 and 1.
    for (int t = 0; t < 4; ++t) {
        bool stacked = t < 2;
        int order = t % 2;
        const cellMap& a = *fixed[order];
        const cellMap& b = *searched[order];
        cmapPairTrial trial;
        if (values.sameOrientation && order == 1) continue; // one orientation: the same pair again
        // The test's shift of this order, when it ran and found one; otherwise a search.
        bool reached = orders.tried[order] && (stacked || orders.besideFound[order]);
        int ok = 0;
        // A known shift saves the search and is only measured. Without one, or when searching is
        // asked for, the trial finds its own.
        if (values.searchShifts || !reached) {
            ok = stacked ? cmapPairStackedHV(a, b, params, area, values.cutOff, trial)
                         : cmapPairOverlapHV(a, b, params, area, values.cutOff, trial);
        } else {
            int shift = stacked ? orders.stacked[order].offset : orders.beside[order].offset;
            ok = stacked ? cmapPairStackedAtShift(a, b, params, area, values.cutOff, shift, trial)
                         : cmapPairSideBySideAtShift(a, b, params, area, values.cutOff, shift, trial);
        }
        if (!ok) continue;
        // Utilisation decides first; on an exact tie the squarer box wins, so at equal utilisation
        // a ratio of 0.8 beats 0.5. A full tie keeps the earlier trial, which favours stacked
        // pairs.
        bool better = !alignedFound ? trial.utilisation >= 0.0
                                    : trial.utilisation > aligned.utilisation ||
                                          (trial.utilisation == aligned.utilisation && trial.ratio > aligned.ratio);
        if (!better) continue;
        aligned = placementOf(trial, order == 0 ? 1 : 0, stacked);
        alignedFound = true;
    }

    if (!overlapFound && !alignedFound) return 0;
    // The overlap must win by more than the difference cut-off: shares of 12 and 8 with a cut-off
    // of 5 keep the aligned pair, since 12 is not above 13.
    if (overlapFound && (!alignedFound || overlap.overlapShare > aligned.overlapShare + values.differenceCutOff))
        placement = overlap;
    else placement = aligned;
    return 1;
}

} // namespace zorafit
