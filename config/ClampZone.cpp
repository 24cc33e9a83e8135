/*
 * Holds one clamp zone and moves it to and from the binary archive and the XML element. Storing
 * and loading must keep the same field order, while the XML writer takes its order from
 * WriteFields. Reading XML clears the zone first, so absent data ends as zero.
 */
#include "config/ClampZone.h"

#include "common/XmlDoc.h"
#include "platform/Archive.h"

#include <cmath>

IMPLEMENT_SERIAL(CClampZone, CObject, 1)

void CClampZone::Clear()
{
    Enabled = 0;
    XMin = YMin = XMax = YMax = 0;
}

void CClampZone::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << Enabled << XMin << YMin << XMax << YMax;
    else
        ar >> Enabled >> XMin >> YMin >> XMax >> YMax;
}

bool CClampZone::IsUnused() const
{
    // A value that is not a number is written as 0, so here it counts as 0 too.
    const auto nearZero = [](double v) { return !(std::fabs(v) >= 0.001f); };
    return Enabled == 0 && nearZero(XMin) && nearZero(YMin) && nearZero(XMax) && nearZero(YMax);
}

int CClampZone::WriteXml(CXmlDoc& xml, int number, bool writeAll) const
{
    // A skipped zone still counts as success.
    if (!writeAll && IsUnused())
        return 1;
    xml.AddChildElem(u"ClampZone");
    WriteFields(
        number, [&](const char* name, int32_t v) { xml.SetChildAttribInt(CString(name), v); },
        [&](const char* name, double v) { xml.SetChildAttribDouble(CString(name), v, 5); });
    return 1;
}

int CClampZone::ReadXml(CXmlDoc& xml, int& number, double divisor)
{
    Clear();
    if (!xml.FindChildElem(u"ClampZone"))
        return 0;
    // An element without a Number attribute gives 0; without the element the caller's number stays
    // untouched.
    number = 0;
    int32_t n = 0;
    if (xml.GetChildAttribInt(u"Number", n))
        number = n;
    xml.GetChildAttribInt(u"Enabled", Enabled);
    // With a divisor of 25.4, a stored 254 becomes 10 inches; an absent attribute leaves the
    // cleared 0.
    auto coordinate = [&](const char16_t* name, float& into) {
        double v = 0;
        if (xml.GetChildAttribDouble(name, v))
            into = static_cast<float>(v / divisor);
    };
    coordinate(u"XMin", XMin);
    coordinate(u"YMin", YMin);
    coordinate(u"XMax", XMax);
    coordinate(u"YMax", YMax);
    return 1;
}
