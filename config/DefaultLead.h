#pragma once
#include "platform/CString.h"
#include "platform/Object.h"

#include <cstdint>

class CLaserReg;
class CLeadInOutData;
class CXmlDoc;

// One lead-in and lead-out setting of a default part-property set.
class CDefaultLead : public CObject {
    DECLARE_SERIAL(CDefaultLead)
public:
    float LILength = 0;
    int32_t LIAngle = 0;
    int32_t LIFeed = 0;     // magnitude
    int32_t LIFeedMode = 0; // 1: LIFeed is a percentage of the process feed; 0: inches per minute
    int32_t LIExactStop = 0;
    float LOLength = 0;
    int32_t LICustom = 0;
    int32_t LOCustom = 0;
    int32_t LOAngle = 0;
    CString LIName;
    CString LOName;

    // The initialisers above are the CAD lead values of settings never changed; SetDefaults
    // takes those of a settings record.
    CDefaultLead() = default;
    // The interior CAD lead values of the settings.
    void SetDefaults(const CLaserReg& settings);
    void Copy(const CDefaultLead& other) { *this = other; }
    // The lead of a path as a default.
    void FromLeadData(const CLeadInOutData& lead);
    // The lead form inside the caller's entered group element.
    void WriteXml(CXmlDoc& xml) const;
    void ReadXml(CXmlDoc& xml);
    void Serialize(CArchive& ar) override;
};
