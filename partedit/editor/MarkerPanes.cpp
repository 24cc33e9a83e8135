/*
 * Supplies the contents of the part editor's marker panes (form rows, prompts, command buttons and
 * legend swatches) and builds the full set of setup panes. Rows hold pointers to the values they
 * edit, either fields of the part or members of the pane, so an edit lands there directly. Prompts
 * and the usable and shown conditions are lambdas over the pane, evaluated when called, so they
 * follow the current choice without the lists being rebuilt. Modes that need just one instruction,
 * buttons and a legend share CFixedPane, which CreateSetupPanes fills by chained calls. Because
 * rows and lambdas point into the pane and the part, both must outlive them.
 */
#include "partedit/editor/MarkerPanes.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "part/Part.h"
#include "partedit/editor/EditModes.h"
#include "partedit/editor/EditorTexts.h"
#include "partedit/editor/GeneralPanes.h"
#include "partedit/editor/SelectionMethods.h"
#include "platform/draw/DrawSurface.h"
#include "platform/FormRow.h"

#include <algorithm>

namespace tarnex::partedit {

namespace {

// Makes a swatch from explicit colours, for legends that show a line or an edge. Fields not
// assigned here, such as Shown, keep the defaults of CLegendSwatch.
CLegendSwatch LineSwatch(int id, SwatchKind kind, uint32_t colour, uint32_t background, const char16_t* text,
                         bool dotted = false)
{
    CLegendSwatch s;
    s.Id = id;
    s.Kind = kind;
    s.Colour = colour;
    s.Background = background;
    s.Dotted = dotted;
    s.Text = text;
    return s;
}

// An edge swatch has a white background whatever the colour settings say; only the edge colour
// varies.
CLegendSwatch EdgeSwatch(int id, uint32_t colour, const char16_t* text)
{
    return LineSwatch(id, SwatchKind::Edge, colour, 0xFFFFFF, text);
}

constexpr uint32_t kRed = tarnex::draw::Rgb(255, 0, 0);
constexpr uint32_t kWhite = tarnex::draw::Rgb(255, 255, 255);

} // namespace

// ---- Selection method ----

CMethodPane::CMethodPane(const CPaneContext& context, int mode, int methodId, int instructionId)
    : CSetupPane(context, mode, EditModeInfo(mode).PaneId, EditModeInfo(mode).Dialog, EditModeInfo(mode).PaneTitle),
      methodId_(methodId), instructionId_(instructionId)
{}

// The prompt is worked out from method_ at each call, so changing the selection method changes the
// text without a new list.
std::vector<CPaneText> CMethodPane::Texts()
{
    return {CPaneText{instructionId_, [this] { return SelectionPrompt(Mode(), method_); }, {}}};
}

// The row edits method_ in place, so the order of the two names gives the number its meaning. That
// order differs between panes: "Path" is second for corner radius but first for feedrate, so
// method_ can be read only together with the mode.
CFormRow CMethodPane::MethodCombo(const char16_t* first, const char16_t* second)
{
    return ComboRow(methodId_, u"Selection method:", &method_, {first, second});
}

// ---- Corner radius ----

CCornerPane::CCornerPane(const CPaneContext& context) : CMethodPane(context, kModeCornerRadius, kMethod, kInstruction)
{}

// The rows write straight into the part's corner radius fields. Radius and minimum length are
// limited to 0.01 to 9.99 and the angle to 1 to 179, which leaves out 0 and a straight 180.
std::vector<CFormRow> CCornerPane::Rows()
{
    CPart& p = Part();
    return {LengthRow(kRadius, u"Radius:", &p.CRRadius, 0.01, 9.99),
            WholeRow(kMaxAngle, u"Max angle:", &p.CRAngle, 1, 179),
            LengthRow(kMinLength, u"Min length:", &p.CRLength, 0.01, 9.99), MethodCombo(u"Intersection", u"Path")};
}

std::vector<CPaneButton> CCornerPane::Buttons()
{
    return {Command(kAddAll, u"Add to All"), Command(kRemoveAll, u"Remove All")};
}

std::vector<CLegendSwatch> CCornerPane::Legend()
{
    // The edge colour is looked up again at each call, so a legend requested after a change of the
    // colour settings shows the new one.
    return {EdgeSwatch(kLegend, Colour(u"Part - Corner Radius", u"Corner Radius Marker"), u"Added radius")};
}

// ---- Exact stop ----

CExactPane::CExactPane(const CPaneContext& context) : CMethodPane(context, kModeExactStop, kMethod, kInstruction) {}

// The angle has no label of its own because the check box before it names it. Its condition reads
// the flag from the part at each call, so the field is usable just while the box is ticked.
std::vector<CFormRow> CExactPane::Rows()
{
    CPart& p = Part();
    return {CheckRow(kUseAngle, u"Maximum angle", &p.ESUseAngle),
            WholeRow(kAngle, u"", &p.ESAngle, [this] { return Part().ESUseAngle != 0; }),
            MethodCombo(u"Intersection", u"Path")};
}

std::vector<CPaneButton> CExactPane::Buttons()
{
    return {Command(kAddAll, u"Add to All"), Command(kRemoveAll, u"Remove All")};
}

std::vector<CLegendSwatch> CExactPane::Legend()
{
    return {MarkerSwatch(kLegend, u"-- Exact Stop", u"Part - Exact Stop", u"Exact Stop Marker")};
}

// ---- Corner looping ----

CLoopPane::CLoopPane(const CPaneContext& context) : CMethodPane(context, kModeCornerLoop, kMethod, kInstruction) {}

// Looping has tighter limits than corner radius: a radius of at most 1 instead of 9.99, and an
// angle of at most 175 instead of 179.
std::vector<CFormRow> CLoopPane::Rows()
{
    CPart& p = Part();
    return {LengthRow(kRadius, u"Radius:", &p.CLRadius, 0.01, 1),
            WholeRow(kMaxAngle, u"Max angle:", &p.CLAngle, 1, 175), MethodCombo(u"Intersection", u"Path")};
}

std::vector<CPaneButton> CLoopPane::Buttons()
{
    return {Command(kAddAll, u"Add to All"), Command(kRemoveAll, u"Remove All")};
}

// ---- Arc tolerance ----

CTolerancePane::CTolerancePane(const CPaneContext& context)
    : CMethodPane(context, kModeArcTolerance, kMethod, kInstruction)
{}

// The configured minimum counts only when it is above kLowestTolerance; a smaller one, or one left
// at 0 or below, cannot pull the limit under that floor. The cast is there because std::max needs
// both arguments to have the same type.
double CTolerancePane::MinimumTolerance() const { return std::max(double(Config().MinArcTolerance), kLowestTolerance); }

std::vector<CFormRow> CTolerancePane::Rows()
{
    // The lower limit is taken from the configuration when the rows are built, so a later change
    // of the configured minimum needs a new call of Rows.
    CFormRow tolerance = LengthRow(kDefault, u"Default:", &Part().ArcTol, MinimumTolerance(), kHighestTolerance);
    // Tolerances are small, so the row sets its own decimals: 4 in inches and 3 in millimetres.
    // This must come before the return, which copies the row into the list.
    tolerance.DecimalsInch = 4;
    tolerance.DecimalsMm = 3;
    return {tolerance, MethodCombo(u"Arc", u"Path")};
}

std::vector<CPaneButton> CTolerancePane::Buttons() { return {Command(kDefaultAll, u"Default all arcs")}; }

std::vector<CLegendSwatch> CTolerancePane::Legend()
{
    return {EdgeSwatch(kDefaultLegend, Colour(u"Part - Arc Tolerance", u"Arc Tolerance Default Marker"),
                       u"Default tolerance"),
            EdgeSwatch(kCustomLegend, Colour(u"Part - Arc Tolerance", u"Arc Tolerance Custom Marker"),
                       u"Custom tolerance")};
}

// ---- Optional gas ----

COptionalGasPane::COptionalGasPane(const CPaneContext& context)
    : CMethodPane(context, kModeOptionalGas, kAfterLeadIn, kInstruction)
{}

// Here method_ is set by radio buttons instead of a combo, and the row goes under the id of its
// first button, kAfterLeadIn. The inherited prompt still follows method_. The dwell time is usable
// only while the dwell box is ticked, and its minimum of 0.001 keeps it above zero.
std::vector<CFormRow> COptionalGasPane::Rows()
{
    CPart& p = Part();
    return {RadioRow(kAfterLeadIn, &method_, {u"M67 after lead-in", u"M67 at selected"}, {kAfterLeadIn, kAtSelected}),
            CheckRow(kDwell, u"Dwell after M67", &p.DoM67Dwell),
            PlainRow(kDwellSeconds, u"", &p.M67Dwell, 3, 0.001, 99.99, [this] { return Part().DoM67Dwell != 0; })};
}

std::vector<CPaneButton> COptionalGasPane::Buttons()
{
    return {Command(kAfterAll, u"After All Lead-Ins"), Command(kRemoveAll, u"Remove All")};
}

std::vector<CLegendSwatch> COptionalGasPane::Legend()
{
    return {MarkerSwatch(kLegend, u"-- Optional Gas (M67)", u"Part - Optional Gas", u"Optional Gas Marker")};
}

// ---- Servo hold ----

CServoPane::CServoPane(const CPaneContext& context)
    : CSetupPane(context, kModeServoHold, EditModeInfo(kModeServoHold).PaneId, EditModeInfo(kModeServoHold).Dialog,
                 EditModeInfo(kModeServoHold).PaneTitle)
{}

// Asked of the configuration at each call and not stored, so labels, the P field and the legend go
// by the same answer.
bool CServoPane::FullFeature() const { return Config().IsFullFeatureControl(); }

std::vector<CFormRow> CServoPane::Rows()
{
    // Its label reads "P" where the field shows, on full-feature controls.
    CFormRow p = WholeRow(kPValue, FullFeature() ? u"P" : u"", &pValue_, [this] { return code_ == 1; });
    // Two separate conditions govern the P field. The kind of control decides whether it shows at
    // all; code_ decides whether it is usable. code_ is 1 for M38, the second radio button, so
    // with M36 chosen the field shows on a full-feature control but cannot be used.
    p.Shown = [this] { return FullFeature(); };
    return {
        RadioRow(kM36, &code_, {u"M36", u"M38"}, {kM36, kM38}), p,
        ComboRow(kPlacement, u"", &placement_,
                 {u"After Lead In of selected path", u"After Pierce of selected path", u"At selected intersection"})};
}

std::vector<CPaneText> CServoPane::Texts()
{
    // The prompt depends on both choices, the placement and the code, and is worked out anew from
    // both at each call.
    return {CPaneText{kInstruction, [this] { return SelectionPrompt(kModeServoHold, placement_, code_); }, {}}};
}

std::vector<CPaneButton> CServoPane::Buttons()
{
    return {Command(kAfterAllLeadIns, u"After All Lead Ins"), Command(kAfterAllPierces, u"After All Pierces"),
            Command(kRemoveAll, u"Remove All ")};
}

std::vector<CLegendSwatch> CServoPane::Legend()
{
    // M38 carries a P value only on full-feature controls, so its legend text mentions P only
    // there, matching the P field in the rows.
    return {MarkerSwatch(kM36Legend, u"-- M36", u"Part - Servo Hold", u"Servo Hold M36 Marker"),
            MarkerSwatch(kM38Legend, FullFeature() ? u"-- M38 Pxxx" : u"-- M38", u"Part - Servo Hold",
                         u"Servo Hold M38 Marker")};
}

// ---- Ramped start and end ----

CRampPane::CRampPane(const CPaneContext& context)
    : CSetupPane(context, kModeRampedStart, EditModeInfo(kModeRampedStart).PaneId,
                 EditModeInfo(kModeRampedStart).Dialog, EditModeInfo(kModeRampedStart).PaneTitle)
{
    // The pane begins with the ramps from the settings. This happens once, at construction, so
    // ramps changed in the settings later do not reach a pane that already exists through here.
    StartRamp.Copy(Settings().RampedStart);
    EndRamp.Copy(Settings().RampedEnd);
}

std::vector<CFormRow> CRampPane::Rows()
{
    // One row holds the three buttons and stores the choice in choice_, which the prompt also
    // reads. Changing the order of the texts must go together with the order of the ids.
    return {RadioRow(kStart, &choice_, {u"Start", u"End", u"Both"}, {kStart, kEnd, kBoth})};
}

std::vector<CPaneText> CRampPane::Texts()
{
    return {CPaneText{kInstruction, [this] { return SelectionPrompt(kModeRampedStart, choice_); }, {}}};
}

std::vector<CPaneButton> CRampPane::Buttons()
{
    return {Command(kAddAll, u" Add to All"), Command(kRemoveAll, u"Remove All")};
}

std::vector<CLegendSwatch> CRampPane::Legend()
{
    return {MarkerSwatch(kStartLegend, u"-- Ramped Start", u"Part - Ramped Start/Stop", u"Ramped Start Marker"),
            MarkerSwatch(kEndLegend, u"-- Ramped End", u"Part - Ramped Start/Stop", u"Ramped Stop Marker")};
}

// ---- Corner ramping ----

CCornerRampPane::CCornerRampPane(const CPaneContext& context)
    : CMethodPane(context, kModeCornerRamp, kMethod, kInstruction)
{
    // As with ramped start and end, both ramps are taken from the settings once, when the pane is
    // made.
    InRamp.Copy(Settings().CornerRampIn);
    OutRamp.Copy(Settings().CornerRampOut);
}

std::vector<CFormRow> CCornerRampPane::Rows()
{
    CPart& p = Part();
    return {CheckRow(kUseAngle, u"Maximum angle", &p.CornerRampUseAngle), WholeRow(kAngle, u"", &p.CornerRampAngle),
            MethodCombo(u"Intersection", u"Path")};
}

std::vector<CPaneButton> CCornerRampPane::Buttons()
{
    return {Command(kAddAll, u" Add to All"), Command(kRemoveAll, u"Remove All")};
}

std::vector<CLegendSwatch> CCornerRampPane::Legend()
{
    return {MarkerSwatch(kLegend, u"-- Ramped Corner", u"Part - Corner Ramping", u"Corner Ramping Marker")};
}

// ---- Start of cut ----

CStartOfCutPane::CStartOfCutPane(const CPaneContext& context)
    : CSetupPane(context, kModeStartOfCut, EditModeInfo(kModeStartOfCut).PaneId, EditModeInfo(kModeStartOfCut).Dialog,
                 EditModeInfo(kModeStartOfCut).PaneTitle)
{}

bool CStartOfCutPane::FullFeature() const { return Config().IsFullFeatureControl(); }
// Either condition is enough: a full-feature control needs no macro executor, while another
// control needs one. With neither, the buttons stay unusable and the prompt gives the
// NoMacroExecutor text.
bool CStartOfCutPane::ButtonsUsable() const { return FullFeature() || Config().MacroExecutor != 0; }
bool CStartOfCutPane::RapidPierce() const { return Config().RapidPierce != 0; }

std::vector<CPaneText> CStartOfCutPane::Texts()
{
    return {CPaneText{kInstruction,
                      [this] {
                          // The kind of control is tested first, so on a full-feature control the
                          // macro executor setting has no influence on the prompt.
                          if (FullFeature())
                              return EditorString(EditorText::ToggleG84G85);
                          return EditorString(Config().MacroExecutor ? EditorText::ToggleG84Modes
                                                                     : EditorText::NoMacroExecutor);
                      },
                      {}}};
}

// The wording is fixed when the list is built, G84 and G85 on a full-feature control or G84 T1 and
// T3 on others, while usability and the second button's visibility are asked again later. A change
// of the kind of control therefore needs a new list.
std::vector<CPaneButton> CStartOfCutPane::Buttons()
{
    auto usable = [this] { return ButtonsUsable(); };
    const bool full = FullFeature();
    CPaneButton second = Command(kSecond, u"Set all paths to G84 T2", usable);
    // The T2 button stays in the list even when hidden, so the list has three entries in the same
    // order whether or not rapid pierce is configured.
    second.Shown = [this] { return RapidPierce(); };
    return {Command(kFirst, EditorString(full ? EditorText::SetAllG84 : EditorText::SetAllG84T1), usable), second,
            Command(kThird, EditorString(full ? EditorText::SetAllG85 : EditorText::SetAllG84T3), usable)};
}

std::vector<CLegendSwatch> CStartOfCutPane::Legend()
{
    const bool full = FullFeature();
    CLegendSwatch first =
        MarkerSwatch(kFirstLegend, EditorString(full ? EditorText::LegendG84 : EditorText::LegendG84T1),
                     u"Part - Pierce", u"Pierce Mode G84 Marker");
    CLegendSwatch second = MarkerSwatch(kSecondLegend, u"-- G84 T2", u"Part - Pierce", u"Pierce Mode G84 Marker");
    // The second swatch is made with the same G84 marker colour as the first, so it is overwritten
    // with yellow to tell the two apart.
    second.Colour = tarnex::draw::Rgb(255, 255, 0);
    // The same condition as for the T2 button, so button and legend entry appear and disappear
    // together.
    second.Shown = [this] { return RapidPierce(); };
    CLegendSwatch third =
        MarkerSwatch(kThirdLegend, EditorString(full ? EditorText::LegendG85 : EditorText::LegendG84T3),
                     u"Part - Pierce", u"Pierce Mode G85 Marker");
    return {first, second, third};
}

// ---- Panes of one instruction ----

CFixedPane::CFixedPane(const CPaneContext& context, int mode, int instructionId, CString instruction)
    : CSetupPane(context, mode, EditModeInfo(mode).PaneId, EditModeInfo(mode).Dialog, EditModeInfo(mode).PaneTitle),
      instructionId_(instructionId), instruction_(std::move(instruction))
{}

std::vector<CPaneText> CFixedPane::Texts()
{
    // The lambda reads the text through the pane. That works while the pane stays at one address,
    // which CreateSetupPanes ensures by holding it in a unique_ptr.
    return {CPaneText{instructionId_, [this] { return instruction_; }, {}}};
}

// Returns the pane so that calls can be chained. Buttons are kept in the order of the calls, and
// ids are not checked for duplicates.
CFixedPane& CFixedPane::Button(int id, const CString& text)
{
    buttons_.push_back(Command(id, text));
    return *this;
}

CFixedPane& CFixedPane::Swatch(const CLegendSwatch& swatch)
{
    legend_.push_back(swatch);
    return *this;
}

// The swatch is made and stored at this call, with the colour the settings give now. The panes
// with their own Legend method instead look up marker colours each time they are asked.
CFixedPane& CFixedPane::Marker(int id, const CString& text, const char16_t* item, const char16_t* subItem)
{
    return Swatch(MarkerSwatch(id, text, item, subItem));
}

// ---- Feedrate ----

CFeedratePane::CFeedratePane(const CPaneContext& context) : CMethodPane(context, kModeFeedrate, kMethod, kInstruction)
{}

std::vector<CFormRow> CFeedratePane::Rows() { return {MethodCombo(u"Path", u"Segment")}; }

std::vector<CPaneButton> CFeedratePane::Buttons() { return {Command(kRemoveAll, u"Remove All")}; }

std::vector<CLegendSwatch> CFeedratePane::Legend()
{
    // These colours are constants and not settings: black for the standard feedrate and red for a
    // custom one, both on white.
    return {LineSwatch(kStandardLegend, SwatchKind::FullLine, 0, kWhite, u"Standard feedrate"),
            LineSwatch(kCustomLegend, SwatchKind::FullLine, kRed, kWhite, u"Custom feedrate")};
}

// ---- All panes ----

std::vector<std::unique_ptr<CSetupPane>> CreateSetupPanes(const CPaneContext& context)
{
    std::vector<std::unique_ptr<CSetupPane>> panes;
    // Adds a CFixedPane to the list and returns it for further filling. The reference is taken
    // before the pointer is moved, since pane is empty afterwards. It stays valid when the vector
    // grows, because only the pointers move and not the panes.
    auto fixed = [&](int mode, int instructionId, const char16_t* instruction) -> CFixedPane& {
        auto pane = std::make_unique<CFixedPane>(context, mode, instructionId, CString(instruction));
        CFixedPane& ref = *pane;
        panes.push_back(std::move(pane));
        return ref;
    };
    // Shared by optional standoff, dynamic gas, center pierce and optional stop, which therefore
    // show their markers in the optional gas colour.
    const char16_t* gas = u"Part - Optional Gas";
    const char16_t* gasMarker = u"Optional Gas Marker";

    // The order here does not follow the mode numbers: precut edge (14) and location (15) come
    // before cutting process (1). A position in the list must not be taken for a mode.
    panes.push_back(std::make_unique<CGeneralPane>(context));
    panes.push_back(std::make_unique<CExactPane>(context));
    panes.push_back(std::make_unique<CSequencePane>(context));
    panes.push_back(std::make_unique<CCornerPane>(context));
    panes.push_back(std::make_unique<CPrecutEdgePane>(context));
    panes.push_back(std::make_unique<CLocatePane>(context));
    panes.push_back(std::make_unique<CPathPane>(context));
    panes.push_back(std::make_unique<CTolerancePane>(context));
    panes.push_back(std::make_unique<COptionalGasPane>(context));
    fixed(kModeOptionalStandoff, kIdFixedInstruction, u"Select an intersection to toggle a M45.")
        .Button(1766, u"After All Lead-Ins")
        .Button(1767, u"Remove All")
        .Marker(1621, u"-- Optional Standoff (M45)", gas, gasMarker);
    fixed(kModeDynamicGas, kIdFixedInstruction, u"Select an intersection to toggle a M68.")
        .Button(1773, u"After All Lead-Ins")
        .Button(1774, u"Remove All")
        .Marker(1621, u"-- Dynamic Assist Gas (M68)", gas, gasMarker);
    {
        // This pane is kept under a name because its swatches need colours read through its own
        // settings, so the chain cannot be written in one go.
        CFixedPane& antidive =
            fixed(kModeAntidive, kIdFixedInstruction,
                  u"Select a path to toggle it between Antidive enabled (M131) and disabled (M130).");
        antidive.Button(1797, u"All paths use M131").Button(1800, u"All paths use M130");
        const uint32_t back = antidive.Settings().GetColor(CString(u"Part - General"), CString(), 2);
        const uint32_t fore = antidive.Settings().GetColor(CString(u"Part - General"), CString(), 1);
        // Enabled paths appear in the colour read for the line and disabled ones in fixed red,
        // both on the same configured background.
        antidive.Swatch(LineSwatch(1798, SwatchKind::Line, fore, back, u"Antidive enabled (M131)"))
            .Swatch(LineSwatch(1799, SwatchKind::Line, kRed, back, u"Antidive disabled (M130)"));
    }
    panes.push_back(std::make_unique<CServoPane>(context));
    panes.push_back(std::make_unique<CRampPane>(context));
    panes.push_back(std::make_unique<CStartOfCutPane>(context));
    // M35 and M37 have no colours of their own here; they borrow the G84 and G85 pierce marker
    // colours.
    fixed(kModeEndOfCut, kIdFixedInstruction, u"Select a path to toggle between M35 and M37.")
        .Button(1926, u"Set all paths to M35")
        .Button(1927, u"Set all paths to M37")
        .Marker(1924, u"-- M35", u"Part - Pierce", u"Pierce Mode G84 Marker")
        .Marker(1925, u"-- M37", u"Part - Pierce", u"Pierce Mode G85 Marker");
    panes.push_back(std::make_unique<CSetupNotesPane>(context));
    panes.push_back(std::make_unique<CTextEtchPane>(context));
    panes.push_back(std::make_unique<CLeadInPane>(context));
    panes.push_back(std::make_unique<CCornerRampPane>(context));
    panes.push_back(std::make_unique<CAnimatePane>(context));
    panes.push_back(std::make_unique<CLoopPane>(context));
    fixed(kModeCenterPierce, kIdFixedInstruction,
          u"Select a path to toggle a pierce at the center location only.  The feature itself will not be cut.")
        .Button(1867, u"Add to All")
        .Button(1866, u"Remove All")
        .Marker(1621, u"-- Center Pierce", gas, gasMarker);
    {
        CFixedPane& offset =
            fixed(kModeOffset, kIdFixedInstruction,
                  u"Select a path to offset it.  Positive offset values make a feature larger, negative values make "
                  u"it smaller.");
        offset.Button(1878, u"Remove All");
        // The original outline uses the preprocessed cut colour from the sequencing settings, so
        // it changes along with that setting.
        const uint32_t original =
            offset.Settings().GetColor(CString(u"Part - Sequence"), CString(u"Preprocessed Cut"), 0);
        // The original geometry is dotted and the offset geometry solid red, so the two differ
        // even if the configured colour is also red.
        offset.Swatch(LineSwatch(1884, SwatchKind::FullLine, original, kWhite, u"Original geometry", true))
            .Swatch(LineSwatch(1885, SwatchKind::FullLine, kRed, kWhite, u"Offset geometry"));
    }
    panes.push_back(std::make_unique<CFeedratePane>(context));
    // Optional stop and dwell pass their own instruction ids, 1881 and 1634, where the other fixed
    // panes use kIdFixedInstruction.
    fixed(kModeOptionalStop, 1881, u"Select a path to add an optional stop at the end of the feature.")
        .Button(1882, u"Remove All")
        .Marker(1621, u"-- Optional Stop (M01)", gas, gasMarker);
    panes.push_back(std::make_unique<CVisionPane>(context));
    // The dwell marker takes the corner blend colour, not the optional gas colour used by several
    // other fixed panes.
    fixed(kModeDwell, 1634, u"Select an intersection to add/edit a Dwell.")
        .Button(1945, u"Remove all Dwells")
        .Marker(1946, u"-- Dwell", u"Part - Corner Blend", u"Corner Blend Marker");
    // The caller becomes the owner of the panes. References handed out by the helper above last
    // only as long as this list keeps them.
    return panes;
}

} // namespace tarnex::partedit
