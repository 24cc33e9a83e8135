#pragma once

// The main window as the program starts it, over a copy of the sample configuration and a folder
// of its own, with scripted answers in place of its message boxes; and small fake programs put
// first on PATH.

#include "app/ui/InteractiveStart.h"
#include "app/ui/MainFrame.h"
#include "cad/ui/CadFrame.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "platform/SettingsStore.h"
#include "platform/ui/PersistOpenDlg.h"
#include "program/ProgramObjects.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/ScriptedInteraction.h"
#include "tests/support/ui/WidgetApplication.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace tarnex::test {

namespace fs = std::filesystem;

// A program of the name that writes each argument it gets on a line of `Calls()`, first on PATH
// while it lives.
class CFakeProgram {
public:
    explicit CFakeProgram(const std::string& name) : oldPath_(qgetenv("PATH"))
    {
        fs::create_directory(folder_.path() / "bin");
        const fs::path script = folder_.path() / "bin" / name;
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << Calls().string()
                              << "'; done\nexit 0\n";
        fs::permissions(script, fs::perms::owner_all);
        qputenv("PATH", QByteArray::fromStdString((folder_.path() / "bin").string()) + ":" + oldPath_);
    }
    ~CFakeProgram() { qputenv("PATH", oldPath_); }
    CFakeProgram(const CFakeProgram&) = delete;
    CFakeProgram& operator=(const CFakeProgram&) = delete;

    fs::path Calls() const { return folder_.path() / "calls"; }
    std::vector<std::string> Arguments() const
    {
        std::vector<std::string> lines;
        std::ifstream in(Calls());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

private:
    TempFolder folder_{"tarnex-fake-program"};
    QByteArray oldPath_;
};

class CadWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        tarnex::uitest::EnsureWidgetApplication();
        fs::copy(data / "config", dir / "config", fs::copy_options::recursive);
        fs::create_directories(out);
        store = std::make_unique<CSettingsStore>((dir / "settings.ini").string(), "");
        const CString key(CLaserReg::kKey);
        store->SetString(key, CString(u"Start X"), CString(u"0"));
        store->SetString(key, CString(u"Last Config"), CString(u"Sample"));
        store->SetString(key, CString(u"Config Path"), CString((dir / "config").string()));
        store->SetString(key, CString(u"View Inch"), CString(u"1"));
        ASSERT_TRUE(store->Save());
        store->Load();
        session = tarnex::app::StartInteractive(objects, *store, CString(data.string()), &answers);
        Settings().PartFilePath = Str(out) + u"/";
        Settings().SheetFilePath = Str(out) + u"/";
        Settings().CadFilePath = Str(drawings) + u"/";
        // The sample drawings are mostly millimetres; a DXF drawing's unit is the setting's.
        Settings().CadUnits = 0;
        Frame().show();
    }
    void TearDown() override
    {
        session.Frame.reset();
        tarnex::ui::CPersistOpenDlg::SetProfile(nullptr, CString());
    }

    tarnex::app::CMainFrame& Frame() { return *session.Frame; }
    CLaserReg& Settings() { return objects.Settings(); }
    CConfigData& Config() { return objects.Config(); }
    CString Str(const fs::path& path) const { return CString(path.string()); }
    QList<cad::ui::CCadFrame*> DrawingWindows() const { return session.Frame->findChildren<cad::ui::CCadFrame*>(); }
    // Opens the drawing through the main window; its window, or none.
    cad::ui::CCadFrame* Open(const fs::path& path)
    {
        const qsizetype before = DrawingWindows().size();
        Frame().OpenDocumentFile(Str(path));
        const QList<cad::ui::CCadFrame*> now = DrawingWindows();
        return now.size() > before ? now.back() : nullptr;
    }
    // `tarnex-tool dump` of a file, line by line.
    static std::string Dump(const fs::path& file)
    {
        const CProgramRun r =
            RunProgram(QStringLiteral(TARNEX_TOOL), {QStringLiteral("dump"), QString::fromStdString(file.string())});
        EXPECT_EQ(r.Exit, 0) << r.Output.toStdString();
        return r.Output.toStdString();
    }

    TempFolder dir{"tarnex-cad-windows"};
    const fs::path data = fs::path(TARNEX_TEST_DATA) / ".." / ".." / "data";
    const fs::path drawings = data / "drawings";
    const fs::path out = dir.path() / "out";
    tarnex::program::CProgramObjects objects;
    std::unique_ptr<CSettingsStore> store;
    tarnex::uitest::CScriptedInteraction answers;
    tarnex::app::CInteractiveSession session;
};

} // namespace tarnex::test
