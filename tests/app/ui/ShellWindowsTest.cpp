// The small windows of the main window: About with its credits, and File Conversion.

#include "app/ui/AboutDlg.h"
#include "app/ui/Credits.h"
#include "app/ui/FileConvertDlg.h"
#include "tests/app/ui/MainWindowFixture.h"
#include "platform/ui/Icons.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/ScriptedInteraction.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using tarnex::app::CAboutDlg;
using tarnex::app::CCredits;
using tarnex::app::CFileConvert;
using tarnex::app::CMainFrame;
using tarnex::uitest::CModalDriver;
using tarnex::uitest::Find;

class ShellWindowsTest : public tarnex::test::MainWindowFixture {};

// Both expectations are queued before the command is triggered, because the credits open from
// inside the handler of the About box. The texts are copied into locals there and checked once the
// dialogs are done.
TEST_F(ShellWindowsTest, AboutShowsTheVersionAndFourMemoryFiguresAndCtrlShiftDoubleClickOpensTheCredits)
{
    ASSERT_TRUE(Enabled(CMainFrame::kIdAbout));
    QStringList figures;
    QString version;
    bool creditsRan = false;
    CModalDriver driver;
    driver.Expect<CAboutDlg>(
        [&](CAboutDlg* about) {
            EXPECT_EQ(about->windowTitle(), QStringLiteral("About Tarnex"));
            version = Find<QLabel>(about, CAboutDlg::kIdVersion)->text();
            for (int id : {CAboutDlg::kIdPhysicalTotal, CAboutDlg::kIdPhysicalAvailable, CAboutDlg::kIdVirtualTotal,
                           CAboutDlg::kIdVirtualAvailable})
                figures << Find<QLabel>(about, id)->text();
            auto* icon = Find<QLabel>(about, CAboutDlg::kIdIcon);
            EXPECT_FALSE(icon->pixmap().isNull());
            // Checks that the label holds a picture of a useful size, not just some pixmap.
            EXPECT_GE(icon->pixmap().width(), 48);
            // A plain double click does nothing; with Ctrl and Shift it opens the credits.
            QTest::mouseDClick(icon, Qt::LeftButton, Qt::NoModifier);
            QTest::mouseDClick(icon, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
            Find<QPushButton>(about, tarnex::ui::kIdOk)->click();
        },
        "the About box");
    driver.Expect<CCredits>(
        [&](CCredits* credits) {
            EXPECT_TRUE(credits->Running());
            const int before = credits->Offset();
            // No tick is called by hand here, so an offset that grows by 3 within two seconds
            // shows that the credits' own timing moves them.
            EXPECT_TRUE(tarnex::uitest::WaitFor([&] { return credits->Offset() >= before + 3; }, 2000));
            creditsRan = true;
            Find<QPushButton>(credits, tarnex::ui::kIdOk)->click();
            // OK has to stop the movement by the time the click returns.
            EXPECT_FALSE(credits->Running());
        },
        "the credits");
    Frame().Action(CMainFrame::kIdAbout)->trigger();
    ASSERT_TRUE(driver.WaitUntilMet());
    EXPECT_TRUE(version.startsWith(QStringLiteral("Version: "))) << version.toStdString();
    ASSERT_EQ(figures.size(), 4);
    for (const QString& figure : figures)
        EXPECT_TRUE(figure.endsWith(QStringLiteral(" K")) && figure.size() > 2) << figure.toStdString();
    EXPECT_TRUE(creditsRan);
}

TEST(Credits, TheLinesRiseAPixelATickAndStartAgainAfterTheLast)
{
    tarnex::uitest::EnsureWidgetApplication();
    CCredits credits;
    credits.resize(400, 300);
    int ticks = 0;
    // Ends when the offset comes back to 0. The test for ticks above 0 keeps the starting offset
    // from counting as that return, and the limit of 100000 ends the loop if the lines never start
    // again.
    for (; ticks < 100000 && !(ticks > 0 && credits.Offset() == 0); ++ticks)
        credits.Tick();
    // Every line has passed through the area before the first comes back.
    EXPECT_GT(ticks, 300);
    EXPECT_LT(ticks, 100000);
}

TEST(Credits, PictureLinesShowTheProgramsPicturesAndAMissingOneStopsWithAMessage)
{
    tarnex::uitest::EnsureWidgetApplication();
    for (const CCredits::Line& line : CCredits::Lines()) {
        // Lines without a picture hold text and have a null name here; a named picture must exist
        // among the program's own icons.
        if (line.Picture) {
            EXPECT_TRUE(tarnex::ui::HasOwnIcon(line.Picture)) << line.Picture;
        }
    }
    const QColor white(255, 255, 255);
    tarnex::uitest::CScriptedInteraction answers;
    // One text line comes before the line with the missing picture, so the credits have to move
    // some way before they can fail.
    CCredits credits(nullptr, {{QStringLiteral("First"), 10, white}, {QString(), 0, white, "no-such-picture"}});
    // Set before the first tick, so that the message about the picture goes to the script instead
    // of a box waiting for a user.
    credits.SetInteraction(&answers);
    credits.resize(400, 300);
    // Stops as soon as the credits do; the limit of 1000 keeps a missing stop from hanging the
    // test, and the check below then fails.
    for (int ticks = 0; ticks < 1000 && credits.Running(); ++ticks)
        credits.Tick();
    EXPECT_FALSE(credits.Running());
    // Exactly one message: the missing picture must not be reported again on further ticks.
    ASSERT_EQ(answers.MessageTexts().size(), 1u);
    EXPECT_NE(answers.MessageTexts()[0].find("no-such-picture"), std::string::npos);
    // It stopped as the picture's line came to the bottom, after the first line.
    EXPECT_GT(credits.Offset(), 0);
    if (const char* shots = std::getenv("TARNEX_SCREENSHOTS")) {
        CCredits shown;
        shown.resize(400, 300);
        shown.show();
        // The picture is taken after 200 ticks, when lines have risen into the 300-pixel area.
        for (int ticks = 0; ticks < 200; ++ticks)
            shown.Tick();
        fs::create_directories(fs::path(shots) / "app");
        shown.grab().save(QString::fromStdString((fs::path(shots) / "app" / "credits-offscreen.png").string()));
    }
}

TEST_F(ShellWindowsTest, FileConversionFillsItsLogAndRewritesTheOldParts)
{
    // The folder holds one old part that can be converted and one file that is no part at all, so
    // a single run covers both outcomes.
    const fs::path folder = dir / "old";
    fs::create_directories(folder);
    fs::copy_file(fs::path(TARNEX_TEST_DATA) / "part" / "legacy" / "legacy-v16.prt", folder / "old.prt");
    // The stream closes at the end of the statement, so the file is complete before the conversion
    // reads it.
    std::ofstream(folder / "junk.prt") << "junk";
    ASSERT_TRUE(Enabled(CMainFrame::kIdFileConversion));
    QString log;
    CModalDriver driver;
    driver.Expect<CFileConvert>(
        [&](CFileConvert* dialog) {
            EXPECT_TRUE(Find<QRadioButton>(dialog, CFileConvert::kIdParts)->isChecked());
            // Browse takes the folder the chooser answers.
            dialog->Chooser = [&](QWidget*, const CString&) { return Str(folder); };
            // The chooser was replaced just before, so this click gets the folder at once and no
            // folder window opens.
            Find<QPushButton>(dialog, CFileConvert::kIdBrowse)->click();
            EXPECT_EQ(Find<QLineEdit>(dialog, CFileConvert::kIdPath)->text().toStdString(), folder.string());
            Find<QPushButton>(dialog, CFileConvert::kIdConvert)->click();
            // Read straight after the click, so the conversion has to be finished when the click
            // returns, and before Cancel closes the dialog that owns the log.
            log = dialog->LogText();
            Find<QPushButton>(dialog, tarnex::ui::kIdCancel)->click();
        },
        "File Conversion");
    Frame().Action(CMainFrame::kIdFileConversion)->trigger();
    ASSERT_TRUE(driver.WaitUntilMet());
    // Both files count as found but only old.prt as converted, hence 2 and 1. The corrupt file
    // comes first and does not stop the run.
    EXPECT_EQ(log, QStringLiteral("Starting conversion\njunk.prt....Corrupt file\nold.prt....Converted to XML\n\n"
                                  "Conversion finished.\n2 files found, 1 converted"));
}

} // namespace
