// What the part sorter is told: the nest's material as it names it, and the XML nesting summary of
// what a program cuts.
#include "nc/writer/NcSorterSummary.h"

#include "common/XmlDoc.h"
#include "config/ConfigData.h"
#include "nc/writer/NcText.h"
#include "nest/Nest.h"
#include "platform/Numbers.h"

namespace {
constexpr double kMillimetres = 25.4;
// Pounds per cubic inch to grams per cubic centimetre.
constexpr double kDensityFactor = 27.68;
// In both tables index 0 is gauge 3 and index 21 is gauge 24, with values in inches. Gauge 10 is
// index 7: 0.135 for steel, 0.102 for aluminium.
constexpr double kSteelGauges[22] = {0.239, 0.224, 0.209, 0.194, 0.179, 0.164, 0.15,  0.135, 0.12, 0.105, 0.09,
                                     0.075, 0.067, 0.06,  0.054, 0.048, 0.042, 0.036, 0.033, 0.03, 0.027, 0.024};
constexpr double kAluminiumGauges[22] = {0.229, 0.204, 0.182, 0.162, 0.144, 0.128, 0.114, 0.102, 0.091, 0.081, 0.072,
                                         0.064, 0.057, 0.051, 0.045, 0.04,  0.036, 0.032, 0.029, 0.025, 0.023, 0.02};

// A folder and a name joined with the separator the folder already uses.
CString Joined(const CString& folder, const CString& name)
{
    if (folder.IsEmpty())
        return name;
    // A backslash is taken only when the folder has backslashes and no slash; a mixed folder, or
    // one with neither, gets a slash.
    const char16_t separator = folder.Find(u'\\') >= 0 && folder.Find(u'/') < 0 ? u'\\' : u'/';
    const char16_t last = folder[folder.GetLength() - 1];
    return last == u'/' || last == u'\\' ? folder + name : folder + CString(separator) + name;
}
} // namespace

namespace tarnex::nc {

CNcSorterMaterial SorterMaterialOf(const CConfigData& c, const CString& material)
{
    CNcSorterMaterial sorter;
    int at = -1;
    for (int i = 0; i < material.GetLength(); ++i)
        if ((material[i] >= u'0' && material[i] <= u'9') || material[i] == u'.') {
            at = i;
            break;
        }
    if (at > 0) {
        CString code = material.Left(at);
        code.TrimRight();
        sorter.Code = code;
        const CString rest = material.Mid(at);
        double value = 0;
        tarnex::ScanDouble(rest.ToUtf8(), value);
        sorter.Thickness = value;
        // The first character is a digit or a dot, so units are looked for after it. Millimetres
        // are tried first: "3mm" gives 3 / 25.4 = 0.118, and a text with both letters counts as
        // millimetres.
        const CString after = rest.Mid(1);
        if (after.FindOneOf(u"mM") >= 0) {
            sorter.Thickness = value / 25.4;
        } else if (after.FindOneOf(u"gG") >= 0) {
            const int gauge = static_cast<int>(value + 0.5);
            const bool aluminium = code.Left(2).EqualsNoCase(u"AL");
            // A gauge outside 3 to 24 gives thickness 0 instead of an index outside the table.
            sorter.Thickness = gauge >= 3 && gauge <= 24 ? (aluminium ? kAluminiumGauges : kSteelGauges)[gauge - 3] : 0;
        }
    }
    sorter.Density = c.GetProcessWeightFactor(material);
    // The factor is a weight per area, so dividing by the thickness gives a weight per volume:
    // 0.0382 over 0.135 is 0.283. At 0.001 or less the factor stays undivided.
    if (sorter.Thickness > 0.001)
        sorter.Density /= sorter.Thickness;
    for (int i = 0; i < 5; ++i)
        if (!c.SorterMaterialNames[i].IsEmpty() && sorter.Code.EqualsNoCase(c.SorterMaterialNames[i])) {
            sorter.Code = c.SorterMaterialCodes[i];
            // The first matching name wins. Going on would compare the replaced code with the
            // remaining names and could translate it a second time.
            break;
        }
    return sorter;
}

int WriteNestingSummary(const CConfigData& c, const CString& nestMaterial, const CNcSorterMaterial& sorter,
                        const CNestLayout& layout, const CString& programPath, double runTime)
{
    const CString& dxfFolder = c.SorterFolders[1];
    const CString& xmlFolder = c.SorterFolders[2];
    CXmlDoc doc(u"Nesting");
    doc.AddChildElem(u"Info");
    // The document keeps a current position, so each IntoElem needs its OutOfElem, or the
    // following elements would land one level too deep.
    doc.IntoElem();
    doc.AddChildElem(u"Name", FileStemOf(programPath));
    doc.AddChildElem(u"NCFilePath", programPath);
    doc.AddChildElemDouble(u"SheetLenght", layout.SheetLength * kMillimetres, 3);
    doc.AddChildElemDouble(u"SheetWidth", layout.SheetWidth * kMillimetres, 3);
    doc.AddChildElemDouble(u"CuttingTime", runTime, 1);
    doc.AddChildElem(u"Material", nestMaterial);
    doc.AddChildElemDouble(u"Density", sorter.Density * kDensityFactor, 3);
    doc.AddChildElemDouble(u"Thickness", sorter.Thickness * kMillimetres, 3);
    doc.AddChildElemInt(u"Multiplicity", layout.Copies);
    doc.AddChildElem(u"RotatePartsAfterMirroring", u"true");
    doc.OutOfElem();
    doc.AddChildElem(u"Parts");
    doc.IntoElem();
    int id = 0;
    for (const CInstanceList* list : layout.InstanceLists) {
        doc.AddChildElem(u"Part");
        doc.IntoElem();
        doc.SetAttribInt(u"id", ++id);
        doc.AddChildElem(u"name", FileStemOf(list->Part));
        doc.AddChildElem(u"FilePath", Joined(dxfFolder, FileStemOf(list->Part) + CString(u".dxf")));
        doc.OutOfElem();
    }
    doc.OutOfElem();
    doc.AddChildElem(u"Positions");
    doc.IntoElem();
    id = 0;
    for (const CInstanceList* list : layout.InstanceLists) {
        // Counted per list, even for a list without instances, exactly as in the loop that wrote
        // the parts; that is what makes partId point to the right Part.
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
    return doc.SaveFile(Joined(xmlFolder, FileStemOf(programPath) + CString(u".xml")));
}

} // namespace tarnex::nc
