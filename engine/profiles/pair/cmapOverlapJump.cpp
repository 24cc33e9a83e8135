#include "engine/profiles/pair/cmapOverlapJump.h"

#include <algorithm>

#include "engine/profiles/pair/cmapPairTrials.h"

namespace zorafit {

namespace {

// The best-filled placement over the rows lo, lo + stride, ... up to hi; a later row replaces
// the best only when it fills its box better. found stays false when none fits.
cmapOverlapShift bestOfRows(const cellMap& working, const cellMap& first, const cellMap& second, double area,
                            const cmapPairParams& params, int lo, int hi, int stride, bool& found)
{
    cmapOverlapShift best;
    best.row = lo;
    found = false;
    for (int r = lo; r <= hi; r += stride) {
        cmapOverlapShift shift;
        if (!cmapTryOverlapShift(working, first, second, area, params, r, shift)) continue;
        if (!found || shift.utilisation > best.utilisation + 1e-6) {
            best = shift;
            found = true;
        }
    }
    return best;
}

} // namespace

int cmapPairOverlapJump(const cellMap& first, const cellMap& second, const cmapPairParams& params, double area,
                        double cutOff, cmapPairTrial& trial)
{
    int rows = first.rows;
    if (rows == 0 || first.columns == 0 || rows >= 20000 || first.columns >= 20000) return 0;
    cellMapPtr working = cmapWorkingMapWith(3 * rows, 3 * first.columns, first, rows + 1, 1);
    if (!working) return 0;
    int jump = std::max(params.jumpStep, 1);
    int lo = 2;
    int hi = 2 * rows;
    bool found = false;
    while (hi - lo > 20) {
        int stride = std::max((hi - lo) / jump, 1);
        int best = bestOfRows(*working, first, second, area, params, lo, hi, stride, found).row;
        if (stride == 1) {
            lo = hi = best;
            break;
        }
        // The next range lies around the best row and inside this one, so that the second copy
        // stays on the working map and every pass narrows, whatever the jump step.
        int nextLo = best == lo ? best + 1 : best - stride + 1;
        int nextHi = best + stride - 1;
        lo = std::clamp(nextLo, lo, hi);
        hi = std::clamp(nextHi, lo, hi);
    }
    cmapOverlapShift best = bestOfRows(*working, first, second, area, params, lo, hi, 1, found);
    if (!found || best.boxArea <= 0.0) {
        trial.utilisation = 0.0;
        return 0;
    }
    trial.shift = best.column - 1;
    trial.rowShift = best.row - rows - 1;
    trial.boxArea = best.boxArea;
    trial.overlapArea = best.overlapArea;
    trial.utilisation = area * 100.0 / best.boxArea;
    return trial.utilisation >= cutOff ? 1 : 0;
}

} // namespace zorafit
