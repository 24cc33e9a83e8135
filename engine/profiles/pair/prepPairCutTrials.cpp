/*
 * Runs the common-cut trial over each arrangement the kind allows and keeps the better outcome.
 * The orders found by the pair search become placements in drawing units, which go one after
 * another through the trial with the arrangement's running best; the survivor is then compared
 * with that of the other arrangement.
 */
#include "engine/profiles/pair/prepPairCutTrials.h"

namespace zorafit {

namespace {

prepPairCutPass passOf(const prepPairPlacement& pair, const clusterElementPosn (&base)[2], double cellSize)
{
    prepPairCutPass pass;
    for (int i = 0; i < 2; ++i) {
        pass.x[i] = base[i].translateX;
        pass.y[i] = base[i].translateY;
        if (i == pair.moved) {
            // With a shift of 30 cells of 0.5, the searched copy moves by 15 and the other stays
            // at its base.
            pass.x[i] += pair.columnShift * cellSize;
            pass.y[i] += pair.rowShift * cellSize;
        }
    }
    pass.utilisation = pair.utilisation;
    pass.ratio = pair.ratio;
    return pass;
}

} // namespace

bool prepPairCutTrials(int kind, partToBeNested& part, const cmapPrepParams& run, const nestDrawing& offsetDrawing,
                       const cellMap& first, const cellMap& second, const prepPairSearchValues& values,
                       const prepPairOrders& orders, const clusterElementPosn (&base)[2], prepCommonCutFinder& finder,
                       prepPairCutPass& trial, int& arrangement)
{
    bool kept = false;
    for (const bool stacked : {true, false}) {
        if ((kind == 1 && !stacked) || (kind == 2 && stacked)) continue;
        bool found[2] = {false, false};
        prepPairPlacement pairs[2];
        prepPairOrderPlacements(stacked, first, second, values, orders, found, pairs);
        // Declared inside the loop so that each arrangement starts its comparison afresh.
        prepPairCutPass pair, saved;
        double bestLength = 0.0;
        int pass = 0, placed = 0;
        for (int order = 0; order < 2; ++order) {
            if (!found[order]) continue;
            pair = passOf(pairs[order], base, values.cellSize);
            prepTryPairPlacement(part, run, offsetDrawing, pair, placed, base[0].angle, base[1].angle, pass, saved,
                                 bestLength, stacked ? 2 : 1, finder);
            // Counts the orders that were found, not the order index, so the first one tried is
            // pass 0 even if it is order 1.
            ++pass;
        }
        if (pass == 0) continue;
        // Stacked comes first, so a full tie keeps it.
        const bool better = !kept || pair.cut.length > trial.cut.length + 1e-6 ||
                            (pair.cut.length >= trial.cut.length - 1e-6 &&
                             prepBesideWins(trial.utilisation, trial.ratio, pair.utilisation, pair.ratio));
        if (better) {
            trial = pair;
            arrangement = stacked ? 2 : 1;
            kept = true;
        }
    }
    return kept;
}

} // namespace zorafit
