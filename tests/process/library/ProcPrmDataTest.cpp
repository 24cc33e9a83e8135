/*
 * Checks the record of pierce and cut parameters: its defaults, pierce time, limits, file codes
 * and the check against the configuration. A record is built on a CConfigData that it goes on
 * reading, so a test can change the configuration afterwards and expect other limits. The
 * constructor picks the laser code from the machine type, but from then on the code is a plain
 * field: tests assign it to switch the limits, or pass a code to SetDefaults to get the default
 * values of its group.
 */
#include "config/ConfigData.h"
#include "platform/Interaction.h"
#include "process/library/ProcPrmData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarnex::process;

namespace {

// A configuration of a machine type; the record borrows it.
struct Config {
    // Declare it before the record that uses it, so that it is destroyed after the record.
    explicit Config(int machineType) { config.MachineType = machineType; }
    CConfigData config;
};

} // namespace

TEST(ProcPrmDataDefaults, LaserCodeFollowsTheControl)
{
    struct Case {
        int machineType;
        int code;
    };
    // Not full-feature (1 to 4, 11, 15): code 3; full-feature by library family.
    const Case cases[] = {{1, 3}, {11, 3}, {15, 3}, {0, 1}, {5, 2}, {7, 8}, {13, 13}, {12, 14}, {14, 17}, {16, 17}};
    for (const Case& c : cases) {
        // Each type needs a new record, because the code is picked during construction: type 5
        // gives 2, type 14 gives 17.
        Config cfg(c.machineType);
        CProcPrmData r(cfg.config);
        EXPECT_EQ(r.laserCode, c.code) << "machine type " << c.machineType;
    }
}

TEST(ProcPrmDataDefaults, GroupTableByLaserCode)
{
    Config cfg(5);
    CProcPrmData r(cfg.config);
    struct Case {
        int code;
        int pierceType;
        uint32_t piercePower, pierceFrequency, pierceDuty, cutFeedrate, cutPressure, auxFrequency;
        float kerf, standOff, burst;
        int gas, port;
        uint32_t dpcMax, dpcMaxFreq, rapidFrequency;
    };
    const Case cases[] = {
        {1, 1, 1700, 1000, 99, 250, 60, 1000, 0.007f, 0.05f, 0, kGasOxygen, 1, 0, 0, 1000},
        {12, 1, 2700, 10, 10, 250, 50, 1000, 0.008f, 0.05f, 0, kGasOxygen, 1, 0, 0, 2000},
        {9, 1, 2700, 10, 10, 250, 50, 1000, 0.008f, 0.05f, 0.04f, kGasOxygen, 1, 0, 0, 2000},
        {5, 0, 2500, 5000, 100, 375, 115, 5000, 0.007f, 0.035f, 0.04f, kGasNitrogen, 2, 0, 0, 5000},
        {13, 0, 2500, 5000, 100, 375, 100, 1000, 0.007f, 0.035f, 0.04f, kGasNitrogen, 2, 0, 0, 5000},
        {17, 0, 1000, 2000, 100, 375, 100, 1000, 0.007f, 0.035f, 0.04f, kGasNitrogen, 2, 100, 2000, 2000},
        {0, 1, 50, 100, 10, 100, 10, 1000, 0.008f, 0.05f, 0, kGasOxygen, 1, 0, 0, 1000},
    };
    for (const Case& c : cases) {
        // One record takes all the codes in turn, so each call must also undo the one before: code
        // 17 sets dpcMaximumPower to 100, and code 0 must bring it back to 0.
        r.SetDefaults(c.code);
        SCOPED_TRACE(c.code);
        EXPECT_EQ(r.pierceType, c.pierceType);
        EXPECT_EQ(r.piercePower, c.piercePower);
        EXPECT_EQ(r.pierceInitialFrequency, c.pierceFrequency);
        // By default a pierce starts and ends with the same frequency and the same duty, so the
        // table has one column for each pair.
        EXPECT_EQ(r.pierceFinalFrequency, c.pierceFrequency);
        EXPECT_EQ(r.pierceInitialDuty, c.pierceDuty);
        EXPECT_EQ(r.pierceFinalDuty, c.pierceDuty);
        EXPECT_EQ(r.cutFeedrate, c.cutFeedrate);
        EXPECT_EQ(r.cutGasPressurePsi, c.cutPressure);
        // The same pressure is held twice, as a whole number of psi and as a float, and
        // SetDefaults must keep the two equal.
        EXPECT_EQ(r.cutAssistGasPressure, float(c.cutPressure));
        EXPECT_EQ(r.auxFrequency, c.auxFrequency);
        EXPECT_EQ(r.KerfWidth, c.kerf);
        EXPECT_EQ(r.OptionalCutStandOff, c.standOff);
        EXPECT_EQ(r.powerBurstTime, c.burst);
        EXPECT_EQ(r.cutAssistGas, c.gas);
        EXPECT_EQ(r.pierceGasPort, c.port);
        EXPECT_EQ(r.dpcMaximumPower, c.dpcMax);
        EXPECT_EQ(r.dpcMaxFrequency, c.dpcMaxFreq);
        EXPECT_EQ(r.rapidPierceFrequency, c.rapidFrequency);
        // The default is a single space, not an empty string.
        EXPECT_EQ(r.ReleaseName, CString(u" "));
        EXPECT_EQ(r.nozzleName, CString(u"None specified"));
    }
}

TEST(ProcPrmDataDefaults, OptionsOfTheConfiguration)
{
    Config cfg(12);
    // Both options are set together, so the values below do not tell which option gives which
    // value.
    cfg.config.Raruze = 1;
    cfg.config.VeviduvoHead = 1;
    CProcPrmData r(cfg.config);
    EXPECT_EQ(r.pierceBeamProfile, 3);
    EXPECT_EQ(r.cutBeamProfile, 3);
    EXPECT_EQ(r.lossOfCutThreshold, 2000);
    Config plain(5);
    CProcPrmData p(plain.config);
    EXPECT_EQ(p.pierceBeamProfile, 180);
    EXPECT_EQ(p.lossOfCutThreshold, 0);
    EXPECT_EQ(p.dpcMinFrequency, 8u);
}

TEST(ProcPrmDataPierceTime, ByPierceType)
{
    Config cfg(5);
    CProcPrmData r(cfg.config);
    r.pierceInitialDwellTime = 0.7f;
    r.pierceType = kPierceNone;
    // The dwell time is already set, but it must not count while the type is no pierce.
    EXPECT_EQ(r.GetTotalPierceTime(true), 0.0f);
    r.pierceType = kPierceFixedDwell;
    EXPECT_EQ(r.GetTotalPierceTime(true), 0.7f);
    r.pierceType = kPierceRamped;
    r.rampCoolTime = 0.5f;
    r.rampTime = 2.0f;
    r.rampHoldTime = 0.25f;
    r.rampStepCount = 0;
    // With true, a ramp takes the cool time plus its steps, and with no steps that is 0.5. With
    // false, it takes cool, ramp and hold time: 0.5 + 2.0 + 0.25 = 2.75.
    EXPECT_EQ(r.GetTotalPierceTime(true), 0.5f);
    EXPECT_FLOAT_EQ(r.GetTotalPierceTime(false), 2.75f);
    // Only entries 1 and 2 count: 0.5 + 0.25 + 0.125 = 0.875. The 9 in entries 0 and 3 would show
    // in the total if the sum began or ended one entry off.
    r.rampStepCount = 2;
    r.rampSteps[0].time = 9; // the start entry is no step
    r.rampSteps[1].time = 0.25f;
    r.rampSteps[2].time = 0.125f;
    r.rampSteps[3].time = 9;
    EXPECT_FLOAT_EQ(r.GetTotalPierceTime(true), 0.875f);
}

TEST(ProcPrmDataPierceTime, StoredCountBeyondTheEntriesCountsOnlyTheEntries)
{
    Config cfg(5);
    CProcPrmData r(cfg.config);
    r.pierceType = kPierceRamped;
    r.rampCoolTime = 0;
    // With one second in each entry and no cool time, the total is the number of steps that were
    // counted.
    for (auto& s : r.rampSteps)
        s.time = 1.0f;
    for (uint32_t count : {20u, 21u, 60000u}) {
        r.rampStepCount = count;
        EXPECT_FLOAT_EQ(r.GetTotalPierceTime(true), 20.0f) << count;
        // The count is bounded for the sum only; the field keeps its value, even 60000.
        EXPECT_EQ(r.rampStepCount, count);
    }
}

TEST(ProcPrmDataLimits, FrequencyAndDuty)
{
    Config cfg(5);
    CProcPrmData r(cfg.config);
    struct Case {
        int code, maxFrequency, minFrequency, minFrequencySuperpulse;
    };
    // Code 1 is the only one here whose lowest frequency depends on superpulse, 25 instead of 8.
    // Codes 0 and 40 both get 1000 and 8.
    const Case cases[] = {{1, 1000, 8, 25}, {2, 10000, 8, 8}, {3, 2000, 5, 5}, {13, 5000, 8, 8},
                          {16, 2000, 8, 8}, {0, 1000, 8, 8},  {40, 1000, 8, 8}};
    for (const Case& c : cases) {
        // Assigning the code is enough: the limits are worked out from the field at each call,
        // without SetDefaults.
        r.laserCode = c.code;
        EXPECT_EQ(r.GetMaxFrequency(), c.maxFrequency) << c.code;
        EXPECT_EQ(r.GetMinFrequency(false), c.minFrequency) << c.code;
        EXPECT_EQ(r.GetMinFrequency(true), c.minFrequencySuperpulse) << c.code;
    }
    r.laserCode = 14;
    EXPECT_EQ(r.GetMinDutyCycle(5), 1);
    r.laserCode = 1;
    EXPECT_EQ(r.GetMinDutyCycle(1000), 10);
    // With the flag set, the duty limit grows with the frequency: 100 allows 4 and 500 allows 20,
    // a 25th of each, and 501 still gives 20. Without the flag, 100 allows the full 100.
    EXPECT_EQ(r.GetMaxDutyCycle(501, true), 20);
    EXPECT_EQ(r.GetMaxDutyCycle(500, true), 20);
    EXPECT_EQ(r.GetMaxDutyCycle(100, true), 4);
    EXPECT_EQ(r.GetMaxDutyCycle(100, false), 100);
    // Bounds included; family 1 with superpulse starts at 25.
    EXPECT_TRUE(r.IsValidFrequency(1000, 1, false));
    EXPECT_FALSE(r.IsValidFrequency(1001, 1, false));
    EXPECT_FALSE(r.IsValidFrequency(24, 1, true));
    EXPECT_TRUE(r.IsValidFrequency(5, 3, false));
    EXPECT_TRUE(r.IsValidFrequency(5000, 6, false));
    // The record sees this change because it reads the configuration at the call. On machine type
    // 14 even frequency 1 is valid for family 1 with superpulse, where 24 was refused above.
    cfg.config.MachineType = 14;
    EXPECT_TRUE(r.IsValidFrequency(1, 1, true));
}

TEST(ProcPrmDataLimits, PressureAndStandoff)
{
    Config cfg(5);
    CProcPrmData r(cfg.config);
    r.laserCode = 3;
    EXPECT_EQ(r.GetMaxGasPressure(true), 400);
    r.laserCode = 1;
    // The flag matters for code 1, which drops from 500 to 20 with it, while code 6 below still
    // allows 500 with the flag set.
    EXPECT_EQ(r.GetMaxGasPressure(true), 20);
    EXPECT_EQ(r.GetMaxGasPressure(false), 500);
    r.laserCode = 6;
    EXPECT_EQ(r.GetMaxGasPressure(true), 500);
    EXPECT_EQ(r.GetMinStandoff(kPierceMicroWeld), 0.01f);
    r.laserCode = 2;
    EXPECT_EQ(r.GetMinStandoff(kPierceMicroWeld), 0.1f);
    EXPECT_EQ(r.GetMaxStandoff(0.25f, true, -1), 0.25f);
    EXPECT_EQ(r.GetMaxStandoff(0.25f, false, -1), 2.25f);
    EXPECT_EQ(r.GetMaxStandoff(0.5f, true, kPiercePrecision), 2.0f);
    cfg.config.VeviduvoHead = 1;
    EXPECT_EQ(r.GetMaxStandoff(0.25f, true, 1), 0.35f);
    // The head option is still set, so 0.8 is the result for machine type 14 and that head
    // together.
    cfg.config.MachineType = 14;
    EXPECT_EQ(r.GetMaxStandoff(0.25f, false, 4), 0.8f);
}

TEST(ProcPrmDataClamp, FrequenciesToTheCodesLimit)
{
    Config cfg(5);
    CProcPrmData r(cfg.config);
    // Machine type 5 gave the record code 2, whose limit of 10000 would let all these values pass.
    // Code 1 lowers the limit to 1000, and clamping must go by the code as it is now.
    r.laserCode = 1;
    r.pierceInitialFrequency = r.cutFrequency = r.dpcMinFrequency = 5000;
    r.rapidPierceFrequency = 4000;
    r.ClampFrequencies();
    EXPECT_EQ(r.pierceInitialFrequency, 1000u);
    EXPECT_EQ(r.cutFrequency, 1000u);
    EXPECT_EQ(r.dpcMinFrequency, 1000u);
    EXPECT_EQ(r.rapidPierceFrequency, 1000u);
}

TEST(ProcPrmDataCodes, GasAndNozzleFileForms)
{
    EXPECT_EQ(GasCodeToFile(kGasOxygen), 1);
    EXPECT_EQ(GasCodeToFile(kGasHelium), 5);
    // Other does not survive a file: it is written as 0, and 0 reads back as None. Unset is
    // written as 0 too.
    EXPECT_EQ(GasCodeToFile(kGasOther), 0);
    EXPECT_EQ(GasCodeToFile(kGasUnset), 0);
    EXPECT_EQ(GasCodeFromFile(0), kGasNone);
    EXPECT_EQ(GasCodeFromFile(3), kGasAir);
    EXPECT_EQ(GasCodeFromFile(9), kGasOther);
    EXPECT_EQ(NozzleIdFromName(CString(u"Other")), 0);
    // Upper and lower case make no difference when a name is looked up.
    EXPECT_EQ(NozzleIdFromName(CString(u"don't CARE")), 99);
    EXPECT_EQ(NozzleIdFromName(CString(u"4.0 DBL (4.0 mm double)")), 23);
    EXPECT_EQ(NozzleIdFromName(CString(u"125 sp (special 0.100\" shorter)")), 20);
    // A name typed by hand is written as id 10 and reads back as its name.
    EXPECT_EQ(NozzleIdFromName(CString(u"my own tip")), 10);
    EXPECT_EQ(NozzleNameFromId(10), CString(u"040 str (straight)"));
    EXPECT_EQ(NozzleNameFromId(99), CString(u"Don't care"));
    // 0 is the id of Other itself; the remaining ids have no name of their own and fall back to
    // it.
    for (int id : {0, 5, 24, 98, -1})
        EXPECT_EQ(NozzleNameFromId(id), CString(u"Other")) << id;
    EXPECT_EQ(FormatGasName(kGasNitrogen), CString(u"Nitrogen"));
    EXPECT_EQ(FormatGasName(77), CString(u"  ?  "));
    EXPECT_EQ(FormatLensName(1, false, 1), CString(u"7.5 in. Lens"));
    // The metric name is the length in inches times 25.4: 10 in gives 254.0 mm.
    EXPECT_EQ(FormatLensName(2, true, 1), CString(u"254.0 mm. Lens"));
    EXPECT_EQ(FormatLensName(3, true, 1), CString(u"Don't care"));
}

TEST(ProcPrmDataCheck, AsksInOrderAndStopsAtTheFirstNo)
{
    Config cfg(1); // not full-feature, no options
    std::vector<CString> questions;
    bool answer = true;
    // Logs each question and gives the answer the test holds. The headless base answers No, so
    // without this override the first question would end the check.
    struct Answering : tarnex::CHeadlessInteraction {
        std::vector<CString>* log;
        bool* answer;
        bool AskYesNo(const CString& q, bool) override
        {
            log->push_back(q);
            return *answer;
        }
    } ui;
    // Both pointers start without a value and must be set before ui is handed to the check.
    ui.log = &questions;
    ui.answer = &answer;

    CProcPrmData r(cfg.config);
    r.layeredFabric = 1;
    r.pierceType = kPierceAdaptive;
    // These must become the pierce values when the adaptive pierce is turned into a fixed dwell.
    r.savedPierceFrequency = 700;
    r.savedPierceDuty = 30;
    bool changed = false;
    EXPECT_TRUE(r.CheckAgainstConfiguration(CString(u"/lib/folder/Mild 10.lib"), changed, &ui));
    EXPECT_TRUE(changed);
    // The order is part of the contract: layered fabric first, then the pierce type. The question
    // names the file without its folder.
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_NE(questions[0].Find(CString(u"The file Mild 10.lib is a layered fabric")), -1);
    EXPECT_NE(questions[1].Find(CString(u"Process Monitor")), -1);
    EXPECT_EQ(r.layeredFabric, 0);
    EXPECT_EQ(r.pierceType, kPierceFixedDwell);
    EXPECT_EQ(r.pierceInitialFrequency, 700u);
    // Once 700 has moved to the pierce frequency, the saved field holds 50.
    EXPECT_EQ(r.savedPierceFrequency, 50u);

    // A No leaves the record as it was read and fails the opening; headless answers No.
    CProcPrmData w(cfg.config);
    w.pierceType = kPierceMicroWeld;
    // The check above left this true; it is cleared so that the test can see that a refused change
    // does not set it.
    changed = false;
    tarnex::CHeadlessInteraction headless;
    EXPECT_FALSE(w.CheckAgainstConfiguration(CString(u"w.lib"), changed, &headless));
    EXPECT_EQ(w.pierceType, kPierceMicroWeld);
    EXPECT_FALSE(changed);

    // A precision pierce is turned off without asking on a control that has none.
    CProcPrmData p(cfg.config);
    p.pierceType = kPiercePrecision;
    // A null interaction is enough here, because this change asks no question.
    EXPECT_TRUE(p.CheckAgainstConfiguration(CString(u"p.lib"), changed, nullptr));
    EXPECT_EQ(p.pierceType, kPierceFixedDwell);
    EXPECT_EQ(p.PierceStandOffTo, 0.035f);
}
