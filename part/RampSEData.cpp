/*
 * Holds the values of a ramp and moves them to and from two stored forms, XML child elements and a
 * binary archive. The XML side reaches the five segment values by number through `GetValue` and
 * `SetValue`, while the archive streams the fields directly in a fixed order and uses a schema
 * number to tell older records apart.
 */
#include "part/RampSEData.h"

#include "common/XmlDoc.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(CRampSEData, CObject, VERSIONABLE_SCHEMA | 2)

namespace {
// Schema that brought the auxiliary-cut flag.
constexpr uint32_t kSchemaAuxCut = 2;
constexpr uint32_t kNoSchema = 0xFFFFFFFFu;
} // namespace

void CRampSEData::Copy(const CRampSEData& other) { *this = other; }

// Numbers are compared exactly, so a length rounded to five decimals by the XML form can differ
// from its source.
bool CRampSEData::operator==(const CRampSEData& o) const
{
    return NumSegments == o.NumSegments && Length == o.Length && Scale == o.Scale && FeedrateUnits == o.FeedrateUnits &&
           Value1 == o.Value1 && Value2 == o.Value2 && Value3 == o.Value3 && Value4 == o.Value4 && Value5 == o.Value5 &&
           AuxCut == o.AuxCut;
}

// Segments count from 1; any other number reads as 0 here and is ignored by `SetValue`.
int32_t CRampSEData::GetValue(int segment) const
{
    switch (segment) {
    case 1:
        return Value1;
    case 2:
        return Value2;
    case 3:
        return Value3;
    case 4:
        return Value4;
    case 5:
        return Value5;
    default:
        return 0;
    }
}

void CRampSEData::SetValue(int segment, int32_t value)
{
    switch (segment) {
    case 1:
        Value1 = value;
        break;
    case 2:
        Value2 = value;
        break;
    case 3:
        Value3 = value;
        break;
    case 4:
        Value4 = value;
        break;
    case 5:
        Value5 = value;
        break;
    default:
        break;
    }
}

void CRampSEData::WriteXml(CXmlDoc& doc) const
{
    doc.AddChildElemInt(u"NumSegments", NumSegments);
    doc.AddChildElemDouble(u"Length", Length, 5);
    doc.AddChildElemInt(u"FeedrateUnits", FeedrateUnits);
    doc.AddChildElemInt(u"AuxCut", AuxCut);
    for (int i = 1; i <= kMaxSegments; ++i)
        doc.AddChildElemInt(CString::Formatted(u"Value%i", i), GetValue(i));
}

void CRampSEData::ReadXml(CXmlDoc& doc)
{
    doc.FindChildShort(u"NumSegments", NumSegments, true);
    doc.FindChildFloat(u"Length", Length, true);
    doc.FindChildInt(u"FeedrateUnits", FeedrateUnits, true);
    doc.FindChildInt(u"AuxCut", AuxCut, true);
    for (int i = 1; i <= kMaxSegments; ++i) {
        // Starting from the current value means `SetValue` changes nothing when the lookup leaves
        // `v` alone.
        int32_t v = GetValue(i);
        doc.FindChildInt(CString::Formatted(u"Value%i", i), v, true);
        SetValue(i, v);
    }
}

void CRampSEData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << NumSegments << Length << Scale << FeedrateUnits << Value1 << Value2 << Value3 << Value4 << Value5
           << AuxCut;
        return;
    }
    uint32_t schema = ar.GetObjectSchema();
    // A record without a schema number is read as the current layout, auxiliary-cut flag included.
    if (schema == kNoSchema)
        schema = RUNTIME_CLASS(CRampSEData)->StoredSchema();
    if (schema > RUNTIME_CLASS(CRampSEData)->StoredSchema())
        ar.Fail(CArchiveException::badSchema); // written by a newer program
    // The order must mirror the storing branch. `AuxCut` comes last because records of schema 1
    // end before it; for those the flag keeps its present value.
    ar >> NumSegments >> Length >> Scale >> FeedrateUnits >> Value1 >> Value2 >> Value3 >> Value4 >> Value5;
    if (schema >= kSchemaAuxCut)
        ar >> AuxCut;
}
