#pragma once

#include "part/ops/DefaultLead.h"
#include "platform/CString.h"

#include <cstdint>

// The tab values of a part-properties record (material and process).
struct CTabSettings {
    // 0 tab, 1 micro-weld.
    int32_t TabType = 0;
    float TabLength = 0.02f;
    int32_t TabInheritLead = 1;
    CDefaultLead TabLead;
    float WeldOffset = 0;
    float WeldDistance = 0;
    CString WeldProcess;
    int32_t AutoTab = 0;
    // 0 outlines, 1 interior paths, 2 all.
    int32_t AutoTabPath = 0;
    // 0 by distance, 1 a pair on opposite sides at the centre.
    int32_t AutoTabType = 0;
    // 0 X, 1 Y, 2 both.
    int32_t AutoTabDirection = 0;
    float AutoTabNomDist = 10;
    float AutoTabMinDist = 0.5f;
};
