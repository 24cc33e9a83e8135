#include "config/ConfigData.h"
#include "nc/interpreter/pmac/PmacPlanner.h"
#include "nc/interpreter/pmac/PmacSettings.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tarnex::nc;

CString Text(const CSettingsStore& store, const char16_t* name)
{
    return store.GetString(CString(kPmacSettingsKey), CString(name), CString(u"<none>"));
}

TEST(PmacSettings, FirstStartWritesTheTwelveDefaults)
{
    CSettingsStore store("", "");
    PmacSettings s;
    EXPECT_TRUE(LoadPmacSettings(store, s));
    const std::pair<const char16_t*, const char16_t*> expected[] = {
        {u"Kerf Comp - Alpha Min", u"5.000000"},
        {u"Kerf Comp - Alpha Max", u"175.000000"},
        {u"Kerf Comp - Round Off Check", u"5.000000"},
        {u"Default TA value (mSecs)", u"61"},
        {u"Default TS value (mSecs)", u"26"},
        {u"Smart Rapid - Max Distance", u"400.000000"},
        {u"Smart Rapid - Delta Feedrate", u"100.000000"},
        {u"Smart Rapid Enable", u"1"},
        {u"Trace Mode TA value (mSecs)", u"61"},
        {u"Trace Mode TS value (mSecs)", u"26"},
        {u"Minimum Blend Time (mSecs)", u"10"},
        {u"Centripetal Accel Adjustment", u"2.600000"},
    };
    for (const auto& [name, text] : expected)
        EXPECT_EQ(Text(store, name), CString(text)) << CString(name).ToUtf8();
    // Degrees become radians by 0.01745329.
    EXPECT_DOUBLE_EQ(s.alphaMin, 5.0 * 0.01745329);
    EXPECT_DOUBLE_EQ(s.alphaMax, 175.0 * 0.01745329);
    EXPECT_DOUBLE_EQ(s.smartRapidDeltaFeed, 100.0 / 60.0);

    // A second start reads them back unchanged and writes nothing; the angles are not converted twice.
    PmacSettings again = s;
    EXPECT_FALSE(LoadPmacSettings(store, again));
    EXPECT_DOUBLE_EQ(again.alphaMin, s.alphaMin);
    EXPECT_DOUBLE_EQ(again.centripetalK, 2.6);
}

TEST(PmacSettings, StoredTexts)
{
    struct Case {
        const char16_t* name;
        const char16_t* stored;
        const char16_t* afterLoad; // the store's text afterwards
        double value;              // the field, in its planner unit
    };
    const Case cases[] = {
        {u"Smart Rapid - Delta Feedrate", u"120", u"120", 2.0},
        // A step of 0 or below, or an unreadable one, would never end the speed search.
        {u"Smart Rapid - Delta Feedrate", u"0", u"100.000000", 100.0 / 60},
        {u"Smart Rapid - Delta Feedrate", u"-30", u"100.000000", 100.0 / 60},
        {u"Smart Rapid - Delta Feedrate", u"fast", u"100.000000", 100.0 / 60},
        {u"Kerf Comp - Alpha Min", u"10", u"10", 10 * 0.01745329},
        // Fifteen characters do not fit: the default is written back.
        {u"Kerf Comp - Alpha Min", u"10.000000000000", u"5.000000", 5 * 0.01745329},
        {u"Kerf Comp - Alpha Min", u"10.00000000000", u"10.00000000000", 10 * 0.01745329},
        // Other unreadable texts read as 0, as the C conversions do, and stay.
        {u"Default TA value (mSecs)", u"abc", u"abc", 0},
        {u"Default TA value (mSecs)", u"75ms", u"75ms", 75},
        {u"Centripetal Accel Adjustment", u"3.1", u"3.1", 3.1},
        {u"Smart Rapid Enable", u"0", u"0", 0},
    };
    for (const Case& c : cases) {
        CSettingsStore store("", "");
        store.SetString(CString(kPmacSettingsKey), CString(c.name), CString(c.stored));
        PmacSettings s;
        LoadPmacSettings(store, s);
        const std::string name = CString(c.name).ToUtf8();
        EXPECT_EQ(Text(store, c.name), CString(c.afterLoad)) << name << " " << CString(c.stored).ToUtf8();
        double field = 0;
        if (name == "Smart Rapid - Delta Feedrate")
            field = s.smartRapidDeltaFeed;
        else if (name == "Kerf Comp - Alpha Min")
            field = s.alphaMin;
        else if (name == "Default TA value (mSecs)")
            field = s.defaultTa;
        else if (name == "Centripetal Accel Adjustment")
            field = s.centripetalK;
        else
            field = s.smartRapidEnabled ? 1 : 0;
        EXPECT_DOUBLE_EQ(field, c.value) << name << " " << CString(c.stored).ToUtf8();
    }
}

TEST(PmacSettings, MachineDynamicsFromTheConfiguration)
{
    CConfigData config;
    config.MaxCuttingJerk = 12000;
    config.SmartRapidJerk = 30000;
    config.RapidAccel = 1.5f;
    config.ContourAccel = 0.5f;
    config.RapidSpeed = 3000;
    PmacDynamics d;
    LoadMachineDynamics(config, d);
    EXPECT_EQ(d.cuttingJerk, 12000);
    EXPECT_EQ(d.maxJerk, 30000);
    EXPECT_DOUBLE_EQ(d.maxAccel, 1.5 * 32.2 * 12);
    EXPECT_DOUBLE_EQ(d.cuttingAccel, 0.5 * 32.2 * 12);
    EXPECT_DOUBLE_EQ(d.maxSpeed, 50.0);
    EXPECT_EQ(d.minBlendMs, 10);

    // The short-blend option gives 6 ms whatever the settings said.
    d.minBlendMs = 25;
    LoadMachineDynamics(config, d, true);
    EXPECT_EQ(d.minBlendMs, 6);

    // The store's blend time holds in the planner only until the next copy.
    CPmacPlanner planner;
    PmacSettings read;
    read.minBlendMs = 25;
    read.smartRapidDeltaFeed = 2;
    planner.UseSettings(read);
    EXPECT_EQ(planner.dynamics.minBlendMs, 25);
    EXPECT_DOUBLE_EQ(planner.speedStep, 2);
    LoadMachineDynamics(config, planner.dynamics);
    EXPECT_EQ(planner.dynamics.minBlendMs, 10);

    // A configuration without jerks or accelerations keeps the values before it.
    CConfigData empty;
    empty.MaxCuttingJerk = empty.SmartRapidJerk = 0;
    empty.RapidAccel = empty.ContourAccel = 0;
    empty.RapidSpeed = 0;
    LoadMachineDynamics(empty, d);
    EXPECT_EQ(d.cuttingJerk, 12000);
    EXPECT_EQ(d.maxJerk, 30000);
    EXPECT_DOUBLE_EQ(d.cuttingAccel, 0.5 * 32.2 * 12);
    EXPECT_DOUBLE_EQ(d.maxSpeed, 50.0);
}

} // namespace
