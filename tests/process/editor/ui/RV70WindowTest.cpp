/*
 * Tests the editing of an RV70 library, first in a whole main window and then with only a document
 * and its view. The window test opens a copy of the sample through the menu, edits it in metric
 * units, saves it, compares dumps of the file from before and after, and reopens it. The view test
 * loads two variants of the sample and checks the modified flag after the first display. In both,
 * that flag is the central point, since it decides whether closing asks a question.
 */
#include "tests/app/ui/MainWindowFixture.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "platform/StatusCodes.h"
#include "platform/SettingsStore.h"
#include "process/editor/ui/RV70ProcPrmFrame.h"
#include "program/ProgramObjects.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/process/editor/EditorFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/ScriptedInteraction.h"
#include "tests/support/ui/WidgetDriving.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using tarnex::process::CRV70FormModel;
using tarnex::process::test::Dump;
using tarnex::process::test::DumpValue;
using tarnex::process::ui::CRV70ProcPrmFrame;

const fs::path kData = fs::path(TARNEX_ROOT_DIR) / "data";

// The main window on settings of its own, with a copy of the sample RV70 library.
class RV70Window : public tarnex::test::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        Main().resize(1280, 900);
        library = dir / "fiber.libx";
        fs::copy_file(kData / "config" / "lib" / "fiber.libx", library);
    }
    // Frames are closed without asking, so a document left modified by a failed test raises no
    // question here. Events queued by the closing run before the base fixture takes the main
    // window down.
    void TearDown() override
    {
        for (tarnex::ui::CDocFrame* f : Main().Frames())
            f->CloseWithoutAsking();
        QApplication::processEvents();
        MainWindowFixture::TearDown();
    }
    tarnex::app::CMainFrame& Main() { return Frame(); }

    // Opens the library as a user would, through the menu action and the file dialog. The result
    // can be null when no window came up, so callers check it before use.
    CRV70ProcPrmFrame* Open()
    {
        tarnex::uitest::CModalDriver driver;
        // Registered before the action is triggered, since the action brings up the file dialog.
        driver.Expect<QFileDialog>(
            [&](QFileDialog* d) {
                tarnex::uitest::ChooseFiles(d, QString::fromStdString(dir.path().string()),
                                            {QStringLiteral("fiber.libx")});
            },
            "the Open dialog");
        Main().Action(tarnex::app::CMainFrame::kIdOpen)->trigger();
        EXPECT_TRUE(driver.WaitUntilMet());
        CRV70ProcPrmFrame* frame = tarnex::process::ui::LastRV70Window();
        if (frame) {
            frame->showMaximized();
            // The condition never holds, so this is a plain pause after maximizing, until the
            // limit of 50 runs out.
            tarnex::uitest::WaitFor([] { return false; }, 50);
        }
        return frame;
    }

    fs::path library;
};

} // namespace

TEST_F(RV70Window, MetricFeedAndNoPierceAreSavedAndAnUneditedReopenClosesWithoutAsking)
{
    const std::string before = Dump(library);
    CRV70ProcPrmFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    // Unmodified after loading, so the modified flag seen further down comes from the edits.
    EXPECT_FALSE(frame->Document().IsModified());
    // Metric is switched on before the feed is typed, so 2540 is taken as millimetres per minute.
    // The file keeps inches: 2540 / 25.4 = 100, the value expected in the dump below.
    Main().Action(tarnex::app::CMainFrame::kIdMetric)->trigger();
    auto* feed = tarnex::uitest::Find<QLineEdit>(frame, CRV70FormModel::kFeed);
    ASSERT_NE(feed, nullptr);
    tarnex::uitest::TypeInto(feed, QStringLiteral("2540"));
    // The sample's beam profiles lie outside 0..4; the cut's is in view and must be put right.
    tarnex::uitest::TypeInto(tarnex::uitest::Find(frame, CRV70FormModel::kCutBeam), QStringLiteral("2"));
    auto* type = tarnex::uitest::Find<QComboBox>(frame, CRV70FormModel::kPierceType);
    type->setCurrentIndex(0);
    // setCurrentIndex does not send activated, which Qt keeps for a choice by the user, so the
    // signal is emitted by hand.
    emit type->activated(0);
    EXPECT_FALSE(tarnex::uitest::Find(frame, CRV70FormModel::kPiercePower)->isVisible());
    EXPECT_TRUE(frame->Document().IsModified());
    EXPECT_TRUE(frame->windowTitle().endsWith(QLatin1Char('*'))) << frame->windowTitle().toStdString();

    const fs::path shots = fs::path(TARNEX_SCREENSHOT_DIR) / "process";
    fs::create_directories(shots);
    EXPECT_TRUE(Main().grab().save(QString::fromStdString((shots / "rv70-offscreen.png").string())));

    Main().Action(tarnex::app::CMainFrame::kIdSave)->trigger();
    EXPECT_TRUE(answers.MessageTexts().empty()) << answers.MessageTexts().front();
    EXPECT_FALSE(frame->Document().IsModified());
    // With --noout xmllint only parses the file, and exit code 0 means that the saved XML is well
    // formed.
    EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"),
                                {QStringLiteral("--noout"), QString::fromStdString(library.string())}),
              0);
    const std::string after = Dump(library);
    EXPECT_EQ(DumpValue(after, "cutFeedrate"), "100");
    EXPECT_EQ(DumpValue(after, "pierceType"), "0");
    // Choosing no pierce hides the power box but must not clear its value: the saved power equals
    // the one in the sample.
    EXPECT_EQ(DumpValue(after, "piercePower"), DumpValue(before, "piercePower"));

    // The save has cleared the modified flag, so closing must ask nothing. The closing state is
    // read before the queued events run, and frame is then set anew from the reopened window.
    frame->close();
    EXPECT_TRUE(frame->IsClosing());
    QApplication::processEvents();
    EXPECT_TRUE(answers.Questions().empty());
    // Opened by path this time, without the file dialog. Loading and showing the saved values must
    // not count as an edit, so this close has to be silent too.
    ASSERT_TRUE(Main().OpenDocumentFile(CString(library.string())));
    frame = tarnex::process::ui::LastRV70Window();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->Document().IsModified());
    frame->close();
    EXPECT_TRUE(frame->IsClosing());
    QApplication::processEvents();
    EXPECT_TRUE(answers.Questions().empty());
}

// The open check turned a precision pierce this control lacks into a normal one: the first
// display keeps the document modified, so that closing asks before the change is lost.
TEST(RV70View, FirstDisplayKeepsAChangeTheOpenCheckMade)
{
    tarnex::ui::test::EnsureApplication();
    tarnex::test::TempFolder temp{"tarnex-rv70view"};
    std::ifstream in(kData / "config" / "lib" / "fiber.libx");
    std::stringstream text;
    text << in.rdbuf();
    std::string xml = text.str();
    const std::string from = "<pierceType>1</pierceType>";
    // Without this text find would return npos, and the replace in the loop would throw.
    ASSERT_NE(xml.find(from), std::string::npos);
    // Type 1 is the control: its text equals the sample, and the document must stay unmodified.
    // Type 2 is the one that loading changes, so there the flag must be set.
    for (const char* type : {"1", "2"}) {
        std::string changed = xml;
        changed.replace(changed.find(from), from.size(), std::string("<pierceType>") + type + "</pierceType>");
        const fs::path path = temp / (std::string("v") + type + ".libx");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before Load reads it.
        std::ofstream(path) << changed;
        CConfigData config;
        config.MachineType = 1;
        tarnex::uitest::CScriptedInteraction ui;
        tarnex::process::CRV70ProcPrmDocument doc(config, ui);
        ASSERT_EQ(doc.Load(CString(path.string())), tarnex::kStatusSuccess);
        // The view works on doc, and doc on config and ui; declared in this order, they are
        // destroyed with the view first.
        tarnex::process::ui::CRV70ProcPrmView view(doc, true);
        // Filling the boxes for the first time must neither set the flag for type 1 nor clear it
        // for type 2.
        view.OnInitialUpdate();
        EXPECT_EQ(doc.IsModified(), std::string(type) == "2") << type;
    }
}
