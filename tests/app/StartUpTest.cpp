#include "app/StartUp.h"

#include "app/AutomationInteraction.h"
#include "app/DailyLog.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "platform/FileIO.h"
#include "platform/SettingsStore.h"
#include "platform/StringTable.h"
#include "program/ProgramObjects.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
        {"", "Sample", 318},
        {"", "sample", 318},
        {"DATA", "Sample", 318},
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
        if (status == 318)
            EXPECT_TRUE(log.LastError().IsEmpty());
        else
            EXPECT_EQ(log.LastError().ToUtf8(), std::string(tarnex::StringTableText(c.status)));
        std::string after;
        tarnex::ReadFileBytes(userFile, after);
        EXPECT_EQ(after, before);
    }
}

} // namespace
