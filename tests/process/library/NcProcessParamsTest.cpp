/*
 * Checks CNcProcessParams, the set of values whose limits are tested before use. CheckRanges goes
 * through the fields in a fixed order and returns the status of the first one out of range, or
 * success. What it checks depends on the configuration and on switches in the record, so the tests
 * begin from a record that passes and change one thing at a time. LoadFromLibrary fills the same
 * record from a CProcPrmData, converting some values on the way, and refuses a library with too
 * many steps.
 */
#include "config/ConfigData.h"
#include "platform/StatusCodes.h"
#include "process/library/NcProcessParams.h"
#include "process/library/ProcPrmData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace tarnex::process;

namespace {

// A full-feature control with every option the check looks at turned on.
void AllOptions(CConfigData& config)
{
    // The Raruze option is not set here; the one test that needs it turns it on itself.
    config.MachineType = 5;
    config.ProcessMonitor = 1;
    config.RapidPierce = 1;
}

} // namespace

TEST(NcProcessParamsCheck, DefaultsPass)
{
    CConfigData config;
    AllOptions(config);
    CNcProcessParams p(config);
    p.pierceType = 1;
    // The rapid pierce frequency keeps its default although RapidPierce is on, so that default has
    // to lie within the limits.
    p.pierceFrequency = p.cutFrequency = 1000;
    EXPECT_EQ(p.CheckRanges(), tarnex::kStatusSuccess);
}

// One failing value per status, in the order the check reports them: each case breaks one value
// of a passing record, and a case that breaks two values reports the earlier status.
TEST(NcProcessParamsCheck, OneFailingValuePerStatusInOrder)
{
    // The function changes a record that already passes, so the status that comes back belongs to
    // that change alone.
    struct Case {
        const char* what;
        int status;
        std::function<void(CNcProcessParams&)> breakIt;
    };
    const Case cases[] = {
        {"pierce dwell", kRangePierceDwell, [](CNcProcessParams& p) { p.pierceTime = 100.5f; }},
        {"pierce power", kRangePower, [](CNcProcessParams& p) { p.piercePower = 20001; }},
        {"pierce frequency", kRangeFrequency, [](CNcProcessParams& p) { p.pierceFrequency = 10001; }},
        {"pierce duty", kRangeDuty, [](CNcProcessParams& p) { p.pierceDuty = 101; }},
        {"pierce gas port", kRangeGasPort, [](CNcProcessParams& p) { p.pierceGasPort = 4; }},
        {"pierce stand-off", kRangeStandoff, [](CNcProcessParams& p) { p.pierceStandOffTo = 0.005f; }},
        {"pierce pressure", kRangeGasPressure, [](CNcProcessParams& p) { p.pierceGasPressure = 501; }},
        {"pierce-thru time", kRangePierceThruTime,
         [](CNcProcessParams& p) {
             // Some limits count only while their feature is on, so these cases turn the feature
             // on and then break the value. Without the switch, the case would test nothing.
             p.pierceThruDetection = 1;
             p.pierceThruDetectCheckTime = 101;
         }},
        {"pierce-thru threshold", kRangePierceThruThreshold,
         [](CNcProcessParams& p) {
             p.pierceThruDetection = 1;
             p.pierceThruThreshold = 4096;
         }},
        {"adaptive threshold", kRangeAdaptiveThreshold,
         [](CNcProcessParams& p) {
             p.pierceType = 3;
             p.adaptivePierceThreshold = -1;
         }},
        {"too many steps", kRangeTooManySteps,
         [](CNcProcessParams& p) {
             p.steppedPierce = 1;
             p.stepCount = 21;
         }},
        {"step start power", kRangeStepPower,
         [](CNcProcessParams& p) {
             p.steppedPierce = 1;
             p.stepStartPower = 101;
         }},
        {"step cool time", kRangeStepCoolTime,
         [](CNcProcessParams& p) {
             p.steppedPierce = 1;
             // The start power is checked before the cool time and the step times. Setting it to
             // 50 makes sure that the status comes from the value under test.
             p.stepStartPower = 50;
             p.stepCoolTime = -1;
         }},
        {"step time", kRangeStepTime,
         [](CNcProcessParams& p) {
             p.steppedPierce = 1;
             p.stepStartPower = 50;
             p.stepCount = 1;
             p.stepTimes[0] = 0.05f;
         }},
        {"rapid pierce power", kRangePower, [](CNcProcessParams& p) { p.rapidPiercePower = -1; }},
        {"rapid pierce frequency", kRangeFrequency, [](CNcProcessParams& p) { p.rapidPierceFrequency = 7; }},
        {"rapid pierce pressure", kRangeGasPressure, [](CNcProcessParams& p) { p.rapidPierceGasPressure = 600; }},
        {"rapid pierce stand-off", kRangeStandoff, [](CNcProcessParams& p) { p.rapidPierceStandOff = 0.3f; }},
        {"cut power", kRangePower, [](CNcProcessParams& p) { p.cutPower = 30000; }},
        {"cut frequency", kRangeFrequency, [](CNcProcessParams& p) { p.cutFrequency = 7; }},
        {"cut duty", kRangeDuty,
         [](CNcProcessParams& p) {
             // Superpulse narrows the duty limit: at 600 Hz the highest is 20, so 21 fails,
             // although the loop below gives the other cases a duty of 50 and expects no complaint
             // about it.
             p.cutSuperpulse = 1;
             p.cutFrequency = 600;
             p.cutDuty = 21;
         }},
        {"kerf", kRangeKerf, [](CNcProcessParams& p) { p.kerfWidth = 0.6f; }},
        {"kerf that is no number", kRangeKerf, [](CNcProcessParams& p) { p.kerfWidth = std::nanf(""); }},
        {"cut gas port", kRangeGasPort, [](CNcProcessParams& p) { p.cutGasPort = 0; }},
        {"cut pressure", kRangeGasPressure, [](CNcProcessParams& p) { p.cutGasPressure = -1; }},
        {"cut stand-off", kRangeStandoff, [](CNcProcessParams& p) { p.optionalCutStandOff = 0.26f; }},
        {"pre-cut dwell", kRangePrecutDwell, [](CNcProcessParams& p) { p.precutDwellTime = 301; }},
        {"optional pressure", kRangeOptionalPressure, [](CNcProcessParams& p) { p.optionalPressure = 501; }},
        {"burst time", kRangeBurstTime, [](CNcProcessParams& p) { p.powerBurstTime = 101; }},
        {"monitor gain", kRangeMonitorGain, [](CNcProcessParams& p) { p.processMonitorGain = 11; }},
        {"loss-of-cut threshold", kRangeLossOfCutThreshold,
         [](CNcProcessParams& p) {
             p.lossOfCutDetection = 1;
             p.lossOfCutThreshold = 5000;
         }},
        {"field pressure", kRangeGasPressure,
         [](CNcProcessParams& p) {
             p.dynamicAssistGas = 1;
             p.farFieldPressure = 501;
         }},
        {"field optional pressure", kRangeOptionalPressure,
         [](CNcProcessParams& p) {
             p.dynamicAssistGas = 1;
             p.nearFieldOptionalPressure = 501;
         }},
        {"lens", kRangeFocus, [](CNcProcessParams& p) { p.focusLens = 4; }},
        {"focus ramp", kRangeFocus, [](CNcProcessParams& p) { p.pierceFocusRamp = 0.9f; }},
        {"scan stand-off", kRangeStandoff,
         [](CNcProcessParams& p) {
             p.UseCustomEdgeDetect = 1;
             p.ScanStandoffX = 0.001f;
         }},
        // Earlier checks win: a bad pierce power is reported before a bad cut power.
        {"two faults", kRangePower,
         [](CNcProcessParams& p) {
             // Alone, the kerf of 1 would give kRangeKerf. Getting kRangePower shows that the
             // check stops at the first fault and does not go on to a later one.
             p.piercePower = -5;
             p.kerfWidth = 1;
         }},
    };
    CConfigData config;
    AllOptions(config);
    for (const Case& c : cases) {
        // A new record for each case, so that nothing broken by one case reaches the next.
        CNcProcessParams p(config);
        p.pierceType = 1;
        p.pierceFrequency = p.cutFrequency = p.rapidPierceFrequency = 1000;
        p.pierceDuty = p.cutDuty = 50;
        // Both distances are made valid, so that the scan case fails only through the one it
        // changes.
        p.ScanStandoffX = p.ScanStandoffY = 0.03f;
        // Runs last, because a case may replace the starting values above, such as a frequency or
        // the pierce type.
        c.breakIt(p);
        EXPECT_EQ(p.CheckRanges(), c.status) << c.what;
    }
}

TEST(NcProcessParamsCheck, OptionsAndControlsThatChangeTheLimits)
{
    CConfigData config;
    AllOptions(config);
    // One record and one configuration run through the whole test, so each step builds on the
    // values left by the one before. Moving a block means setting up its starting values again.
    CNcProcessParams p(config);
    p.pierceType = 1;
    p.pierceFrequency = p.cutFrequency = p.rapidPierceFrequency = 1000;
    p.pierceDuty = p.cutDuty = 50;
    // Steps are checked whatever the pierce type; the dwell is not checked for a stepped pierce.
    p.pierceType = 0;
    p.steppedPierce = 1;
    p.stepStartPower = 50;
    p.stepCount = 1;
    // The limit is 100 here too. With pierceType 0 the step is still refused, so the steps do not
    // depend on the type.
    p.stepPowers[0] = 120;
    EXPECT_EQ(p.CheckRanges(), kRangeStepPower);
    p.pierceType = 1;
    p.stepPowers[0] = 50;
    p.stepTimes[0] = 0.5f;
    // Far above the dwell limit, which 100.5 already breaks in the test above, yet it passes
    // because steppedPierce is on.
    p.pierceTime = 500;
    EXPECT_EQ(p.CheckRanges(), tarnex::kStatusSuccess);
    // Superpulse at 600 Hz: duty 6 to 20 on family 1 (machine type 0).
    config.MachineType = 0;
    p.pierceSuperpulse = 1;
    p.pierceFrequency = 600;
    for (auto [duty, ok] : {std::pair{5, false}, {6, true}, {20, true}, {21, false}}) {
        p.pierceDuty = duty;
        EXPECT_EQ(p.CheckRanges() == tarnex::kStatusSuccess, ok) << duty;
    }
    // Superpulse is still on at 600 Hz, where 21 was refused a moment ago. A duty of 100 is thus a
    // value that would fail if this control were checked at all.
    p.pierceDuty = 100;
    // A control that is not full-feature passes anything.
    config.MachineType = 1;
    EXPECT_EQ(p.CheckRanges(), tarnex::kStatusSuccess);
    // Beam sizes of the RV-40 controls and of the Raruze option.
    config.MachineType = 9;
    // The values that only passed unchecked are put right first, or they would be reported before
    // the beam size.
    p.pierceSuperpulse = 0;
    p.pierceDuty = 50;
    p.pierceFrequency = 1000;
    p.pierceBeamProfile = 99;
    EXPECT_EQ(p.CheckRanges(), kRangeBeamSize);
    config.MachineType = 5;
    config.Raruze = 1;
    // With the Raruze option, a beam size has a status of its own, so the two checks can be told
    // apart by their result.
    p.pierceBeamProfile = 5;
    EXPECT_EQ(p.CheckRanges(), kRangeBeamSizeRaruze);
}

TEST(NcProcessParamsLoad, CopiesTheLibraryAndRefusesTooManySteps)
{
    CConfigData config;
    config.MachineType = 5;
    config.UseGasNames = 1;
    CProcPrmData r(config);
    r.cutFeedrate = 200;
    r.dpcFeedrate = 300;
    r.pierceGasPort = 2;
    r.UseHSS = 0;
    r.layeredFabric = 1;
    // The layer number passed to the load counts from 1, so 3 picks slot 2. Its power, feedrate
    // and pressure then replace the cut values: 77, 88 and 9.
    r.fabricLayers[2] = {77, 88, 9};
    r.rampStepCount = 2;
    r.rampSteps[0].power = 42;
    r.rampSteps[1] = {0.3f, 60};
    CNcProcessParams p(config);
    EXPECT_EQ(p.LoadFromLibrary(r, 3), tarnex::kStatusSuccess);
    // The library asks for 300 but its cut feedrate is 200, and the lower value is kept. The limit
    // is the library's own feedrate, not the 88 of the layer.
    EXPECT_EQ(p.dpcFeedrate, 200);
    EXPECT_EQ(p.pierceGasPort, 1);
    // The meaning is turned round on the way: UseHSS 0 becomes hssOff 1.
    EXPECT_EQ(p.hssOff, 1);
    EXPECT_EQ(p.cutPower, 77);
    EXPECT_EQ(p.cutFeedrate, 88);
    EXPECT_EQ(p.cutGasPressure, 9.0f);
    EXPECT_EQ(p.stepStartPower, 42);
    // Indexes shift by one, because slot 0 of the library gives the start power: library step 1
    // lands in stepTimes[0] and stepPowers[0].
    EXPECT_EQ(p.stepTimes[0], 0.3f);
    EXPECT_EQ(p.stepPowers[0], 60);
    // A slot past the step count holds 100, not 0.
    EXPECT_EQ(p.stepPowers[2], 100);
    r.rampStepCount = 21;
    EXPECT_EQ(p.LoadFromLibrary(r, 3), kRangeTooManySteps);
    // A refused load leaves default values behind and not those of the earlier load, so the 77
    // from before is gone. Callers must look at the status before using the record.
    EXPECT_EQ(p.cutPower, 0);
    EXPECT_EQ(p.pierceFrequency, 8);
}
