#pragma once

#include "platform/CString.h"

#include <cstdint>

// The lead settings of the machine configuration, as applied to a new path. The configuration
// fills it from its own default-lead record, which the part model cannot name.
struct CLeadSettings {
    int32_t LICustom = 0;
    CString LIName;
    float LILength = 0;
    int32_t LIAngle = 90;
    int32_t LIExactStop = 0;
    int16_t LIFeed = 100;
    // 1: LIFeed is a percentage of the process feed.
    int32_t LIFeedMode = 1;
    float LOLength = 0;
    int32_t LOAngle = 0;
    int32_t LOCustom = 0;
    CString LOName;
};
