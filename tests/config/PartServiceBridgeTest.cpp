/*
 * Checks the adapters through which part code gets machine data, registry settings, cutting values
 * and tab values. The tests fill a CConfigData or CLaserReg, wrap it and ask through the adapter.
 * The adapters work on the object they were given: a value set through them shows in it, and a
 * later change to it shows in their answers.
 */
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "config/PartServiceBridge.h"

#include "part/Vector.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

TEST(PartServiceBridge, AnswersFromTheConfigurationAndTheSettings)
{
    CConfigData config;
    config.MachineType = 12;
    config.ProcessNames[1] = u"Mark";
    auto e = std::make_unique<CProcParmEntry>(CLaserReg{});
    e->Material = u"AL 0.125";
    e->WeightFactor = 0.0125f;
    config.ProcessEntries.AddTail(std::move(e));
    const CConfigMachineInfo machine(config);
    EXPECT_EQ(machine.MachineType(), 12);
    EXPECT_EQ(machine.ProcessName(1), CString(u"Mark"));
    EXPECT_EQ(machine.ProcessName(12), CString());
    EXPECT_TRUE(machine.EtchWithG85());
    // The material is found without regard to case: the entry says AL, the question al.
    EXPECT_NEAR(machine.ProcessWeightFactor(u"al 0.125"), 0.0125, 1e-7);

    CLaserReg reg;
    CLaserRegSettingsAccess settings(reg);
    EXPECT_EQ(settings.GetInt(u"CAD Lead-in Angle", 0), 90);
    EXPECT_DOUBLE_EQ(settings.GetDouble(u"cad lead-in length", 0), 0.05);
    EXPECT_EQ(settings.GetString(u"Text Font", u"?"), CString(u"Simple"));
    // The caller's fallback comes back for a name that is not known.
    EXPECT_EQ(settings.GetInt(u"No Such Value", 7), 7);
    EXPECT_EQ(settings.GetInt(u"Ramped Start", 7), 7);
    settings.SetDouble(u"Tab Length", 0.375);
    EXPECT_FLOAT_EQ(reg.TabLength, 0.375f);
    settings.SetInt(u"Default Process", 4);
    EXPECT_EQ(reg.DefaultProcess, 4);
    settings.SetString(u"Weld Process", u"Weld");
    EXPECT_EQ(reg.WeldProcess, CString(u"Weld"));
}

} // namespace

namespace {

TEST(PartServiceBridge, CuttingValuesComeFromTheConfiguration)
{
    CConfigData config;
    // Type 13 is one of the controls with an arc feed table, so UseFeedTable must come out true.
    config.MachineType = 13;
    config.FastPackMachine = 1;
    config.EndOfCutDelay = 20;
    config.SmartRapids = 1;
    config.ArcFeedrateConstant = 26500;
    config.MinArcFeedrate = 40;
    config.ArcFeedTable[2].Radius = 3.5f;
    const CConfigCutMachine cut(config);
    const tarnex::part::CArcFeedSettings s = cut.ArcFeed();
    EXPECT_EQ(s.FeedFactor, 26500);
    EXPECT_EQ(s.MinArcFeed, 40);
    EXPECT_TRUE(s.UseFeedTable);
    EXPECT_FLOAT_EQ(float(s.Rows[2].RadiusLimit), 3.5f);
    EXPECT_EQ(s.Rows[1].Feed, config.ArcFeedTable[1].Feedrate);
    EXPECT_EQ(cut.CycleTimeMs(), 6);
    EXPECT_EQ(cut.EndOfCutDelayMs(), 20);
    EXPECT_TRUE(cut.SmartRapids());
    EXPECT_FALSE(cut.RapidPierce());
    // The adapter is not made again: without fast pack and with type 0 the same object now answers
    // 10 ms and no feed table.
    config.FastPackMachine = 0;
    config.MachineType = 0;
    EXPECT_EQ(cut.CycleTimeMs(), 10);
    EXPECT_FALSE(cut.ArcFeed().UseFeedTable);
    // The arc feeds an element gets follow the configuration of the services record.
    CLaserReg reg;
    const CConfigPartServices bridge(config, reg);
    EXPECT_EQ(bridge.Services.MachineInfo().MachineType(), 0);
    CVector arc(0, 1);
    arc.G = kCounterClockwiseArc;
    arc.ArcTol = 0.001f;
    // Type 0 uses no feed table, so the limit is the constant times the root of the tolerance:
    // 26500 × 0.031623 gives 838.
    EXPECT_EQ(arc.ArcFeedLimit(bridge.Services, 0, 0), int(26500 * std::sqrt(0.001)));
}

TEST(PartServiceBridge, TabValuesReadAndStoreTheirPartPropertiesRecord)
{
    // Storing writes the configuration's part-properties file into its folder.
    tarnex::test::TempFolder folder{"tarnex-tab-props"};
    CConfigData config;
    config.ConfigFolder = CString(folder.path().string());
    auto e = std::make_unique<CProcParmEntry>(CLaserReg{});
    e->Material = u"Steel";
    e->Process = 2;
    e->Props = std::make_unique<CDefaultPartProps>(CLaserReg{});
    e->Props->TabLength = 0.04f;
    e->Props->AutoTabNomDist = 6;
    e->Props->TabLead.LIFeed = 70000;
    e->Props->TabLead.LIName = u"hook";
    e->Props->CornerRadius = 0.2f;
    config.ProcessEntries.AddTail(std::move(e));
    CConfigTabProps store(config);
    CTabSettings t;
    // There is no entry for Steel with process 3, so the fetch fails and must not touch t.
    EXPECT_FALSE(store.FetchProps(u"Steel", 3, t));
    EXPECT_FLOAT_EQ(t.TabLength, 0.02f) << "a missing record leaves the defaults";
    ASSERT_TRUE(store.FetchProps(u"steel", 2, t));
    EXPECT_FLOAT_EQ(t.TabLength, 0.04f);
    EXPECT_FLOAT_EQ(t.AutoTabNomDist, 6);
    EXPECT_EQ(t.TabLead.LIName, CString(u"hook"));
    // The stored 70000 does not fit 16 bits and is held at 32767; a plain cast would wrap it to
    // 4464.
    EXPECT_EQ(t.TabLead.LIFeed, INT16_MAX);
    t.TabLength = 0.08f;
    t.WeldProcess = u"Weld";
    // Stores into the existing record rather than a new one, so values outside the tab settings,
    // such as the corner radius, must survive.
    store.StoreProps(u"Steel", 2, t);
    const CDefaultPartProps& p = *config.ProcessEntries.GetHead()->Props;
    EXPECT_FLOAT_EQ(p.TabLength, 0.08f);
    EXPECT_EQ(p.WeldProcess, CString(u"Weld"));
    EXPECT_FLOAT_EQ(p.CornerRadius, 0.2f) << "the rest of the record is kept";
}

} // namespace
