#pragma once

#include "app/ui/InteractiveStart.h"
#include "app/ui/MainFrame.h"
#include "config/LaserReg.h"
#include "partedit/editor/ui/PaneWidget.h"
#include "partedit/editor/PartDocument.h"
#include "partedit/editor/ui/PartFrame.h"
#include "partedit/editor/ui/PartView.h"
#include "partedit/editor/ui/PartWindow.h"
#include "platform/SettingsStore.h"
#include "program/ProgramObjects.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/ScriptedInteraction.h"
#include "tests/support/ui/WidgetDriving.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QImage>
#include <QMdiSubWindow>
#include <QProcess>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace partwindow_test {

namespace fs = std::filesystem;
using tarnex::partedit::CPartFrame;

inline const fs::path kData = fs::path(TARNEX_TEST_DATA) / ".." / ".." / "data";
inline const fs::path kBracket = kData / "parts" / "bracket.prt";

inline std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What `tarnex-tool dump` says of a file.
inline std::string Dump(const fs::path& p)
{
    QProcess tool;
    tool.start(QStringLiteral(TARNEX_TOOL), {QStringLiteral("dump"), QString::fromStdString(p.string())});
    tool.waitForFinished(30000);
    return tool.readAllStandardOutput().toStdString();
}

// The line of a key in a dump, without the key.
inline std::string DumpValue(const std::string& dump, const std::string& key)
{
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + " = ", 0) == 0)
            return line.substr(key.size() + 3);
    return "<none>";
}

// The main window of the program on settings of its own, started as the program starts it, with
// its messages and questions going to a scripted interaction, and a copy of the bracket part.
// Where a point of the part, in its own units, lies in the view's viewport.
inline QPoint Device(const tarnex::partedit::CPartView& view, double x, double y)
{
    return view.ToDevice(view.Mapping().ToLogical(x, y)).toPoint();
}

class PartWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tarnex::ui::test::EnsureApplication();
        store = std::make_unique<CSettingsStore>((dir / "settings.ini").string(), "");
        const CString key(CLaserReg::kKey);
        store->SetString(key, CString(u"Start X"), CString(u"0"));
        store->SetString(key, CString(u"Last Config"), CString(u"Sample"));
        store->SetString(key, CString(u"View Inch"), CString(inch ? u"1" : u"0"));
        ASSERT_TRUE(store->Save());
        store->Load();
        session = tarnex::app::StartInteractive(objects, *store, CString(kData.string()), &messages);
        Main().resize(1280, 900);
        Main().show();
        part = dir / "bracket.prt";
        fs::copy_file(kBracket, part);
    }
    void TearDown() override
    {
        for (tarnex::ui::CDocFrame* f : Main().Frames())
            f->CloseWithoutAsking();
        QApplication::processEvents();
        session.Frame.reset();
    }

    tarnex::app::CMainFrame& Main() { return *session.Frame; }

    // File > Open through the file dialog, as the user picks a file.
    CPartFrame* OpenByDialog(const fs::path& file)
    {
        tarnex::uitest::CModalDriver driver;
        driver.Expect<QFileDialog>(
            [&](QFileDialog* d) {
                tarnex::uitest::ChooseFiles(d, QString::fromStdString(file.parent_path().string()),
                                            {QString::fromStdString(file.filename().string())});
            },
            "the Open dialog");
        Main().Action(tarnex::app::CMainFrame::kIdOpen)->trigger();
        EXPECT_TRUE(driver.WaitUntilMet());
        return Settled(tarnex::partedit::LastPartWindow());
    }

    // Opens a file as the File menu does, without the dialog.
    CPartFrame* Open(const fs::path& file)
    {
        if (!Main().OpenDocumentFile(CString(file.string())))
            return nullptr;
        return Settled(tarnex::partedit::LastPartWindow());
    }

    static CPartFrame* Settled(CPartFrame* frame)
    {
        if (frame) {
            frame->showMaximized();
            tarnex::uitest::WaitFor([] { return false; }, 50);
        }
        return frame;
    }

    tarnex::test::TempFolder dir{"tarnex-partwindow"};
    bool inch = true;
    fs::path part;
    tarnex::program::CProgramObjects objects;
    std::unique_ptr<CSettingsStore> store;
    tarnex::uitest::CScriptedInteraction messages;
    tarnex::app::CInteractiveSession session;
};

} // namespace partwindow_test
