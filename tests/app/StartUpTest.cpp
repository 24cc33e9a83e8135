#include "app/StartUp.h"

#include "app/AutomationInteraction.h"
#include "app/DailyLog.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/SettingsStore.h"
#include "platform/StringTable.h"
#include "program/ProgramObjects.h"
#include "tests/support/TempFolder.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(TARNEX_TEST_DATA) / ".." / ".." / "data";

struct StartCase {
    const char* configPath; // "" for none, "DATA" for the sample folder with a trailing separator
    const char* lastConfig;
    int status;
};

// An empty "Config Path" is the data folder's "config"; "Last Config" is loaded into the one
// configuration; a failure is the last error, the settings file is never written.
TEST(StartUp, LoadsTheLastConfigurationFromTheConfiguredFolder)
{
    const StartCase cases[] = {
        {"", "Sample", tarnex::kStatusSuccess},
        {"", "sample", tarnex::kStatusSuccess},
        {"DATA", "Sample", tarnex::kStatusSuccess},
        {"", "Missing", 2000},
    };
    for (const StartCase& c : cases) {
        tarnex::test::TempFolder dir("tarnex-start");
        const std::string userFile = (dir / "settings.ini").string();
        CSettingsStore store(userFile, "");
        const CString key(CLaserReg::kKey);
        store.SetString(key, CString(u"Start X"), CString(u"0"));
        store.SetString(key, CString(u"Last Config"), CString(c.lastConfig));
        if (std::string(c.configPath) == "DATA")
            store.SetString(key, CString(u"Config Path"), CString((kData / "config").string() + "/"));
        ASSERT_TRUE(store.Save());
        store.Load();
        tarnex::program::CProgramObjects objects;
        std::string before;
        tarnex::ReadFileBytes(userFile, before);

        tarnex::app::CDailyLog log(CString(dir.path().string()));
        tarnex::app::CAutomationInteraction interaction(log);
        const int status = tarnex::app::StartUp(objects, store, CString(kData.string()), interaction);
        EXPECT_EQ(status, c.status) << c.lastConfig;
        EXPECT_EQ(objects.Config().ConfigFolder, CString((kData / "config").string()));
        EXPECT_EQ(&TheConfig(), &objects.Config());
        if (status == tarnex::kStatusSuccess)
            EXPECT_TRUE(log.LastError().IsEmpty());
        else
            EXPECT_EQ(log.LastError().ToUtf8(), std::string(tarnex::StringTableText(c.status)));
        std::string after;
        tarnex::ReadFileBytes(userFile, after);
        EXPECT_EQ(after, before);
    }
}

// A start removes what killed saves left beside the settings file and in the configuration folder,
// and nothing else there.
TEST(StartUp, RemovesTheLeftoversOfKilledSaves)
{
    tarnex::test::TempFolder dir("tarnex-start");
    const fs::path configs = dir / "configs";
    fs::create_directories(configs);
    fs::copy_file(kData / "config" / "Sample.CFG", configs / "Sample.CFG");
    const std::string userFile = (dir / "settings.ini").string();
    CSettingsStore store(userFile, "");
    const CString key(CLaserReg::kKey);
    store.SetString(key, CString(u"Start X"), CString(u"0"));
    store.SetString(key, CString(u"Last Config"), CString(u"Sample"));
    store.SetString(key, CString(u"Config Path"), CString(configs.string()));
    ASSERT_TRUE(store.Save());
    store.Load();
    const fs::path leftovers[] = {dir / ".settings.ini.tarnex-a1B2c3", configs / ".Sample.CFG.tarnex-x9Y8z7"};
    for (const fs::path& p : leftovers)
        std::ofstream(p) << "half";
    std::ofstream(configs / ".Sample.CFG.keep") << "not ours";
    tarnex::program::CProgramObjects objects;
    tarnex::app::CDailyLog log(CString(dir.path().string()));
    tarnex::app::CAutomationInteraction interaction(log);
    EXPECT_EQ(tarnex::app::StartUp(objects, store, CString(kData.string()), interaction), tarnex::kStatusSuccess);
    for (const fs::path& p : leftovers)
        EXPECT_FALSE(fs::exists(p)) << p;
    EXPECT_TRUE(fs::exists(configs / ".Sample.CFG.keep"));
}

// A first start (no settings record written, no "Last Config") asks nothing: the sample configuration and
// the default sheet lists are copied beside the settings file and named. A later start copies
// nothing over the user's files.
TEST(StartUp, AFirstStartCopiesTheSampleConfigurationWithoutAQuestion)
{
    tarnex::test::TempFolder home("tarnex-first");
    const fs::path settingsFile = home / "tarnex" / "settings.ini";
    const fs::path copied = home / "tarnex" / "config";
    std::vector<std::string> said;
    tarnex::CHeadlessInteraction interaction(
        [&](const CString& kind, const CString& text) { said.push_back(kind.ToUtf8() + ": " + text.ToUtf8()); });
    auto start = [&](CString& folder) {
        CSettingsStore store(settingsFile.string(), "");
        store.Load();
        tarnex::program::CProgramObjects objects;
        const int status = tarnex::app::StartUp(objects, store, CString(kData.string()), interaction, &folder);
        EXPECT_EQ(objects.Config().ConfigFolder, CString(copied.string()));
        EXPECT_EQ(objects.Settings().LastConfig, CString(u"Sample"));
        EXPECT_EQ(objects.Config().Name, CString(u"Sample"));
        return status;
    };

    CString folder;
    EXPECT_EQ(start(folder), tarnex::kStatusSuccess);
    EXPECT_TRUE(said.empty()) << said.front();
    EXPECT_EQ(folder, CString(copied.string()));
    std::string sample, copy;
    tarnex::ReadFileBytes((kData / "config" / "Sample.CFG").string(), sample);
    tarnex::ReadFileBytes((copied / "Sample.CFG").string(), copy);
    EXPECT_EQ(copy, sample);
    EXPECT_TRUE(fs::exists(copied / "lib" / "fiber.lib"));
    // The default sheets and cutoffs that the nest window offers come with it.
    for (const char* list : {"DefaultSheetList.xml", "DefaultSheetCutoffs.xml"}) {
        std::string shipped, user;
        tarnex::ReadFileBytes((kData / "samples" / list).string(), shipped);
        tarnex::ReadFileBytes((copied / list).string(), user);
        EXPECT_FALSE(shipped.empty()) << list;
        EXPECT_EQ(user, shipped) << list;
    }
    EXPECT_FALSE(fs::exists(settingsFile)) << "the settings are written by the window at its close";

    // The user's own changes stay: nothing is copied again.
    fs::remove(copied / "lib" / "fiber.lib");
    std::ofstream(copied / "NozzleList.dat", std::ios::app) << "\n";
    const auto nozzles = fs::file_size(copied / "NozzleList.dat");
    EXPECT_EQ(start(folder), tarnex::kStatusSuccess);
    EXPECT_TRUE(said.empty());
    EXPECT_FALSE(fs::exists(copied / "lib" / "fiber.lib"));
    EXPECT_EQ(fs::file_size(copied / "NozzleList.dat"), nozzles);

    // Once the settings name the configuration, the start is an ordinary one.
    CSettingsStore written(settingsFile.string(), "");
    written.SetString(CString(CLaserReg::kKey), CString(u"Start X"), CString(u"0"));
    written.SetString(CString(CLaserReg::kKey), CString(u"Last Config"), CString(u"Sample"));
    written.SetString(CString(CLaserReg::kKey), CString(u"Config Path"), CString(copied.string()));
    ASSERT_TRUE(written.Save());
    EXPECT_EQ(start(folder), tarnex::kStatusSuccess);
    EXPECT_TRUE(folder.IsEmpty());
    EXPECT_TRUE(said.empty());
}

// Settings that exist but name no configuration are no first start: the missing one still warns.
TEST(StartUp, ANamedConfigurationThatIsMissingStillWarns)
{
    tarnex::test::TempFolder home("tarnex-first");
    const fs::path settingsFile = home / "settings.ini";
    std::ofstream(settingsFile) << "[Software\\Korvane Zarerazadudo\\Quillmark]\nStart X=0\n";
    CSettingsStore store(settingsFile.string(), "");
    store.Load();
    std::vector<std::string> said;
    tarnex::CHeadlessInteraction interaction(
        [&](const CString& kind, const CString& text) { said.push_back(kind.ToUtf8() + ": " + text.ToUtf8()); });
    tarnex::program::CProgramObjects objects;
    CString folder(u"x");
    EXPECT_EQ(tarnex::app::StartUp(objects, store, CString(kData.string()), interaction, &folder), 2000);
    EXPECT_TRUE(folder.IsEmpty());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "MessageBox: Warning: " + std::string(tarnex::StringTableText(2000)));
    EXPECT_FALSE(fs::exists(home / "config"));
}

} // namespace
