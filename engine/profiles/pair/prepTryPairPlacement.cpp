#include "engine/profiles/pair/prepTryPairPlacement.h"

#include <algorithm>
#include <memory>

#include "engine/profiles/pair/prepPairSearch.h"

namespace zorafit {

namespace {

// A common cut no longer than this counts as none.
constexpr double cutTolerance = 1e-6;

// Without a cut in either order the pairs' fill decides: the second order stays only when it is
// better by the tolerance (for a kind-3 cluster by the ratio when the utilisations agree).
void keepBetterFilled(const partToBeNested& part, prepPairCutPass& pair, const prepPairCutPass& saved)
{
    const bool byRatio = part.cluster && part.cluster->kind == 3;
    if (!prepSecondOrderWins(byRatio, saved.utilisation, saved.ratio, pair.utilisation, pair.ratio)) pair = saved;
}

} // namespace

int prepTryPairPlacement(partToBeNested& part, const cmapPrepParams& run, const nestDrawing& offsetDrawing,
                         prepPairCutPass& pair, int& placed, double angle1, double angle2, int pass,
                         prepPairCutPass& saved, double& bestLength, int arrangement, prepCommonCutFinder& finder)
{
    const clusterElement* element = part.cluster ? part.cluster->members.find(0) : nullptr;
    for (int i = 0; element && i < 2 && i < element->positionCount(); ++i) {
        pair.x[i] += element->positions[static_cast<std::size_t>(i)].marginX;
        pair.y[i] += element->positions[static_cast<std::size_t>(i)].marginY;
    }
    pair.cut = prepCommonCut{};
    if (run.exactDistance == 1 || run.commonPunch == 1) {
        std::unique_ptr<nestDrawing> a = cmapPlacedCopy(offsetDrawing, angle1, pair.x[0], pair.y[0], 1);
        std::unique_ptr<nestDrawing> b = cmapPlacedCopy(offsetDrawing, angle2, pair.x[1], pair.y[1], 2);
        pair.cut = finder.find(part, *a, *b, arrangement);
    }
    placed = 1;
    if (!pair.cut.found) {
        pair.cut = prepCommonCut{};
        // A second order without a cut does not take over from a first that has one.
        if (pass == 0) saved = pair;
        else if (bestLength > cutTolerance) pair = saved;
        else keepBetterFilled(part, pair, saved);
        return 1;
    }

    // The second copy moves towards the first.
    double& moved = arrangement == 2 ? pair.y[1] : pair.x[1];
    const double fixed = arrangement == 2 ? pair.y[0] : pair.x[0];
    moved += moved >= fixed ? -pair.cut.overlap : pair.cut.overlap;
    const double length = pair.cut.length;
    if (pass == 0) {
        saved = pair;
        if (length > bestLength) bestLength = length;
        return 1;
    }
    if (std::max(length, bestLength) <= cutTolerance) {
        keepBetterFilled(part, pair, saved);
        bestLength = std::max(length, bestLength);
        return 1;
    }
    if (length > bestLength) bestLength = length;
    else if (length < bestLength || saved.utilisation >= pair.utilisation) pair = saved;
    return 1;
}

} // namespace zorafit
