/*
 * Answers the pair search's questions by passing them to the common-cut, offset and angle routines
 * and reducing their results to a flag or a single value. The offset and angle searches also
 * receive this object, so they can put their own questions back to it.
 */
#include "engine/profiles/pair/pairClusterSteps.h"

#include <cmath>

#include "engine/geometry/travel/contourSetCommonCut.h"
#include "engine/profiles/pair/cluPairOffsets.h"
#include "engine/profiles/pair/prepPairAngles.h"

namespace zorafit {

double pairClusterSteps::commonCutOverlap(partToBeNested&, const nestDrawing& first, const nestDrawing& second,
                                          int mode)
{
    contourCommonCut cut;
    // The overlap keeps its sign here, unlike in the finder below, which gives its magnitude.
    return contourSetBuildForPart(first, second, mode, cut) ? cut.overlap : 0.0;
}

bool pairClusterSteps::computePairOffsets(partToBeNested& part, const nestDrawing& cluster,
                                          const nestDrawing& offsetCluster, double& columnStep, double& rowStep)
{
    return cluComputePairOffsets(part, params_, cluster, offsetCluster, *this, columnStep, rowStep) == 1;
}

bool pairClusterSteps::findBestPairAngle(partToBeNested& part, const nestDrawing& pairDrawing)
{
    // The null test must come first, since the geometry is dereferenced in the call.
    return geometry_ && cluFindBestPairAngle(part, pairDrawing, params_, *geometry_, *this) == 1;
}

bool pairClusterSteps::choosePairAngle(partToBeNested& part, const nestDrawing& member, double& angle)
{
    prepPairAngleChoice choice;
    // On failure the caller's angle is left untouched.
    if (prepChoosePairAngles(part, false, &member, choice) != 1) return false;
    // The first of a half-turn pair, else the single angle the member sits best at.
    angle = choice.found == 1 ? choice.first : choice.single;
    return true;
}

prepCommonCut pairCommonCutFinder::find(partToBeNested&, const nestDrawing& first, const nestDrawing& second,
                                        int arrangement)
{
    contourCommonCut cut;
    // Arrangement 2 is the stacked pair and every other value counts as side by side. Without a
    // common cut the default result goes back.
    if (!contourSetBuildForPart(first, second, arrangement == 2 ? commonCutStacked : commonCutSideBySide, cut))
        return {};
    // The trial moves the second copy towards the first by this much, whichever side it lies.
    return {true, std::fabs(cut.overlap), cut.length};
}

} // namespace zorafit
