/*
 * Closes a placed pair onto a shared cut by taking the overlap reported by the steps off the
 * second copy's coordinates, while the first copy stays put.
 */
#include "engine/profiles/pair/prepPairCommonCut.h"

#include <cmath>
#include <memory>

namespace zorafit {

void prepPairCommonCut(partToBeNested& part, const cmapPrepParams& run, const nestDrawing& offset, int kind,
                       int& arrangement, prepPairSteps& steps)
{
    if (run.exactDistance == 0 && run.commonPunch != 1) return;
    clusterElement* element = part.cluster ? part.cluster->members.at(0) : nullptr;
    if (!element || element->positionCount() < 2) return;
    const clusterElementPosn& first = element->positions[0];
    clusterElementPosn& second = element->positions[1];
    const double limit = 4.0 * run.resolution - 1e-6;
    // Places both copies afresh on each call, so the overlap along y is measured with the move
    // along x already made.
    auto overlap = [&](int mode) {
        std::unique_ptr<nestDrawing> a = cmapPlacedCopy(offset, first.angle, first.x, first.y, 1);
        std::unique_ptr<nestDrawing> b = cmapPlacedCopy(offset, second.angle, second.x, second.y, 2);
        return steps.commonCutOverlap(part, *a, *b, mode);
    };
    if (arrangement == 1 && (kind != 12 || part.commonEdge == 1)) {
        second.x -= overlap(1);
        if (kind == 7) arrangement = 2;
    }
    if (arrangement == 2) {
        double d = overlap(2);
        // At resolution 0.5 the limit is just under 2, so a reported 2.5 leaves y unchanged.
        if (kind == 7 && std::fabs(d) > limit) d = 0.0;
        second.y -= d;
    }
}

} // namespace zorafit
