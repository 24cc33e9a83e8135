/*
 * Describes the setup panes for general part data, cutting process, lead-ins, sequence, animation,
 * location, precut edge, notes, etching and vision, and the form for machine coordinates. A pane
 * offers some mix of rows, texts, buttons and legend swatches. Rows point straight at members of
 * the part or the pane, while prompts and enabling conditions are functions that read the state
 * when they are called. Where a control holds a list index in place of the part's own value,
 * BeforeLoad derives the index and AfterSave turns it back. The panes edit a common part, so a
 * flag such as PrecutEdge set in one also governs controls in another.
 */
#include "partedit/editor/GeneralPanes.h"

#include "common/Grain.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "config/MachineType.h"
#include "part/Part.h"
#include "part/PartConstants.h"
#include "partedit/editor/EditModes.h"
#include "partedit/editor/EditorTexts.h"
#include "partedit/editor/SelectionMethods.h"
#include "platform/FormRow.h"
#include "platform/StatusCodes.h"
#include "platform/draw/DrawSurface.h"

#include <algorithm>

namespace tarnex::partedit {

namespace {

// Takes a function and not a finished string, so the wording follows the pane's state at the
// moment it is asked for.
CPaneText Instruction(int id, std::function<CString()> text) { return CPaneText{id, std::move(text), {}}; }

// The decimals fill the precision star of the format: 1.5 with 3 decimals gives "1.500".
CString Fixed(double value, int decimals) { return CString::Formatted(u"%0.*f", decimals, value); }

} // namespace

// ---- General ----

CGeneralPane::CGeneralPane(const CPaneContext& context)
    : CSetupPane(context, kModeGeneral, EditModeInfo(kModeGeneral).PaneId, EditModeInfo(kModeGeneral).Dialog,
                 EditModeInfo(kModeGeneral).PaneTitle)
{}

// True when the part has aux features or its outline carries the drawn-first flag. A part may have
// no outline, so the pointer is tested before its options are read.
bool CGeneralPane::HasPreprocessed() const
{
    return Part().HasAuxFeatures() || (Part().Outline && (Part().Outline->Opt & FeatureFlag::OutlineDrawnFirst));
}

// The rows keep pointers into the part and into this pane, so both must outlive them. Material and
// rotation edit the pane's own indexes, which reach the part in AfterSave.
std::vector<CFormRow> CGeneralPane::Rows()
{
    CPart& p = Part();
    // Evaluated on each call, so the controls that use it follow the part's present features and
    // not those at the time the rows were built.
    auto noAux = [this] { return !HasPreprocessed(); };
    std::vector<CFormRow> r;
    r.push_back(TextRow(kCadFile, u"CAD file:", &p.CadFile));
    r.push_back(ComboRow(kMaterial, u"Material", &material_, materials_));
    r.push_back(ComboRow(kGrain, u"Grain direction:", &p.Grain, {u"X", u"Y", u"None"}, noAux));
    // The row edits an index into these nine angles, for example 4 for 45 degrees. The order has
    // to agree with CPart::kRotations, because AfterSave uses the same index there.
    r.push_back(ComboRow(kRotation, u"Rotation angle:", &rotation_,
                         {u"0", u"5", u"10", u"30", u"45", u"60", u"90", u"120", u"180"},
                         [this, noAux] { return noAux() && Part().Grain == kGrainNone; }));
    r.push_back(CheckRow(kMirror, u"Allow mirror image", &p.Mirror,
                         [this, noAux] { return noAux() && !Part().HasTextFeatures(); }));
    // Tests the pane's index and not the part's, so the box reacts to a rotation that has not been
    // saved yet. Index 0 is the angle 0, which leaves nothing to pair.
    r.push_back(CheckRow(kAutoPair, u"Auto pair", &p.AutoPair, [this, noAux] { return noAux() && rotation_ != 0; }));
    r.push_back(CheckRow(kCommonLine, u"Common line", &p.CommonLine, noAux));
    return r;
}

std::vector<CPaneButton> CGeneralPane::Buttons()
{
    return {Command(kReconvert, u"Re-convert", [this] { return cadNewer_; }), Command(kCreateNc, u"Create NC")};
}

// Prepares the material list and the two indexes that Rows binds to, so it has to run before the
// rows are filled.
void CGeneralPane::BeforeLoad()
{
    materials_ = Config().MaterialChoices(Part().Material);
    // The sort comes before the search below because material_ is a position in the sorted list.
    // Case is ignored, so names that differ only in case stand together.
    std::sort(materials_.begin(), materials_.end(),
              [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    // This search does compare case, unlike the sort. A material that is not in the list gives -1,
    // which AfterSave skips, so the part keeps its own material name.
    const auto at = std::find(materials_.begin(), materials_.end(), Part().Material);
    material_ = at == materials_.end() ? -1 : int(at - materials_.begin());
    // With a grain direction the part turns by 90 degrees only; the list says so.
    rotation_ = Part().Grain != kGrainNone ? kGrainRotationIndex : std::clamp(Part().RotationIndex, 0, 8);
}

// Carries the chosen indexes back into the part, then settles auto pair, which depends on the
// rotation just stored.
void CGeneralPane::AfterSave()
{
    CPart& p = Part();
    if (material_ >= 0 && material_ < int(materials_.size()))
        p.Material = materials_[size_t(material_)];
    // With a grain direction, rotation_ holds the substitute index set in BeforeLoad, and storing
    // it would overwrite the part's own angle. That is why the grain is checked first. The index
    // and the angle are written together so that they stay in step.
    if (p.Grain == kGrainNone && rotation_ >= 0 && rotation_ < int(CPart::kRotations.size()) &&
        rotation_ != p.RotationIndex) {
        p.RotationIndex = rotation_;
        p.Rotation = CPart::kRotations[size_t(rotation_)];
    }
    // Reads the index after the block above may have changed it, so choosing angle 0 also drops
    // auto pair in the same save.
    if (p.RotationIndex == 0)
        p.AutoPair = 0;
}

// ---- Cutting process ----

CPathPane::CPathPane(const CPaneContext& context)
    : CSetupPane(context, kModeProcess, EditModeInfo(kModeProcess).PaneId, EditModeInfo(kModeProcess).Dialog,
                 EditModeInfo(kModeProcess).PaneTitle)
{}

// The number of real processes, which is also the list position of the "Ignore" entry that
// ProcessItems appends after them.
int CPathPane::ProcessCount() const { return IsMachine(Config().MachineType, MachineKind::RV10_160i) ? 24 : 12; }

// Builds the process list in index order: the configured processes, a second round of them where
// the machine has aux processes, then "Ignore". The position of an item is the process index that
// SetCurrentProcess takes, so items must not be reordered.
std::vector<CProcessItem> CPathPane::ProcessItems() const
{
    std::vector<CProcessItem> items;
    const int n = ProcessCount();
    for (int i = 0; i < n; ++i) {
        // Past the last slot the index wraps to 0, so the second round reuses the names and
        // colours of the first. The suffix tells the two apart.
        const int slot = i % tarnex::part::kProcessSlotCount;
        CString text = Config().ProcessNames[slot];
        if (i >= tarnex::part::kProcessSlotCount)
            text += EditorString(EditorText::AuxProcessSuffix);
        // The colour names count from 1 and the slots from 0: slot 0 looks up "Process Type 1".
        items.push_back(
            {text, Colour(u"Part - Process", CString::Formatted(u"Process Type %i", slot + 1).c_str()), i >= 12});
    }
    items.push_back({CString(u"Ignore (Don't post)"), tarnex::draw::Rgb(255, 128, 255), false});
    return items;
}

void CPathPane::SetCurrentProcess(int index)
{
    // The upper bound is the count itself and not one less, since that position is "Ignore". On a
    // machine with 12 processes, 12 selects "Ignore", 15 is cut back to 12 and -1 becomes 0.
    process_ = std::clamp(index, 0, ProcessCount());
    // "Ignore" moves whole paths to the ignore list.
    if (IsIgnoreSelected())
        method_ = 0;
}

std::vector<CFormRow> CPathPane::Rows()
{
    // Method 0 is Path and 1 is Segment. The choice is disabled while "Ignore" is selected, which
    // keeps it at the 0 forced elsewhere in this class.
    return {ComboRow(kMethod, u"Selection method:", &method_, {u"Path", u"Segment"},
                     [this] { return !IsIgnoreSelected(); })};
}

std::vector<CPaneText> CPathPane::Texts()
{
    return {Instruction(kInstruction, [this] { return SelectionPrompt(kModeProcess, method_); })};
}

std::vector<CPaneButton> CPathPane::Buttons() { return {Command(kSetAllPaths, u" Set All Paths")}; }

// Applies the same rule as SetCurrentProcess when the list itself reports a change: "Ignore" works
// on whole paths, so a Segment choice falls back to Path. Other controls need no follow-up.
int CPathPane::OnChanged(int id)
{
    if (id == kProcessList && IsIgnoreSelected())
        method_ = 0;
    return kStatusSuccess;
}

// ---- Lead-ins and tabs ----

CLeadInPane::CLeadInPane(const CPaneContext& context)
    : CSetupPane(context, kModeLeadIn, EditModeInfo(kModeLeadIn).PaneId, EditModeInfo(kModeLeadIn).Dialog,
                 EditModeInfo(kModeLeadIn).PaneTitle)
{}

std::vector<CFormRow> CLeadInPane::Rows() { return {CheckRow(kTab, u"Tab", &tabMode_)}; }

std::vector<CPaneText> CLeadInPane::Texts()
{
    // The prompt tests the tab flag on each call, so it follows the check box without the texts
    // being built again.
    return {Instruction(kInstruction, [this] {
        return EditorString(tabMode_ ? EditorText::TabInstruction : EditorText::LeadInInstruction);
    })};
}

// The two buttons keep their ids in both modes and only the captions differ, so a handler needs
// the tab flag to know which action is meant. The captions are plain strings, fixed when this
// runs, so the buttons must be fetched again after the flag changes.
std::vector<CPaneButton> CLeadInPane::Buttons()
{
    CPaneButton editAll = Command(kEditAll, CString());
    CPaneButton locate = Command(kAutoLocate, CString());
    editAll.Text = EditorString(tabMode_ ? EditorText::DeleteAllTabs : EditorText::EditAllLeadIns);
    locate.Text = EditorString(tabMode_ ? EditorText::AutoTab : EditorText::AutoLocate);
    return {editAll, locate};
}

// ---- Cut sequencing ----

CSequencePane::CSequencePane(const CPaneContext& context)
    : CSetupPane(context, kModeSequence, kPaneSequence, EditModeInfo(kModeSequence).Dialog,
                 EditModeInfo(kModeSequence).PaneTitle)
{}

std::vector<CFormRow> CSequencePane::Rows()
{
    return {CheckRow(kSelfIntersect, u"Self Intersect", &Part().SelfIntersect)};
}

std::vector<CPaneText> CSequencePane::Texts()
{
    // While resequencing, the prompt names the feature to click next, starting with "Select
    // feature #1."; otherwise it asks for a path.
    return {Instruction(kInstruction, [this] {
        return resequencing_ ? CString::Formatted(EditorString(EditorText::SelectFeatureNumber), nextNumber_)
                             : EditorString(EditorText::SelectPathSequence);
    })};
}

std::vector<CPaneButton> CSequencePane::Buttons()
{
    // Shared by the buttons that must wait until resequencing ends. The resequence button does not
    // use it, because under the caption "Finished" it is the way out of that state.
    auto idle = [this] { return !resequencing_; };
    CPaneButton animate;
    animate.Id = kAnimate;
    animate.Text = u"Animate";
    animate.Enabled = idle;
    CPaneButton resequence = Command(kResequence, CString());
    resequence.Text = EditorString(resequencing_ ? EditorText::Finished : EditorText::Resequence);
    return {animate, Command(kToggleIntExt, u"Toggle Int/Ext", idle), Command(kFeatureAvoid, u"Feature Avoid", idle),
            resequence, Command(kSkipFeatures, u"Skip Features", idle)};
}

std::vector<CLegendSwatch> CSequencePane::Legend()
{
    const uint32_t back = Background(u"Part - Sequence");
    // Captures by reference, which is fine because the helper is called only inside this function.
    // The swatches hold copies of the colours.
    auto line = [&](int id, const char16_t* text, uint32_t colour, bool dotted) {
        CLegendSwatch s;
        s.Id = id;
        s.Kind = SwatchKind::Line;
        s.Colour = colour;
        s.Background = back;
        s.Dotted = dotted;
        s.Text = text;
        return s;
    };
    return {line(kInteriorLegend, u"Interior Cuts", Foreground(u"Part - Sequence"), false),
            line(kExteriorLegend, u"Exterior Cuts", Colour(u"Part - Sequence", u"Exterior Cut"), false),
            line(kPreprocessedLegend, u"Preprocessed Cuts", Colour(u"Part - Sequence", u"Preprocessed Cut"), true)};
}

// Switching on starts the count at 1, even if resequencing was already on. Switching off leaves
// the last number in place, where the idle prompt does not use it.
void CSequencePane::SetResequencing(bool on)
{
    resequencing_ = on;
    if (on)
        nextNumber_ = 1;
}

// ---- Animation ----

CAnimatePane::CAnimatePane(const CPaneContext& context)
    : CSetupPane(context, kModeSequence, kPaneAnimate, 1386, u"Animate")
{}

std::vector<CFormRow> CAnimatePane::Rows()
{
    // Two radio buttons with their own ids share the one member unit_, so choosing one replaces
    // the other.
    return {RadioRow(kByEntity, &unit_, {u"by Entity", u"by Feature"}, {kByEntity, kByFeature})};
}

std::vector<CPaneButton> CAnimatePane::Buttons()
{
    auto button = [](int id, const char16_t* text, const char* icon, std::function<bool()> enabled) {
        CPaneButton b;
        b.Id = id;
        b.Text = text;
        b.Icon = icon;
        b.Enabled = std::move(enabled);
        return b;
    };
    // An unset CanPlay or CanPause counts as permission. The test also has to come first, because
    // calling an empty std::function throws. Stop gets no condition.
    return {button(kPlay, u"Play", "media-playback-start", [this] { return !CanPlay || CanPlay(); }),
            button(kPause, u"Pause", "media-playback-pause", [this] { return !CanPause || CanPause(); }),
            button(kStop, u"Stop", "media-playback-stop", {})};
}

// ---- Location and rotation ----

CLocatePane::CLocatePane(const CPaneContext& context)
    : CSetupPane(context, kModeLocation, EditModeInfo(kModeLocation).PaneId, EditModeInfo(kModeLocation).Dialog,
                 EditModeInfo(kModeLocation).PaneTitle)
{}

int CLocatePane::IncrementDegrees() const
{
    // The order must match the choices in Rows, since the combo stores a position: 2 is 15 degrees
    // in both. The clamp keeps a stray index inside the array, so 7 gives 5 degrees.
    static constexpr int kDegrees[] = {90, 45, 15, 5};
    return kDegrees[std::clamp(increment_, 0, 3)];
}

std::vector<CFormRow> CLocatePane::Rows()
{
    return {ComboRow(kIncrement, u"Increment:", &increment_, {u"90\u00b0", u"45\u00b0", u"15\u00b0", u"5\u00b0"},
                     [this] { return !Part().PrecutEdge; })};
}

std::vector<CPaneText> CLocatePane::Texts()
{
    return {Instruction(kInstruction, [this] {
        return EditorString(Part().PrecutEdge ? EditorText::LocatePrecutInstruction : EditorText::LocateInstruction);
    })};
}

std::vector<CPaneButton> CLocatePane::Buttons()
{
    // A precut edge locks turning, just as it locks the increment and switches the prompt.
    // Mirroring stays available.
    auto free = [this] { return !Part().PrecutEdge; };
    CPaneButton cw = Command(kClockwise, u"CW", free), ccw = Command(kCounterClockwise, u"CCW", free);
    cw.Icon = "object-rotate-right";
    ccw.Icon = "object-rotate-left";
    return {cw, ccw, Command(kMirror, u"Mirror Image")};
}

// ---- Precut edge ----

CPrecutEdgePane::CPrecutEdgePane(const CPaneContext& context)
    : CSetupPane(context, kModePrecutEdge, EditModeInfo(kModePrecutEdge).PaneId, EditModeInfo(kModePrecutEdge).Dialog,
                 EditModeInfo(kModePrecutEdge).PaneTitle)
{}

// The flag's own row has no condition, while the two lengths are enabled only with the flag set.
// The minimum X is limited by the configured X travel.
std::vector<CFormRow> CPrecutEdgePane::Rows()
{
    CPart& p = Part();
    auto on = [this] { return Part().PrecutEdge != 0; };
    return {CheckRow(kPrecut, u"Part has precut edge", &p.PrecutEdge),
            LengthRow(kExtend, u"Extend cut beyond precut edge:", &p.PrecutExtend, 0, 0.5, on),
            LengthRow(kMinimumX, u"Minimum X coordinate:", &p.PrecutOffset, 0, Config().TravelMaxX, on)};
}

std::vector<CLegendSwatch> CPrecutEdgePane::Legend()
{
    CLegendSwatch s;
    s.Id = kLegend;
    s.Kind = SwatchKind::Edge;
    s.Colour = Colour(u"Part - Corner Radius", u"Corner Radius Marker");
    s.Text = u"Precut edge";
    return {s};
}

// With a precut edge, the minimum X coordinate doubles as the part's X offset, so each save copies
// it over. Without one, OffsetX is left alone.
void CPrecutEdgePane::AfterSave()
{
    if (Part().PrecutEdge)
        Part().OffsetX = Part().PrecutOffset;
}

int CPrecutEdgePane::OnChanged(int id)
{
    if (id != kPrecut)
        return kStatusSuccess;
    // A click turns the flag over; the offsets are still those of before it.
    return OnPrecutClicked(Part().PrecutEdge ? 0 : 1, Part().OffsetX, Part().OffsetY);
}

// Brings the part in line with the flag, which already has its new value. Turning it on applies
// the edge and turning it off removes it; only applying can fail. For example, a failed switch
// from 0 to 1 ends with the flag at 0, both offsets as passed in, and the failure status returned.
int CPrecutEdgePane::OnPrecutClicked(int flagBefore, float offsetXBefore, float offsetYBefore)
{
    CPart& p = Part();
    MarkModified();
    int status = kStatusSuccess;
    if (p.PrecutEdge)
        status = p.ApplyPrecutEdge();
    else
        p.ClearPrecutEdge();
    // Both directions clear the offsets. The old values arrive by value as parameters, so they
    // survive this and can be put back below.
    p.OffsetX = 0;
    p.OffsetY = 0;
    if (status != kStatusSuccess) {
        // Left set without an edge and with the offsets gone, the next save would carry the
        // precut offset into offset X: the part goes back to how it was.
        p.PrecutEdge = flagBefore;
        p.OffsetX = offsetXBefore;
        p.OffsetY = offsetYBefore;
    }
    return status;
}

// ---- Setup notes ----

CSetupNotesPane::CSetupNotesPane(const CPaneContext& context)
    : CSetupPane(context, kModeSetupNotes, EditModeInfo(kModeSetupNotes).PaneId, EditModeInfo(kModeSetupNotes).Dialog,
                 EditModeInfo(kModeSetupNotes).PaneTitle)
{}

std::vector<CPaneButton> CSetupNotesPane::Buttons() { return {Command(kCustomize, u"Customize")}; }

// Captions come from the settings and contents from the part, matched by row number. A row outside
// the range gives an empty string here and in Value.
CString CSetupNotesPane::Label(int row) const
{
    return row >= 0 && row < CPart::kSetupLineCount ? Settings().SetupLines[row] : CString();
}

CString CSetupNotesPane::Value(int row) const
{
    return row >= 0 && row < CPart::kSetupLineCount ? Part().SetupLines[size_t(row)] : CString();
}

void CSetupNotesPane::SetValue(int row, const CString& value)
{
    // An equal value returns early so that merely leaving a field does not mark the part as
    // modified. The range test comes first because the comparison indexes the array.
    if (row < 0 || row >= CPart::kSetupLineCount || Part().SetupLines[size_t(row)] == value)
        return;
    Part().SetupLines[size_t(row)] = value;
    MarkModified();
}

// ---- Text etching ----

CTextEtchPane::CTextEtchPane(const CPaneContext& context)
    : CSetupPane(context, kModeText, EditModeInfo(kModeText).PaneId, EditModeInfo(kModeText).Dialog,
                 EditModeInfo(kModeText).PaneTitle)
{}

std::vector<CPaneText> CTextEtchPane::Texts()
{
    return {Instruction(kInstruction, [] {
        return CString(u"Press the \"Add Text\" button to add new text or double click on existing text to edit.");
    })};
}

std::vector<CPaneButton> CTextEtchPane::Buttons()
{
    return {Command(kAddText, u"Add Text"),
            Command(kDeleteAll, u"Delete All Text", [this] { return Part().HasTextFeatures(); })};
}

// ---- Vision system ----

CVisionPane::CVisionPane(const CPaneContext& context)
    : CSetupPane(context, kModeVision, EditModeInfo(kModeVision).PaneId, EditModeInfo(kModeVision).Dialog,
                 EditModeInfo(kModeVision).PaneTitle)
{}

std::vector<CFormRow> CVisionPane::Rows()
{
    CPart& p = Part();
    // Both hint rows use the same list, so a given index means the same corner in Location1 and
    // Location2.
    const std::vector<CString> hints = {u"Upper left", u"Upper right", u"Lower left", u"Lower right"};
    return {ComboRow(kHint1, u"Location Hint", &p.Location1, hints),
            ComboRow(kHint2, u"Location Hint", &p.Location2, hints),
            PlainRow(kTolerance, u"Tolerance:", &p.LocTolerance, 3, 0.001, 1)};
}

// Gives centre X, centre Y and size as display text for feature 1 or 2, or dashes when no
// preprocessed feature carries that flag. The stored values are in inches.
std::array<CString, 3> CVisionPane::FeatureInfo(int which) const
{
    const CPart& p = Part();
    if (!p.PreprocessedHasFlag(which))
        return {u"------", u"------", u"------"};
    const bool inch = Inch();
    const double factor = inch ? 1.0 : 25.4;
    const int decimals = inch ? 3 : 2;
    const bool first = which == 1;
    const double x = first ? p.LocCenter1X : p.LocCenter2X;
    const double y = first ? p.LocCenter1Y : p.LocCenter2Y;
    const double size = first ? p.LocDiaArea1 : p.LocDiaArea2;
    const bool hole = (first ? p.LocHole1 : p.LocHole2) != 0;
    // A hole's size is a diameter and scales once: 0.5 in. shows as "12.70" mm. Any other shape's
    // size is an area and scales by the factor squared: 2 square inches become 1290.32 and show as
    // "1290.3".
    return {Fixed(x * factor, decimals), Fixed(y * factor, decimals),
            hole ? Fixed(size * factor, decimals) : Fixed(size * factor * factor, inch ? 2 : 1)};
}

std::vector<CPaneText> CVisionPane::Texts()
{
    std::vector<CPaneText> texts = {Instruction(kInstruction, [] {
        return CString(u"Click on a feature to set Feature 1 and Shift click on a feature to set Feature 2.");
    })};
    const int ids[2][3] = {{kCentreX1, kCentreY1, kSize1}, {kCentreX2, kCentreY2, kSize2}};
    const char16_t* labels[3] = {u"X Center", u"Y Center", u"Dia./Area"};
    // Features count from 1, as FeatureInfo expects, hence the minus one for the id table. The
    // text functions capture both counters by value because they run after the loops have ended.
    for (int which = 1; which <= 2; ++which)
        for (int k = 0; k < 3; ++k)
            texts.push_back({ids[which - 1][k],
                             [this, which, k] { return FeatureInfo(which)[size_t(k)]; },
                             {},
                             CString(labels[k])});
    return texts;
}

std::vector<CLegendSwatch> CVisionPane::Legend()
{
    auto swatch = [](int id, SwatchKind kind, uint32_t colour, const char16_t* text) {
        CLegendSwatch s;
        s.Id = id;
        s.Kind = kind;
        s.Colour = colour;
        s.Text = text;
        return s;
    };
    return {swatch(kLaserLegend, SwatchKind::Line, Foreground(u"Hole Align Dialog"), u"Laser Cut Features"),
            swatch(kPreprocessedLegend, SwatchKind::Line, Colour(u"Hole Align Dialog", u"Preprocessed Features"),
                   u"Preprocessed Features"),
            swatch(kFeature1Legend, SwatchKind::Filled, tarnex::draw::Rgb(255, 0, 0), u"Feature 1:"),
            swatch(kFeature2Legend, SwatchKind::Filled, tarnex::draw::Rgb(128, 0, 128), u"Feature 2:")};
}

// ---- Machine coordinates ----

CWorkCoordinates::CWorkCoordinates(double x, double y, bool inch, bool editable)
    : X(x), Y(y), inch_(inch), editable_(editable)
{}

// The rows point at X and Y of this object, and their conditions capture it, so it must stay in
// place while they are in use.
std::vector<CFormRow> CWorkCoordinates::Rows()
{
    auto row = [this](int id, const char16_t* label, double* member) {
        CFormRow r;
        r.Id = id;
        r.Label = label;
        r.Kind = FormKind::Float;
        r.Member = member;
        r.DecimalsInch = inch_ ? 3 : 2;
        // X and Y are already in the display unit, so both settings get the same number of
        // decimals and the unit is not applied a second time.
        r.DecimalsMm = r.DecimalsInch;
        r.Enabled = [this] { return editable_; };
        return r;
    };
    return {row(kX, u"X:", &X), row(kY, u"Y:", &Y)};
}

CString CWorkCoordinates::UnitsLabel() const { return CString(inch_ ? u"in." : u"mm."); }

// Adds the part offset to a point in part coordinates and converts the sum to the display unit.
// With x = 2, OffsetX = 1 and millimetres, X is 76.2. A precut edge makes the values read-only, as
// its offset governs the position.
CWorkCoordinates CWorkCoordinates::ForPoint(const CPart& part, double x, double y, bool inch)
{
    const double factor = inch ? 1.0 : 25.4;
    return CWorkCoordinates((x + part.OffsetX) * factor, (y + part.OffsetY) * factor, inch, part.PrecutEdge == 0);
}

// Reverses ForPoint, so it needs the same x and y. If X was edited from 76.2 to 101.6 mm for the
// point x = 2, then 101.6 / 25.4 - 2 gives an OffsetX of 2. It writes the offsets and nothing
// else; marking the part as modified is left to the caller.
void CWorkCoordinates::StoreOffsets(CPart& part, double x, double y) const
{
    const double factor = inch_ ? 1.0 : 25.4;
    part.OffsetX = float(X / factor - x);
    part.OffsetY = float(Y / factor - y);
}

} // namespace tarnex::partedit
