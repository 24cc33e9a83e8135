/*
 * Moves a layer record to and from a binary archive and an XML element; the archive must be read
 * in the order it was written, and only the archive carries Flag.
 */
#include "cad/records/LayerItem.h"

#include "common/XmlDoc.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(CLayerItem, CObject, VERSIONABLE_SCHEMA | 1)

void CLayerItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Process << Flag;
        ar.WriteString(Name);
    } else {
        ar >> Process >> Flag;
        Name = ar.ReadString();
    }
}

void CLayerItem::WriteXml(CXmlDoc& xml) const
{
    xml.AddChildElem(u"Layer", Name);
    xml.SetChildAttribInt(u"Process", Process);
}

int CLayerItem::ReadXml(CXmlDoc& xml)
{
    // Without a child both members keep their values.
    if (!xml.FindChildElem(u"Layer"))
        return 0;
    Name = xml.GetChildData();
    xml.GetChildAttribInt(u"Process", Process);
    return 1;
}

void RegisterCadRecordClasses() { CClassRegistry::Register(RUNTIME_CLASS(CLayerItem)); }
