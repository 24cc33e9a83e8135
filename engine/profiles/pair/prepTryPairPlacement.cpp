#include "engine/profiles/pair/prepTryPairPlacement.h"

#include <memory>

namespace zorafit {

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
        else if (bestLength > 0.0) pair = saved;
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
    if (length > bestLength) bestLength = length;
    else if (length < bestLength || saved.utilisation >= pair.utilisation) pair = saved;
    return 1;
}

} // namespace zorafit
