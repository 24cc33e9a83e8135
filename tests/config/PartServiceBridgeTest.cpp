#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "config/PartServiceBridge.h"

#include <gtest/gtest.h>

namespace {

TEST(PartServiceBridge, AnswersFromTheConfigurationAndTheSettings)
{
    CConfigData config;
    config.MachineType = 12;
    config.ProcessNames[1] = u"Mark";
    auto e = std::make_unique<CProcParmEntry>();
    e->Material = u"AL 0.125";
    e->WeightFactor = 0.0125f;
    config.ProcessEntries.AddTail(std::move(e));
    const CConfigMachineInfo machine(config);
    EXPECT_EQ(machine.MachineType(), 12);
    EXPECT_EQ(machine.ProcessName(1), CString(u"Mark"));
    EXPECT_EQ(machine.ProcessName(12), CString());
    EXPECT_TRUE(machine.EtchWithG85());
    EXPECT_NEAR(machine.ProcessWeightFactor(u"al 0.125"), 0.0125, 1e-7);

    CLaserReg reg;
    CLaserRegSettingsAccess settings(reg);
    EXPECT_EQ(settings.GetInt(u"CAD Lead-in Angle", 0), 90);
    EXPECT_DOUBLE_EQ(settings.GetDouble(u"cad lead-in length", 0), 0.05);
    EXPECT_EQ(settings.GetString(u"Text Font", u"?"), CString(u"Simple"));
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
