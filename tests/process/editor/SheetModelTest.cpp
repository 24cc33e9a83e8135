/*
 * Drives the property sheet of the process parameter editor through its model, without windows.
 * The fixture's Open makes a new document, lets the test adjust its record, and builds the sheet
 * with its pages loaded. From there a test changes page fields, checks or stores the pages, and
 * looks at the record, the page list or the recorded messages. Pages keep their own copies of the
 * values in their own units, so an edit reaches the record when the pages are stored. The last
 * test covers NozzleChoices by itself.
 */
#include "tests/process/editor/EditorFixtures.h"

#include "process/editor/ProcPrmSheetModel.h"
#include "process/library/NcProcessParams.h"

#include <memory>

using namespace tarnex::process;
using namespace tarnex::process::test;

namespace {

// A new library of a laser code on the fixture's control, with its pages loaded.
class SheetModel : public LibraryTest {
protected:
    // Replaces the document and the sheet of any earlier call, so a reference from a previous Open
    // must not be used afterwards. Config and setup have to be in place before the call, because
    // loading the pages reads both.
    CProcPrmSheetModel& Open(int code, bool metric = false)
    {
        doc = std::make_unique<CProcPrmDocument>(config, ui);
        doc->Record().SetDefaults(code);
        // Runs after SetDefaults, which would overwrite its values, and before LoadPages, which
        // copies them into the pages.
        if (setup)
            setup(doc->Record());
        sheet = std::make_unique<CProcPrmSheetModel>(*doc, metric);
        sheet->LoadPages();
        sheet->RebuildPages();
        return *sheet;
    }
    // Stays in force for later Open calls in the same test until it is assigned again. When it is
    // empty, the plain defaults are used.
    std::function<void(CProcPrmData&)> setup;
    // Declared before sheet, which is built on this document, so that sheet is destroyed first.
    std::unique_ptr<CProcPrmDocument> doc;
    std::unique_ptr<CProcPrmSheetModel> sheet;
};

using P = ProcPage;

} // namespace

TEST_F(SheetModel, PageSetFollowsTheRecordAndTheControl)
{
    struct Case {
        const char* name;
        int machine;
        int code;
        int pierceMode;
        bool microWeldOption;
        bool rapidPierceOption;
        std::vector<ProcPage> pages;
        ProcPage active;
    };
    // Micro weld with its option drops the Cut and RapidPierce pages on code 14 and opens on
    // Pierce. Without the option, or on codes 12 and 3, Cut stays and is active. Ramped power adds
    // RampRv10 on code 3 but RampRv20 on code 1.
    const Case cases[] = {
        {"fibre", 12, 14, 1, false, false, {P::Pierce, P::Cut, P::DynPower, P::FocusSingle, P::Aux, P::Notes}, P::Cut},
        {"micro weld with the option",
         12,
         14,
         4,
         true,
         true,
         {P::Pierce, P::DynPower, P::FocusSingle, P::Aux, P::Notes},
         P::Pierce},
        {"micro weld without the option",
         12,
         14,
         4,
         false,
         true,
         {P::Pierce, P::RapidPierce, P::Cut, P::DynPower, P::FocusSingle, P::Aux, P::Notes},
         P::Cut},
        {"micro weld on code 12",
         0,
         12,
         4,
         true,
         false,
         {P::Pierce, P::Cut, P::DynPower, P::Focus, P::Aux, P::Notes},
         P::Cut},
        {"micro weld on code 3",
         0,
         3,
         4,
         true,
         false,
         {P::Pierce, P::Cut, P::DynPower, P::Focus, P::Aux, P::Notes},
         P::Cut},
        {"ramped power, RV-10 style",
         0,
         3,
         2,
         false,
         false,
         {P::Pierce, P::RampRv10, P::Cut, P::DynPower, P::Focus, P::Aux, P::Notes},
         P::Cut},
        {"ramped power",
         0,
         1,
         2,
         false,
         true,
         {P::Pierce, P::RapidPierce, P::RampRv20, P::Cut, P::DynPower, P::Focus, P::Aux, P::Notes},
         P::Cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config.MachineType = c.machine;
        config.MicroWeld = c.microWeldOption;
        config.RapidPierce = c.rapidPierceOption;
        // Capturing c by reference is enough, since Open calls the function within the same pass
        // of the loop. Dynamic power is switched on throughout, which is why DynPower is in every
        // list.
        setup = [&c](CProcPrmData& r) {
            r.pierceType = c.pierceMode;
            r.dynamicPowerControl = 1;
        };
        CProcPrmSheetModel& s = Open(c.code);
        EXPECT_EQ(s.Pages(), c.pages);
        EXPECT_EQ(s.Active(), c.active);
    }
}

TEST_F(SheetModel, ChecksThatDecidePagesRebuildAndKeepTheirPage)
{
    setup = [](CProcPrmData& r) {
        r.dynamicPowerControl = 0;
        r.pierceType = kPierceFixedDwell;
    };
    CProcPrmSheetModel& s = Open(13); // PRC on a full-feature control
    ASSERT_EQ(s.Pages(), (std::vector<ProcPage>{P::Pierce, P::Cut, P::Focus, P::Aux, P::Notes}));

    // Ramped power adds the ramp page, leaving it removes it.
    ASSERT_EQ(s.SetActive(P::Pierce).Id, 0);
    // ChangeMode reports that the page set must change but leaves the rebuilding to the caller,
    // who names the page to keep active. The Cut page's setters below need no such call.
    EXPECT_TRUE(s.Pierce.ChangeMode(kPierceRamped, s));
    s.RebuildPages(P::Pierce);
    EXPECT_EQ(s.Pages(), (std::vector<ProcPage>{P::Pierce, P::RampRv20, P::Cut, P::Focus, P::Aux, P::Notes}));
    EXPECT_EQ(s.Active(), P::Pierce);
    EXPECT_TRUE(doc->IsModified());

    // Layered fabric from ramped power: no pierce, no ramp page, the fabric page.
    ASSERT_EQ(s.SetActive(P::Cut).Id, 0);
    ASSERT_EQ(s.Cut.SetOptionCheck(true, s).Id, 0);
    EXPECT_EQ(s.Pierce.Mode, kPierceNone);
    EXPECT_EQ(s.Pages(), (std::vector<ProcPage>{P::Pierce, P::Cut, P::Fabric, P::Focus, P::Aux, P::Notes}));

    // Dynamic power control comes after the fabric page, the Cut page stays active.
    ASSERT_EQ(s.Cut.SetDynamicPowerControl(true, s).Id, 0);
    EXPECT_EQ(s.Pages(),
              (std::vector<ProcPage>{P::Pierce, P::Cut, P::Fabric, P::DynPower, P::Focus, P::Aux, P::Notes}));
    EXPECT_EQ(s.Active(), P::Cut);
    // Until this point the changes live in the pages. Storing writes fabric, pierce type and
    // dynamic power to the record together.
    ASSERT_EQ(s.StorePages().Id, 0);
    EXPECT_EQ(doc->Record().layeredFabric, 1);
    EXPECT_EQ(doc->Record().pierceType, kPierceNone);
    EXPECT_EQ(doc->Record().dynamicPowerControl, 1);
}

// 2.5 in. of travel over 2.4 in. of material leave 0.101 in. for any stand-off.
TEST_F(SheetModel, ZTravelOverThickMaterial)
{
    setup = [](CProcPrmData& r) {
        r.Thickness = 2.4f;
        r.pierceType = kPierceNone;
        // The other two stand-offs are held at 0.05, well within the limit, so the result depends
        // on the cut stand-off alone.
        r.rapidPierceStandOff = r.OptionalCutStandOff = 0.05f;
    };
    for (auto [standOff, passes] : {std::pair{0.2f, false}, std::pair{0.1f, true}}) {
        SCOPED_TRACE(standOff);
        CProcPrmSheetModel& s = Open(14);
        s.Cut.StandOff = standOff;
        CString message;
        const double over = s.CheckZTravel(message);
        if (!passes) {
            // The return value is the offending stand-off itself, 0.2, and not the amount by which
            // it passes the limit. Zero means that everything fits.
            EXPECT_NEAR(over, 0.2, 1e-6);
            EXPECT_EQ(
                message,
                CString(u"0.200 cut standoff with this material on the upper pallet would exceed Z axis travel."));
        } else {
            EXPECT_EQ(over, 0);
            EXPECT_TRUE(message.IsEmpty());
        }
    }
}

// A stand-off over the travel is reported at its own box; the Cut page holds any, at the thickness.
TEST_F(SheetModel, ZTravelRefusalLandsOnTheStandOff)
{
    config.MicroWeld = 1;
    setup = [](CProcPrmData& r) {
        // By the rule of the test above, 1.9 in. of material leave about 0.601 in., so a pierce
        // stand-off of 1.0 in. is too high. The sheet is metric, hence 25.400 in the message.
        r.Thickness = 1.9f;
        r.pierceType = kPierceMicroWeld;
        r.PierceStandOffFrom = 1.0f;
        r.PierceStandOffTo = 0.1f;
        r.pierceGasPressurePsi = 10;
        r.pierceAssistGasPressure = 10;
    };
    CProcPrmSheetModel& s = Open(14, true);
    ASSERT_EQ(s.Active(), P::Pierce);
    const CPageCheck pierce = s.StorePages();
    EXPECT_EQ(pierce.Id, 8006);
    EXPECT_EQ(pierce.Message,
              CString(u"25.400 pierce standoff with this material on the upper pallet would exceed Z axis travel."));
    // The check runs for the page named in the call, whichever page is active. A page without a
    // stand-off, such as Aux, passes.
    EXPECT_EQ(s.CheckPage(P::Cut, true).Id, 8292);
    EXPECT_TRUE(s.CheckPage(P::Aux, true).Passed());
}

// Each page converts when it is next activated, and stores through its own factors.
TEST_F(SheetModel, UnitsSwitchedOnOnePageStoreAlike)
{
    setup = [](CProcPrmData& r) {
        r.cutFocus = 0.123f;
        r.pierceFocusRamp = 0.05f;
        r.cutFeedrate = 321;
        r.CutNozzleStandOff = 0.043f;
    };
    // Opens the same record twice and changes units from a different page each time. The return
    // type is a plain value, so the caller gets a copy that survives the next Open, which replaces
    // the document.
    const auto stored = [&](bool focusFirst) {
        CProcPrmSheetModel& s = Open(13);
        if (focusFirst) {
            EXPECT_TRUE(s.SetActive(P::Focus).Passed());
        }
        s.SetMetric(true);
        // SetMetric converts just the active page, Focus in one run and Cut in the other. The
        // other page keeps inches until it is activated two lines down.
        EXPECT_EQ(s.Focus.Units.IsMetric(), focusFirst);
        EXPECT_EQ(s.Cut.Units.IsMetric(), !focusFirst);
        EXPECT_TRUE(s.SetActive(focusFirst ? P::Cut : P::Focus).Passed());
        EXPECT_TRUE(s.Focus.Units.IsMetric() && s.Cut.Units.IsMetric());
        EXPECT_TRUE(s.StorePages().Passed());
        return doc->Record();
    };
    const CProcPrmData a = stored(false);
    const CProcPrmData b = stored(true);
    // Listing compares the records as a whole, so a field stored with the wrong factor shows up
    // even if no line below names it.
    EXPECT_EQ(a.Listing(), b.Listing());
    EXPECT_NEAR(a.cutFocus, 0.123f, 1e-6);
    EXPECT_EQ(a.cutFeedrate, 321u);
}

TEST_F(SheetModel, MetricFeedIsRoundedToTenAndStoredInInches)
{
    CProcPrmSheetModel& s = Open(14, true);
    // LeaveFeedrate returns the rounded feed and the test assigns it: 1234 becomes 1230. Storing
    // gives 1230 / 25.4, about 48.4, kept as 48.
    s.Cut.Feedrate = s.Cut.LeaveFeedrate(1234);
    EXPECT_EQ(s.Cut.Feedrate, 1230u);
    ASSERT_TRUE(s.StorePages().Passed());
    EXPECT_EQ(doc->Record().cutFeedrate, 48u);
}

TEST_F(SheetModel, AdaptivePulseIsRepairedOnLoading)
{
    for (uint32_t frequency : {100u, 50u}) {
        SCOPED_TRACE(frequency);
        // Clears the messages of the previous pass so that the count below belongs to this one.
        ui = {};
        setup = [frequency](CProcPrmData& r) {
            r.pierceType = kPierceAdaptive;
            r.pierceInitialFrequency = frequency;
            r.pierceInitialDuty = frequency == 100 ? 20 : 10;
        };
        CProcPrmSheetModel& s = Open(14);
        EXPECT_EQ(s.Pierce.Frequency, 50u);
        EXPECT_EQ(s.Pierce.Duty, 10u);
        // The beam-on time is the duty share of one period, and the repair keeps it: 20 % at 100
        // Hz and 10 % at 50 Hz are both 2 ms.
        EXPECT_DOUBLE_EQ(s.Pierce.BeamOnTime, 2.0);
        EXPECT_TRUE(s.Pierce.DetectThru);
        // Values that are already right load without a message.
        ASSERT_EQ(ui.MessageTexts().size(), frequency == 100 ? 1u : 0u);
        if (frequency == 100) {
            EXPECT_EQ(ui.MessageTexts()[0].rfind("This process parameter file contains internal Adaptive Pierce", 0),
                      0u);
        }
    }
}

TEST_F(SheetModel, PortTwoHasNoGas)
{
    setup = [](CProcPrmData& r) {
        r.pierceGasPort = r.cutGasPort = 1;
        r.pierceAssistGas = r.cutAssistGas = kGasOxygen;
    };
    CProcPrmSheetModel& s = Open(14);
    // The page counts ports from 0 and the record from 1, so row 1 is stored as port 2. That port
    // clears the gas even though the record came with oxygen.
    s.Pierce.GasPort = 1;
    s.Cut.GasPort = 1;
    ASSERT_TRUE(s.StorePages().Passed());
    EXPECT_EQ(doc->Record().pierceAssistGas, kGasUnset);
    EXPECT_EQ(doc->Record().pierceGasPort, 2);
    EXPECT_EQ(doc->Record().cutAssistGas, kGasUnset);
}

// Outside mode 5 the final pulse is hidden: a wrong final frequency there does not hold the page.
TEST_F(SheetModel, FinalFrequencyIsCheckedInPrecisionPierceOnly)
{
    config.VeviduvoHead = 1;
    setup = [](CProcPrmData& r) { r.pierceFinalFrequency = 1; };
    for (int mode : {kPierceFixedDwell, kPiercePrecision}) {
        SCOPED_TRACE(mode);
        CProcPrmSheetModel& s = Open(14);
        // The mode is set on the page after loading, so the check has to follow the page and not
        // the record. The wrong frequency is the same in both passes.
        s.Pierce.Mode = mode;
        s.Pierce.FinalDwell = 0.5f;
        EXPECT_EQ(s.CheckPage(P::Pierce, false).Id, mode == kPiercePrecision ? 8051 : 0);
    }
}

TEST_F(SheetModel, RapidPierceTimesAndFrequency)
{
    config.RapidPierce = 1;
    CProcPrmSheetModel& s = Open(14);
    ASSERT_TRUE(s.SetActive(P::RapidPierce).Passed());
    s.RapidPierce.Time = 1.0f;
    s.RapidPierce.CoolTime = 0.5f;
    s.RapidPierce.BlastOffTime = 0.2f;
    // The airblast takes 0.2 + 1.5 = 1.7 s, but pierce and cooling last 1.0 + 0.5 = 1.5 s. The
    // suggestion is the cool time that closes the gap: 1.7 - 1.0 = 0.70.
    s.RapidPierce.BlastOnTime = 1.5f;
    s.RapidPierce.Frequency = 777;
    const CPageCheck refused = s.StorePages();
    EXPECT_EQ(refused.Id, 8031);
    EXPECT_EQ(refused.Message, CString(u"Airblast on time + Airblast off time must be less than or equal to Pierce "
                                       u"time + Cool time.\nSuggestion: increase Cool time to 0.70 seconds."));
    // Equal sums are allowed, so the suggested value itself must pass.
    s.RapidPierce.CoolTime = 0.7f;
    ASSERT_TRUE(s.StorePages().Passed());
    // The 777 entered on the page is not what is stored: the record ends up with 2000.
    EXPECT_EQ(doc->Record().rapidPierceFrequency, 2000u);
}

TEST_F(SheetModel, FocusRampKeepsBothEndsWithinTheLimits)
{
    setup = [](CProcPrmData& r) { r.nozzleName = CString(u"Nozzle of our own"); };
    CProcPrmSheetModel& s = Open(13);
    s.Focus.PierceNear = -0.5f;
    s.Focus.PierceFar = 0.6f;
    // The ramp shifts both pierce points, so each sets one limit: -0.5 - 0.25 reaches -0.75 and
    // 0.6 + 0.15 reaches 0.75.
    const auto [low, high] = s.Focus.RampLimits(doc->Record());
    EXPECT_NEAR(low, -0.25, 1e-6);
    EXPECT_NEAR(high, 0.15, 1e-6);
    ASSERT_TRUE(s.SetActive(P::Focus).Passed());
    // The first two values lie 0.01 outside either limit, and the third is exactly on the upper
    // one, which is still allowed.
    for (auto [ramp, id] : {std::pair{0.16f, 8129}, std::pair{-0.26f, 8129}, std::pair{0.15f, 0}}) {
        s.Focus.Ramp = ramp;
        EXPECT_EQ(s.CheckPage(P::Focus, true).Id, id) << ramp;
    }
    ASSERT_TRUE(s.StorePages().Passed());
    // Storing the Focus page must not replace a nozzle name that the user made up.
    EXPECT_EQ(doc->Record().nozzleName, CString(u"Nozzle of our own"));
}

// The 10 in. lens on a machine without it becomes 7.5 in.: said, and the library is modified.
TEST_F(SheetModel, LensTheMachineLacksIsChangedOpenly)
{
    config.MachineType = 5;
    // Lens code 2 is the 10 in. lens and code 1 the 7.5 in. one, so the page must show 1 after
    // loading.
    setup = [](CProcPrmData& r) { r.focusLens = 2; };
    CProcPrmSheetModel& s = Open(13);
    EXPECT_EQ(s.Focus.Lens, 1);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts()[0],
              "This machine does not take the 10 in. Lens of this file; it was changed to the 7.5 in. Lens.");
}

TEST_F(SheetModel, ScanLimitsFollowTheMachine)
{
    struct Case {
        int machine;
        int head;
        double scan;
        double threshold;
    };
    // In each case the threshold limit is twice the scan limit. The head raises the limits on
    // machine 12 from 0.25 and 0.50 to 0.35 and 0.70.
    for (const Case& c : {Case{12, 1, 0.35, 0.70}, Case{12, 0, 0.25, 0.50}, Case{14, 0, 0.8, 1.6}}) {
        SCOPED_TRACE(c.machine * 10 + c.head);
        config.MachineType = c.machine;
        config.VeviduvoHead = c.head;
        setup = [](CProcPrmData& r) { r.UseCustomEdgeDetect = 1; };
        CProcPrmSheetModel& s = Open(14);
        s.Aux.ScanX = float(c.scan);
        s.Aux.ThresholdY = float(c.threshold);
        EXPECT_TRUE(s.CheckPage(P::Aux, false).Passed());
        s.Aux.ScanX = float(c.scan + 0.01);
        EXPECT_EQ(s.CheckPage(P::Aux, false).Id, 8319);
        // The scan value goes back to its limit first, so the next refusal can come from the
        // threshold alone.
        s.Aux.ScanX = float(c.scan);
        s.Aux.ThresholdY = float(c.threshold + 0.01);
        EXPECT_EQ(s.CheckPage(P::Aux, false).Id, 8321);
        // Without custom edge detection nothing is checked.
        s.Aux.CustomEdgeDetect = false;
        s.Aux.ScanX = 9;
        EXPECT_TRUE(s.CheckPage(P::Aux, true).Passed());
    }
}

// The pages accept a duty cycle only when the NC range check of the control passes it too: at
// 490 Hz with superpulse the record allows 20 %, the check only 19 %.
TEST_F(SheetModel, DutyLimitsAreThoseBothChecksAccept)
{
    config.MachineType = 0; // an SM laser: family 1, with superpulse
    setup = [](CProcPrmData& r) {
        r.cutFrequency = 490;
        r.cutSuperpulse = 1;
        r.cutDutyCycle = 20;
    };
    CProcPrmSheetModel& s = Open(1);
    // The same check box has a different meaning by laser code: here it shows superpulse, and on
    // code 13 other tests use it for layered fabric.
    ASSERT_TRUE(s.Cut.OptionCheck);
    const CPageCheck refused = s.CheckPage(P::Cut, false);
    EXPECT_EQ(refused.Id, 8005);
    EXPECT_EQ(refused.Message, CString(u"Enter an integer between 5 and 19."));
    // One less than the stored 20 passes, as the upper limit is the smaller of the two that the
    // record and the range check allow.
    s.Cut.Duty = 19;
    EXPECT_TRUE(s.CheckPage(P::Cut, false).Passed());

    // At each family's lowest duty the page and the check agree.
    struct Case {
        int machine;
        int code;
        int frequency;
    };
    for (const Case& c : {Case{0, 1, 1000}, Case{5, 2, 1000}, Case{7, 8, 1000}, Case{13, 13, 5000}, Case{12, 14, 2000},
                          Case{14, 17, 5000}}) {
        SCOPED_TRACE(c.code);
        config.MachineType = c.machine;
        CProcPrmData r(config);
        r.SetDefaults(c.code);
        const CNcProcessParams check(config);
        const auto [low, high] = AcceptedDutyRange(r, c.frequency, false);
        ASSERT_LE(low, high);
        EXPECT_TRUE(check.CheckDuty(0, c.frequency, low));
        EXPECT_GE(low, r.GetMinDutyCycle(c.frequency));
        // Proves that low is the smallest duty: one less has to fail the record's minimum or the
        // range check.
        EXPECT_FALSE(low - 1 >= r.GetMinDutyCycle(c.frequency) && check.CheckDuty(0, c.frequency, low - 1));
        EXPECT_EQ(high, 100);
    }
}

TEST_F(SheetModel, FabricCellsReadAndLimitInTheirUnits)
{
    // Row 1 of the page is layer 0 of the record, and columns 1 to 3 are its power, feed and gas
    // pressure.
    setup = [](CProcPrmData& r) { r.fabricLayers[0] = {500, 100, 50}; };
    CProcPrmSheetModel& s = Open(13);
    const CProcPrmData& r = doc->Record();
    struct Case {
        int column;
        const char16_t* text;
        const char* message; // empty: taken
        int value;
    };
    // The order matters, since a refused entry keeps the value before it. Text without a number
    // leaves 500, "12a" is read as 12, and the two values out of range then leave 12.
    const Case cases[] = {
        {1, u"abc", "Enter an integer.", 500},
        {1, u"12a", "", 12},
        {1, u"25000", "Enter an integer between 0 and 20000.", 12},
        {1, u"-1", "Enter an integer between 0 and 20000.", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const CPageCheck check = s.Fabric.SetCell(r, 1, c.column, CString(c.text));
        EXPECT_EQ(check.Message.ToUtf8(), c.message);
        EXPECT_EQ(s.Fabric.Cell(1, c.column), c.value);
    }
    // Millimetres: 100 in/min shows 2540 and is allowed where 100 in/min is; 50 psi shows 345.
    ASSERT_TRUE(s.SetActive(P::Focus).Passed());
    // Focus is active here, so the Fabric page is still in inches. It converts when SetActive
    // reaches it, after the Cut page's check box has added it to the sheet.
    s.SetMetric(true);
    s.RebuildPages(P::Cut);
    ASSERT_TRUE(s.Cut.SetOptionCheck(true, s).Passed());
    ASSERT_TRUE(s.SetActive(P::Fabric).Passed());
    EXPECT_EQ(s.Fabric.Cell(1, 2), 2540);
    EXPECT_EQ(s.Fabric.Cell(1, 3), 345);
    EXPECT_TRUE(s.Fabric.SetCell(r, 1, 2, CString(u"2540")).Passed());
    // 3000 kPa is about 435.1 psi, which is why the cell shows 435 once the sheet is back in
    // inches.
    EXPECT_TRUE(s.Fabric.SetCell(r, 1, 3, CString(u"3000")).Passed());
    // Fabric is the active page now, so its cells convert at once.
    s.SetMetric(false);
    EXPECT_EQ(s.Fabric.Cell(1, 2), 100);
    EXPECT_EQ(s.Fabric.Cell(1, 3), 435);
    ASSERT_TRUE(s.StorePages().Passed());
    EXPECT_EQ(doc->Record().fabricLayers[0].power, 12);
    EXPECT_EQ(doc->Record().fabricLayers[0].feedrate, 100);
}

TEST_F(SheetModel, DynamicPowerPage)
{
    setup = [](CProcPrmData& r) {
        r.dynamicPowerControl = 1;
        r.dpcFeedrate = 402;
    };
    CProcPrmSheetModel& s = Open(13, true);
    ASSERT_TRUE(s.IsShown(P::DynPower));
    // The Cut page writes the DPC feed on activation; take the stored one back for the probe.
    doc->Record().dpcFeedrate = 402;
    // Activating the page loads the feed from the record in metric: 402 in/min is 10210.8 mm/min,
    // shown as 10210.
    ASSERT_TRUE(s.SetActive(P::DynPower).Passed());
    EXPECT_EQ(s.DynPower.Feedrate, 10210u);
    // These are the nearest values outside the range at either end.
    for (uint32_t power : {0u, 101u}) {
        s.DynPower.MinPower = power;
        const CPageCheck check = s.CheckPage(P::DynPower, false);
        EXPECT_EQ(check.Id, 8036);
        EXPECT_EQ(check.Message, CString(u"Enter an integer between 1 and 100."));
    }
    s.DynPower.MinPower = 30;
    ASSERT_TRUE(s.StorePages().Passed());
    EXPECT_EQ(doc->Record().dpcMinimumPower, 30u);

    // With the frequency rows the minimum may not pass the maximum.
    config.VeviduvoHead = 1;
    // This call replaces the sheet, so s may not be used from here on. With the head set, the
    // upper limit of the minimum is MaxPower, and 61 is refused against 60.
    CProcPrmSheetModel& f = Open(14);
    f.DynPower.MaxPower = 60;
    f.DynPower.MinPower = 61;
    EXPECT_EQ(f.CheckPage(P::DynPower, false).Message, CString(u"Enter an integer between 1 and 60."));
}

TEST_F(SheetModel, RampStepsAddDeleteAndCells)
{
    // Entry 0 is the start and does not count as a step, so a count of 2 uses entries 1 and 2. The
    // total time is 0.5 + 0.25 of the steps and 0.5 of cooling.
    setup = [](CProcPrmData& r) {
        r.pierceType = kPierceRamped;
        r.rampStepCount = 2;
        r.rampSteps[0] = {0, 10};
        r.rampSteps[1] = {0.5f, 40};
        r.rampSteps[2] = {0.25f, 80};
        r.rampCoolTime = 0.5f;
    };
    CProcPrmSheetModel& s = Open(13);
    ASSERT_TRUE(s.IsShown(P::RampRv20));
    CRampRv20Page& ramp = s.RampRv20;
    EXPECT_FLOAT_EQ(ramp.GetTotalTime(), 1.25f);
    EXPECT_FLOAT_EQ(s.RampedDwell(), 1.25f);

    // Row 2 (step 1) doubled below itself; the cool row appends after the last step.
    ASSERT_TRUE(ramp.AddStep(2));
    EXPECT_EQ(ramp.StepCount, 3);
    EXPECT_EQ(ramp.Steps[2].power, 40);
    EXPECT_EQ(ramp.Steps[3].power, 80);
    ASSERT_TRUE(ramp.AddStep(ramp.StepCount + 2));
    EXPECT_EQ(ramp.Steps[4].power, 80);
    // Each pass adds one step until the limit of 20 is reached. After that AddStep must refuse and
    // not write past the last step.
    while (ramp.CanAddStep())
        ASSERT_TRUE(ramp.AddStep(0));
    EXPECT_EQ(ramp.StepCount, 20);
    EXPECT_FALSE(ramp.AddStep(0));
    // Deleting stops at one step; the start and the cool row are no steps.
    EXPECT_EQ(ramp.DeleteStep(1), 0);
    EXPECT_EQ(ramp.DeleteStep(22), 0);
    EXPECT_EQ(ramp.DeleteStep(21), 20);
    while (ramp.CanDeleteStep(2))
        ramp.DeleteStep(2);
    EXPECT_EQ(ramp.StepCount, 1);
    EXPECT_EQ(ramp.DeleteStep(2), 0);

    struct Case {
        int row;
        int column;
        const char16_t* text;
        const char* message;
    };
    // One step is left, so row 2 is that step and row 3 the cool row. A step needs at least 0.10
    // s, while the cool time may be 0. An empty message means the entry was taken.
    const Case cases[] = {
        {2, 1, u"0.05", "Enter a number between 0.10 and 100.00."},
        {2, 1, u"x", "Enter a number."},
        {3, 1, u"0", ""}, // the cool row
        {2, 2, u"-5", "Enter an integer between 0 and 100."},
        {2, 2, u"55", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ramp.SetCell(c.row, c.column, CString(c.text)).Message.ToUtf8(), c.message);
    }
    EXPECT_EQ(ramp.CoolTime, 0);
    EXPECT_EQ(ramp.CellText(2, 2), CString(u"55"));
    // The step is stored in entry 1, as entry 0 belongs to the start.
    ASSERT_TRUE(s.StorePages().Passed());
    EXPECT_EQ(doc->Record().rampStepCount, 1u);
    EXPECT_EQ(doc->Record().rampSteps[1].power, 55);
}

TEST_F(SheetModel, TwoPointRampNeedsARampTime)
{
    setup = [](CProcPrmData& r) {
        r.pierceType = kPierceRamped;
        r.rampTime = 0;
        r.rampHoldTime = 0;
    };
    CProcPrmSheetModel& s = Open(3);
    ASSERT_TRUE(s.IsShown(P::RampRv10));
    EXPECT_EQ(s.CheckPage(P::RampRv10, false).Message, CString(u"Enter a number between 0.20 and 100.00."));
    // The lower limit itself is accepted, whereas the 0 that came from the record was refused.
    s.RampRv10.RampTime = 0.2f;
    EXPECT_TRUE(s.CheckPage(P::RampRv10, false).Passed());
}

TEST(NozzleChoices, RowsForTheCurrentName)
{
    const std::vector<CString> nozzles = {CString(u"080 str (straight)"), CString(u"100 hc (high capacitance)")};
    struct Case {
        const char16_t* current;
        size_t rows;
        int selected;
    };
    // A name from the list is selected in its row, and an unknown one is added as a fourth row and
    // selected there, so it is not lost. An empty name selects nothing, which is -1.
    const Case cases[] = {
        {u"100 HC (high capacitance)", 3, 1}, // without regard to case
        {u"None specified", 3, 0},
        {u"Don't care", 3, 2},
        {u"Nozzle of our own", 4, 3}, // kept as an extra row
        {u"", 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.current).ToUtf8());
        const CNozzleChoices choices = NozzleChoices(nozzles, CString(c.current));
        EXPECT_EQ(choices.Names.size(), c.rows);
        EXPECT_EQ(choices.Selected, c.selected);
    }
}
