#include "engine/profiles/pair/pairClusterSteps.h"

#include "engine/profiles/pair/cluPairOffsets.h"
#include "engine/profiles/pair/prepPairAngles.h"

namespace zorafit {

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

} // namespace zorafit
