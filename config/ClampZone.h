#pragma once
#include "platform/Object.h"

#include <cstdint>

class CXmlDoc;

// One clamp zone of the machine table; its number is its place in the list (1-based).
class CClampZone : public CObject {
    DECLARE_SERIAL(CClampZone)
public:
    int32_t Enabled = 0;
    float XMin = 0, YMin = 0, XMax = 0, YMax = 0; // inches

    void Clear();
    void Copy(const CClampZone& other) { *this = other; }
    void Serialize(CArchive& ar) override;
    // The "ClampZone" child element of the nest files; coordinates are divided by `divisor` on
    // reading (the caller's unit factor).
    int ReadXml(CXmlDoc& xml, int& number, double divisor);
    // Writes nothing for an unused zone unless `writeAll`.
    int WriteXml(CXmlDoc& xml, int number, bool writeAll) const;
    // Off, with every coordinate within 0.001 of 0 (or not a number, which is written as 0).
    bool IsUnused() const;
    // The element's attributes in their written order, to `integer(name, value)` for the number
    // and the switch and `real(name, value)` for the corners: every writer of a zone lists them
    // from here.
    template <class Integer, class Real> void WriteFields(int number, Integer&& integer, Real&& real) const
    {
        integer("Number", int32_t(number));
        integer("Enabled", Enabled);
        real("XMin", double(XMin));
        real("YMin", double(YMin));
        real("XMax", double(XMax));
        real("YMax", double(YMax));
    }
};
