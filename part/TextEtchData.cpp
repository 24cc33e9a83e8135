/*
 * Turns one etched text with its counter settings into the attributes of a single EtchText child
 * element and back, and compares two such records field by field. Writer and reader share the
 * attribute names, so a field added to one needs the same name in the other and a term in the
 * comparison. Both work through the child calls and do not enter the element.
 */
#include "part/TextEtchData.h"

#include "common/XmlDoc.h"
#include "part/PartXml.h"

IMPLEMENT_SERIAL(CTextEtchData, CObject, VERSIONABLE_SCHEMA | 1)

bool CTextEtchData::operator==(const CTextEtchData& o) const
{
    // Floats are compared exactly, so a height or centre rounded to kFileDecimals on writing can
    // differ from the original after a reload.
    return Text == o.Text && Font == o.Font && Height == o.Height && Angle == o.Angle && CenterX == o.CenterX &&
           CenterY == o.CenterY && Complex == o.Complex && PartNumber == o.PartNumber && OrderNumber == o.OrderNumber &&
           Start == o.Start && Repeat == o.Repeat && Increment == o.Increment && End == o.End &&
           CurValue == o.CurValue && CurRepeat == o.CurRepeat && NumDigits == o.NumDigits;
}

void CTextEtchData::WriteXml(CXmlDoc& doc) const
{
    doc.AddChildElem(u"EtchText");
    doc.SetChildAttrib(u"Font", Font);
    doc.SetChildAttrib(u"Text", Text);
    doc.SetChildAttribDouble(u"Height", Height, tarnex::part::kFileDecimals);
    doc.SetChildAttribInt(u"Angle", Angle);
    doc.SetChildAttribDouble(u"CenterX", CenterX, tarnex::part::kFileDecimals);
    doc.SetChildAttribDouble(u"CenterY", CenterY, tarnex::part::kFileDecimals);
    doc.SetChildAttribInt(u"Complex", Complex);
    doc.SetChildAttribInt(u"PartNumber", PartNumber);
    doc.SetChildAttribInt(u"OrderNumber", OrderNumber);
    doc.SetChildAttribInt(u"Start", Start);
    doc.SetChildAttribInt(u"Repeat", Repeat);
    doc.SetChildAttribInt(u"Increment", Increment);
    doc.SetChildAttribInt(u"End", End);
    doc.SetChildAttribInt(u"CurValue", CurValue);
    doc.SetChildAttribInt(u"CurRepeat", CurRepeat);
    doc.SetChildAttribInt(u"NumDigits", NumDigits);
}

bool CTextEtchData::ReadXml(CXmlDoc& doc)
{
    // Returning before the first assignment leaves the fields as they were when no further child
    // exists.
    if (!doc.FindChildElem(u"EtchText"))
        return false;
    Text = doc.GetChildAttrib(u"Text");
    Font = doc.GetChildAttrib(u"Font");
    // An empty font name becomes the same default the header gives a new object.
    if (Font.IsEmpty())
        Font = CString(u"Simple");
    doc.GetChildAttribFloat(u"Height", Height);
    doc.GetChildAttribFloat(u"CenterX", CenterX);
    doc.GetChildAttribFloat(u"CenterY", CenterY);
    doc.GetChildAttribInt(u"Angle", Angle);
    doc.GetChildAttribInt(u"Complex", Complex);
    doc.GetChildAttribInt(u"PartNumber", PartNumber);
    doc.GetChildAttribInt(u"OrderNumber", OrderNumber);
    doc.GetChildAttribInt(u"Start", Start);
    doc.GetChildAttribInt(u"Repeat", Repeat);
    doc.GetChildAttribInt(u"Increment", Increment);
    doc.GetChildAttribInt(u"End", End);
    doc.GetChildAttribInt(u"CurValue", CurValue);
    doc.GetChildAttribInt(u"CurRepeat", CurRepeat);
    doc.GetChildAttribInt(u"NumDigits", NumDigits);
    return true;
}
