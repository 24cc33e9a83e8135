/*
 * Keeps one set of sheet cutoff settings per material in an XML file and moves those settings
 * between the rules and a sheet. Apply and StoreFromSheet are the two directions: both load the
 * folder's file on first use, look the material up without regard to letter case and pass the
 * values through CopyValues. A new setting therefore has to be added there as well as in WriteXml
 * and ReadXml. StoreFromSheet also saves the list at once. Copying and reading both leave ramp
 * data only beside a non-zero status.
 */
#include "config/DefaultSheetCutoffs.h"

#include "common/XmlDoc.h"
#include "config/DefaultsFile.h"
#include "platform/Path.h"

namespace {

// Copies the values in their shared order; the ramps go with their status.
void CopyValues(CSheetCutoffSettings& to, const CSheetCutoffSettings& from)
{
    // Material is not copied, so an existing rule keeps its key and a sheet keeps its own spelling
    // of the name.
    to.DivideSkeleton = from.DivideSkeleton;
    to.ParallelX = from.ParallelX;
    to.ParallelY = from.ParallelY;
    to.DivideBeforeNest = from.DivideBeforeNest;
    to.MaxX = from.MaxX;
    to.MaxY = from.MaxY;
    to.SheetEdge = from.SheetEdge;
    to.PartEdge = from.PartEdge;
    to.Sequence = from.Sequence;
    to.Process = from.Process;
    to.RampStartStatus = from.RampStartStatus;
    to.RampStartFirst = from.RampStartFirst;
    to.RampEndStatus = from.RampEndStatus;
    to.OptionalGas = from.OptionalGas;
    to.Antidive = from.Antidive;
    to.MinEdge = from.MinEdge;
    to.M67DwellOn = from.M67DwellOn;
    to.M67DwellTime = from.M67DwellTime;
    to.OptionalStandoff = from.OptionalStandoff;
    to.CreateRemnant = from.CreateRemnant;
    to.MinRemnantSize = from.MinRemnantSize;
    // The statuses were copied above with the plain values; this settles them against the ramp
    // data. Each side owns its ramp, so the contents are copied and not the pointer. A source with
    // status 1 but a null ramp leaves the target with a null ramp and status 0.
    auto ramp = [](int32_t& status, std::unique_ptr<CRampSEData>& into, int32_t fromStatus,
                   const std::unique_ptr<CRampSEData>& src) {
        if (fromStatus && src) {
            if (!into)
                into = std::make_unique<CRampSEData>();
            into->Copy(*src);
        } else {
            into.reset();
            status = 0;
        }
    };
    ramp(to.RampStartStatus, to.RampStart, from.RampStartStatus, from.RampStart);
    ramp(to.RampEndStatus, to.RampEnd, from.RampEndStatus, from.RampEnd);
}

// The child element is written for a ramp that is off too, with its status of 0 and no content.
void WriteRamp(CXmlDoc& xml, const char16_t* name, int32_t status, const CRampSEData* ramp)
{
    xml.AddChildElem(name);
    xml.SetChildAttribInt(u"Status", status);
    if (status && ramp) {
        xml.IntoElem();
        ramp->WriteXml(xml);
        xml.OutOfElem();
    }
}

void ReadRamp(CXmlDoc& xml, const char16_t* name, int32_t& status, std::unique_ptr<CRampSEData>& ramp)
{
    // Dropping the old ramp first means that both early returns leave it null. Without the element
    // the status keeps the caller's value, which is 0 for a newly made rule.
    ramp.reset();
    if (!xml.FindChildElemFromStart(name))
        return;
    xml.GetChildAttribInt(u"Status", status);
    if (!status)
        return;
    ramp = std::make_unique<CRampSEData>();
    // The step in must be matched by the step out, because the caller looks for the next ramp
    // under the same parent.
    xml.IntoElem();
    ramp->ReadXml(xml);
    xml.OutOfElem();
}

} // namespace

void CDefaultSheetCutoff::WriteXml(CXmlDoc& xml) const
{
    xml.AddChildElem(u"DefaultSheetCutoff");
    xml.SetChildAttrib(u"Material", Material);
    xml.SetChildAttribInt(u"DivideSkeleton", DivideSkeleton);
    xml.SetChildAttribInt(u"ParallelX", ParallelX);
    xml.SetChildAttribInt(u"ParallelY", ParallelY);
    xml.SetChildAttribInt(u"DivideBeforeNest", DivideBeforeNest);
    xml.SetChildAttribDouble(u"MaxX", MaxX, 5);
    xml.SetChildAttribDouble(u"MaxY", MaxY, 5);
    xml.SetChildAttribDouble(u"SheetEdge", SheetEdge, 5);
    xml.SetChildAttribDouble(u"PartEdge", PartEdge, 5);
    xml.SetChildAttribInt(u"Sequence", Sequence);
    xml.SetChildAttribInt(u"Process", Process);
    xml.SetChildAttribInt(u"RampStartFirst", RampStartFirst);
    xml.SetChildAttribInt(u"OptionalGas", OptionalGas);
    xml.SetChildAttribDouble(u"M67Dwell", M67DwellTime, 5);
    // The dwell switch has no attribute in older files; they read as off.
    xml.SetChildAttribInt(u"M67DwellOn", M67DwellOn);
    xml.SetChildAttribInt(u"OptionalStandoff", OptionalStandoff);
    xml.SetChildAttribInt(u"Antidive", Antidive);
    xml.SetChildAttribInt(u"MinEdge", MinEdge);
    xml.SetChildAttribInt(u"CreateRemnant", CreateRemnant);
    xml.SetChildAttribDouble(u"MinRemnantSize", MinRemnantSize, 5);
    xml.IntoElem();
    // The two ramp statuses are not attributes of the rule itself; they go into the child
    // elements, which is why the new element is entered first.
    WriteRamp(xml, u"RampStart", RampStartStatus, RampStart.get());
    WriteRamp(xml, u"RampEnd", RampEndStatus, RampEnd.get());
    xml.OutOfElem();
}

bool CDefaultSheetCutoff::ReadXml(CXmlDoc& xml)
{
    if (!xml.FindElem(u"DefaultSheetCutoff"))
        return false;
    // The rule should be newly made: a number that is absent from the file leaves the member as it
    // was, so MaxX then stays at its initial 30.
    Material = xml.GetAttrib(u"Material");
    xml.GetAttribInt(u"DivideSkeleton", DivideSkeleton);
    xml.GetAttribInt(u"ParallelX", ParallelX);
    xml.GetAttribInt(u"ParallelY", ParallelY);
    xml.GetAttribInt(u"DivideBeforeNest", DivideBeforeNest);
    xml.GetAttribFloat(u"MaxX", MaxX);
    xml.GetAttribFloat(u"MaxY", MaxY);
    xml.GetAttribFloat(u"SheetEdge", SheetEdge);
    xml.GetAttribFloat(u"PartEdge", PartEdge);
    xml.GetAttribInt(u"Sequence", Sequence);
    xml.GetAttribInt(u"Process", Process);
    xml.GetAttribInt(u"RampStartFirst", RampStartFirst);
    xml.GetAttribInt(u"OptionalGas", OptionalGas);
    xml.GetAttribFloat(u"M67Dwell", M67DwellTime);
    xml.GetAttribInt(u"M67DwellOn", M67DwellOn);
    xml.GetAttribInt(u"OptionalStandoff", OptionalStandoff);
    xml.GetAttribInt(u"Antidive", Antidive);
    xml.GetAttribInt(u"MinEdge", MinEdge);
    // WriteXml stores this one as a plain integer like its neighbours, but it is read back through
    // a different call.
    xml.GetAttribRealAsInt(u"CreateRemnant", CreateRemnant);
    xml.GetAttribFloat(u"MinRemnantSize", MinRemnantSize);
    ReadRamp(xml, u"RampStart", RampStartStatus, RampStart);
    ReadRamp(xml, u"RampEnd", RampEndStatus, RampEnd);
    return true;
}

CString CDefaultSheetCutoffList::FilePath() const
{
    return FileInConfigFolder(folder_, CDefaultSheetCutoff::kFileName);
}

void CDefaultSheetCutoffList::Load()
{
    if (loaded_)
        return;
    LoadFile(FilePath());
}

void CDefaultSheetCutoffList::LoadFile(const CString& path)
{
    // Set before the file is opened, so a file that can't be opened also counts as read and gives
    // an empty list, with no new try on each use. After a file from another path was read, Load
    // keeps its rules, and the next StoreFromSheet saves them to the folder's file.
    loaded_ = true;
    RemoveAll();
    warning_ = CString();
    CXmlDoc doc;
    if (!OpenListFile(doc, path, u"SheetCutoffList"))
        return;
    for (;;) {
        // A new rule for each round keeps values of the previous element from showing through
        // where an attribute is absent. The last one, which finds no element, is dropped.
        auto rule = std::make_unique<CDefaultSheetCutoff>();
        if (!rule->ReadXml(doc))
            break;
        warning_ = doc.BadNumberText();
        AddTail(std::move(rule));
    }
}

int CDefaultSheetCutoffList::SaveFile(const CString& path) const
{
    return SaveListFile(path, u"SheetCutoffList", [this](CXmlDoc& doc) {
        for (const CDefaultSheetCutoff* rule : *this)
            rule->WriteXml(doc);
    });
}

CDefaultSheetCutoff* CDefaultSheetCutoffList::Find(const CString& material) const
{
    // The first match wins. A second rule for the same material is not reached here, but SaveFile
    // still writes it back.
    for (CDefaultSheetCutoff* rule : *this)
        if (rule->Material.CompareNoCase(material) == 0)
            return rule;
    return nullptr;
}

int CDefaultSheetCutoffList::Apply(CSheetCutoffSettings& sheet)
{
    Load();
    // Without a material or a matching rule the sheet is left untouched.
    if (sheet.Material.IsEmpty())
        return 0;
    const CDefaultSheetCutoff* rule = Find(sheet.Material);
    if (!rule)
        return 0;
    CopyValues(sheet, *rule);
    return 1;
}

void CDefaultSheetCutoffList::StoreFromSheet(const CSheetCutoffSettings& sheet)
{
    Load();
    if (sheet.Material.IsEmpty())
        return;
    CDefaultSheetCutoff* rule = Find(sheet.Material);
    if (!rule) {
        auto added = std::make_unique<CDefaultSheetCutoff>();
        added->Material = sheet.Material;
        // The plain pointer is taken before the list becomes the owner; the move hands over the
        // object without relocating it.
        rule = added.get();
        AddTail(std::move(added));
    }
    CopyValues(*rule, sheet);
    Save();
}
