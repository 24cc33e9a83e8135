/*
 * Stores leads as one LeadInOut element, with the plain values as attributes and the two vector
 * lists below it. WriteXml and ReadXml must agree on each attribute name, and both enter the
 * element, work inside it and leave it before returning. AppendCopies stands apart from the XML
 * and clones vectors from one list into another.
 */
#include "part/LeadInOutData.h"

#include "common/XmlDoc.h"
#include "part/PartXml.h"

IMPLEMENT_SERIAL(CLeadInOutData, CObject, VERSIONABLE_SCHEMA | 1)

void AppendCopies(CTypedPtrList<CVector>& to, const CTypedPtrList<CVector>& from)
{
    // Elements already in the target stay in front. Cloning gives the target its own vectors, so
    // changing one there leaves the source alone.
    for (const CVector* v : from)
        to.AddTail(v->Clone());
}

void CLeadInOutData::WriteXml(CXmlDoc& doc) const
{
    using namespace tarnex::part;
    doc.AddChildElem(u"LeadInOut");
    doc.IntoElem();
    SetFloat(doc, u"LeadInStartX", LeadInStartX);
    SetFloat(doc, u"LeadInStartY", LeadInStartY);
    // More attributes of this element follow, so the list writer has to return with the document
    // still positioned on it.
    WriteXmlList(doc, u"LeadIn", LeadIn);
    doc.SetAttribInt(u"CustomLeadIn", CustomLeadIn);
    // An empty name writes no attribute at all.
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
    WriteXmlList(doc, u"LeadOut", LeadOut);
    SetFloat(doc, u"LeadOutStartX", LeadOutStartX);
    SetFloat(doc, u"LeadOutStartY", LeadOutStartY);
    doc.OutOfElem();
}

bool CLeadInOutData::ReadXml(CXmlDoc& doc, const tarnex::part::CPartServices& services)
{
    // Without the element the fields keep their values, and since nothing was entered no OutOfElem
    // is due.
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
    // The field is 16 bits wide, hence the short reader, although WriteXml stores it through the
    // int writer.
    doc.GetAttribShort(u"LeadFeed", LeadFeed);
    doc.GetAttribFloat(u"LeadOutLength", LeadOutLength);
    doc.GetAttribInt(u"LeadOutAngle", LeadOutAngle);
    doc.GetAttribInt(u"CustomLeadOut", CustomLeadOut);
    LeadOutName = doc.GetAttrib(u"LeadOutName");
    doc.GetAttribFloat(u"LeadOutStartX", LeadOutStartX);
    doc.GetAttribFloat(u"LeadOutStartY", LeadOutStartY);
    tarnex::part::ReadXmlList(doc, u"LeadIn", LeadIn, services);
    // Going back to the first child keeps the search for LeadOut independent of where reading
    // LeadIn stopped.
    doc.ResetChildPos();
    tarnex::part::ReadXmlList(doc, u"LeadOut", LeadOut, services);
    doc.OutOfElem();
    return true;
}
