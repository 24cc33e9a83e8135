/*
 * Checks the setup panes of the part editor without showing a dialog: their rows, buttons, texts
 * and legends, and what loading and saving do to the part. A PaneBench supplies a part, a
 * configuration and settings through a CPaneContext, and each pane is built on that context. Tests
 * then change the part or the pane and ask the descriptions again, many of which are evaluated at
 * the time of asking. Panes that buffer values need BeforeLoad before a row is read or written,
 * and AfterSave to bring the choice back into the part.
 */
#include "EditorFixtures.h"

#include "partedit/editor/EditModes.h"
#include "partedit/editor/GeneralPanes.h"
#include "partedit/editor/MarkerPanes.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace tarnex::partedit;
using editor_test::EditorSetup;
using tarnex::CFormRow;

namespace {

// A pane context over one part, counting the edits it reports.
struct PaneBench {
    // Declared before the part, because members are built in this order and the part is
    // constructed with the services of the setup. It is also destroyed after the part for the same
    // reason.
    EditorSetup setup;
    std::unique_ptr<CPart> part;
    // Number of MarkModified calls, so a test can tell a real edit from a call that changed
    // nothing.
    int modified = 0;
    bool inch = true;
    // Command ids to be reported as unavailable. Empty means that all commands exist.
    std::set<int> missing;
    CPaneContext context;

    // The context holds raw pointers into the bench and functions that capture its address. The
    // bench must therefore stay where it is and outlive the panes built on it.
    explicit PaneBench(int machineType = 5) : setup(machineType), part(std::make_unique<CPart>(setup.Services()))
    {
        context.Part = part.get();
        context.Config = &setup.config;
        context.Settings = &setup.settings;
        // Asks for the unit on each call, so a change of the field reaches panes that already
        // exist.
        context.Inch = [this] { return inch; };
        context.MarkModified = [this] { ++modified; };
        context.CommandAvailable = [this](int id) { return !missing.count(id); };
    }
};

// The result points into the given vector. Callers keep the rows in a local variable for as long
// as they use the row, since a temporary list would leave the pointer dangling.
const CFormRow* RowOf(const std::vector<CFormRow>& rows, int id)
{
    for (const CFormRow& r : rows)
        if (r.Id == id)
            return &r;
    return nullptr;
}

const CPaneButton* ButtonOf(const std::vector<CPaneButton>& buttons, int id)
{
    for (const CPaneButton& b : buttons)
        if (b.Id == id)
            return &b;
    return nullptr;
}

// Runs the text's function at the moment of the call, so the result follows the current method and
// code. An id the pane does not have gives a marker text, which makes the comparison fail with a
// readable message.
CString TextOf(CSetupPane& pane, int id)
{
    for (const CPaneText& t : pane.Texts())
        if (t.Id == id)
            return t.Text();
    return CString(u"<none>");
}

// A condition that was not set counts as true, so a button without one is enabled. Calling an
// empty std::function would throw, hence the test before the call.
bool Enabled(const CPaneButton& b) { return !b.Enabled || b.Enabled(); }
bool Shown(const CPaneButton& b) { return !b.Shown || b.Shown(); }

// Pane id 0 accepts the first pane of the mode in creation order. The id is needed for the
// sequence mode, which has both the sequencing and the animate pane.
CSetupPane* PaneOfMode(std::vector<std::unique_ptr<CSetupPane>>& panes, int mode, int paneId = 0)
{
    for (auto& p : panes)
        if (p->Mode() == mode && (paneId == 0 || p->PaneId() == paneId))
            return p.get();
    return nullptr;
}

} // namespace

TEST(SetupPanes, OnePaneForEachModeACommandSelectsInCreationOrder)
{
    PaneBench bench;
    auto panes = CreateSetupPanes(bench.context);

    std::vector<CString> titles;
    for (auto& p : panes)
        titles.push_back(p->Title());
    // There are 28 titles for 27 commands. The extra one is Animate, which shares its mode with
    // Cut Sequencing and has no command of its own.
    const std::vector<CString> expected = {u"General",
                                           u"Exact Stop",
                                           u"Cut Sequencing",
                                           u"Corner Radius",
                                           u"Precut Edge",
                                           u"Location / Rotation",
                                           u"Cutting Process",
                                           u"Arc Tolerance",
                                           u"Optional Gas (M67)",
                                           u"Optional Standoff (M45)",
                                           u"Dynamic Assist Gas",
                                           u"Z Axis Antidive",
                                           u"Z Axis Servo Hold",
                                           u"Ramped Start/End",
                                           u"Start of Cut",
                                           u"End of Cut",
                                           u"Setup Notes",
                                           u"Text Etching",
                                           u"Lead Ins",
                                           u"Corner Ramping",
                                           u"Animate",
                                           u"Corner Looping",
                                           u"Center Pierce",
                                           u"Offset Geometry",
                                           u"Feedrate",
                                           u"Optional Stop (M01)",
                                           u"Vision System",
                                           u"Dwell"};
    EXPECT_EQ(titles, expected);

    // Every mode a command selects has its pane, with the table's pane id and dialog.
    for (int command : EditModeCommands()) {
        const int mode = EditModeOfCommand(command);
        const CEditModeInfo& info = EditModeInfo(mode);
        CSetupPane* pane = PaneOfMode(panes, mode, info.PaneId);
        // Has to stop the test here, as the next check reads through the pointer.
        ASSERT_NE(pane, nullptr) << "mode " << mode;
        EXPECT_EQ(pane->Dialog(), info.Dialog) << "mode " << mode;
    }
    // The smart-rapid mode has a pane id in the mode table, but no command selects it, so no pane
    // is created for it.
    EXPECT_EQ(PaneOfMode(panes, kModeSmartRapid), nullptr);
    EXPECT_EQ(PaneOfMode(panes, kModeUnused), nullptr);
    CSetupPane* animate = PaneOfMode(panes, kModeSequence, kPaneAnimate);
    ASSERT_NE(animate, nullptr);
    EXPECT_EQ(animate->Dialog(), 1386);
}

// The numeric fields of the marker panes: limits in inches, decimals, units.
TEST(SetupPanes, NumericFieldsCarryTheirLimitsAndDecimals)
{
    struct Case {
        int mode, id;
        tarnex::FormKind kind;
        tarnex::FormUnits units;
        double min, max;
        int decimalsInch, decimalsMm;
    };
    using tarnex::FormKind;
    using tarnex::FormUnits;
    // Lengths lose one decimal in millimetres, for example 3 in inches and 2 in millimetres. The
    // decimals given for the Int rows are not compared.
    const Case cases[] = {
        {kModeCornerRadius, CCornerPane::kRadius, FormKind::Float, FormUnits::Length, 0.01, 9.99, 3, 2},
        {kModeCornerRadius, CCornerPane::kMaxAngle, FormKind::Int, FormUnits::None, 1, 179, 3, 2},
        {kModeCornerRadius, CCornerPane::kMinLength, FormKind::Float, FormUnits::Length, 0.01, 9.99, 3, 2},
        {kModeCornerLoop, CLoopPane::kRadius, FormKind::Float, FormUnits::Length, 0.01, 1, 3, 2},
        {kModeCornerLoop, CLoopPane::kMaxAngle, FormKind::Int, FormUnits::None, 1, 175, 3, 2},
        {kModeArcTolerance, CTolerancePane::kDefault, FormKind::Float, FormUnits::Length, 0.0001, 9.9999, 4, 3},
        // Seconds stay seconds in millimetres.
        {kModeOptionalGas, COptionalGasPane::kDwellSeconds, FormKind::Float, FormUnits::None, 0.001, 99.99, 3, 3},
        {kModePrecutEdge, CPrecutEdgePane::kExtend, FormKind::Float, FormUnits::Length, 0, 0.5, 3, 2},
    };
    PaneBench bench;
    // With no minimum from the configuration, the lower limit of the arc tolerance is 0.0001, the
    // value expected in the table above.
    bench.setup.config.MinArcTolerance = 0;
    auto panes = CreateSetupPanes(bench.context);
    for (const Case& c : cases) {
        CSetupPane* pane = PaneOfMode(panes, c.mode);
        ASSERT_NE(pane, nullptr);
        const auto rows = pane->Rows();
        const CFormRow* row = RowOf(rows, c.id);
        ASSERT_NE(row, nullptr) << "id " << c.id;
        EXPECT_EQ(row->Kind, c.kind) << "id " << c.id;
        EXPECT_EQ(row->Units, c.units) << "id " << c.id;
        EXPECT_EQ(row->Range, tarnex::FormRange::Exact) << "id " << c.id;
        EXPECT_DOUBLE_EQ(row->Min, c.min) << "id " << c.id;
        EXPECT_DOUBLE_EQ(row->Max, c.max) << "id " << c.id;
        // Decimals are asked of Float rows only. The argument is true for millimetres.
        if (c.kind == FormKind::Float) {
            EXPECT_EQ(row->Decimals(false), c.decimalsInch) << "id " << c.id;
            EXPECT_EQ(row->Decimals(true), c.decimalsMm) << "id " << c.id;
        }
    }
}

TEST(SetupPanes, ArcToleranceFloorIsTheConfigurationsOrATenThousandth)
{
    const struct {
        float configMin;
        // The limit is the larger of the configured value and 0.0001: 0.00005 is raised to 0.0001,
        // while 0.002 stays. The last expected value is written as a float, because the
        // configuration stores a float and its widened value differs from the double 0.002.
        double expected;
    } cases[] = {{0.0f, 0.0001}, {0.00005f, 0.0001}, {0.002f, 0.002f}};
    for (const auto& c : cases) {
        PaneBench bench;
        bench.setup.config.MinArcTolerance = c.configMin;
        CTolerancePane pane(bench.context);
        const auto rows = pane.Rows();
        EXPECT_DOUBLE_EQ(RowOf(rows, CTolerancePane::kDefault)->Min, c.expected) << c.configMin;
    }
}

TEST(SetupPanes, CheckBoxesEnableTheirValues)
{
    PaneBench bench;
    CExactPane exact(bench.context);
    COptionalGasPane gas(bench.context);
    // The rows are fetched once, before the part is changed. The checks below thus show that
    // IsEnabled looks at the part each time and not at a state saved with the row.
    auto exactRows = exact.Rows();
    auto gasRows = gas.Rows();
    const CFormRow* angle = RowOf(exactRows, CExactPane::kAngle);
    const CFormRow* dwell = RowOf(gasRows, COptionalGasPane::kDwellSeconds);

    bench.part->ESUseAngle = 0;
    bench.part->DoM67Dwell = 0;
    EXPECT_FALSE(angle->IsEnabled());
    EXPECT_FALSE(dwell->IsEnabled());
    bench.part->ESUseAngle = 1;
    bench.part->DoM67Dwell = 1;
    EXPECT_TRUE(angle->IsEnabled());
    EXPECT_TRUE(dwell->IsEnabled());
    // The check boxes refill their pane, so the edit follows at once.
    EXPECT_TRUE(exact.ReloadAfterChange(CExactPane::kUseAngle));
    EXPECT_TRUE(gas.ReloadAfterChange(COptionalGasPane::kDwell));
    // Neither is the pane's own state: a click is an edit of the part.
    EXPECT_FALSE(exact.IsOwnState(CExactPane::kUseAngle));
    EXPECT_FALSE(gas.IsOwnState(COptionalGasPane::kDwell));
    // The selection method is different: it lives in the pane, so choosing another one is not an
    // edit of the part.
    EXPECT_TRUE(exact.IsOwnState(CExactPane::kMethod));
}

TEST(SetupPanes, InstructionsFollowTheSelectionMethod)
{
    PaneBench bench;
    auto panes = CreateSetupPanes(bench.context);
    const struct {
        int mode, instruction, method;
        const char16_t* text;
    } cases[] = {
        {kModeCornerRadius, CCornerPane::kInstruction, 0,
         u"Select an intersection or window to toggle a corner radius."},
        {kModeCornerRadius, CCornerPane::kInstruction, 1, u"Select a path or window to toggle corner radii."},
        {kModeExactStop, CExactPane::kInstruction, 1, u"Select a path or window\n to toggle exact stops."},
        {kModeCornerLoop, CLoopPane::kInstruction, 0, u"Select an intersection to toggle a corner loop."},
        {kModeArcTolerance, CTolerancePane::kInstruction, 0, u"Select an arc or window to change the tolerance."},
        {kModeOptionalGas, COptionalGasPane::kInstruction, 1, u"Select an intersection\nto toggle a M67."},
        {kModeRampedStart, CRampPane::kInstruction, 2, u"Select a path or window to add/edit a ramped start and end."},
        {kModeCornerRamp, CCornerRampPane::kInstruction, 1, u"Select a path or window to add/edit corner ramping."},
        {kModeFeedrate, CFeedratePane::kInstruction, 1, u"Select a segment or window to change the feedrate."},
        {kModeServoHold, CServoPane::kInstruction, 0, u"Select a path to\ntoggle a M36."},
    };
    for (const auto& c : cases) {
        CSetupPane* pane = PaneOfMode(panes, c.mode);
        ASSERT_NE(pane, nullptr);
        // The method belongs to the pane, and the instruction is asked afterwards, so it must
        // follow without the pane being created again.
        pane->SetSelectionMethod(c.method);
        EXPECT_EQ(pane->SelectionMethod(), c.method);
        EXPECT_EQ(TextOf(*pane, c.instruction), CString(c.text)) << "mode " << c.mode << " method " << c.method;
    }
}

TEST(SetupPanes, ServoHoldAtAnIntersectionNamesTheChosenCode)
{
    PaneBench bench;
    CServoPane servo(bench.context);
    EXPECT_EQ(servo.PValue(), CServoPane::kDefaultPValue);
    // Code 1 is M38. A new pane starts with M36, as the servo hold case of the previous test
    // shows.
    servo.SetCode(1);
    servo.SetSelectionMethod(2);
    EXPECT_EQ(TextOf(servo, CServoPane::kInstruction), CString(u"Select an intersection\nto toggle a M38."));
    // The instruction depends on both the placement and the code, so a change of either has to
    // refill the pane.
    EXPECT_TRUE(servo.ReloadAfterChange(CServoPane::kPlacement));
    EXPECT_TRUE(servo.ReloadAfterChange(CServoPane::kM36));
}

TEST(SetupPanes, ServoPValueBelongsToFullFeatureControlsAndM38)
{
    const struct {
        int machineType;
        int code;
        bool shown, enabled;
        const char16_t* label;
        const char16_t* m38Legend;
    } cases[] = {
        {5, 1, true, true, u"P", u"-- M38 Pxxx"},
        {5, 0, true, false, u"P", u"-- M38 Pxxx"},
        {1, 1, false, true, u"", u"-- M38"},
    };
    for (const auto& c : cases) {
        PaneBench bench(c.machineType);
        // Makes sure that the machine type really is of the control family the case assumes, so
        // that a failure below points to the pane.
        ASSERT_EQ(bench.setup.config.IsFullFeatureControl(), c.shown);
        CServoPane servo(bench.context);
        servo.SetCode(c.code);
        const auto rows = servo.Rows();
        const CFormRow* p = RowOf(rows, CServoPane::kPValue);
        // A hidden row is still part of the list and can be found by its id. Being shown and being
        // enabled are separate answers, as type 1 is hidden and yet enabled.
        EXPECT_EQ(p->IsShown(), c.shown) << c.machineType;
        EXPECT_EQ(p->IsEnabled(), c.enabled) << c.machineType << " code " << c.code;
        EXPECT_EQ(p->Label, CString(c.label));
        const auto legend = servo.Legend();
        // Must hold before the second swatch is read by its index.
        ASSERT_EQ(legend.size(), 2u);
        EXPECT_EQ(legend[1].Text, CString(c.m38Legend));
    }
}

TEST(SetupPanes, StartOfCutTakesTheFormOfTheControl)
{
    const struct {
        int machineType;
        int macroExecutor, rapidPierce;
        bool enabled;
        const char16_t* first;
        const char16_t* instruction;
        bool t2;
    } cases[] = {
        {5, 0, 0, true, u"Set all paths to G84", u"Select a path to toggle between G84 and G85.", false},
        {1, 0, 0, false, u"Set all paths to G84 T1", u"This option is not available without the Macro Executor option.",
         false},
        {1, 1, 1, true, u"Set all paths to G84 T1", u"Select a path to toggle between G84 modes.", true},
    };
    for (const auto& c : cases) {
        PaneBench bench(c.machineType);
        bench.setup.config.MacroExecutor = c.macroExecutor;
        bench.setup.config.RapidPierce = c.rapidPierce;
        CStartOfCutPane pane(bench.context);
        const auto buttons = pane.Buttons();
        const CPaneButton* first = ButtonOf(buttons, CStartOfCutPane::kFirst);
        const CPaneButton* third = ButtonOf(buttons, CStartOfCutPane::kThird);
        const CPaneButton* second = ButtonOf(buttons, CStartOfCutPane::kSecond);
        EXPECT_EQ(first->Text, CString(c.first));
        EXPECT_EQ(Enabled(*first), c.enabled) << c.machineType;
        EXPECT_EQ(Enabled(*third), c.enabled) << c.machineType;
        EXPECT_EQ(Shown(*second), c.t2);
        EXPECT_EQ(TextOf(pane, CStartOfCutPane::kInstruction), CString(c.instruction));
        const auto legend = pane.Legend();
        // A swatch counts when it is in the legend and is shown. As with buttons, a condition that
        // is not set means shown.
        const bool t2Swatch = std::any_of(legend.begin(), legend.end(), [](const CLegendSwatch& s) {
            return s.Id == CStartOfCutPane::kSecondLegend && (!s.Shown || s.Shown());
        });
        EXPECT_EQ(t2Swatch, c.t2);
    }
}

TEST(SetupPanes, ButtonsOfMissingCommandsShowDisabled)
{
    PaneBench bench;
    // The button's id serves as the command id, so naming it here makes exactly that button
    // unavailable while Remove All stays enabled.
    bench.missing = {CCornerPane::kAddAll};
    CCornerPane corner(bench.context);
    const auto buttons = corner.Buttons();
    EXPECT_FALSE(Enabled(*ButtonOf(buttons, CCornerPane::kAddAll)));
    EXPECT_TRUE(Enabled(*ButtonOf(buttons, CCornerPane::kRemoveAll)));
}

TEST(SetupPanes, LegendsUseTheColoursOfTheirItems)
{
    PaneBench bench;
    auto& reg = bench.setup.settings;
    // Reads the expected colour from the same settings the pane uses, so the test holds whatever
    // the default colours are. Selector 0 is compared with the fill and selector 1 with the
    // outline.
    auto colour = [&](const char16_t* item, const char16_t* sub, int selector) {
        return reg.GetColor(CString(item), CString(sub), selector);
    };
    CExactPane exact(bench.context);
    const auto legend = exact.Legend();
    ASSERT_EQ(legend.size(), 1u);
    EXPECT_EQ(legend[0].Kind, SwatchKind::Marker);
    EXPECT_EQ(legend[0].Colour, colour(u"Part - Exact Stop", u"Exact Stop Marker", 0));
    EXPECT_EQ(legend[0].Outline, colour(u"Part - Exact Stop", u"", 1));

    CTolerancePane tolerance(bench.context);
    const auto tl = tolerance.Legend();
    ASSERT_EQ(tl.size(), 2u);
    EXPECT_EQ(tl[0].Kind, SwatchKind::Edge);
    EXPECT_EQ(tl[1].Colour, colour(u"Part - Arc Tolerance", u"Arc Tolerance Custom Marker", 0));
}

TEST(GeneralPane, GrainShowsNinetyAndKeepsTheRotation)
{
    PaneBench bench;
    CGeneralPane pane(bench.context);
    CPart& p = *bench.part;
    // Grain 0 fixes the shown rotation at 90 degrees, while the part itself holds step 3. The test
    // checks that the display does not leak into the part.
    p.Grain = 0;
    p.RotationIndex = 3;
    p.Rotation = CPart::kRotations[3];
    pane.BeforeLoad();
    auto rows = pane.Rows();
    const CFormRow* rotation = RowOf(rows, CGeneralPane::kRotation);
    // The row points to the pane's own buffer and not to the part. That is why the shown index can
    // differ from the part's RotationIndex.
    EXPECT_EQ(*std::get<int*>(rotation->Member), CGeneralPane::kGrainRotationIndex);
    EXPECT_EQ(rotation->Choices[CGeneralPane::kGrainRotationIndex], CString(u"90"));
    EXPECT_FALSE(rotation->IsEnabled());
    // Saving with grain set must not copy the buffer, otherwise opening and leaving the pane would
    // replace step 3 with the index for 90.
    pane.AfterSave();
    EXPECT_EQ(p.RotationIndex, 3);
    EXPECT_EQ(p.Rotation, CPart::kRotations[3]);

    // Without grain the chosen step is stored.
    p.Grain = 2;
    // Loads again, because the buffer still holds the index for 90 from the grain display.
    pane.BeforeLoad();
    rows = pane.Rows();
    EXPECT_TRUE(RowOf(rows, CGeneralPane::kRotation)->IsEnabled());
    *std::get<int*>(RowOf(rows, CGeneralPane::kRotation)->Member) = 8;
    pane.AfterSave();
    EXPECT_EQ(p.RotationIndex, 8);
    // The index and the angle are stored together: step 8 is 180 degrees. Code that sets only one
    // of them leaves the part inconsistent.
    EXPECT_EQ(p.Rotation, 180);
}

TEST(GeneralPane, RotationZeroClearsAutoPair)
{
    PaneBench bench;
    CGeneralPane pane(bench.context);
    CPart& p = *bench.part;
    p.Grain = 2;
    p.RotationIndex = 4;
    p.AutoPair = 1;
    pane.BeforeLoad();
    // These rows serve to the end of the test. The auto pair row is enabled at step 4 and disabled
    // after step 0 has been saved, without being fetched again.
    auto rows = pane.Rows();
    EXPECT_TRUE(RowOf(rows, CGeneralPane::kAutoPair)->IsEnabled());
    *std::get<int*>(RowOf(rows, CGeneralPane::kRotation)->Member) = 0;
    pane.AfterSave();
    EXPECT_EQ(p.RotationIndex, 0);
    // Auto pair is available only with a rotation other than 0, so saving step 0 also clears the
    // flag that was set.
    EXPECT_EQ(p.AutoPair, 0);
    EXPECT_FALSE(RowOf(rows, CGeneralPane::kAutoPair)->IsEnabled());
}

TEST(GeneralPane, PreprocessedGeometryAndTextLockTheirFields)
{
    PaneBench bench;
    CGeneralPane pane(bench.context);
    pane.BeforeLoad();
    auto rows = pane.Rows();
    // Rotation and auto pair are left out here, as their state also depends on the grain and the
    // chosen step.
    for (int id : {CGeneralPane::kGrain, CGeneralPane::kMirror, CGeneralPane::kCommonLine})
        EXPECT_TRUE(RowOf(rows, id)->IsEnabled()) << id;

    // One preprocessed feature is enough to lock the geometry fields. The rows were fetched
    // earlier and still have to notice it.
    bench.part->PreProcessed.AddTail(editor_test::Rect(bench.setup.Services(), 0, 0, 1, 1));
    EXPECT_TRUE(pane.HasPreprocessed());
    for (int id : {CGeneralPane::kGrain, CGeneralPane::kRotation, CGeneralPane::kMirror, CGeneralPane::kAutoPair,
                   CGeneralPane::kCommonLine})
        EXPECT_FALSE(RowOf(rows, id)->IsEnabled()) << id;
    // Material and drawing stay editable.
    EXPECT_TRUE(RowOf(rows, CGeneralPane::kMaterial)->IsEnabled());
    EXPECT_TRUE(RowOf(rows, CGeneralPane::kCadFile)->IsEnabled());
}

TEST(GeneralPane, MaterialListIsSortedAndHoldsThePartsOwn)
{
    PaneBench bench;
    // A made-up name that the settings are not expected to list, so the pane has to add the part's
    // own material to the choices.
    bench.part->Material = u"Unobtainium";
    CGeneralPane pane(bench.context);
    pane.BeforeLoad();
    const auto& list = pane.Materials();
    ASSERT_FALSE(list.empty());
    // The order ignores case, so the comparison here has to ignore it too.
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(),
                               [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; }));
    auto rows = pane.Rows();
    // The row holds a position in the sorted list, not the text. It is valid only for the list
    // built by the last BeforeLoad.
    const int index = *std::get<int*>(RowOf(rows, CGeneralPane::kMaterial)->Member);
    ASSERT_GE(index, 0);
    EXPECT_EQ(list[size_t(index)], CString(u"Unobtainium"));
    // Another choice is stored by its text.
    const int other = index == 0 ? 1 : 0;
    // With a single material there is no other entry to choose, and index 1 would lie outside the
    // list.
    if (list.size() > 1) {
        *std::get<int*>(RowOf(rows, CGeneralPane::kMaterial)->Member) = other;
        pane.AfterSave();
        EXPECT_EQ(bench.part->Material, list[size_t(other)]);
    }
}

TEST(PathPane, ProcessListByMachineWithIgnoreLast)
{
    const struct {
        int machineType;
        int count;
    } cases[] = {{3, 24}, {5, 12}, {0, 12}};
    // Machine type 3 has 24 processes, the other two types 12. The ignore entry follows the last
    // process in each case, which gives 25 or 13 items.
    for (const auto& c : cases) {
        PaneBench bench(c.machineType);
        CPathPane pane(bench.context);
        const auto items = pane.ProcessItems();
        ASSERT_EQ(int(items.size()), c.count + 1) << c.machineType;
        EXPECT_EQ(items.back().Text, CString(u"Ignore (Don't post)"));
        for (int i = 0; i < c.count; ++i) {
            // Items from index 12 on are the auxiliary ones. They repeat the colours of the first
            // twelve and differ by the dotted line and the text, so item 13 has the colour of item
            // 1.
            const bool second = i >= 12;
            EXPECT_EQ(items[size_t(i)].Dotted, second) << i;
            EXPECT_EQ(items[size_t(i)].Text.Find(u" (Aux.)") >= 0, second) << i;
            EXPECT_EQ(items[size_t(i)].Colour, items[size_t(i % 12)].Colour) << i;
        }
    }
}

TEST(PathPane, IgnoreWorksOnWholePaths)
{
    PaneBench bench;
    CPathPane pane(bench.context);
    pane.SetSelectionMethod(1);
    auto rows = pane.Rows();
    EXPECT_TRUE(RowOf(rows, CPathPane::kMethod)->IsEnabled());
    // The ignore entry comes right after the processes, so its index equals ProcessCount, which is
    // 12 for this machine.
    pane.SetCurrentProcess(pane.ProcessCount());
    EXPECT_TRUE(pane.IsIgnoreSelected());
    // Method 1, the segment, was set above. Choosing ignore puts it back to whole paths and
    // disables the choice, since a single segment cannot be ignored.
    EXPECT_EQ(pane.SelectionMethod(), 0);
    EXPECT_FALSE(RowOf(rows, CPathPane::kMethod)->IsEnabled());
    // An index beyond the list leaves the ignore entry selected, so the current process stays a
    // valid index.
    pane.SetCurrentProcess(99);
    EXPECT_EQ(pane.CurrentProcess(), pane.ProcessCount());
}

TEST(PrecutEdgePane, FailedApplicationPutsThePartBack)
{
    PaneBench bench;
    CPart& p = *bench.part;
    // No outline: nothing to take as the precut edge.
    p.OffsetX = 1.25f;
    p.OffsetY = 0.5f;
    p.PrecutOffset = 3;
    CPrecutEdgePane pane(bench.context);
    p.PrecutEdge = 1; // the click's saved value
    // The arguments are the precut flag and the offsets from before the click. The pane needs them
    // to restore the part, because the flag has already been overwritten by the save.
    const int status = pane.OnPrecutClicked(0, 1.25f, 0.5f);
    EXPECT_NE(status, tarnex::kStatusSuccess);
    EXPECT_EQ(p.PrecutEdge, 0);
    EXPECT_FLOAT_EQ(p.OffsetX, 1.25f);
    EXPECT_FLOAT_EQ(p.OffsetY, 0.5f);
    // The next saving exchange leaves offset X alone.
    pane.AfterSave();
    EXPECT_FLOAT_EQ(p.OffsetX, 1.25f);
}

TEST(PrecutEdgePane, AppliedEdgeZeroesOffsetsAndSaveTakesTheMinimumX)
{
    PaneBench bench;
    CPart& p = *bench.part;
    // An outline of 4 by 2 gives the pane an edge to take, which is what the failing case above
    // lacks.
    p.Outline = editor_test::Rect(bench.setup.Services(), 0, 0, 4, 2, 1);
    p.OffsetX = 1.25f;
    p.OffsetY = 0.5f;
    p.PrecutOffset = 3;
    CPrecutEdgePane pane(bench.context);
    p.PrecutEdge = 1;
    EXPECT_EQ(pane.OnPrecutClicked(0, 1.25f, 0.5f), tarnex::kStatusSuccess);
    EXPECT_EQ(p.PrecutEdge, 1);
    EXPECT_FLOAT_EQ(p.OffsetY, 0);
    // The exact number of reports is left open. What matters is that the edit is reported at all.
    EXPECT_GT(bench.modified, 0);
    pane.AfterSave();
    // With the precut edge active, saving copies the precut offset of 3 into offset X. The failed
    // case above keeps 1.25 at the same step.
    EXPECT_FLOAT_EQ(p.OffsetX, 3);
}

TEST(SetupNotesPane, OnlyAChangedLineMarksThePart)
{
    PaneBench bench;
    // The label comes from the settings, the value typed beside it from the part.
    bench.setup.settings.SetupLines[2] = u"Clamp";
    CSetupNotesPane pane(bench.context);
    EXPECT_EQ(pane.Label(2), CString(u"Clamp"));
    pane.SetValue(2, u"left side");
    EXPECT_EQ(bench.modified, 1);
    EXPECT_EQ(pane.Value(2), CString(u"left side"));
    pane.SetValue(2, u"left side");
    pane.SetValue(10, u"beyond");
    EXPECT_EQ(bench.modified, 1);
}

TEST(VisionPane, ReadOutsInTheDisplayUnit)
{
    PaneBench bench;
    CVisionPane pane(bench.context);
    // The part has no features, so there is nothing to measure and the fields hold dashes instead
    // of numbers.
    const auto none = pane.FeatureInfo(1);
    EXPECT_EQ(none[0], CString(u"------"));
    EXPECT_EQ(none[2], CString(u"------"));
}

TEST(WorkCoordinates, PointsAndOffsetsInBothUnits)
{
    PaneBench bench;
    CPart& p = *bench.part;
    p.OffsetX = 1;
    p.OffsetY = 2;
    // A work coordinate is the part offset plus the point: 1 + 0.5 = 1.5 and 2 + 0.25 = 2.25.
    CWorkCoordinates inch = CWorkCoordinates::ForPoint(p, 0.5, 0.25, true);
    EXPECT_DOUBLE_EQ(inch.X, 1.5);
    EXPECT_DOUBLE_EQ(inch.Y, 2.25);
    EXPECT_TRUE(inch.Editable());
    EXPECT_EQ(inch.UnitsLabel(), CString(u"in."));

    CWorkCoordinates mm = CWorkCoordinates::ForPoint(p, 0.5, 0.25, false);
    // The same point in millimetres: 1.5 inches times 25.4 is 38.1.
    EXPECT_NEAR(mm.X, 38.1, 1e-9);
    EXPECT_EQ(mm.UnitsLabel(), CString(u"mm."));
    mm.X = 50.8; // 2 inches for the point at 0.5
    mm.Y = 25.4;
    // Goes the other way and keeps the offsets in inches. X is 50.8 / 25.4 - 0.5 = 1.5 and Y is
    // 25.4 / 25.4 - 0.25 = 0.75.
    mm.StoreOffsets(p, 0.5, 0.25);
    EXPECT_NEAR(p.OffsetX, 1.5, 1e-6);
    EXPECT_NEAR(p.OffsetY, 0.75, 1e-6);

    // With a precut edge the offsets are set by the precut pane, so the coordinates can be read
    // but not edited.
    p.PrecutEdge = 1;
    EXPECT_FALSE(CWorkCoordinates::ForPoint(p, 0, 0, true).Editable());
}
