/*
 * Holds the second page of common posting options and the models of its dialogs. The page model
 * gathers the flat probe and edge-detection fields of the configuration into two groups, Probe and
 * EdgeArgs, and spreads them out again when storing. The dialog models come in two kinds: the
 * probe and edge argument models bind their rows to the caller's values, so edits take effect at
 * once, while CDprntModel works on copies that reach the caller's lines only through StoreTo. Most
 * dependent rows open and close through conditions that are evaluated when asked.
 */
#include "config/editor/CommPost2Model.h"

#include "platform/FormRow.h"

#include <algorithm>
#include <iterator>

namespace tarnex::config {

namespace {

// N is deduced from both arrays, so two arrays of different length or element type do not compile,
// and a copy cannot run past the end.
template <class T, size_t N> void CopyArray(const T (&from)[N], T (&to)[N])
{
    std::copy(std::begin(from), std::end(from), to);
}

} // namespace

// Names the six places in the fixed order that CDprntModel uses to label its lines: index 2 is the
// start of each sheet. The list is built on the first call and lives until the program ends, so
// the reference may be kept.
const std::array<CString, 6>& NcInsertionPlaces()
{
    static const std::array<CString, 6> places = {u"Start of main program", u"End of main program",
                                                  u"Start of each sheet",   u"End of each sheet",
                                                  u"Start of each part",    u"End of each part"};
    return places;
}

// The rows point at members of this object and their conditions keep `this`, so the model must
// stay where it was built. Rows appear in the order they are pushed.
CCommPost2Model::CCommPost2Model(CConfigEditorModel& editor) : editor_(editor)
{
    // An id names a row within this page only: 3037 is the date and time here, but the first
    // button between parts in CCommPost1Model.
    rows_ = {
        CheckRow(3028, u"Program name", &CommentProgramName),
        CheckRow(3034, u"Sheet material, thickness and dimensions", &CommentSheetMaterial),
        CheckRow(3035, u"Clamp zone machine coordinate ranges", &CommentClampZones),
        CheckRow(3037, u"Date and time ", &CommentDateTime),
        CheckRow(3038, u"Part names", &CommentPartNames),
        CheckRow(3054, u"Part setup notes", &CommentSetupNotes),
        CheckRow(3055, u"Part quantities", &CommentPartQuantities),
        CheckRow(3056, u"CAD file information", &CommentCadFileInfo),
        CheckRow(3039, u"Feature (path) sequence numbers", &CommentFeatureSequence),
        CheckRow(3040, u"Sheet numbers", &CommentSheetNumbers),
    };
    // Each pass adds a box and its text: ids 3051 and 3005 for the first comment, 3053 and 3007
    // for the third. The condition captures `i` by value, because the loop counter is gone when it
    // is called.
    for (int i = 0; i < 3; ++i) {
        rows_.push_back(CheckRow(3051 + i, CString::Formatted(u"User comment %d", i + 1), &CommentUserLineOn[i]));
        rows_.push_back(TextRow(3005 + i, {}, &CommentUserLine[i], [this, i] { return CommentUserLineOn[i] != 0; }));
    }
    // ProbeAllowed is asked at each use, so a new machine type or a change in macro positioning
    // shows without rebuilding the row.
    rows_.push_back(
        CheckRow(kIdOpticalProbe, u"Optical probe installed", &OpticalProbe, [this] { return ProbeAllowed(); }));
    rows_.push_back(CheckRow(kIdEdgeDetect, u"Edge detection macro calls", &EdgeDetectMacro,
                             [this] { return EdgeDetectEnabled(); }));
    rows_.push_back(CheckRow(3050, u"Lower pallet special function (M43)", &LowerPalletM43));
    // Taken as a variable so that its decimals can be changed before the row is copied into the
    // list.
    CFormRow yTravel = LengthRow(3014, u"Y travel limit (Reference only):", &YTravelLimitReference,
                                 [this] { return LowerPalletM43 != 0; });
    yTravel.DecimalsInch = 2;
    yTravel.DecimalsMm = 1;
    rows_.push_back(yTravel);
    rows_.push_back(CheckRow(3036, u"Line numbers", &LineNumbers));
    rows_.push_back(CheckRow(3208, u"Use variable for dwell after M67 (#)", &DwellVariableAfterM67));
    // A variable number is no measure, so the row has no units and the number is the same in inch
    // and metric.
    rows_.push_back(WholeRow(3209, u"Dwell variable #:", &DwellVariableNumber, FormUnits::None,
                             [this] { return DwellVariableAfterM67 != 0; }));
    rows_.push_back(CheckRow(3211, u"Use variable for lead in feedrate (#)", &LeadInFeedVariable));
    rows_.push_back(WholeRow(3212, u"Lead in feed variable #:", &LeadInFeedVariableNumber, FormUnits::None,
                             [this] { return LeadInFeedVariable != 0; }));
    rows_.push_back(CheckRow(3210, u"Locate sheet at Xmax, Ymax", &LocateSheetAtMax));
    rows_.push_back(LengthRow(3015, u"X loc:", &LocateSheetX, [this] { return LocateSheetAtMax != 0; }));
    rows_.push_back(LengthRow(3016, u"Y loc:", &LocateSheetY, [this] { return LocateSheetAtMax != 0; }));
    rows_.push_back(CheckRow(3213, u"Slat saver", &SlatSaver));
    rows_.push_back(LengthRow(3017, u"Max offset:", &SlatSaverMaxOffset, [this] { return SlatSaver != 0; }));
    LoadFromConfig(editor_.Work());
    editor_.SetPageModel(ConfigPage::CommPost2, this);
}

bool CCommPost2Model::ProbeAllowed() const
{
    // Types 1, 2 and 4 are outside the family and get no probe whatever the other settings; the
    // six listed types also need macro positioning.
    const int type = editor_.MachineType();
    const bool family = type == 0 || type == 3 || type == 5 || type == 6 || type == 7 || type == 8;
    return family && MacroPositioning();
}

// Switching the probe off also switches off its two macros, alignment and calibration. The hole
// positions, distances and raise flags stay, so they are still there when the probe returns, but
// each macro must then be switched on anew.
void CCommPost2Model::OnOpticalProbeChanged()
{
    if (OpticalProbe != 0)
        return;
    Probe.ProbeAlignMacro = 0;
    Probe.ProbeCalibration = 0;
}

// Copies without applying rules: a configuration with the probe off but a probe macro on loads
// just so, since OnOpticalProbeChanged is not called.
void CCommPost2Model::LoadFromConfig(const CConfigData& c)
{
    CommentProgramName = c.CommentProgramName;
    CommentSheetMaterial = c.CommentSheetMaterial;
    CommentClampZones = c.CommentClampZones;
    CommentDateTime = c.CommentDateTime;
    CommentPartNames = c.CommentPartNames;
    CommentSetupNotes = c.CommentSetupNotes;
    CommentPartQuantities = c.CommentPartQuantities;
    CommentCadFileInfo = c.CommentCadFileInfo;
    CommentFeatureSequence = c.CommentFeatureSequence;
    CommentSheetNumbers = c.CommentSheetNumbers;
    CopyArray(c.CommentUserLineOn, CommentUserLineOn);
    CopyArray(c.CommentUserLine, CommentUserLine);
    OpticalProbe = c.OpticalProbe;
    EdgeDetectMacro = c.EdgeDetectMacro;
    LowerPalletM43 = c.LowerPalletM43;
    LineNumbers = c.LineNumbers;
    YTravelLimitReference = c.YTravelLimitReference;
    DwellVariableAfterM67 = c.DwellVariableAfterM67;
    DwellVariableNumber = c.DwellVariableNumber;
    LeadInFeedVariable = c.LeadInFeedVariable;
    LeadInFeedVariableNumber = c.LeadInFeedVariableNumber;
    LocateSheetAtMax = c.LocateSheetAtMax;
    LocateSheetX = c.LocateSheetX;
    LocateSheetY = c.LocateSheetY;
    SlatSaver = c.SlatSaver;
    SlatSaverMaxOffset = c.SlatSaverMaxOffset;
    // An index means the same line in the page and in the configuration, so the order must not
    // change on one side alone.
    for (int i = 0; i < 6; ++i) {
        Dprnt[size_t(i)] = c.Dprnt[i];
        CustomCodes[size_t(i)] = c.CustomCodes[i];
    }
    // From here on the flat fields go into the two groups the dialogs edit. A new probe or edge
    // argument needs a line here and its counterpart in StoreToConfig, or it is lost on the way.
    Probe.ProbeAlignMacro = c.ProbeAlignMacro;
    Probe.AlignRaiseProbe = c.AlignRaiseProbe;
    Probe.RotateSheet = c.RotateSheet;
    Probe.ProbeCalibration = c.ProbeCalibration;
    Probe.CalibRaiseProbe = c.CalibRaiseProbe;
    CopyArray(c.RefHole1, Probe.RefHole1);
    CopyArray(c.RefHole2, Probe.RefHole2);
    CopyArray(c.CalibHole, Probe.CalibHole);
    Probe.NozzleToProbe = c.NozzleToProbe;
    Probe.CalibHoleC = c.CalibHoleC;
    Probe.CalibFeedrate = c.CalibFeedrate;
    CopyArray(c.EdgeArgsABCDE, EdgeArgs.ABCDE);
    CopyArray(c.EdgeArgsUVW, EdgeArgs.UVW);
    EdgeArgs.I = c.EdgeArgI;
    EdgeArgs.J = c.EdgeArgJ;
    EdgeArgs.NegX = c.EdgeArgNegX;
    EdgeArgs.NegY = c.EdgeArgNegY;
}

// Stores what the members hold, also for rows that are closed at the moment, so a text whose box
// is off is kept for later.
void CCommPost2Model::StoreToConfig(CConfigData& c)
{
    c.CommentProgramName = CommentProgramName;
    c.CommentSheetMaterial = CommentSheetMaterial;
    c.CommentClampZones = CommentClampZones;
    c.CommentDateTime = CommentDateTime;
    c.CommentPartNames = CommentPartNames;
    c.CommentSetupNotes = CommentSetupNotes;
    c.CommentPartQuantities = CommentPartQuantities;
    c.CommentCadFileInfo = CommentCadFileInfo;
    c.CommentFeatureSequence = CommentFeatureSequence;
    c.CommentSheetNumbers = CommentSheetNumbers;
    CopyArray(CommentUserLineOn, c.CommentUserLineOn);
    CopyArray(CommentUserLine, c.CommentUserLine);
    c.OpticalProbe = OpticalProbe;
    c.EdgeDetectMacro = EdgeDetectMacro;
    c.LowerPalletM43 = LowerPalletM43;
    c.LineNumbers = LineNumbers;
    c.YTravelLimitReference = YTravelLimitReference;
    c.DwellVariableAfterM67 = DwellVariableAfterM67;
    c.DwellVariableNumber = DwellVariableNumber;
    c.LeadInFeedVariable = LeadInFeedVariable;
    c.LeadInFeedVariableNumber = LeadInFeedVariableNumber;
    c.LocateSheetAtMax = LocateSheetAtMax;
    c.LocateSheetX = LocateSheetX;
    c.LocateSheetY = LocateSheetY;
    c.SlatSaver = SlatSaver;
    c.SlatSaverMaxOffset = SlatSaverMaxOffset;
    for (int i = 0; i < 6; ++i) {
        c.Dprnt[i] = Dprnt[size_t(i)];
        c.CustomCodes[i] = CustomCodes[size_t(i)];
    }
    // On the RV-30 controls their posting page, stored after this one, has the last word.
    c.ProbeAlignMacro = Probe.ProbeAlignMacro;
    c.ProbeCalibration = Probe.ProbeCalibration;
    CopyArray(Probe.RefHole1, c.RefHole1);
    CopyArray(Probe.RefHole2, c.RefHole2);
    CopyArray(Probe.CalibHole, c.CalibHole);
    c.NozzleToProbe = Probe.NozzleToProbe;
    c.RotateSheet = Probe.RotateSheet;
    c.AlignRaiseProbe = Probe.AlignRaiseProbe;
    c.CalibRaiseProbe = Probe.CalibRaiseProbe;
    c.CalibHoleC = Probe.CalibHoleC;
    c.CalibFeedrate = Probe.CalibFeedrate;
    CopyArray(EdgeArgs.ABCDE, c.EdgeArgsABCDE);
    CopyArray(EdgeArgs.UVW, c.EdgeArgsUVW);
    c.EdgeArgI = EdgeArgs.I;
    c.EdgeArgJ = EdgeArgs.J;
    c.EdgeArgNegX = EdgeArgs.NegX;
    c.EdgeArgNegY = EdgeArgs.NegY;
}

// Copies the six lines into its own members and binds three rows to each. The rows hold addresses
// of those members, so the model must not be copied or moved while its rows are used. Dropping the
// model without StoreTo leaves the caller's lines unchanged.
CDprntModel::CDprntModel(const std::array<CDprntInfo, 6>& lines)
{
    // These tables and NcInsertionPlaces share one index per line, so an entry moved in one must
    // move in the others as well.
    static const char16_t* const kAuto[6] = {u"Auto: START <program name>",   u"Auto: END <program name>",
                                             u"Auto: START SHEET <sheet #>",  u"Auto: END SHEET <sheet #>",
                                             u"Auto: START PART <part name>", u"Auto: END PART <part name>"};
    // The ids do not run on evenly, the last box being 3056 after 3033, which is why they are
    // listed rather than computed.
    static constexpr int kChecks[6] = {3029, 3030, 3031, 3032, 3033, 3056};
    static constexpr int kButtons[6][2] = {{3041, 3042}, {3043, 3044}, {3045, 3046},
                                           {3047, 3048}, {3049, 3055}, {3057, 3058}};
    static constexpr int kTexts[6] = {3004, 3009, 3010, 3011, 3012, 3013};
    // Six lines of three rows each: box, buttons and text.
    rows_.reserve(18);
    for (int i = 0; i < 6; ++i) {
        Enabled[i] = lines[size_t(i)].Enabled;
        // The line keeps an Auto flag, while the buttons need an index with automatic first: Auto
        // 1 becomes index 0, and Auto 0 becomes index 1, "Manual:".
        Manual[i] = lines[size_t(i)].Auto ? 0 : 1;
        Text[i] = lines[size_t(i)].Text;
        rows_.push_back(CFormRow{
            .Id = kChecks[i], .Label = NcInsertionPlaces()[size_t(i)], .Kind = FormKind::Check, .Member = &Enabled[i]});
        // The row goes by the id of its first button, and ChoiceIds gives both; the first line has
        // 3041 for automatic and 3042 for manual.
        rows_.push_back(CFormRow{.Id = kButtons[i][0],
                                 .Label = {},
                                 .Kind = FormKind::Radio,
                                 .Member = &Manual[i],
                                 .Choices = {kAuto[i], u"Manual:"},
                                 .ChoiceIds = {kButtons[i][0], kButtons[i][1]},
                                 .Enabled = [this, i] { return Enabled[i] != 0; }});
        // The text opens only for a line that is on and manual. Switching to automatic closes it
        // but does not clear it, so the wording is still there on switching back.
        rows_.push_back(
            CFormRow{.Id = kTexts[i], .Label = {}, .Kind = FormKind::Text, .Member = &Text[i], .Enabled = [this, i] {
                         return Enabled[i] != 0 && Manual[i] == 1;
                     }});
    }
}

// Writes just these three fields of each line and turns the button index back into the flag:
// Manual 0 gives Auto 1. An Auto value that was neither 0 nor 1 ends as 1.
void CDprntModel::StoreTo(std::array<CDprntInfo, 6>& lines) const
{
    for (int i = 0; i < 6; ++i) {
        lines[size_t(i)].Enabled = Enabled[i];
        lines[size_t(i)].Auto = Manual[i] == 0 ? 1 : 0;
        lines[size_t(i)].Text = Text[i];
    }
}

// The rows write straight into `v`, so `v` must outlive the model, and there is no separate step
// to store. Undoing edits is up to the caller, who would need a copy made beforehand. The two
// flags are taken once and do not follow later changes on the page.
COptProbeSettingsModel::COptProbeSettingsModel(ProbeValues& v, bool locateAtMax, bool edgeDetect)
    : values_(v), locateAtMax_(locateAtMax), edgeDetect_(edgeDetect)
{
    const auto align = [this] { return AlignmentActive(); };
    const auto calib = [this] { return CalibrationActive(); };
    // Alignment cannot be chosen while edge detection is on.
    rows_.push_back(CheckRow(3121, u"Align to holes (G65 P9730)", &v.ProbeAlignMacro, [this] { return !edgeDetect_; }));
    // Each entry pairs an id with a field, and the label of the same index below names it: index 3
    // is 3135, RefHole2[0], "Hole 2 X Center:". Both hole arrays hold X, Y and diameter in that
    // order.
    const std::pair<int, float*> holes[] = {{3141, &v.RefHole1[0]}, {3125, &v.RefHole1[1]}, {3126, &v.RefHole1[2]},
                                            {3135, &v.RefHole2[0]}, {3137, &v.RefHole2[1]}, {3139, &v.RefHole2[2]}};
    const char16_t* labels[] = {u"Hole 1 X Center:", u"Hole 1 Y Center:", u"Hole 1 Diameter:",
                                u"Hole 2 X Center:", u"Hole 2 Y Center:", u"Hole 2 Diameter:"};
    for (int i = 0; i < 6; ++i)
        rows_.push_back(LengthRow(holes[i].first, labels[i], holes[i].second, align));
    rows_.push_back(CheckRow(3227, u"Raise Probe", &v.AlignRaiseProbe, align));
    // Rotation needs more than its neighbours: an active alignment and also a sheet located at
    // Xmax, Ymax, as passed to the constructor.
    rows_.push_back(
        CheckRow(3230, u"Rotate Sheet", &v.RotateSheet, [this] { return AlignmentActive() && locateAtMax_; }));
    rows_.push_back(LengthRow(3142, u"Nozzle to probe distance (#524):", &v.NozzleToProbe, align));
    // The switch has its own condition, CalibrationEnabled, while the values below it follow
    // CalibrationActive.
    rows_.push_back(
        CheckRow(3122, u"Probe calibration (G65 P9720)", &v.ProbeCalibration, [this] { return CalibrationEnabled(); }));
    // CalibHole holds X, Y and D in this order; C is a separate field and not a fourth element.
    rows_.push_back(LengthRow(3136, u"X:", &v.CalibHole[0], calib));
    rows_.push_back(LengthRow(3138, u"Y:", &v.CalibHole[1], calib));
    rows_.push_back(LengthRow(3140, u"D:", &v.CalibHole[2], calib));
    rows_.push_back(LengthRow(3229, u"C:", &v.CalibHoleC, calib));
    CFormRow feed = WholeRow(3158, u"Feedrate:", &v.CalibFeedrate, FormUnits::Feed, calib);
    rows_.push_back(feed);
    rows_.push_back(CheckRow(3228, u"Raise Probe ", &v.CalibRaiseProbe, calib));
}

// Binds the rows to the caller's values, which must outlive the model. No row has a condition, so
// the arguments can be edited independently of each other.
CEdgeDetectArgsModel::CEdgeDetectArgsModel(EdgeArgValues& v)
{
    const std::pair<int, const char16_t*> abcde[] = {
        {3120, u"A"}, {3121, u"B"}, {3125, u"C"}, {3126, u"D"}, {3249, u"E"}};
    for (int i = 0; i < 5; ++i)
        rows_.push_back(LengthRow(abcde[i].first, abcde[i].second, &v.ABCDE[i]));
    rows_.push_back(WholeRow(3250, u"I", &v.I));
    rows_.push_back(WholeRow(3251, u"J", &v.J));
    const std::pair<int, const char16_t*> uvw[] = {{3127, u"U"}, {3128, u"V"}, {3129, u"W"}};
    for (int i = 0; i < 3; ++i)
        rows_.push_back(LengthRow(uvw[i].first, uvw[i].second, &v.UVW[i]));
    // The sign choice is kept as a flag of its own and does not alter the arguments entered above.
    rows_.push_back(CheckRow(3287, u"Use negative value for X", &v.NegX));
    rows_.push_back(CheckRow(3288, u"Use negative value for Y", &v.NegY));
}

} // namespace tarnex::config
