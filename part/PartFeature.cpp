/*
 * Keeps a feature's optional records in step with the flags and values that announce them, copies
 * features, and writes and reads them in the XML part file. The clearing methods drop a record
 * together with its flag or value, which the writer and the queries rely on. ReadXml takes its
 * values in an order that matters: the flags decide whether a text record is read, the offset
 * whether offset features are, and the extents are computed once the elements are there.
 */
#include "part/PartFeature.h"

#include "common/MachineKind.h"
#include "common/XmlDoc.h"
#include "part/LeadInOutData.h"
#include "part/PartServices.h"
#include "part/PartXml.h"

#include <cmath>

// 13 is the newest feature schema the archive reader accepts, since ReadSchema compares against
// it. VERSIONABLE_SCHEMA lets older schemas through to Serialize, so a new one needs both a higher
// number here and a branch there.
IMPLEMENT_SERIAL(CPartFeature, CObject, VERSIONABLE_SCHEMA | 13)

namespace {
// Offsets at or below this are no offset at all.
constexpr float kOffsetEpsilon = 0.001f;
} // namespace

CPartFeature::~CPartFeature() { Clear(); }

// Without a lead-in the lead point is the start point, so X and Y have to be set before the call.
void CPartFeature::ClearLeadIn()
{
    Lead.LeadIn.RemoveAll();
    Lead.LeadInStartX = X;
    Lead.LeadInStartY = Y;
}

void CPartFeature::ClearLeadOut()
{
    Lead.LeadOut.RemoveAll();
    Lead.CustomLeadOut = 0;
}

// Flag and record go together: the writer and UsesAuxRampStart need both before they count the
// ramp.
void CPartFeature::RemoveRampStart()
{
    RampStart.reset();
    Opt &= ~FeatureFlag::RampedStart;
}

void CPartFeature::RemoveRampEnd()
{
    RampEnd.reset();
    Opt &= ~FeatureFlag::RampedEnd;
}

void CPartFeature::ClearOffsetFeatures()
{
    OffsetFeatures.RemoveAll();
    Offset = 0;
}

void CPartFeature::Clear()
{
    ClearLeadIn();
    ClearLeadOut();
    RemoveRampStart();
    RemoveRampEnd();
    ClearOffsetFeatures();
    EtchText.reset();
    VectorList.RemoveAll();
}

CPartFeature::CPartFeature(const CPartFeature&) = default;
CPartFeature& CPartFeature::operator=(const CPartFeature&) = default;

// Copies everything except what belongs to the target alone: it keeps its own CutterComp and ends
// without offset features. The test for self-copy is needed because the last step would otherwise
// clear the feature's own offset features.
void CPartFeature::Copy(const CPartFeature& source)
{
    if (&source == this)
        return;
    const int32_t ownCutterComp = CutterComp;
    *this = source;
    CutterComp = ownCutterComp;
    ClearOffsetFeatures();
}

// Goes through Copy, so a clone has no offset features and keeps the CutterComp of a newly made
// feature.
std::unique_ptr<CPartFeature> CPartFeature::Clone() const
{
    auto f = std::make_unique<CPartFeature>();
    f->Copy(*this);
    return f;
}

bool CPartFeature::HasOffsetFeatures() const { return std::fabs(Offset) > kOffsetEpsilon && !OffsetFeatures.IsEmpty(); }

// An etch process does not use this pierce even when the flag is set.
bool CPartFeature::UsesPierceT2(const tarnex::part::CPartServices& services) const
{
    return (Opt & FeatureFlag::PierceT2) && !IsEtchProcess(services);
}

// Holds by the flag alone, or without it for an etch process on a machine that etches with G85.
bool CPartFeature::UsesPierceT3(const tarnex::part::CPartServices& services) const
{
    return (Opt & FeatureFlag::PierceT3) || (IsEtchProcess(services) && services.MachineInfo().EtchWithG85());
}

bool CPartFeature::UsesAuxRampStart(const tarnex::part::CPartServices& services) const
{
    return tarnex::IsMachine(services.MachineInfo().MachineType(), tarnex::MachineKind::RV10_160i) &&
           (Opt & FeatureFlag::RampedStart) && RampStart && RampStart->AuxCut != 0;
}

// Part file form.

void CPartFeature::WriteXml(CXmlDoc& doc) const
{
    using namespace tarnex::part;
    doc.AddChildElem(u"Feature");
    doc.IntoElem();
    // Tells ReadXml that Type is already in the current numbering and must not be shifted.
    doc.SetAttribInt(u"Ver", 1);
    doc.SetAttribInt(u"Type", Type);
    doc.SetAttribInt(u"CutterComp", CutterComp);
    doc.SetAttribHex(u"Opt", Opt);
    doc.SetAttribInt(u"M38P", M38P);
    doc.SetAttribInt(u"Feedrate", Feedrate);
    doc.SetAttribInt(u"CCW", CCW);
    SetFloat(doc, u"X", X);
    SetFloat(doc, u"Y", Y);
    doc.SetAttribInt(u"Open", Open);
    SetFloat(doc, u"LeadX", Lead.LeadInStartX);
    SetFloat(doc, u"LeadY", Lead.LeadInStartY);
    doc.SetAttribInt(u"LeadOutAngle", Lead.LeadOutAngle);
    SetFloat(doc, u"LeadOutLen", Lead.LeadOutLength);
    if (Lead.CustomLeadIn != 0)
        doc.SetAttribInt(u"CustomLI", Lead.CustomLeadIn);
    if (!Lead.LeadInName.IsEmpty())
        doc.SetAttrib(u"CustomLIName", Lead.LeadInName);
    SetFloat(doc, u"LILen", Lead.LeadInLength);
    doc.SetAttribInt(u"LIAngle", Lead.LeadInAngle);
    doc.SetAttribInt(u"LIExact", Lead.LeadInExact);
    doc.SetAttribInt(u"LIFeed", Lead.LeadFeed);
    doc.SetAttribInt(u"Outline", Outline);
    SetFloat(doc, u"MinX", Extents.MinX);
    SetFloat(doc, u"MaxX", Extents.MaxX);
    SetFloat(doc, u"MinY", Extents.MinY);
    SetFloat(doc, u"MaxY", Extents.MaxY);
    // The lead-out's start values are written only for a custom lead-out.
    if (Lead.CustomLeadOut != 0) {
        doc.SetAttribInt(u"CustomLO", Lead.CustomLeadOut);
        SetFloat(doc, u"StartDistance", StartDistance);
        SetFloat(doc, u"StartAngle", StartAngle);
        SetFloat(doc, u"LeadOutStartX", Lead.LeadOutStartX);
        SetFloat(doc, u"LeadOutStartY", Lead.LeadOutStartY);
    }
    if (!Lead.LeadOutName.IsEmpty())
        doc.SetAttrib(u"CustomLOName", Lead.LeadOutName);
    SetFloat(doc, u"Area", Area);
    // Decided once for both the attribute and the list below, because ReadXml looks for the list
    // only when it finds an offset above the limit.
    const bool offsets = HasOffsetFeatures();
    if (offsets)
        SetFloat(doc, u"Offset", Offset);

    WriteXmlList(doc, u"VectorList", VectorList, true);
    WriteXmlList(doc, u"LeadInList", Lead.LeadIn);
    WriteXmlList(doc, u"LeadOutList", Lead.LeadOut);
    if ((Opt & FeatureFlag::RampedStart) && RampStart)
        WriteRampElement(doc, u"RampStart", *RampStart);
    if ((Opt & FeatureFlag::RampedEnd) && RampEnd)
        WriteRampElement(doc, u"RampEnd", *RampEnd);
    if (Opt & FeatureFlag::Text) {
        // A text feature always carries its text record; an empty one stands in when it is missing.
        const CTextEtchData empty;
        (EtchText ? *EtchText : empty).WriteXml(doc);
    }
    if (offsets)
        WriteXmlList(doc, u"OffsetFeatures", OffsetFeatures);
    doc.OutOfElem();
}

// Reads the next Feature child and returns false, with the feature unchanged, when there is none.
// IntoElem and OutOfElem have to stay paired, so that the caller can go on with the next element.
bool CPartFeature::ReadXml(CXmlDoc& doc, const tarnex::part::CPartServices& services)
{
    if (!doc.FindChildElem(u"Feature"))
        return false;
    doc.IntoElem();
    // Starts at 0 so that a file without the attribute counts as an older one, whose type 9
    // becomes 13.
    int32_t ver = 0;
    doc.GetAttribInt(u"Ver", ver);
    doc.GetAttribByte(u"Type", Type);
    if (ver < 1 && Type > 7)
        Type += 4; // older files numbered 8 processes per bank
    doc.GetAttribInt(u"CutterComp", CutterComp);
    // Read through a signed variable, which the call needs; the cast keeps all 32 bits. It has to
    // come before the text record, which is read only if its flag is set.
    int32_t opt = static_cast<int32_t>(Opt);
    if (doc.GetAttribInt(u"Opt", opt))
        Opt = static_cast<uint32_t>(opt);
    doc.GetAttribInt(u"M38P", M38P);
    doc.GetAttribInt(u"Feedrate", Feedrate);
    doc.GetAttribInt(u"CCW", CCW);
    doc.GetAttribFloat(u"X", X);
    doc.GetAttribFloat(u"Y", Y);
    doc.GetAttribInt(u"Open", Open);
    doc.GetAttribFloat(u"LeadX", Lead.LeadInStartX);
    doc.GetAttribFloat(u"LeadY", Lead.LeadInStartY);
    doc.GetAttribInt(u"LeadOutAngle", Lead.LeadOutAngle);
    doc.GetAttribFloat(u"LeadOutLen", Lead.LeadOutLength);
    doc.GetAttribInt(u"CustomLI", Lead.CustomLeadIn);
    Lead.LeadInName = doc.GetAttrib(u"CustomLIName");
    doc.GetAttribFloat(u"LILen", Lead.LeadInLength);
    doc.GetAttribInt(u"LIAngle", Lead.LeadInAngle);
    doc.GetAttribInt(u"LIExact", Lead.LeadInExact);
    doc.GetAttribShort(u"LIFeed", Lead.LeadFeed);
    doc.GetAttribInt(u"Outline", Outline);
    doc.GetAttribInt(u"CustomLO", Lead.CustomLeadOut);
    doc.GetAttribFloat(u"StartDistance", StartDistance);
    doc.GetAttribFloat(u"StartAngle", StartAngle);
    doc.GetAttribFloat(u"LeadOutStartX", Lead.LeadOutStartX);
    doc.GetAttribFloat(u"LeadOutStartY", Lead.LeadOutStartY);
    Lead.LeadOutName = doc.GetAttrib(u"CustomLOName");
    doc.GetAttribDouble(u"Area", Area);

    using namespace tarnex::part;
    ReadXmlList(doc, u"VectorList", VectorList, services);
    // Starts the next search from the first child again, so the lists are found in whatever order
    // they stand.
    doc.ResetChildPos();
    ReadXmlList(doc, u"LeadInList", Lead.LeadIn, services);
    doc.ResetChildPos();
    ReadXmlList(doc, u"LeadOutList", Lead.LeadOut, services);
    doc.ResetChildPos();
    RampStart = ReadRampElement(doc, u"RampStart");
    RampEnd = ReadRampElement(doc, u"RampEnd");
    if (Opt & FeatureFlag::Text) {
        EtchText = std::make_unique<CTextEtchData>();
        EtchText->ReadXml(doc);
    }
    doc.GetAttribFloat(u"Offset", Offset);
    // Offset features are read as features in their own right, so this can nest.
    if (std::fabs(Offset) > kOffsetEpsilon && ReadXmlList(doc, u"OffsetFeatures", OffsetFeatures, services))
        doc.ResetChildPos();
    // The stored MinX to MaxY are not read back: the extents are computed here from the elements,
    // after all the lists have been filled.
    UpdateExtents(services, true, true);
    doc.OutOfElem();
    return true;
}
