/*
 * Holds the values of the posting pages in models that copy their fields from the configuration
 * and write them back on a store. Constructors register the model with the editor, set up its rows
 * where the page has them, and load the working copy; the rows edit the members through pointers.
 * Two classes serve two pages each, chosen by a constructor flag: they load all their fields but
 * store only the group belonging to their page, so the other page's values survive. Pages affect
 * one another through callbacks on the editor, such as the look-ahead and fast-pack choices used
 * for the arc defaults.
 */
#include "config/editor/PostingModels.h"

#include "common/MachineKind.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "platform/StringTable.h"

#include <cmath>

namespace tarnex::config {

namespace {

// The shortest partial Z-up distance the machines are set up for, in inches (19 mm).
constexpr float kMinPartialZUp = 0.75f;

} // namespace

CPostingPageModel::CPostingPageModel(CConfigEditorModel& editor, ConfigPage page) : editor_(editor)
{
    // The derived model is not constructed yet, so its LoadFromConfig and StoreToConfig must not
    // be called through this pointer until its own constructor has finished.
    editor_.SetPageModel(page, this);
    // The rows' members stay in place: no row is added after the model is built.
    rows_.reserve(40);
}

// The returned reference is to the element inside rows_, not to a copy, so a caller can go on to
// set fields that have no parameter here, such as Shown.
CFormRow& CPostingPageModel::Check(int id, const CString& label, int* member, std::function<bool()> enabled)
{
    rows_.push_back(CFormRow{.Id = id, .Label = label, .Kind = FormKind::Check, .Member = member, .Enabled = enabled});
    return rows_.back();
}

CFormRow& CPostingPageModel::Whole(int id, const CString& label, int* member, FormUnits units,
                                   std::function<bool()> enabled)
{
    rows_.push_back(CFormRow{
        .Id = id, .Label = label, .Kind = FormKind::Int, .Member = member, .Units = units, .Enabled = enabled});
    return rows_.back();
}

CFormRow& CPostingPageModel::Length(int id, const CString& label, float* member, std::function<bool()> enabled)
{
    rows_.push_back(CFormRow{.Id = id,
                             .Label = label,
                             .Kind = FormKind::Float,
                             .Member = member,
                             .Units = FormUnits::Length,
                             .Enabled = enabled});
    return rows_.back();
}

void CPostingPageModel::WarnPartialZUp(int userValue, float distance)
{
    // The distance matters only with the user defined value, which is choice 1 of the radio row.
    // Exactly 0.75 passes without a message.
    if (userValue != 1 || distance >= kMinPartialZUp)
        return;
    // "Partial Z-up distance in the configuration is less than the recommended minimum of ..."
    constexpr int kPartialZUpBelowMinimum = 2023;
    // The text carries printf-style placeholders that are filled by plain replacement: %.2f
    // becomes 0.75 and %i becomes 19. A translated text must keep both in this spelling, or the
    // numbers will not appear.
    CString text(std::string(StringTableText(kPartialZUpBelowMinimum)));
    text.Replace(u"%.2f", CString(FormatFixed(kMinPartialZUp, 2)));
    text.Replace(u"%i", CString(u"19"));
    editor_.Interaction().ShowMessage(text, MessageKind::warning);
}

COlderPostModel::COlderPostModel(CConfigEditorModel& editor, bool rv30)
    : CPostingPageModel(editor, rv30 ? ConfigPage::PostRV30 : ConfigPage::PostRV10), rv30_(rv30)
{
    // These conditions read the members each time they are called, so a row follows the current
    // state of the checks it depends on. The third asks the editor for the type, because that is
    // chosen on the machine page.
    const auto macro = [this] { return MacroExecutor != 0; };
    const auto m25 = [this] { return UseM25 != 0; };
    const auto type3 = [this] { return IsMachine(editor_.MachineType(), MachineKind::RV10_160i); };
    Check(kIdMacroExecutor, u"Macro executor", &MacroExecutor);
    Check(3144, u"Auto restart", &AutoRestart, macro);
    Check(kIdLookAhead, u"Look ahead control", &LookAheadControl);
    // This works the opposite way to the macro rows: it is enabled only while the macro executor
    // is off.
    if (rv30)
        Check(3150, u"Post G102 commands", &PostG102, [this] { return MacroExecutor == 0; });
    Check(kIdRapidPierce, u"Rapid pierce", &RapidPierce, macro);
    // Row ids are unique only within a page. Here 3152 is the mist time on the RV10 page, while on
    // the RV30 page it is the assist gas check and the mist time moves to 3160.
    Whole(rv30 ? 3160 : 3152, u"Mist time (mSec):", &MistTime).Enabled = [this] {
        return RapidPierce != 0 && MacroExecutor != 0;
    };
    if (rv30) {
        Check(3152, u"Three assist gases", &ThreeAssistGases);
    } else {
        Check(3220, u"Use M100 as part counter", &M100PartCounter, type3);
        Check(3221, u"Initialize auxillary cutting variables (#136, #142, #143, #144)", &InitAuxCutVariables, type3);
    }
    Check(3145, u"Use M25 option", &UseM25);
    rows_.push_back(
        CFormRow{.Id = 3146,
                 .Label = u"Minimum G84 useage:",
                 .Kind = FormKind::Radio,
                 .Member = &G84Usage,
                 .Choices = {u"Use one G84 per sheet", u"Use G84 for first path of every part", u"Use G84 every"},
                 .Enabled = m25});
    // Completes the third radio choice, "Use G84 every", which is index 2, so the count is open
    // only while that choice and M25 are both on.
    Whole(3149, u"paths:", &G84Interval).Enabled = [this] { return UseM25 != 0 && G84Usage == 2; };
    if (rv30) {
        // The probe needs the head positioned by macros: work coordinates between parts, and
        // incremental subprograms when parts have subprograms.
        const auto allowed = [this] {
            // These settings have no members in this model, so they are read from the working
            // copy, and a change on their own page counts only once it has been stored there. With
            // part subprograms on, their coordinates must be 2; with them off, that value does not
            // matter.
            const CConfigData& w = editor_.Work();
            return w.BetweenPartsCoords != 0 && !(w.PartSubprograms != 0 && w.PartSubprogramCoords != 2);
        };
        // The probe conditions build on each other: allowed, then probeOn, then calibration.
        // Losing an outer one disables the inner rows but does not clear their members, so the
        // entered values return when it holds again.
        const auto probeOn = [this, allowed] { return allowed() && ProbeAlignMacro != 0; };
        Check(kIdProbe, u"Use touch probe macro (G107)", &ProbeAlignMacro, allowed);
        // The ids and labels are matched by index, and elements 0, 1 and 2 of a hole are its X
        // centre, Y centre and diameter.
        const std::pair<int, float*> holes[] = {{3141, &RefHole1[0]}, {3125, &RefHole1[1]}, {3126, &RefHole1[2]},
                                                {3135, &RefHole2[0]}, {3137, &RefHole2[1]}, {3139, &RefHole2[2]}};
        const char16_t* labels[] = {u"1st Ref. hole X Center:", u"1st Ref. hole Y Center:", u"1st Ref. hole Diameter:",
                                    u"2nd Ref. hole X Center:", u"2nd Ref. hole Y Center:", u"2nd Ref. hole Diameter:"};
        for (int i = 0; i < 6; ++i)
            Length(holes[i].first, labels[i], holes[i].second, probeOn);
        Length(3151, u"Nozzle to probe distance (#524):", &NozzleToProbe, probeOn);
        Check(3122, u"Probe calibration (G106)", &ProbeCalibration, probeOn);
        const auto calibration = [this, probeOn] { return probeOn() && ProbeCalibration != 0; };
        Length(3136, u"Calib.hole X Center:", &CalibHole[0], calibration);
        Length(3138, u"Calib.hole Y Center:", &CalibHole[1], calibration);
        Length(3140, u"Calib.hole Diameter:", &CalibHole[2], calibration);
    } else {
        Check(3150, u"Use pierce on the fly", &PierceOnTheFly);
        Whole(3151, u"G01 feedrate:", &PierceOnTheFlyFeed, FormUnits::Feed, [this] { return PierceOnTheFly != 0; });
        Check(3154, u"Use speed gas (M135) inside parts", &SpeedGas, type3);
        Check(3155, u"Speed gas override", &SpeedGasOverride, [this, type3] { return type3() && SpeedGas != 0; });
        Whole(3156, u"Override distance:", &SpeedGasOverrideDistance, FormUnits::Length,
              [this, type3] { return type3() && SpeedGas != 0 && SpeedGasOverride != 0; });
        Check(3158, u"Use speed gas (M135) between parts", &SpeedGasBetweenParts, type3);
        // Both pages have a look-ahead check stored in the same field, but only the RV10 model
        // answers for it. If both set the callback, the model built last would decide.
        editor_.LookAheadControl = [this] { return LookAheadControl; };
    }
    // A virtual call in a constructor reaches this class's own version, which is the one needed
    // here. The rows hold pointers, so loading after they are built still fills what they show.
    LoadFromConfig(editor_.Work());
}

void COlderPostModel::OnMacroExecutorChanged()
{
    // Only switching off has effects on other settings, and switching on again does not bring the
    // earlier choices back.
    if (MacroExecutor != 0)
        return;
    // The rapid pierce row is disabled without the macro executor, but a disabled row keeps its
    // member. Without this reset a 1 would still be written by StoreToConfig.
    RapidPierce = 0;
    if (editor_.SetG89LineMode)
        editor_.SetG89LineMode(1);
    // Mode 2 is not kept without the macro executor and becomes 1; other modes stay as they are.
    if (editor_.FeedrateMode() == 2)
        editor_.SetFeedrateMode(1);
}

void COlderPostModel::LoadFromConfig(const CConfigData& c)
{
    MacroExecutor = c.MacroExecutor;
    AutoRestart = c.AutoRestart;
    LookAheadControl = c.LookAheadControl;
    RapidPierce = c.RapidPierce;
    MistTime = c.MistTime;
    M100PartCounter = c.M100PartCounter;
    InitAuxCutVariables = c.InitAuxCutVariables;
    UseM25 = c.UseM25;
    G84Usage = c.G84Usage;
    G84Interval = c.G84Interval;
    PierceOnTheFly = c.PierceOnTheFly;
    PierceOnTheFlyFeed = c.PierceOnTheFlyFeed;
    SpeedGas = c.SpeedGas;
    SpeedGasOverride = c.SpeedGasOverride;
    SpeedGasOverrideDistance = c.SpeedGasOverrideDistance;
    SpeedGasBetweenParts = c.SpeedGasBetweenParts;
    PostG102 = c.PostG102;
    ThreeAssistGases = c.ThreeAssistGases;
    ProbeAlignMacro = c.ProbeAlignMacro;
    ProbeCalibration = c.ProbeCalibration;
    for (int i = 0; i < 3; ++i) {
        RefHole1[i] = c.RefHole1[i];
        RefHole2[i] = c.RefHole2[i];
        CalibHole[i] = c.CalibHole[i];
    }
    NozzleToProbe = c.NozzleToProbe;
}

void COlderPostModel::StoreToConfig(CConfigData& c)
{
    c.MacroExecutor = MacroExecutor;
    c.AutoRestart = AutoRestart;
    c.LookAheadControl = LookAheadControl;
    c.RapidPierce = RapidPierce;
    c.MistTime = MistTime;
    c.UseM25 = UseM25;
    c.G84Usage = G84Usage;
    c.G84Interval = G84Interval;
    // The fields above are common to both pages. Below, each page writes only its own group:
    // writing the other group as well would put the values read at load back over newer ones
    // stored by the other page's model.
    if (rv30_) {
        c.PostG102 = PostG102;
        c.ThreeAssistGases = ThreeAssistGases;
        c.ProbeAlignMacro = ProbeAlignMacro;
        c.ProbeCalibration = ProbeCalibration;
        for (int i = 0; i < 3; ++i) {
            c.RefHole1[i] = RefHole1[i];
            c.RefHole2[i] = RefHole2[i];
            c.CalibHole[i] = CalibHole[i];
        }
        c.NozzleToProbe = NozzleToProbe;
    } else {
        c.M100PartCounter = M100PartCounter;
        c.InitAuxCutVariables = InitAuxCutVariables;
        c.PierceOnTheFly = PierceOnTheFly;
        c.PierceOnTheFlyFeed = PierceOnTheFlyFeed;
        c.SpeedGas = SpeedGas;
        c.SpeedGasOverride = SpeedGasOverride;
        c.SpeedGasOverrideDistance = SpeedGasOverrideDistance;
        c.SpeedGasBetweenParts = SpeedGasBetweenParts;
    }
}

CPartialZPostModel::CPartialZPostModel(CConfigEditorModel& editor, bool rv70)
    : CPostingPageModel(editor, rv70 ? ConfigPage::PostRV70 : ConfigPage::PostRV20), rv70_(rv70)
{
    // The excluded types are not one range: 11, 14 and 15 lie among them and still show the rows.
    // The type is asked for at each call because it can change on the machine page while this
    // model exists.
    const auto notRV40Family = [this] {
        const int t = editor_.MachineType();
        return !(t == 9 || t == 10 || t == 12 || t == 13 || t == 16 || t == 17);
    };
    // ChoiceIds gives the two buttons ids of their own, apart from the row's id. The member holds
    // the index of the choice, so 1 is the user defined value; it enables the distance below and
    // is what WarnPartialZUp tests.
    rows_.push_back(CFormRow{.Id = kIdM47User,
                             .Label = u"Partial Z-up Distance:",
                             .Kind = FormKind::Radio,
                             .Member = &M47UserValue,
                             .Choices = {u"Use machine default (M47)", u"User defined value (M47 P___ )"},
                             .ChoiceIds = {3150, 3159}});
    Length(kIdPartialZ, u"Partial Z-up distance:", &PartialZUpDistance, [this] { return M47UserValue == 1; });
    // The cutoff distance stays open whichever M47 choice is made, and WarnPartialZUp does not
    // look at it.
    Length(3158, u"Sheet cutoff partial Z-up distance:", &CutoffPartialZUpDistance);
    if (!rv70) {
        Check(3157, u"Use smart rapids (G121)", &SmartRapids).Shown = notRV40Family;
        Check(kIdFastPack, u"Fast pack machine", &FastPackMachine).Shown = notRV40Family;
        Check(3219, u"Rapid pierce", &RapidPierce);
        // The units are spelled out only to reach the enabled parameter after them; the time is
        // not converted for display.
        CFormRow& mist =
            Whole(3160, u"Mist time (mSec):", &MistTime, FormUnits::None, [this] { return RapidPierce != 0; });
        mist.Shown = notRV40Family;
        Check(3221, u"Optional Standoff (M45)", &OptionalStandoffM45);
    }
    Check(3222, u"Alternate machine coordinate system (G153)", &AlternateMachineCoordsG153);
    if (!rv70) {
        Check(3223, u"Micro weld", &MicroWeld);
        Check(3226, u"Use gas names", &UseGasNames);
        Check(3227, u"Process monitor", &ProcessMonitor);
        Check(3228, u"Pierce only codes (G84 T4 and T5)", &PierceOnlyCodes);
        Check(3229, u"Vision system", &VisionSystem);
        Check(3230, u"Ziviruvo Zado", &VeviduvoHead).Shown = [this] {
            return IsMachine(editor_.MachineType(), MachineKind::RV60Fiber);
        };
    }
    // The RV70 page shows this row for every type, the RV20 page only for two of the RV60 kinds.
    // The flag is captured by value, because the constructor's parameter is gone by the time the
    // condition is called.
    Check(3231, u"Raruze", &Raruze).Shown = [this, rv70] {
        return rv70 || IsMachine(editor_.MachineType(), MachineKind::RV60Fiber) ||
               IsMachine(editor_.MachineType(), MachineKind::RV60PPmac);
    };
    Check(3153, u"Use speed gas (M135)", &SpeedGas);
    Check(3154, u"Speed gas override", &SpeedGasOverride, [this] { return SpeedGas != 0; });
    Whole(3156, u"Override distance:", &SpeedGasOverrideDistance, FormUnits::Length,
          [this] { return SpeedGas != 0 && SpeedGasOverride != 0; });
    // Only the RV20 page has the fast-pack row, so only its model supplies the callback that the
    // machine page reads for its arc defaults.
    if (!rv70)
        editor_.FastPackMachine = [this] { return FastPackMachine; };
    LoadFromConfig(editor_.Work());
}

void CPartialZPostModel::OnFastPackChanged()
{
    // Must run after the check has written FastPackMachine: ArcDefaultsChanged leads to the
    // machine page's SetDefaultArcParms, which reads the choice back through the editor. Arc
    // values entered by hand are replaced on the way.
    editor_.FillTimeStudyDefaults(editor_.MachineType(), editor_.TableSize());
    if (editor_.ArcDefaultsChanged)
        editor_.ArcDefaultsChanged();
}

void CPartialZPostModel::LoadFromConfig(const CConfigData& c)
{
    M47UserValue = c.M47UserValue;
    PartialZUpDistance = c.PartialZUpDistance;
    CutoffPartialZUpDistance = c.CutoffPartialZUpDistance;
    SmartRapids = c.SmartRapids;
    FastPackMachine = c.FastPackMachine;
    RapidPierce = c.RapidPierce;
    MistTime = c.MistTime;
    OptionalStandoffM45 = c.OptionalStandoffM45;
    AlternateMachineCoordsG153 = c.AlternateMachineCoordsG153;
    MicroWeld = c.MicroWeld;
    UseGasNames = c.UseGasNames;
    ProcessMonitor = c.ProcessMonitor;
    PierceOnlyCodes = c.PierceOnlyCodes;
    VisionSystem = c.VisionSystem;
    VeviduvoHead = c.VeviduvoHead;
    Raruze = c.Raruze;
    SpeedGas = c.SpeedGas;
    SpeedGasOverride = c.SpeedGasOverride;
    SpeedGasOverrideDistance = c.SpeedGasOverrideDistance;
}

void CPartialZPostModel::StoreToConfig(CConfigData& c)
{
    c.M47UserValue = M47UserValue;
    // The warning does not stop the store. A user defined 0.5 brings the message and is written
    // all the same, while with the machine default selected the same 0.5 is written without one.
    WarnPartialZUp(M47UserValue, PartialZUpDistance);
    c.PartialZUpDistance = PartialZUpDistance;
    c.CutoffPartialZUpDistance = CutoffPartialZUpDistance;
    c.AlternateMachineCoordsG153 = AlternateMachineCoordsG153;
    c.Raruze = Raruze;
    c.SpeedGas = SpeedGas;
    c.SpeedGasOverride = SpeedGasOverride;
    c.SpeedGasOverrideDistance = SpeedGasOverrideDistance;
    // The RV70 page has no rows for the fields below, so their values in the configuration are
    // left alone. A new field that both pages show has to be stored above this line.
    if (rv70_)
        return;
    c.SmartRapids = SmartRapids;
    c.FastPackMachine = FastPackMachine;
    c.RapidPierce = RapidPierce;
    c.MistTime = MistTime;
    c.OptionalStandoffM45 = OptionalStandoffM45;
    c.MicroWeld = MicroWeld;
    c.UseGasNames = UseGasNames;
    c.ProcessMonitor = ProcessMonitor;
    c.PierceOnlyCodes = PierceOnlyCodes;
    c.VisionSystem = VisionSystem;
    c.VeviduvoHead = VeviduvoHead;
}

CSimplePost1Model::CSimplePost1Model(CConfigEditorModel& editor) : editor_(editor)
{
    editor_.SetPageModel(ConfigPage::SimplePost1, this);
    LoadFromConfig(editor_.Work());
}

void CSimplePost1Model::TakeShown(const CString (&shown)[8])
{
    // The page shows one process at a time, so the eight texts fill only the column of the process
    // in shown_.
    for (int row = 0; row < 8; ++row)
        codes_[row][shown_] = shown[row];
}

void CSimplePost1Model::ShowProcess(int process, const CString (&shown)[8])
{
    // The texts must be taken before shown_ moves, or they would be filed under the new process:
    // going from 2 to 5, the edits land in column 2 and only then does shown_ become 5. A process
    // outside 0 to 11 still saves the edits but keeps the current column.
    TakeShown(shown);
    if (process >= 0 && process < 12)
        shown_ = process;
}

void CSimplePost1Model::LoadFromConfig(const CConfigData& c)
{
    // The whole table is replaced while shown_ stays, so the page has to fetch its column again to
    // show the loaded codes.
    for (int row = 0; row < 8; ++row)
        for (int p = 0; p < 12; ++p)
            codes_[row][p] = c.GenericCodes[row][p];
}

void CSimplePost1Model::StoreToConfig(CConfigData& c)
{
    // Writes only what codes_ holds. Edits still on screen must be handed over by TakeShown or
    // ShowProcess first, or the configuration receives the older codes.
    for (int row = 0; row < 8; ++row)
        for (int p = 0; p < 12; ++p)
            c.GenericCodes[row][p] = codes_[row][p];
}

CSimplePost2Model::CSimplePost2Model(CConfigEditorModel& editor) : CPostingPageModel(editor, ConfigPage::SimplePost2)
{
    rows_.push_back(CFormRow{.Id = 3302,
                             .Label = u"Posted units:",
                             .Kind = FormKind::Combo,
                             .Member = &PostUnits,
                             .Choices = {u"Inch", u"Metric"}});
    rows_.push_back(CFormRow{.Id = 3303,
                             .Label = u"Posted accuracy:",
                             .Kind = FormKind::Combo,
                             .Member = &PostAccuracy,
                             .Choices = {u"0.001", u"0.0001"}});
    rows_.push_back(CFormRow{.Id = 3304,
                             .Label = u"Coordinate system:",
                             .Kind = FormKind::Combo,
                             .Member = &GenericIncremental,
                             .Choices = {u"Absolute (G90)", u" Incremental (G91)"}});
    rows_.push_back(
        CFormRow{.Id = 3306, .Label = u"End of line:", .Kind = FormKind::Text, .Member = &GenericEndOfLine});
    Check(3036, u"Line numbers", &LineNumbers);
    Check(3214, u"Return head after each sheet", &ReturnHeadAfterSheet);
    for (auto [id, label, member] :
         {std::tuple{3092, u"X Pos:", &ReturnHeadX}, std::tuple{3090, u"Y Pos:", &ReturnHeadY}}) {
        CFormRow& row = Length(id, label, member, [this] { return ReturnHeadAfterSheet != 0; });
        // The range is enforced through Min and Max, which are not known yet: RefreshLimits fills
        // them from the machine page's travel limits.
        row.Range = FormRange::Exact;
        row.DecimalsInch = 1;
        row.DecimalsMm = 0;
    }
    Check(3215, u"Apply kerf offset to part geometry", &GenericKerfInGeometry);
    LoadFromConfig(editor_.Work());
}

void CSimplePost2Model::RefreshLimits()
{
    // The limits are copied, not linked, so this has to run again after they change on the machine
    // page. Only the bounds of the X row (3092) and the Y row (3090) are set; a position already
    // outside them is not moved. The callback comes from the machine page's model, which must have
    // been built before.
    const CConfigEditorModel::Travel t = editor_.TravelLimits();
    for (CFormRow& row : rows_) {
        if (row.Id == 3092) {
            row.Min = t.minX;
            row.Max = t.maxX;
        } else if (row.Id == 3090) {
            row.Min = t.minY;
            row.Max = t.maxY;
        }
    }
}

void CSimplePost2Model::LoadFromConfig(const CConfigData& c)
{
    // The combo lists Inch first, so its index is the reverse of the flag: PostInch 1 gives index
    // 0, and 0 gives index 1. StoreToConfig turns it back, and a flag with another nonzero value
    // is written as 1.
    PostUnits = c.PostInch != 0 ? 0 : 1;
    PostAccuracy = c.PostAccuracy;
    GenericIncremental = c.GenericIncremental;
    GenericEndOfLine = c.GenericEndOfLine;
    LineNumbers = c.LineNumbers;
    ReturnHeadAfterSheet = c.ReturnHeadAfterSheet;
    ReturnHeadX = c.ReturnHeadX;
    ReturnHeadY = c.ReturnHeadY;
    GenericKerfInGeometry = c.GenericKerfInGeometry;
}

void CSimplePost2Model::StoreToConfig(CConfigData& c)
{
    c.PostInch = PostUnits == 0 ? 1 : 0;
    c.PostAccuracy = PostAccuracy;
    c.GenericIncremental = GenericIncremental;
    c.GenericEndOfLine = GenericEndOfLine;
    c.LineNumbers = LineNumbers;
    c.ReturnHeadAfterSheet = ReturnHeadAfterSheet;
    c.ReturnHeadX = ReturnHeadX;
    c.ReturnHeadY = ReturnHeadY;
    c.GenericKerfInGeometry = GenericKerfInGeometry;
}

CKVFiberOptsModel::CKVFiberOptsModel(CConfigEditorModel& editor) : CPostingPageModel(editor, ConfigPage::KVFiberOpts)
{
    Check(3076, u"Begin each sheet with M50", &M50AtSheetStart);
    Check(3085, u"End each sheet with M50", &M50AtSheetEnd);
    // In inches per minute whatever the display.
    Whole(3160, u"Rapid speed:", &RapidSpeed);
    // The two accelerations are multiples of g, so their rows carry no length or feed units.
    rows_.push_back(CFormRow{
        .Id = 3161, .Label = u"Rapid acc/dec (g):", .Kind = FormKind::Float, .Member = &RapidAccel, .DecimalsInch = 2});
    rows_.push_back(CFormRow{.Id = 3172,
                             .Label = u"Contouring acc/dec (g):",
                             .Kind = FormKind::Float,
                             .Member = &ContourAccel,
                             .DecimalsInch = 2});
    Whole(3169, u"Contouring ramp time (mSec):\n(P-AXIS-00195)", &ContourRampTime);
    Whole(3171, u"Rapid ramp time (mSec):\n(P-AXIS-00200)", &RapidRampTime);
    Whole(3179, u"High standoff  time (mSec):", &HighStandoffTime);
    // This time is in seconds, unlike the ramp and standoff times above, which are in
    // milliseconds.
    Whole(3176, u"Pallet exchange time (sec.):", &PalletExchangeTime);
    LoadFromConfig(editor_.Work());
}

void CKVFiberOptsModel::LoadFromConfig(const CConfigData& c)
{
    M50AtSheetStart = c.M50AtSheetStart;
    M50AtSheetEnd = c.M50AtSheetEnd;
    RapidSpeed = c.RapidSpeed;
    RapidAccel = c.RapidAccel;
    ContourAccel = c.ContourAccel;
    ContourRampTime = c.ContourRampTime;
    RapidRampTime = c.RapidRampTime;
    HighStandoffTime = c.HighStandoffTime;
    PalletExchangeTime = c.PalletExchangeTime;
}

void CKVFiberOptsModel::StoreToConfig(CConfigData& c)
{
    // Each option needs its line both here and in LoadFromConfig. If it were missing here, an edit
    // would show on the page but never reach the configuration; if it were missing there, a store
    // would overwrite the configured value with the member's old one.
    c.M50AtSheetStart = M50AtSheetStart;
    c.M50AtSheetEnd = M50AtSheetEnd;
    c.RapidSpeed = RapidSpeed;
    c.RapidAccel = RapidAccel;
    c.ContourAccel = ContourAccel;
    c.ContourRampTime = ContourRampTime;
    c.RapidRampTime = RapidRampTime;
    c.HighStandoffTime = HighStandoffTime;
    c.PalletExchangeTime = PalletExchangeTime;
}

} // namespace tarnex::config
