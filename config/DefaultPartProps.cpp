/*
 * Holds the defaults applied to new parts, filling them from the settings and exchanging them with
 * XML and with binary .dpp files. SetDefaults is the common baseline: the constructor and ReadXml
 * run it first, and LoadDpp falls back on it when an archive turns out to be damaged. XML works in
 * both directions and covers more fields than the archive, which is only ever read. The group
 * helpers enter and leave nested elements in pairs, so the XML position is back at the parent
 * level after each group.
 */
#include "config/DefaultPartProps.h"

#include "common/XmlDoc.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "part/PartServices.h"
#include "platform/Archive.h"
#include "platform/FileIO.h"
#include "platform/Path.h"

#include <limits>
#include <span>

IMPLEMENT_SERIAL_FROM_CONTEXT(CDefaultPartProps, CObject, 1)

namespace {

// Adds a group element, enters it for `body`, and leaves it again.
template <class F> void WriteGroup(CXmlDoc& xml, const char16_t* name, F body)
{
    // The body adds its elements below the new group because the group is entered first. Without
    // the matching OutOfElem, the elements written next would land inside this group instead of
    // beside it.
    xml.AddChildElem(name);
    xml.IntoElem();
    body();
    xml.OutOfElem();
}

// Enters the group element when it is present.
template <class F> void ReadGroup(CXmlDoc& xml, const char16_t* name, F body)
{
    // For an absent group the body does not run, so its fields keep their present values; within
    // ReadXml those are the ones SetDefaults has just assigned.
    if (!xml.FindChildElemFromStart(name))
        return;
    xml.IntoElem();
    body();
    xml.OutOfElem();
}

void WriteRampGroup(CXmlDoc& xml, const char16_t* name, const CRampSEData& ramp)
{
    WriteGroup(xml, name, [&] { ramp.WriteXml(xml); });
}

void ReadRampGroup(CXmlDoc& xml, const char16_t* name, CRampSEData& ramp)
{
    ReadGroup(xml, name, [&] { ramp.ReadXml(xml); });
}

} // namespace

CDefaultPartProps::CDefaultPartProps(const CLaserReg& settings)
{
    // SetDefaults leaves TabLead alone, so this is the one place where it receives the settings'
    // lead values. A later reset keeps whatever tab lead the object has by then.
    TabLead.SetDefaults(settings);
    SetDefaults(settings);
}

// Can be run again on a used object: features go back to status 0 while their limits and sizes
// come from the settings. MatName and TabLead are not touched.
void CDefaultPartProps::SetDefaults(const CLaserReg& s)
{
    IntLead.SetDefaults(s);
    ExtLead.SetDefaults(s);
    SameLeads = s.CadUseSameLead;
    WhichLead = 0;
    AutoPair = s.CadAutoPair;
    CommonLine = s.CadCommonLine;
    Grain = s.CadGrainDirection;
    MirrorImage = s.CadAllowMirrorImage;
    RotationIndex = s.CadRotationAngle;
    ArcTolerance = s.CadArcToleranceNew;
    ProcessIdx = s.DefaultProcess;
    // ReadXml appends the layers it finds, so without this step a second read would add to the
    // layers of the first.
    Layers.RemoveAll();

    CornerRadiusStatus = 0;
    CornerRadius = s.PartCornerRadius;
    CornerRadiusMaxAngle = s.PartCornerRadiusAngle;
    CornerRadiusMinLength = s.PartCornerRadiusLength;

    ExactStopStatus = 0;
    ExactStopUseMaxAngle = s.PartUseExactStopMaxAng;
    ExactStopMaxAngle = s.PartExactStopMaxAng;

    RampedStartStatus = 0;
    RampedStart.Copy(s.RampedStart);
    RampedEndStatus = 0;
    RampedEnd.Copy(s.RampedEnd);
    CornerRampStatus = 0;
    CornerRampUseMaxAngle = s.PartUseCornerRampMaxAng;
    CornerRampMaxAngle = s.PartCornerRampMaxAng;
    RampIn.Copy(s.CornerRampIn);
    RampOut.Copy(s.CornerRampOut);

    StartOfCut = M37 = ZHoldStatus = ZHoldLeadin = ZHoldM38 = 0;
    ZHoldPValue = s.PartM38PValue;
    AntidiveDisable = OptGasStatus = 0;
    OptGasDwell = s.PartUseDwellAfterM67;
    OptGasTime = s.PartM67DwellValue;
    OptStandoff = DynamicGas = 0;

    TabType = s.TabType;
    TabLength = s.TabLength;
    TabInheritLead = 0;
    WeldOffset = s.WeldLength;
    WeldDistance = s.WeldDistance;
    WeldProcess = s.WeldProcess;

    // From here on the values are fixed and do not depend on the settings.
    AutoTabType = 1;
    IntCCW = ExtCCW = 1;
    AutoTab = AutoTabPath = AutoTabDirection = 0;
    CornerLoop = 0;
    AutoTabNomDist = 10.0f;
    AutoTabMinDist = 1.0f;
    CLRadius = 0.05f;
    CLAngle = 95;
}

// With SameLeads set, one lead serves both sides: WhichLead 0 selects IntLead and 1 selects
// ExtLead, here and in ActiveExternalLead. With SameLeads 0, each side uses its own. The result
// refers to a member, so it follows later changes and must not outlive this object.
const CDefaultLead& CDefaultPartProps::ActiveInternalLead() const
{
    return SameLeads && WhichLead == 1 ? ExtLead : IntLead;
}

const CDefaultLead& CDefaultPartProps::ActiveExternalLead() const
{
    // Reads as the counterpart of the test above: ExtLead is the normal answer, and IntLead is
    // returned only when the leads are shared and WhichLead is 0.
    return !SameLeads || WhichLead ? ExtLead : IntLead;
}

void CDefaultPartProps::WriteXml(CXmlDoc& xml, const CConfigData& config) const
{
    xml.AddChildElem(u"PartProps");
    // ReadXml uses this number to decide whether RotationIndex needs shifting. Writing 0 here
    // would make a positive index grow by two on each save and load.
    xml.SetChildAttribInt(u"Version", 1);
    xml.IntoElem();
    xml.AddChildElem(u"MatName", MatName);
    // The range test guards the array access; an index such as -1 or 12 is written with an empty
    // name. ReadXml takes only ProcessIdx back, so the name has no influence on loading.
    const CString processName = ProcessIdx >= 0 && ProcessIdx < 12 ? config.ProcessNames[ProcessIdx] : CString();
    xml.AddChildElem(u"ProcessName", processName);
    xml.AddChildElemInt(u"ProcessIdx", ProcessIdx);
    xml.AddChildElemInt(u"CommonLine", CommonLine);
    xml.AddChildElemInt(u"Grain", Grain);
    xml.AddChildElemInt(u"MirrorImage", MirrorImage);
    xml.AddChildElemInt(u"AutoPair", AutoPair);
    xml.AddChildElemDouble(u"ArcTolerance", ArcTolerance, 5);
    xml.AddChildElemInt(u"RotationIndex", RotationIndex);
    // Layers are written directly under PartProps, without a group of their own or a count, which
    // is why ReadXml has to search for them until none is left.
    for (const CLayerItem* item : Layers)
        item->WriteXml(xml);
    WriteGroup(xml, u"CornerRadius", [&] {
        xml.AddChildElemInt(u"Status", CornerRadiusStatus);
        xml.AddChildElemDouble(u"Radius", CornerRadius, 5);
        xml.AddChildElemInt(u"MaxAngle", CornerRadiusMaxAngle);
        xml.AddChildElemDouble(u"MinLength", CornerRadiusMinLength, 5);
    });
    WriteGroup(xml, u"ExactStop", [&] {
        xml.AddChildElemInt(u"Status", ExactStopStatus);
        xml.AddChildElemInt(u"UseMaxAngle", ExactStopUseMaxAngle);
        xml.AddChildElemInt(u"MaxAngle", ExactStopMaxAngle);
    });
    // The status shares one group with the elements the ramp writes itself, and ReadXml reads both
    // at that same level.
    WriteGroup(xml, u"RampedStart", [&] {
        xml.AddChildElemInt(u"Status", RampedStartStatus);
        RampedStart.WriteXml(xml);
    });
    WriteGroup(xml, u"RampedEnd", [&] {
        xml.AddChildElemInt(u"Status", RampedEndStatus);
        RampedEnd.WriteXml(xml);
    });
    WriteGroup(xml, u"CornerRamping", [&] {
        xml.AddChildElemInt(u"Status", CornerRampStatus);
        xml.AddChildElemInt(u"UseMaxAngle", CornerRampUseMaxAngle);
        xml.AddChildElemInt(u"MaxAngle", CornerRampMaxAngle);
        // These two groups are nested inside CornerRamping, so ReadXml must look them up while
        // that group is entered.
        WriteRampGroup(xml, u"RampIn", RampIn);
        WriteRampGroup(xml, u"RampOut", RampOut);
    });
    xml.AddChildElemInt(u"StartOfCut", StartOfCut);
    xml.AddChildElemInt(u"M37", M37);
    WriteGroup(xml, u"ZHold", [&] {
        xml.AddChildElemInt(u"Status", ZHoldStatus);
        xml.AddChildElemInt(u"M38", ZHoldM38);
        xml.AddChildElemInt(u"PValue", ZHoldPValue);
        xml.AddChildElemInt(u"Leadin", ZHoldLeadin);
    });
    WriteGroup(xml, u"OptGas", [&] {
        xml.AddChildElemInt(u"Status", OptGasStatus);
        xml.AddChildElemInt(u"Dwell", OptGasDwell);
        xml.AddChildElemDouble(u"Time", OptGasTime, 5);
    });
    xml.AddChildElemInt(u"AntidiveDisable", AntidiveDisable);
    xml.AddChildElemInt(u"OptStandoff", OptStandoff);
    xml.AddChildElemInt(u"DynamicGas", DynamicGas);
    xml.AddChildElemInt(u"SameLeads", SameLeads);
    xml.AddChildElemInt(u"WhichLead", WhichLead);
    WriteGroup(xml, u"IntLead", [&] { IntLead.WriteXml(xml); });
    WriteGroup(xml, u"ExtLead", [&] { ExtLead.WriteXml(xml); });
    xml.AddChildElemInt(u"TabType", TabType);
    xml.AddChildElemDouble(u"TabLength", TabLength, 5);
    xml.AddChildElemInt(u"TabInheritLead", TabInheritLead);
    WriteGroup(xml, u"TabLead", [&] { TabLead.WriteXml(xml); });
    xml.AddChildElemDouble(u"WeldOffset", WeldOffset, 5);
    xml.AddChildElemDouble(u"WeldDistance", WeldDistance, 5);
    xml.AddChildElem(u"WeldProcess", WeldProcess);
    xml.AddChildElemInt(u"AutoTab", AutoTab);
    xml.AddChildElemInt(u"AutoTabPath", AutoTabPath);
    xml.AddChildElemInt(u"AutoTabType", AutoTabType);
    xml.AddChildElemInt(u"AutoTabDirection", AutoTabDirection);
    xml.AddChildElemDouble(u"AutoTabNomDist", AutoTabNomDist, 5);
    xml.AddChildElemDouble(u"AutoTabMinDist", AutoTabMinDist, 5);
    xml.AddChildElemInt(u"IntCCW", IntCCW);
    xml.AddChildElemInt(u"ExtCCW", ExtCCW);
    xml.AddChildElemInt(u"CornerLoop", CornerLoop);
    xml.AddChildElemDouble(u"CLRadius", CLRadius, 5);
    xml.AddChildElemInt(u"CLAngle", CLAngle);
    // Leaves PartProps, so that the caller can go on adding elements beside it.
    xml.OutOfElem();
}

// The defaults are set before the element is looked for, so even a false result has replaced the
// earlier values, except for MatName and TabLead. False means only that PartProps was not found.
bool CDefaultPartProps::ReadXml(CXmlDoc& xml, int machineType, const CLaserReg& settings)
{
    SetDefaults(settings);
    if (!xml.FindElem(u"PartProps"))
        return false;
    int32_t version = 0;
    xml.GetAttribInt(u"Version", version);

    xml.FindChildString(u"MatName", MatName, true);
    xml.FindChildInt(u"ProcessIdx", ProcessIdx, true);
    xml.FindChildInt(u"CommonLine", CommonLine, true);
    xml.FindChildInt(u"MirrorImage", MirrorImage, true);
    xml.FindChildInt(u"Grain", Grain, true);
    // The lookups above may have moved the child position; resetting it lets the layer loop begin
    // at the first child.
    xml.ResetChildPos();
    for (;;) {
        // Each pass needs a fresh item because the list takes ownership of it. The item whose read
        // fails is the end marker and is discarded. The loop relies on a successful read moving
        // past its element.
        auto item = std::make_unique<CLayerItem>();
        if (!item->ReadXml(xml))
            break;
        Layers.AddTail(std::move(item));
    }
    xml.FindChildInt(u"AutoPair", AutoPair, true);
    // An index of 3 from an element without a version becomes 5, while 0 and negative values stay
    // as they are. The upper bound in the test keeps the addition from overflowing.
    xml.FindChildInt(u"RotationIndex", RotationIndex, true);
    // Two rotation steps were inserted when the element got its version.
    if (version <= 0 && RotationIndex > 0 && RotationIndex <= std::numeric_limits<int32_t>::max() - 2)
        RotationIndex += 2;

    // The floor is applied after the lookup, so on the machine types concerned a smaller tolerance
    // from the file is raised before anything uses it.
    xml.FindChildFloat(u"ArcTolerance", ArcTolerance, true);
    if (tarnex::part::HasArcToleranceFloor(machineType) && ArcTolerance < tarnex::part::kArcToleranceFloor)
        ArcTolerance = tarnex::part::kArcToleranceFloor;

    ReadGroup(xml, u"CornerRadius", [&] {
        xml.FindChildInt(u"Status", CornerRadiusStatus, true);
        xml.FindChildFloat(u"Radius", CornerRadius, true);
        xml.FindChildInt(u"MaxAngle", CornerRadiusMaxAngle, true);
        xml.FindChildFloat(u"MinLength", CornerRadiusMinLength, true);
    });
    ReadGroup(xml, u"ExactStop", [&] {
        xml.FindChildInt(u"Status", ExactStopStatus, true);
        xml.FindChildInt(u"UseMaxAngle", ExactStopUseMaxAngle, true);
        xml.FindChildInt(u"MaxAngle", ExactStopMaxAngle, true);
    });
    ReadGroup(xml, u"RampedStart", [&] {
        xml.FindChildInt(u"Status", RampedStartStatus, true);
        RampedStart.ReadXml(xml);
    });
    ReadGroup(xml, u"RampedEnd", [&] {
        xml.FindChildInt(u"Status", RampedEndStatus, true);
        RampedEnd.ReadXml(xml);
    });
    ReadGroup(xml, u"CornerRamping", [&] {
        xml.FindChildInt(u"Status", CornerRampStatus, true);
        xml.FindChildInt(u"UseMaxAngle", CornerRampUseMaxAngle, true);
        xml.FindChildInt(u"MaxAngle", CornerRampMaxAngle, true);
        // CornerRamping is entered at this point, so the name is searched among its children and
        // not among those of PartProps.
        ReadRampGroup(xml, u"RampIn", RampIn);
        ReadRampGroup(xml, u"RampOut", RampOut);
    });
    xml.FindChildInt(u"StartOfCut", StartOfCut, true);
    xml.FindChildInt(u"M37", M37, true);
    ReadGroup(xml, u"ZHold", [&] {
        xml.FindChildInt(u"Status", ZHoldStatus, true);
        xml.FindChildInt(u"M38", ZHoldM38, true);
        xml.FindChildInt(u"PValue", ZHoldPValue, true);
        xml.FindChildInt(u"Leadin", ZHoldLeadin, true);
    });
    ReadGroup(xml, u"OptGas", [&] {
        xml.FindChildInt(u"Status", OptGasStatus, true);
        xml.FindChildInt(u"Dwell", OptGasDwell, true);
        xml.FindChildFloat(u"Time", OptGasTime, true);
    });
    xml.FindChildInt(u"AntidiveDisable", AntidiveDisable, true);
    xml.FindChildInt(u"OptStandoff", OptStandoff, true);
    xml.FindChildInt(u"DynamicGas", DynamicGas, true);
    xml.FindChildInt(u"SameLeads", SameLeads, true);
    xml.FindChildInt(u"WhichLead", WhichLead, true);
    ReadGroup(xml, u"IntLead", [&] { IntLead.ReadXml(xml); });
    ReadGroup(xml, u"ExtLead", [&] { ExtLead.ReadXml(xml); });
    xml.FindChildInt(u"TabType", TabType, true);
    xml.FindChildFloat(u"TabLength", TabLength, true);
    xml.FindChildInt(u"TabInheritLead", TabInheritLead, true);
    ReadGroup(xml, u"TabLead", [&] { TabLead.ReadXml(xml); });
    xml.FindChildFloat(u"WeldOffset", WeldOffset, true);
    xml.FindChildFloat(u"WeldDistance", WeldDistance, true);
    xml.FindChildString(u"WeldProcess", WeldProcess, true);
    xml.FindChildInt(u"AutoTab", AutoTab, true);
    xml.FindChildInt(u"AutoTabPath", AutoTabPath, true);
    xml.FindChildInt(u"AutoTabType", AutoTabType, true);
    xml.FindChildInt(u"AutoTabDirection", AutoTabDirection, true);
    xml.FindChildFloat(u"AutoTabNomDist", AutoTabNomDist, true);
    xml.FindChildFloat(u"AutoTabMinDist", AutoTabMinDist, true);
    xml.FindChildInt(u"IntCCW", IntCCW, true);
    xml.FindChildInt(u"ExtCCW", ExtCCW, true);
    xml.FindChildInt(u"CornerLoop", CornerLoop, true);
    xml.FindChildFloat(u"CLRadius", CLRadius, true);
    xml.FindChildInt(u"CLAngle", CLAngle, true);
    // Results of the single lookups are not checked, so an element with missing children still
    // counts as read.
    return true;
}

// Works for loading only; a storing archive gets nothing written. Fields that are not part of the
// record, such as M37, ZHoldLeadin and the tab, weld and corner loop values, keep what they held
// before the call.
void CDefaultPartProps::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        return;
    int32_t version = 0;
    // The version is read to step past it; no later read depends on it. Values carry no names, so
    // the order of all reads below is the file format and cannot be rearranged to match the XML.
    ar >> version >> SameLeads >> WhichLead >> AutoPair >> CommonLine >> Grain >> MirrorImage >> RotationIndex >>
        ArcTolerance;
    // Calling Serialize directly reads the bare fields in place, whereas the layers below are read
    // as archived objects. IntLead and ExtLead each bring their own schema number.
    IntLead.Serialize(ar);
    ExtLead.Serialize(ar);
    ar >> ProcessIdx;
    const int32_t layers = ar.ReadCount(2);
    Layers.RemoveAll();
    for (int32_t i = 0; i < layers; ++i) {
        std::unique_ptr<CLayerItem> item = ar.ReadObjectAs<CLayerItem>();
        // A missing object is reported as an archive failure, because WriteXml calls through the
        // list entries without testing them for null.
        if (!item)
            ar.Fail(CArchiveException::badClass);
        Layers.AddTail(std::move(item));
    }
    ar >> CornerRadiusStatus >> CornerRadius >> CornerRadiusMaxAngle >> CornerRadiusMinLength;
    ar >> ExactStopStatus >> ExactStopUseMaxAngle >> ExactStopMaxAngle >> RampedStartStatus;
    // Each ramp record sits directly behind its status value, so the surrounding reads are split
    // to let the ramp consume its own bytes.
    RampedStart.Serialize(ar);
    ar >> RampedEndStatus;
    RampedEnd.Serialize(ar);
    ar >> CornerRampStatus >> CornerRampUseMaxAngle >> CornerRampMaxAngle;
    RampIn.Serialize(ar);
    RampOut.Serialize(ar);
    ar >> StartOfCut >> ZHoldStatus >> ZHoldM38 >> ZHoldPValue >> OptGasStatus >> OptGasDwell >> OptGasTime >>
        OptStandoff >> DynamicGas;
}

// For the material "Steel" this loads Defaults/Steel.dpp. If the name is refused, or the file is
// not found or cannot be read, the object stays unchanged. After a successful load, fields the
// record lacks still have their earlier values, so call SetDefaults first if those should be
// defaults.
bool CDefaultPartProps::LoadDpp(const CString& material, const CConfigData& config)
{
    const CString name = material + CString(u".dpp");
    // The material text becomes part of a path, so anything other than a plain file name is
    // refused before it is joined to a folder.
    if (!tarnex::IsPlainFileName(name))
        return false;
    CString path;
    // The library folder is tried first and takes precedence over the program folder. The search
    // stops at the first path that resolves; if reading that file fails, the other folder is not
    // tried.
    for (const CString& base : {config.GetLibraryFolder(), config.ProgramFolder}) {
        if (base.IsEmpty())
            continue;
        path = tarnex::ResolveInFolder(base, CString(u"Defaults/") + name);
        if (!path.IsEmpty())
            break;
    }
    std::string bytes;
    if (path.IsEmpty() || tarnex::ReadFileBytes(tarnex::ToNative(path), bytes) != tarnex::ReadResult::ok)
        return false;
    try {
        // The span only refers to the buffer, so bytes is declared outside the try block and must
        // stay unchanged while the archive is in use.
        CArchive ar(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        Serialize(ar);
    } catch (const CArchiveException&) {
        // A failure part way through leaves a mixture of new and old values. SetDefaults covers
        // every field that Serialize can change, so the object is consistent again, though it
        // holds the settings' defaults and not its earlier contents.
        SetDefaults(config.SettingsRecord());
        return false;
    }
    return true;
}
