/*
 * Holds the default sheet sizes of a configuration folder and carries them to and from XML. The
 * list reads its file as soon as it is constructed, and each entry starts from the settings' edge
 * distances before its own attributes are laid over them. Sizes are held in inches throughout;
 * millimetres appear only in the text of Describe.
 */
#include "config/DefaultSheets.h"

#include "common/Constants.h"
#include "common/Grain.h"
#include "common/XmlDoc.h"
#include "config/DefaultsFile.h"
#include "config/LaserReg.h"
#include "platform/Path.h"

CDefaultSheetEntry::CDefaultSheetEntry(const CLaserReg& s)
    : XMin(s.SheetEdgeXMin), XMax(s.SheetEdgeXMax), YMin(s.SheetEdgeYMin), YMax(s.SheetEdgeYMax)
{}

CString CDefaultSheetEntry::Describe(bool inch) const
{
    // A length of 48 gives "48.000 in." or, times 25.4, "1219.20 mm". A sheet without grain gets
    // no suffix.
    CString text = inch ? CString::Formatted(u"%.3f in. x %.3f in.", double(Length), double(Width))
                        : CString::Formatted(u"%.2f mm x %.2f mm", Length * tarnex::kMillimetresPerInch,
                                             Width * tarnex::kMillimetresPerInch);
    if (Grain == tarnex::kGrainAlongX)
        text += CString(u" [X Grain]");
    else if (Grain == tarnex::kGrainAlongY)
        text += CString(u" [Y Grain]");
    return text;
}

void CDefaultSheetEntry::WriteXml(CXmlDoc& xml) const
{
    xml.AddChildElem(u"DefaultSheetEntry");
    xml.SetChildAttribDouble(u"Length", Length, 5);
    xml.SetChildAttribDouble(u"Width", Width, 5);
    xml.SetChildAttribDouble(u"XMin", XMin, 5);
    xml.SetChildAttribDouble(u"XMax", XMax, 5);
    xml.SetChildAttribDouble(u"YMin", YMin, 5);
    xml.SetChildAttribDouble(u"YMax", YMax, 5);
    xml.SetChildAttribInt(u"Grain", Grain);
    xml.IntoElem();
    // The list element is written even when no material is assigned. Each of the two steps in
    // needs its step out, so that the next entry becomes a sibling of this one.
    xml.AddChildElem(u"MaterialList");
    xml.IntoElem();
    for (const CString& m : Materials)
        xml.AddChildElem(u"Material", m);
    xml.OutOfElem();
    xml.OutOfElem();
}

bool CDefaultSheetEntry::ReadXml(CXmlDoc& xml)
{
    if (!xml.FindElem(u"DefaultSheetEntry"))
        return false;
    xml.GetAttribFloat(u"Length", Length);
    xml.GetAttribFloat(u"Width", Width);
    xml.GetAttribFloat(u"XMin", XMin);
    xml.GetAttribFloat(u"XMax", XMax);
    xml.GetAttribFloat(u"YMin", YMin);
    xml.GetAttribFloat(u"YMax", YMax);
    xml.GetAttribInt(u"Grain", Grain);
    Materials.clear();
    // An entry without a material list is valid and ends up with no materials. Stepping back out
    // returns to the entry, from where the next call searches on.
    if (xml.FindChildElemFromStart(u"MaterialList")) {
        xml.IntoElem();
        while (xml.FindChildElem(u"Material"))
            Materials.push_back(xml.GetChildData());
        xml.OutOfElem();
    }
    return true;
}

CDefaultSheetEntryList::CDefaultSheetEntryList(CString folder, const CLaserReg& settings)
    : folder_(std::move(folder)), settings_(settings)
{
    // Loading here relies on the folder and settings being initialised already. The settings are
    // kept by reference and must outlive the list, since later loads use them again.
    Load();
}

CString CDefaultSheetEntryList::FilePath() const { return FileInConfigFolder(folder_, CDefaultSheetEntry::kFileName); }

void CDefaultSheetEntryList::LoadFile(const CString& path)
{
    // Each call starts over, so unsaved changes in memory are lost, and a file that can't be
    // opened leaves the list empty.
    RemoveAll();
    warning_ = CString();
    CXmlDoc doc;
    if (!OpenListFile(doc, path, u"SheetList"))
        return;
    for (;;) {
        auto entry = std::make_unique<CDefaultSheetEntry>(settings_);
        if (!entry->ReadXml(doc))
            break;
        warning_ = doc.BadNumberText();
        AddTail(std::move(entry));
    }
}

int CDefaultSheetEntryList::SaveFile(const CString& path) const
{
    return SaveListFile(path, u"SheetList", [this](CXmlDoc& doc) {
        for (const CDefaultSheetEntry* e : *this)
            e->WriteXml(doc);
    });
}
