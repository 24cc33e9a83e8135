#pragma once
#include "engine/base/clonePtr.h"
#include "part/RampSEData.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <cstdint>

// Slug-cut parameters: cuts that chop the slugs of the parts' holes. The settings record keeps two
// of them as byte images.
class CSlugCutParms : public CObject {
public:
    int32_t Status = 0;
    int32_t ParallelX = 0;
    float MinY = 1.0f, MaxY = 6.0f;
    int32_t ParallelY = 0;
    float MinX = 1.0f, MaxX = 6.0f;
    float PierceDist = 0.1f, EndDist = 0.003f;
    int32_t Process = 0;
    int32_t RampStartStatus = 0;
    clonePtr<CRampSEData> RampStart;
    int32_t RampEndStatus = 0;
    clonePtr<CRampSEData> RampEnd;
    int32_t OptGas = 0, OptStandoff = 0;
};

// PVC etching parameters.
struct CPVCEtchData {
    int32_t Status = 0;
    int32_t EtchHole = 0;       // 0 etch the entire part, 1 etch a vent hole
    float HoleDiameter = 0.25f; // inches
    int32_t Process = 1;
    int32_t RaiseHead = 1;
};

// The identification etched on each sheet.
struct SheetEtchIdSettings {
    int32_t Status = 0;
    int32_t UseName = 1; // etch the nest or sheet name instead of Text
    CString Text;
    int32_t Process = 1;
    CString Font = u"SimpleFont";
    float Height = 0.25f;
    float Width = 5.0f;
    int32_t Location = 0;
};
