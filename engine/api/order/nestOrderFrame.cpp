/*
 * Range-checks part values and stores an accepted one through the field reference, while a refusal
 * warns with the engine's currentPartName, which the caller must have set beforehand.
 */
#include "engine/api/order/nestOrderFrame.h"

namespace zorafit {

void nestStoreStepAngle(double& field, double angle)
{
    const std::string& part = nestCurrentEngine().currentPartName;
    // The negated comparison refuses NaN as well as zero and negative angles; 360 itself passes,
    // 361 does not.
    if (!(angle > 0.0)) nestWarn(nestMsgStepAngleTooSmall, nestSeverity::warning, part);
    else if (angle > 360.0001) nestWarn(nestMsgStepAngleTooBig, nestSeverity::warning, part);
    else field = angle;
}

void nestStoreGrain(grainDirection& field, int character)
{
    int grain = nestGrainCode(character);
    if (grain == 0) nestWarn(nestMsgPartGrain, nestSeverity::warning, nestCurrentEngine().currentPartName);
    else field = static_cast<grainDirection>(grain);
}

void nestStorePriority(std::int32_t& field, int priority, nestSeverity severity)
{
    if (priority < 0) {
        nestWarn(nestMsgPriorityTooSmall, severity, nestCurrentEngine().currentPartName);
        // Here a refused value still changes the field: -3 is stored as 0.
        field = 0;
    } else {
        field = priority;
    }
}

bool nestStoreFitType(std::int32_t& field, int fitType, nestSeverity severity)
{
    if (fitType < 1 || fitType > 5) {
        nestWarn(nestMsgFitType, severity, nestCurrentEngine().currentPartName);
        return false;
    }
    field = fitType;
    return true;
}

} // namespace zorafit
