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
    return contourSetBuildForPart(first, second, mode, cut) ? cut.overlap : 0.0;
}

bool pairClusterSteps::computePairOffsets(partToBeNested& part, const nestDrawing& cluster,
                                          const nestDrawing& offsetCluster, double& columnStep, double& rowStep)
{
    return cluComputePairOffsets(part, params_, cluster, offsetCluster, *this, columnStep, rowStep) == 1;
}

bool pairClusterSteps::findBestPairAngle(partToBeNested& part, const nestDrawing& pairDrawing)
{
    return geometry_ && cluFindBestPairAngle(part, pairDrawing, params_, *geometry_, *this) == 1;
}

bool pairClusterSteps::choosePairAngle(partToBeNested& part, double& angle)
{
    prepPairAngleChoice choice;
    // Without the member's drawing only the list decides; no half-turn pair leaves the first
    // list angle to the caller.
    if (prepChoosePairAngles(part, false, nullptr, choice) != 1) return false;
    if (choice.found != 1 && part.angles.size() != 1) return false;
    angle = choice.first;
    return true;
}

prepCommonCut pairCommonCutFinder::find(partToBeNested&, const nestDrawing& first, const nestDrawing& second,
                                        int arrangement)
{
    contourCommonCut cut;
    if (!contourSetBuildForPart(first, second, arrangement == 2 ? commonCutStacked : commonCutSideBySide, cut))
        return {};
    // The trial moves the second copy towards the first by this much, whichever side it lies.
    return {true, std::fabs(cut.overlap), cut.length};
}

} // namespace zorafit
