/*
 * Copies path elements and stores them as Vector elements of the part file. The writer leaves out
 * several fields that hold their default, so the reader counts on a freshly constructed object.
 * Flags in Opts decide whether leads and micro-weld are written and read, while ramps depend on
 * their own pointers and child elements. Both directions enter the element and leave it again, so
 * a caller can walk a list of vectors with repeated calls.
 */
#include "part/Vector.h"

#include "common/XmlDoc.h"
#include "part/LeadInOutData.h"
#include "part/MicroWeldData.h"
#include "part/PartServices.h"
#include "part/PartXml.h"

#include <cmath>

IMPLEMENT_SERIAL(CVector, CObject, VERSIONABLE_SCHEMA | 9)

CVector::CVector() = default;

CVector::CVector(float x, float y) : G(kLineElement), X(x), Y(y) {}

// Defaulted here, where the lead and micro-weld types are complete; the header merely
// forward-declares them.
CVector::~CVector() = default;
CVector::CVector(const CVector&) = default;
CVector& CVector::operator=(const CVector&) = default;
CVector::CVector(CVector&&) noexcept = default;
CVector& CVector::operator=(CVector&&) noexcept = default;

// The flag goes together with both ramps, so Opts does not announce a ramp the element no longer
// holds.
void CVector::RemoveRamps()
{
    RampIn.reset();
    RampOut.reset();
    Opts &= ~VectorFlag::CornerRamp;
}

void CVector::Copy(const CVector& s) { *this = s; }

std::unique_ptr<CVector> CVector::Clone() const { return std::make_unique<CVector>(*this); }

void CVector::WriteXml(CXmlDoc& doc) const
{
    using namespace tarnex::part;
    doc.AddChildElem(u"Vector");
    doc.IntoElem();
    // Ver 1 tells the reader that Process already has the newer numbering and must not be shifted.
    doc.SetAttribInt(u"Ver", 1);
    if (Opts != 0)
        doc.SetAttribHex(u"Opts", Opts);
    doc.SetAttribInt(u"G", G);
    if (F != kProcessFeed)
        doc.SetAttribInt(u"F", F);
    SetFloat(doc, u"X", X);
    SetFloat(doc, u"Y", Y);
    if (Process != 0)
        doc.SetAttribInt(u"Process", Process);
    if (G != kMoveElement && G != kLineElement) {
        SetFloat(doc, u"CX", CX);
        SetFloat(doc, u"CY", CY);
    }
    if (ArcTol != 0)
        SetFloat(doc, u"ArcTol", ArcTol);
    // An offset of 0.0004 is left out and reads back as the default 0.
    if (std::fabs(OrgX) > 0.0005f)
        SetFloat(doc, u"OrgX", OrgX);
    if (std::fabs(OrgY) > 0.0005f)
        SetFloat(doc, u"OrgY", OrgY);
    if (std::fabs(Dwell) > 0.0005f)
        SetFloat(doc, u"Dwell", Dwell);
    if (TA != 0)
        SetFloat(doc, u"TA", TA);
    if (TS != 0)
        SetFloat(doc, u"TS", TS);
    if (RampIn)
        WriteRampElement(doc, u"RampIn", *RampIn);
    if (RampOut)
        WriteRampElement(doc, u"RampOut", *RampOut);
    // Leads that remain after one of the flags was cleared are not written.
    if ((Opts & VectorFlag::Interruption) && (Opts & VectorFlag::OwnLeads) && LeadData)
        LeadData->WriteXml(doc);
    if ((Opts & VectorFlag::MicroWeld) && MicroWeld)
        MicroWeld->WriteXml(doc);
    doc.OutOfElem();
}

bool CVector::ReadXml(CXmlDoc& doc, const tarnex::part::CPartServices& services)
{
    if (!doc.FindChildElem(u"Vector"))
        return false;
    doc.IntoElem();
    int32_t ver = 0;
    doc.GetAttribInt(u"Ver", ver);
    doc.GetAttribUShort(u"Opts", Opts);
    doc.GetAttribByte(u"G", G);
    doc.GetAttribShort(u"F", F);
    doc.GetAttribFloat(u"X", X);
    doc.GetAttribFloat(u"Y", Y);
    doc.GetAttribByte(u"Process", Process);
    // With Ver 0, process 8 becomes 12, the first number UsesSecondProcessBank accepts; 7 and
    // below stay.
    if (ver < 1 && Process > 7)
        Process += 4; // older files numbered 8 processes per bank
    doc.GetAttribFloat(u"CX", CX);
    doc.GetAttribFloat(u"CY", CY);
    doc.GetAttribFloat(u"ArcTol", ArcTol);
    if (ArcTol > 0)
        ArcTol = tarnex::part::ApplyArcToleranceFloor(services, ArcTol);
    doc.GetAttribFloat(u"OrgX", OrgX);
    doc.GetAttribFloat(u"OrgY", OrgY);
    doc.GetAttribFloat(u"Dwell", Dwell);
    if (Opts & VectorFlag::CornerRadius)
        Dwell = 0;
    doc.GetAttribUShort(u"TA", TA);
    doc.GetAttribUShort(u"TS", TS);
    RampIn = tarnex::part::ReadRampElement(doc, u"RampIn");
    // The child search runs forward, so it restarts before each further search and the order of
    // the children does not matter.
    doc.ResetChildPos();
    RampOut = tarnex::part::ReadRampElement(doc, u"RampOut");
    if ((Opts & VectorFlag::Interruption) && (Opts & VectorFlag::OwnLeads)) {
        LeadData = std::make_unique<CLeadInOutData>();
        doc.ResetChildPos();
        LeadData->ReadXml(doc, services);
    }
    if (Opts & VectorFlag::MicroWeld) {
        MicroWeld = std::make_unique<CMicroWeldData>();
        doc.ResetChildPos();
        MicroWeld->ReadXml(doc);
    }
    doc.OutOfElem();
    return true;
}
