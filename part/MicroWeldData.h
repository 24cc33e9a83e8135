#pragma once

#include "platform/CString.h"
#include "platform/Object.h"

class CXmlDoc;

// A micro-weld on an element: where the weld gap starts and where cutting restarts.
class CMicroWeldData : public CObject {
    DECLARE_SERIAL(CMicroWeldData)
public:
    float WeldOffset = 0;
    float WeldDistance = 0;
    CString WeldProcess;
    float WeldStartX = 0;
    float WeldStartY = 0;
    float WeldRestartX = 0;
    float WeldRestartY = 0;

    CMicroWeldData() = default;
    void Copy(const CMicroWeldData& other) { *this = other; }
    CMicroWeldData(const CMicroWeldData&) = default;
    CMicroWeldData& operator=(const CMicroWeldData&) = default;
    bool operator==(const CMicroWeldData& o) const;

    void WriteXml(CXmlDoc& doc) const;
    bool ReadXml(CXmlDoc& doc);
    // Archive form, read and stored.
    void Serialize(CArchive& ar) override;
};
