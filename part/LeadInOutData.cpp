#include "part/LeadInOutData.h"

#include "common/XmlDoc.h"
#include "part/XmlNumbers.h"

IMPLEMENT_SERIAL(CLeadInOutData, CObject, VERSIONABLE_SCHEMA | 1)

void AppendCopies(CTypedPtrList<CVector>& to, const CTypedPtrList<CVector>& from)
{
    for (const CVector* v : from)
        to.AddTail(v->Clone());
}

void CLeadInOutData::Copy(const CLeadInOutData& o)
{
    if (&o == this)
        return;
    LeadIn.RemoveAll();
    LeadOut.RemoveAll();
    LeadInStartX = o.LeadInStartX;
    LeadInStartY = o.LeadInStartY;
    CustomLeadIn = o.CustomLeadIn;
    LeadInName = o.LeadInName;
    LeadInLength = o.LeadInLength;
    LeadInAngle = o.LeadInAngle;
    LeadInExact = o.LeadInExact;
    LeadFeed = o.LeadFeed;
    LeadOutLength = o.LeadOutLength;
    LeadOutAngle = o.LeadOutAngle;
    CustomLeadOut = o.CustomLeadOut;
    LeadOutName = o.LeadOutName;
    LeadOutStartX = o.LeadOutStartX;
    LeadOutStartY = o.LeadOutStartY;
    AppendCopies(LeadIn, o.LeadIn);
    AppendCopies(LeadOut, o.LeadOut);
}

namespace {

void WriteList(CXmlDoc& doc, const char16_t* name, const CTypedPtrList<CVector>& list)
{
    if (list.IsEmpty())
        return;
    doc.AddChildElem(name);
    doc.IntoElem();
    for (const CVector* v : list)
        v->WriteXml(doc);
    doc.OutOfElem();
}

void ReadList(CXmlDoc& doc, const char16_t* name, CTypedPtrList<CVector>& list)
{
    if (!doc.FindChildElem(name))
        return;
    doc.IntoElem();
    for (;;) {
        auto v = std::make_unique<CVector>();
        if (!v->ReadXml(doc))
            break;
        list.AddTail(std::move(v));
    }
    doc.OutOfElem();
}

} // namespace

void CLeadInOutData::WriteXml(CXmlDoc& doc) const
{
    using tarnex::part::SetFloat;
    doc.AddChildElem(u"LeadInOut");
    doc.IntoElem();
    SetFloat(doc, u"LeadInStartX", LeadInStartX);
    SetFloat(doc, u"LeadInStartY", LeadInStartY);
    WriteList(doc, u"LeadIn", LeadIn);
    doc.SetAttribInt(u"CustomLeadIn", CustomLeadIn);
    if (!LeadInName.IsEmpty())
        doc.SetAttrib(u"LeadInName", LeadInName);
    SetFloat(doc, u"LeadInLength", LeadInLength);
    doc.SetAttribInt(u"LeadInAngle", LeadInAngle);
    doc.SetAttribInt(u"LeadInExact", LeadInExact);
    doc.SetAttribInt(u"LeadFeed", LeadFeed);
    SetFloat(doc, u"LeadOutLength", LeadOutLength);
    doc.SetAttribInt(u"LeadOutAngle", LeadOutAngle);
    doc.SetAttribInt(u"CustomLeadOut", CustomLeadOut);
    if (!LeadOutName.IsEmpty())
        doc.SetAttrib(u"LeadOutName", LeadOutName);
    WriteList(doc, u"LeadOut", LeadOut);
    SetFloat(doc, u"LeadOutStartX", LeadOutStartX);
    SetFloat(doc, u"LeadOutStartY", LeadOutStartY);
    doc.OutOfElem();
}

bool CLeadInOutData::ReadXml(CXmlDoc& doc)
{
    if (!doc.FindChildElem(u"LeadInOut"))
        return false;
    doc.IntoElem();
    doc.GetAttribFloat(u"LeadInStartX", LeadInStartX);
    doc.GetAttribFloat(u"LeadInStartY", LeadInStartY);
    doc.GetAttribInt(u"CustomLeadIn", CustomLeadIn);
    LeadInName = doc.GetAttrib(u"LeadInName");
    doc.GetAttribFloat(u"LeadInLength", LeadInLength);
    doc.GetAttribInt(u"LeadInAngle", LeadInAngle);
    doc.GetAttribInt(u"LeadInExact", LeadInExact);
    doc.GetAttribShort(u"LeadFeed", LeadFeed);
    doc.GetAttribFloat(u"LeadOutLength", LeadOutLength);
    doc.GetAttribInt(u"LeadOutAngle", LeadOutAngle);
    doc.GetAttribInt(u"CustomLeadOut", CustomLeadOut);
    LeadOutName = doc.GetAttrib(u"LeadOutName");
    doc.GetAttribFloat(u"LeadOutStartX", LeadOutStartX);
    doc.GetAttribFloat(u"LeadOutStartY", LeadOutStartY);
    ReadList(doc, u"LeadIn", LeadIn);
    doc.ResetChildPos();
    ReadList(doc, u"LeadOut", LeadOut);
    doc.OutOfElem();
    return true;
}
