#pragma once
#include "platform/CString.h"
#include "platform/Object.h"

#include <cstdint>

class CXmlDoc;

// A drawing layer and the process its entities are converted with.
class CLayerItem : public CObject {
    DECLARE_SERIAL(CLayerItem)
public:
    int32_t Process = 0;
    CString Name;
    int32_t Flag = 1;

    void Serialize(CArchive& ar) override;
    // A "Layer" child of the current element, its text the layer name.
    void WriteXml(CXmlDoc& xml) const;
    // Reads the next "Layer" child; 0 when there is none.
    int ReadXml(CXmlDoc& xml);
};

// Makes the layer record known to the archive reader.
void RegisterCadRecordClasses();
