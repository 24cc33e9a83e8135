#include "engine/api/order/nestOrderFrame.h"

namespace zorafit {

void nestStoreStepAngle(double& field, double angle)
{
    const std::string& part = nestCurrentEngine().currentPartName;
    if (!(angle > 0.0))
        nestWarn(619, 2, part);
    else if (angle > 360.0001)
        nestWarn(618, 2, part);
    else
        field = angle;
}

void nestStoreGrain(std::int32_t& field, int character)
{
    int grain = nestGrainCode(character);
    if (grain == 0)
        nestWarn(620, 2, nestCurrentEngine().currentPartName);
    else
        field = grain;
}

void nestStorePriority(std::int32_t& field, int priority, int severity)
{
    if (priority < 0) {
        nestWarn(621, severity, nestCurrentEngine().currentPartName);
        field = 0;
    } else {
        field = priority;
    }
}

bool nestStoreFitType(std::int32_t& field, int fitType, int severity)
{
    if (fitType < 1 || fitType > 5) {
        nestWarn(622, severity, nestCurrentEngine().currentPartName);
        return false;
    }
    field = fitType;
    return true;
}

} // namespace zorafit
