#pragma once

// The common-cut trial of a pair whose cluster prefers common edges: each order's pair is moved
// together along the cut its copies share, and of the two orders the one with the longer common
// cut stays (on equal length the better-filled one, the first order on a tie).

#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/profiles/prep/cmapPartBuild.h"
#include "engine/profiles/parts/partToBeNested.h"

namespace zorafit {

// The cut two placed copies share: how far the second may move onto the first, and its length.
struct prepCommonCut {
    bool found = false;
    double overlap = 0.0;
    double length = 0.0;
};

// Finds the cut between the copies' outlines in their arrangement (1 side by side, 2 stacked).
// By default none is found.
class prepCommonCutFinder {
public:
    virtual ~prepCommonCutFinder() = default;
    virtual prepCommonCut find(partToBeNested&, const nestDrawing& /*first*/, const nestDrawing& /*second*/,
                               int /*arrangement*/)
    {
        return {};
    }
};

// One order's pair: the copies' positions, its utilisation and box ratio, and its cut.
struct prepPairCutPass {
    double x[2] = {0.0, 0.0};
    double y[2] = {0.0, 0.0};
    double utilisation = 0.0;
    double ratio = 0.0;
    prepCommonCut cut;
};

// Pass 0 or 1 of the trial on pair (the copies' positions before their margins, at angle1 and
// angle2): the positions are raised by element 0's margins and, with exact distance or common
// punch, the second copy moves onto the first by the cut's overlap (along y when stacked). On
// pass 0 the pair is kept in saved; on pass 1 a shorter cut than the best so far (or none, after
// a pass 0 with a cut), or an equal one filling its box no better, puts pass 0's pair back; with
// no cut longer than 1e-6 in either pass, pass 0's pair comes back unless pass 1's fills its box
// better by 1e-6 (a kind-3 cluster's by its ratio when the utilisations agree). placed becomes 1;
// bestLength follows the longest cut. Result 1.
int prepTryPairPlacement(partToBeNested& part, const cmapPrepParams& run, const nestDrawing& offsetDrawing,
                         prepPairCutPass& pair, int& placed, double angle1, double angle2, int pass,
                         prepPairCutPass& saved, double& bestLength, int arrangement, prepCommonCutFinder& finder);

} // namespace zorafit
