/*
 * Gives window tests a live main frame that went through the program's own start routine. Each
 * test gets a temporary folder, and the settings are written there and read back before the start
 * routine runs, so the session begins from known values. The session is handed the objects, the
 * store and the scripted answers, all members of the fixture.
 */
#pragma once

// The main window as the program starts it, over a settings file and a folder of its own, with
// scripted answers in place of its message boxes.

#include "app/ui/InteractiveStart.h"
#include "app/ui/MainFrame.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "platform/SettingsStore.h"
#include "platform/ui/PersistOpenDlg.h"
#include "program/ProgramObjects.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/ScriptedInteraction.h"
#include "tests/support/ui/WidgetApplication.h"

#include <gtest/gtest.h>

#include <QAction>

#include <filesystem>
#include <memory>
#include <string>

namespace tarnex::test {

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        tarnex::uitest::EnsureWidgetApplication();
        store = std::make_unique<CSettingsStore>((dir / "settings.ini").string(), "");
        const CString key(CLaserReg::kKey);
        store->SetString(key, CString(u"Start X"), CString(u"0"));
        store->SetString(key, CString(u"Last Config"), CString(u"Sample"));
        store->SetString(key, CString(u"View Inch"), CString(u"1"));
        ASSERT_TRUE(store->Save());
        store->Load();
        const std::filesystem::path data = std::filesystem::path(TARNEX_TEST_DATA) / ".." / ".." / "data";
        session = tarnex::app::StartInteractive(objects, *store, CString(data.string()), &answers);
        Frame().show();
    }
    void TearDown() override
    {
        // The frame goes first, while the objects, store and answers still exist; the open
        // dialog's profile is then cleared, before the store is destroyed.
        session.Frame.reset();
        tarnex::ui::CPersistOpenDlg::SetProfile(nullptr, CString());
    }

    tarnex::app::CMainFrame& Frame() { return *session.Frame; }
    CLaserReg& Settings() { return objects.Settings(); }
    CConfigData& Config() { return objects.Config(); }
    bool Enabled(int id)
    {
        // The states are refreshed on request, so a test sees the effect of what it has just done.
        // An id without an action counts as disabled.
        Frame().UpdateCommandStates();
        return Frame().Action(id) && Frame().Action(id)->isEnabled();
    }
    CString Str(const std::filesystem::path& path) const { return CString(path.string()); }

    // Members are destroyed in reverse order, so the session goes first and the folder last.
    TempFolder dir{"tarnex-windows"};
    tarnex::program::CProgramObjects objects;
    std::unique_ptr<CSettingsStore> store;
    tarnex::uitest::CScriptedInteraction answers;
    tarnex::app::CInteractiveSession session;
};

} // namespace tarnex::test
