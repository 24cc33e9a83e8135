// The XML nesting summary that tells the part sorter what a program cuts.
#include "nc/writer/CncWriter.h"

#include "common/XmlDoc.h"
#include "config/ConfigData.h"
#include "nc/writer/NcText.h"
#include "nest/Nest.h"

namespace {
// Writes one XML document per program with the sheet's data, the parts cut on it and the place of
// each instance. Parts and positions come from two passes over the same instance lists, tied
// together by a running number, so both passes must keep the same order. Lengths are multiplied by
// 25.4 on the way out, so a 10 inch sheet side is written as 254.000.
constexpr double kMillimetres = 25.4;
// Pounds per cubic inch to grams per cubic centimetre.
constexpr double kDensityFactor = 27.68;

// A folder and a name joined with the separator the folder already uses.
CString Joined(const CString& folder, const CString& name)
{
    // Returning here also guarantees that the last character read below exists.
    if (folder.IsEmpty())
        return name;
    // A backslash is used only if the folder contains one and no forward slash; a mixed path or a
    // bare folder name gets the forward slash.
    const char16_t separator = folder.Find(u'\\') >= 0 && folder.Find(u'/') < 0 ? u'\\' : u'/';
    const char16_t last = folder[folder.GetLength() - 1];
    return last == u'/' || last == u'\\' ? folder + name : folder + CString(separator) + name;
}
} // namespace

int CCncWriter::WriteNestingInfoXml(const CNestLayout& layout, const CString& programPath, double runTime) const
{
    const CConfigData& c = Config();
    // This folder only goes into the text of the part paths; the document itself is saved in the
    // XML folder.
    const CString& dxfFolder = c.SorterFolders[1];
    const CString& xmlFolder = c.SorterFolders[2];
    CXmlDoc doc(u"Nesting");
    doc.AddChildElem(u"Info");
    doc.IntoElem();
    doc.AddChildElem(u"Name", tarnex::nc::FileStemOf(programPath));
    doc.AddChildElem(u"NCFilePath", programPath);
    doc.AddChildElemDouble(u"SheetLenght", layout.SheetLength * kMillimetres, 3);
    doc.AddChildElemDouble(u"SheetWidth", layout.SheetWidth * kMillimetres, 3);
    doc.AddChildElemDouble(u"CuttingTime", runTime, 1);
    doc.AddChildElem(u"Material", run_.Nest ? run_.Nest->Material : CString());
    // A density of 0.284 comes out as 7.861.
    doc.AddChildElemDouble(u"Density", sorter_.Density * kDensityFactor, 3);
    doc.AddChildElemDouble(u"Thickness", sorter_.Thickness * kMillimetres, 3);
    doc.AddChildElemInt(u"Multiplicity", layout.Copies);
    doc.AddChildElem(u"RotatePartsAfterMirroring", u"true");
    doc.OutOfElem();
    doc.AddChildElem(u"Parts");
    doc.IntoElem();
    int id = 0;
    for (const CInstanceList* list : layout.InstanceLists) {
        doc.AddChildElem(u"Part");
        doc.IntoElem();
        // Numbering starts at 1 and follows the list order.
        doc.SetAttribInt(u"id", ++id);
        doc.AddChildElem(u"name", tarnex::nc::FileStemOf(list->Part));
        doc.AddChildElem(u"FilePath", Joined(dxfFolder, tarnex::nc::FileStemOf(list->Part) + CString(u".dxf")));
        doc.OutOfElem();
    }
    doc.OutOfElem();
    doc.AddChildElem(u"Positions");
    doc.IntoElem();
    id = 0;
    for (const CInstanceList* list : layout.InstanceLists) {
        // Counted per list and not per instance, so a list without instances still uses up its
        // number and partId stays equal to the id given above.
        ++id;
        for (const CPartInstance* inst : list->Instances) {
            doc.AddChildElem(u"Position");
            doc.IntoElem();
            doc.SetAttribInt(u"partId", id);
            doc.AddChildElemDouble(u"X", inst->XMatrix * kMillimetres, 3);
            doc.AddChildElemDouble(u"Y", inst->YMatrix * kMillimetres, 3);
            doc.AddChildElemDouble(u"Angle", inst->Angle, 3);
            doc.AddChildElemInt(u"symX", inst->Mirror);
            doc.AddChildElemInt(u"symY", 0);
            doc.OutOfElem();
        }
    }
    doc.OutOfElem();
    // The summary takes the program's file stem, and the result of saving is handed back to the
    // caller.
    return doc.SaveFile(Joined(xmlFolder, tarnex::nc::FileStemOf(programPath) + CString(u".xml")));
}
