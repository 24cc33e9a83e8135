/*
 * Builds a complete interactive session for a test and takes it down again. SetUp fills a settings
 * file in a temporary folder, starts the session on it and shows the main window; the helpers then
 * open nest windows through that window's own commands, so a test works on the same objects as the
 * widgets. The working folder, the wait window's flag and the open dialog's profile belong to the
 * whole process and not to the fixture, which is why SetUp and TearDown have to run as a pair.
 */
#pragma once

// The main window as the program starts it, over a copy of the sample configuration and a folder
// of its own, with scripted answers in place of its message boxes; the working folder is the
// repository's, where the sample nest's part names start.

#include "app/ui/InteractiveStart.h"
#include "app/ui/MainFrame.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nestui/NestDocument.h"
#include "nestui/ui/NestFrame.h"
#include "nestui/ui/NestWindow.h"
#include "platform/SettingsStore.h"
#include "platform/ui/PersistOpenDlg.h"
#include "platform/ui/WaitDialog.h"
#include "program/ProgramObjects.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/ScriptedInteraction.h"
#include "tests/support/ui/WidgetApplication.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace tarnex::test {

namespace fs = std::filesystem;

class NestWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come first: Qt allows no widget before an application object exists, and
        // StartInteractive creates the main window.
        tarnex::uitest::EnsureWidgetApplication();
        oldCwd = fs::current_path();
        fs::current_path(root);
        fs::copy(data / "config", dir / "config", fs::copy_options::recursive);
        store = std::make_unique<CSettingsStore>((dir / "settings.ini").string(), "");
        const CString key(CLaserReg::kKey);
        // The values have to be in the store before StartInteractive is handed it. The size texts
        // that the tests compare, such as "5.000 in.", rely on inch units.
        store->SetString(key, CString(u"Start X"), CString(u"0"));
        store->SetString(key, CString(u"Last Config"), CString(u"Sample"));
        store->SetString(key, CString(u"Config Path"), CString((dir / "config").string()));
        store->SetString(key, CString(u"View Inch"), CString(u"1"));
        ASSERT_TRUE(store->Save());
        store->Load();
        session = tarnex::app::StartInteractive(objects, *store, CString(data.string()), &answers);
        Settings().PartFilePath = Str(data / "parts") + u"/";
        Settings().NestFilePath = Str(dir.path()) + u"/";
        // Lets the wait window go away by itself at the end of a run. With false, Create Nest
        // returns only after somebody presses Close.
        tarnex::ui::CWaitDialog::CloseWhenFinished() = true;
        Frame().show();
    }
    void TearDown() override
    {
        // The frame goes first, while the store, the program objects and the scripted answers it
        // was started with still exist.
        session.Frame.reset();
        // The profile is held by the class, so it would outlast this fixture's store unless it is
        // cleared here.
        tarnex::ui::CPersistOpenDlg::SetProfile(nullptr, CString());
        fs::current_path(oldCwd);
    }

    tarnex::app::CMainFrame& Frame() { return *session.Frame; }
    CLaserReg& Settings() { return objects.Settings(); }
    CConfigData& Config() { return objects.Config(); }
    static CString Str(const fs::path& path) { return CString(path.string()); }
    tarnex::nestui::ui::CNestFrame* NewNest()
    {
        if (!Frame().RunCommand(tarnex::app::CMainFrame::kIdNewNest))
            return nullptr;
        return tarnex::nestui::ui::LastNestWindow();
    }
    // Tells a new window from an old one by comparing the last nest window before and after. Null
    // means that no new window came up, so callers assert on the result before using it.
    tarnex::nestui::ui::CNestFrame* Open(const fs::path& path)
    {
        tarnex::nestui::ui::CNestFrame* before = tarnex::nestui::ui::LastNestWindow();
        Frame().OpenDocumentFile(Str(path));
        tarnex::nestui::ui::CNestFrame* now = tarnex::nestui::ui::LastNestWindow();
        return now != before ? now : nullptr;
    }
    // `tarnex-tool dump` of a file.
    static std::string Dump(const fs::path& file)
    {
        const CProgramRun r =
            RunProgram(QStringLiteral(TARNEX_TOOL), {QStringLiteral("dump"), QString::fromStdString(file.string())});
        EXPECT_EQ(r.Exit, 0) << r.Output.toStdString();
        return r.Output.toStdString();
    }

    // The order of these members matters: data is built from root, and since destruction runs
    // backwards the session goes before the answers, store and objects it uses, and the folder
    // goes last.
    TempFolder dir{"tarnex-nest-windows"};
    const fs::path root = fs::path(TARNEX_TEST_DATA).parent_path().parent_path();
    const fs::path data = root / "data";
    fs::path oldCwd;
    tarnex::program::CProgramObjects objects;
    std::unique_ptr<CSettingsStore> store;
    tarnex::uitest::CScriptedInteraction answers;
    tarnex::app::CInteractiveSession session;
};

} // namespace tarnex::test
