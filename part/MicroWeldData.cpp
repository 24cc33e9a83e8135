/*
 * Compares micro-welds and carries them to and from a MicroWeldData element, one attribute per
 * field. The fields are listed by hand in operator==, WriteXml and ReadXml, so a new field has to
 * be added to all three, under the same attribute name in both XML methods.
 */
#include "part/MicroWeldData.h"

#include "common/XmlDoc.h"
#include "part/XmlNumbers.h"

IMPLEMENT_SERIAL(CMicroWeldData, CObject, VERSIONABLE_SCHEMA | 1)

bool CMicroWeldData::operator==(const CMicroWeldData& o) const
{
    // Floats compare exactly, without a tolerance: offsets of 0.25 and 0.251 make two different
    // welds.
    return WeldOffset == o.WeldOffset && WeldDistance == o.WeldDistance && WeldProcess == o.WeldProcess &&
           WeldStartX == o.WeldStartX && WeldStartY == o.WeldStartY && WeldRestartX == o.WeldRestartX &&
           WeldRestartY == o.WeldRestartY;
}

void CMicroWeldData::WriteXml(CXmlDoc& doc) const
{
    using tarnex::part::SetFloat;
    doc.AddChildElem(u"MicroWeldData");
    doc.IntoElem();
    SetFloat(doc, u"WeldOffset", WeldOffset);
    SetFloat(doc, u"WeldDistance", WeldDistance);
    doc.SetAttrib(u"WeldProcess", WeldProcess);
    SetFloat(doc, u"WeldStartX", WeldStartX);
    SetFloat(doc, u"WeldStartY", WeldStartY);
    SetFloat(doc, u"WeldRestartX", WeldRestartX);
    SetFloat(doc, u"WeldRestartY", WeldRestartY);
    doc.OutOfElem();
}

bool CMicroWeldData::ReadXml(CXmlDoc& doc)
{
    // A missing element returns before IntoElem, so the fields stay as they were and false tells
    // the caller.
    if (!doc.FindChildElem(u"MicroWeldData"))
        return false;
    doc.IntoElem();
    doc.GetAttribFloat(u"WeldOffset", WeldOffset);
    doc.GetAttribFloat(u"WeldDistance", WeldDistance);
    WeldProcess = doc.GetAttrib(u"WeldProcess");
    doc.GetAttribFloat(u"WeldStartX", WeldStartX);
    doc.GetAttribFloat(u"WeldStartY", WeldStartY);
    doc.GetAttribFloat(u"WeldRestartX", WeldRestartX);
    doc.GetAttribFloat(u"WeldRestartY", WeldRestartY);
    doc.OutOfElem();
    return true;
}
