#pragma once

#include "platform/Object.h"

#include <cstdint>

class CArchive;
class CXmlDoc;

// Ramped start or end of a path, or a ramp into or out of a corner: the feed changes over a few
// short segments, one feed value per segment.
class CRampSEData : public CObject {
    DECLARE_SERIAL(CRampSEData)
public:
    static constexpr int kMaxSegments = 5;

    int16_t NumSegments = 3;   // 1 to 5, one per value
    float Length = 0.01f;      // of one segment, inches
    float Scale = 1.0f;        // kept by archives and copies; the XML form leaves it out
    int32_t FeedrateUnits = 0; // 0: values are percent of the process feed; else inches per minute
    int32_t Value1 = 80;
    int32_t Value2 = 50;
    int32_t Value3 = 20;
    int32_t Value4 = 0;
    int32_t Value5 = 0;
    int32_t AuxCut = 0;

    CRampSEData() = default;
    void Copy(const CRampSEData& other);
    bool operator==(const CRampSEData& other) const;

    // Feed of segment 1 to 5; 0 outside that range.
    int32_t GetValue(int segment) const;
    void SetValue(int segment, int32_t value);

    // The children of the ramp element that the caller has added and entered.
    void WriteXml(CXmlDoc& doc) const;
    // Reads inside the entered ramp element; a missing child keeps its value.
    void ReadXml(CXmlDoc& doc);

    // Archive form; stores with the current schema, reads any older one. Called directly (not
    // through an object read) it takes the current layout.
    void Serialize(CArchive& ar) override;
};
