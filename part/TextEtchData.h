#pragma once

#include "platform/CString.h"
#include "platform/Object.h"

#include <cstdint>

class CXmlDoc;

// The etched text of a text feature, with its counter when it numbers parts.
class CTextEtchData : public CObject {
    DECLARE_SERIAL(CTextEtchData)
public:
    CString Text;
    CString Font = CString(u"Simple");
    float Height = 1.0f;
    int32_t Angle = 0;
    float CenterX = 0;
    float CenterY = 0;
    int32_t Complex = 0;
    int32_t PartNumber = 0;
    int32_t OrderNumber = 0;
    int32_t Start = 1;
    int32_t Repeat = 1;
    int32_t Increment = 1;
    int32_t End = 9;
    int32_t CurValue = 1;
    int32_t CurRepeat = 1;
    int32_t NumDigits = 1;

    CTextEtchData() = default;
    CTextEtchData(const CTextEtchData&) = default;
    CTextEtchData& operator=(const CTextEtchData&) = default;
    void Copy(const CTextEtchData& other) { *this = other; }
    bool operator==(const CTextEtchData& o) const;

    // An "EtchText" child with attributes only; the current element stays current.
    void WriteXml(CXmlDoc& doc) const;
    // Reads the next "EtchText" child; false (defaults kept) when there is none.
    bool ReadXml(CXmlDoc& doc);
    // Archive form of older part files: text, height, angle and centre.
    void Serialize(CArchive& ar) override;

    // Counter and order-number text.
    void FormatCounter();
    void AdvanceCounter();
    void SetOrderPlaceholder();
};
