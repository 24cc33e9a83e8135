/*
 * Checks how a folder of configuration files is listed, copied, renamed, deleted and switched, and
 * which default travel limits and arc parameters come back for a machine type. The fixture tests
 * work on real files in a temporary folder and compare the in-memory config with what is left on
 * disk. CConfigSets changes the fixture's own config and puts its questions and messages to the
 * recorder. The recorder's answer must therefore be set before the call that asks.
 */
#include "config/editor/ConfigSets.h"

#include "config/ConfigData.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "tests/config/editor/RecordingInteraction.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tarnex::config::CConfigSets;

using Recorder = tarnex::test::RecordingInteraction;

class ConfigSetsTest : public ::testing::Test {
protected:
    // Writes one configuration through a local object, so the fixture's config stays untouched.
    // Tests give each file a different machine type, which later shows whose contents were loaded.
    // A failed ASSERT_TRUE here leaves only this helper; the calling test carries on.
    void Make(const char* name, int machineType)
    {
        CConfigData c;
        c.ConfigFolder = folder;
        c.Name = name;
        c.MachineType = machineType;
        ASSERT_TRUE(c.Save());
    }
    bool Exists(const char* file) const { return fs::exists(temp.path() / file); }
    std::vector<std::string> Names(const CConfigSets& sets) const
    {
        std::vector<std::string> out;
        for (const CString& n : sets.Names())
            out.push_back(n.ToUtf8());
        return out;
    }

    // Must stay declared before folder, whose initializer reads temp.path(); members are
    // initialized in declaration order.
    tarnex::test::TempFolder temp{"tarnex-sets"};
    CString folder = tarnex::FromNative(temp.path().string());
    Recorder ask;
    CConfigData config;
};

TEST_F(ConfigSetsTest, ListsEveryCfgFileInCapitalsSortedWithoutCase)
{
    for (const char* f : {"beta.cfg", "Alpha.CFG", "gamma.Cfg", "notes.txt", "x.CFG.bak"})
        std::ofstream(temp.path() / f) << "x";
    // A directory with a matching name must not be listed as a configuration.
    fs::create_directory(temp.path() / "dir.CFG");
    const std::vector<CString> names = tarnex::config::ListConfigs(folder);
    std::vector<std::string> got;
    for (const CString& n : names)
        got.push_back(n.ToUtf8());
    EXPECT_EQ(got, (std::vector<std::string>{"ALPHA", "BETA", "GAMMA"}));
    EXPECT_TRUE(tarnex::config::ListConfigs(folder + CString(u"/missing")).empty());
}

TEST_F(ConfigSetsTest, NewSavesTheCurrentValuesUnderTheNewName)
{
    Make("Shop", 9);
    Make("Other", 5);
    CConfigSets sets(config, folder, ask);
    ASSERT_TRUE(sets.Load(u"Shop"));
    // Changed in memory only, so the 3 read back from Shop below proves that New wrote the old
    // configuration before moving on to Copy.
    config.TableSize = 3;
    ASSERT_TRUE(sets.New(u"Copy"));
    EXPECT_EQ(config.Name.ToUtf8(), "Copy");
    EXPECT_TRUE(Exists("Copy.CFG"));
    EXPECT_TRUE(Exists("Copy.PART_PROPS.XML"));
    EXPECT_TRUE(ask.questions.empty());
    EXPECT_EQ(Names(sets), (std::vector<std::string>{"COPY", "OTHER", "SHOP"}));
    // A separate object reads the file from disk, so the check cannot be satisfied by values still
    // held in config.
    CConfigData back;
    back.ConfigFolder = folder;
    ASSERT_TRUE(back.Load(u"Shop"));
    EXPECT_EQ(back.TableSize, 3); // the current one was saved first

    // An existing name asks 2004: No keeps everything, Yes replaces that file.
    ask.answer = false;
    // The lower-case spelling still collides with Other.CFG, so the clash is found without regard
    // to case.
    EXPECT_FALSE(sets.New(u"other"));
    ASSERT_EQ(ask.questions.size(), 1u);
    EXPECT_EQ(ask.questions[0], "Configuration with that name already exists. Overwrite?");
    EXPECT_EQ(config.Name.ToUtf8(), "Copy");
    ask.answer = true;
    EXPECT_TRUE(sets.New(u"Other"));
    back.ConfigFolder = folder;
    ASSERT_TRUE(back.Load(u"Other"));
    // Other was made with type 5; the 9 came from Shop by way of Copy, so the file really was
    // replaced.
    EXPECT_EQ(back.MachineType, 9);
    EXPECT_TRUE(Exists("Copy.CFG"));
}

TEST_F(ConfigSetsTest, RenameSavesFirstAndTakesThePartPropertiesAlong)
{
    Make("Shop", 9);
    Make("Other", 5);
    CConfigSets sets(config, folder, ask);
    ASSERT_TRUE(sets.Load(u"Shop"));
    ASSERT_TRUE(sets.Rename(u"Main"));
    EXPECT_FALSE(Exists("Shop.CFG"));
    EXPECT_FALSE(Exists("Shop.PART_PROPS.XML"));
    EXPECT_TRUE(Exists("Main.CFG"));
    EXPECT_TRUE(Exists("Main.PART_PROPS.XML"));
    EXPECT_EQ(Names(sets), (std::vector<std::string>{"MAIN", "OTHER"}));

    // Names that would leave the folder or name nothing are refused with a message.
    for (const char16_t* bad : {u"", u"a/b", u"..", u"x\\y", u"..evil"}) {
        // Cleared on every pass so that the count of one belongs to this name alone.
        ask.messages.clear();
        EXPECT_FALSE(sets.Rename(bad)) << CString(bad).ToUtf8();
        EXPECT_EQ(ask.messages.size(), 1u) << CString(bad).ToUtf8();
        EXPECT_TRUE(Exists("Main.CFG"));
    }
    EXPECT_FALSE(sets.New(u""));

    // A rename whose save fails keeps the old file and the old name.
    fs::create_directory(temp.path() / "Blocked.CFG");
    ASSERT_TRUE(sets.Rename(u"Blocked") == false);
    EXPECT_TRUE(Exists("Main.CFG"));
    EXPECT_EQ(config.Name.ToUtf8(), "Main");
}

TEST_F(ConfigSetsTest, DeleteAsksRefusesTheOnlyOneAndLoadsTheFirstOther)
{
    Make("Solo", 9);
    CConfigSets sets(config, folder, ask);
    ASSERT_TRUE(sets.Load(u"Solo"));
    EXPECT_FALSE(sets.Delete());
    ASSERT_EQ(ask.messages.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests a prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(ask.messages[0].rfind("Cannot delete the current configuration, only 1 file exists.", 0), 0u);
    EXPECT_TRUE(Exists("Solo.CFG"));

    Make("Beta", 5);
    Make("alpha", 6);
    // Both files were written without going through sets, so its list is refreshed before Delete
    // has to see more than one.
    sets.Refresh();
    ask.answer = false;
    EXPECT_FALSE(sets.Delete());
    EXPECT_TRUE(Exists("Solo.CFG"));
    ask.answer = true;
    ASSERT_TRUE(sets.Delete());
    EXPECT_EQ(ask.questions.back(), "Are you sure you want to delete the current configuration ?");
    EXPECT_FALSE(Exists("Solo.CFG"));
    EXPECT_FALSE(Exists("Solo.PART_PROPS.XML"));
    EXPECT_TRUE(Exists("alpha.PART_PROPS.XML"));
    // With Solo gone, ALPHA sorts before BETA. The name is now the listed capital form although
    // the file on disk is spelled alpha, and type 6 shows that its contents were loaded.
    EXPECT_EQ(config.Name.ToUtf8(), "ALPHA");
    EXPECT_EQ(config.MachineType, 6);
}

TEST_F(ConfigSetsTest, SwitchSavesTheCurrentThenLoads)
{
    Make("Shop", 9);
    Make("Other", 5);
    CConfigSets sets(config, folder, ask);
    ASSERT_TRUE(sets.Load(u"Shop"));
    config.TableSize = 0;
    ASSERT_TRUE(sets.SwitchTo(u"Other"));
    EXPECT_EQ(config.MachineType, 5);
    ASSERT_TRUE(sets.SwitchTo(u"Shop"));
    EXPECT_EQ(config.TableSize, 0);
    // A configuration that does not load warns and leaves the defaults.
    ask.messages.clear();
    // SwitchTo returns true even though nothing could be loaded; the failure shows only in the
    // message.
    ASSERT_TRUE(sets.SwitchTo(u"Missing"));
    ASSERT_EQ(ask.messages.size(), 1u);
    EXPECT_EQ(ask.messages[0].rfind("Unable to open configuration file.", 0), 0u);
}

TEST(ConfigDefaults, TravelLimitsAndArcParameters)
{
    using tarnex::config::DefaultTravelLimits;
    // Size matters as well as type: type 5 spans -0.5 to 98.9 in X at size 0 but gives all zeros
    // at size 4. The limits are compared exactly, so a changed default needs the same literal
    // here.
    const struct {
        int type, size;
        double minX, minY, maxX, maxY;
    } cases[] = {
        {5, 0, -0.5, -0.5, 98.9, 49.7},  {5, 4, 0, 0, 0, 0},
        {15, 2, 0, 0, 158, 79.25},       {15, 4, 0, 0, 120, 60},
        {12, 2, -0.5, -0.5, 158, 79.25}, {10, 2, -0.5, -0.5, 144.5, 72.5},
        {14, 2, -0.5, -0.5, 158, 79.25}, {9, 3, -0.5, -0.5, 240.5, 96.5},
    };
    for (const auto& c : cases) {
        const auto l = DefaultTravelLimits(c.type, c.size);
        EXPECT_EQ(l.minX, c.minX) << c.type << " " << c.size;
        EXPECT_EQ(l.minY, c.minY) << c.type << " " << c.size;
        EXPECT_EQ(l.maxX, c.maxX) << c.type << " " << c.size;
        EXPECT_EQ(l.maxY, c.maxY) << c.type << " " << c.size;
    }
    using tarnex::config::DefaultArcParms;
    // Some rows differ in a single input to isolate its effect. For type 0 with fastPack, going
    // from size 2 to 3 lowers the constant from 26500 to 18000; for type 2, dropping lookAhead
    // lowers it from 6000 to 4242.
    const struct {
        int type, lookAhead, fastPack, size;
        int32_t constant;
        double tolerance;
    } arcs[] = {
        {0, 0, 1, 2, 26500, 0.0002},  {0, 0, 1, 3, 18000, 0.001}, {2, 1, 0, 2, 6000, 0.001}, {2, 0, 0, 2, 4242, 0.001},
        {9, 0, 0, 2, 18000, 0.00045}, {11, 0, 0, 2, 4242, 0.001}, {6, 0, 0, 2, 6000, 0.001},
    };
    for (const auto& a : arcs) {
        const auto p = DefaultArcParms(a.type, a.lookAhead, a.fastPack, a.size);
        EXPECT_EQ(p.feedrateConstant, a.constant) << a.type;
        // The 1e-9 margin absorbs floating-point rounding yet is far below the smallest expected
        // tolerance, 0.0002.
        EXPECT_NEAR(p.toleranceOffset, a.tolerance, 1e-9) << a.type;
    }
}

} // namespace
