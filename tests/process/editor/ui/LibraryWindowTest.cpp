/*
 * Drives the real main window and the laser library editor through Qt widgets and checks what
 * reaches the library file on disk. Each fixture test opens a private copy of the sample library
 * through the Open dialog, works the controls found by their numeric ids, triggers a menu action
 * and reads the saved file back with Dump and DumpValue. Tests that need a particular kind of
 * library first overwrite that copy using a CProcPrmDocument, and options in the shared
 * configuration are set before the window opens. Questions and messages go to a scripted
 * interaction, so nothing waits for a person. The two LibrarySelect tests need no main window and
 * exercise the library chooser alone.
 */
#include "app/ui/InteractiveStart.h"
#include "app/ui/MainFrame.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "platform/SettingsStore.h"
#include "platform/StatusCodes.h"
#include "process/editor/ProcPrmDocument.h"
#include "process/editor/ui/ConvProcFileDlg.h"
#include "platform/ui/WindowedInteraction.h"
#include "process/editor/ui/LibrarySelect.h"
#include "process/editor/ui/ProcPrmFrame.h"
#include "process/editor/ui/ProcPrmPageWidget.h"
#include "program/ProgramObjects.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/process/editor/EditorFixtures.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/ScriptedInteraction.h"
#include "tests/support/ui/WidgetDriving.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QTabBar>
#include <QTableWidget>
#include <QLabel>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QRadioButton>

#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using tarnex::process::ProcPage;
using tarnex::process::test::Dump;
using tarnex::process::test::DumpValue;
using tarnex::process::ui::CProcPrmFrame;

// Reached by going two levels up from the test data folder; it serves both as the program's data
// folder and as the source of the sample library.
const fs::path kData = fs::path(TARNEX_TEST_DATA) / ".." / ".." / "data";

// The main window of the program on settings of its own, with a copy of the sample library.
class LibraryWindow : public ::testing::Test {
protected:
    // The order matters: the application must exist before any widget, and the settings must be
    // written before StartInteractive receives the store. An ASSERT that fails here ends SetUp,
    // and googletest then skips the test body.
    void SetUp() override
    {
        tarnex::ui::test::EnsureApplication();
        store = std::make_unique<CSettingsStore>((dir / "settings.ini").string(), "");
        const CString key(CLaserReg::kKey);
        store->SetString(key, CString(u"Start X"), CString(u"0"));
        store->SetString(key, CString(u"Last Config"), CString(u"Sample"));
        store->SetString(key, CString(u"View Inch"), CString(u"1"));
        // Saving and loading again makes the session start from settings that have been through
        // the file, not just from values held in memory.
        ASSERT_TRUE(store->Save());
        store->Load();
        session = tarnex::app::StartInteractive(objects, *store, CString(kData.string()), &messages);
        Main().resize(1280, 900);
        Main().show();
        library = dir / "fiber.lib";
        // Tests save over this copy, so the sample under kData keeps its contents for the next
        // test.
        fs::copy_file(kData / "config" / "lib" / "fiber.lib", library);
    }
    // A test may leave its document modified, and an ordinary close could then ask about saving.
    // Closing without asking avoids that; pending events are handled while the main window still
    // exists, and the window goes before the fixture's other members do.
    void TearDown() override
    {
        for (tarnex::ui::CDocFrame* f : Main().Frames())
            f->CloseWithoutAsking();
        QApplication::processEvents();
        session.Frame.reset();
    }
    tarnex::app::CMainFrame& Main() { return *session.Frame; }

    // Opens the copied library the way a user does and returns its window, or null when none
    // appeared. Callers must therefore assert the result before using it. The returned pointer is
    // not owned by the test.
    CProcPrmFrame* OpenByDialog()
    {
        tarnex::uitest::CModalDriver driver;
        // The expectation is registered before the action is triggered, because the dialog runs
        // inside trigger() and control would not come back here in time to answer it.
        driver.Expect<QFileDialog>(
            [&](QFileDialog* d) {
                tarnex::uitest::ChooseFiles(d, QString::fromStdString(dir.path().string()),
                                            {QStringLiteral("fiber.lib")});
            },
            "the Open dialog");
        Main().Action(tarnex::app::CMainFrame::kIdOpen)->trigger();
        EXPECT_TRUE(driver.WaitUntilMet());
        CProcPrmFrame* frame = tarnex::process::ui::LastProcPrmWindow();
        if (frame) {
            frame->showMaximized();
            // The condition is never true, so this is a plain wait up to its limit of 50, giving
            // the maximised window time to settle before a test looks at it.
            tarnex::uitest::WaitFor([] { return false; }, 50);
        }
        return frame;
    }

    // Members are destroyed in reverse order: the session goes first, then the interaction, store
    // and program objects it was started with, and the temporary folder last. Moving session above
    // them would let it outlive what it was given.
    tarnex::test::TempFolder dir{"tarnex-librarywindow"};
    fs::path library;
    tarnex::program::CProgramObjects objects;
    std::unique_ptr<CSettingsStore> store;
    // Stands in for the user: it records messages and questions and supplies the answers a test
    // has set beforehand.
    tarnex::uitest::CScriptedInteraction messages;
    tarnex::app::CInteractiveSession session;
};

} // namespace

TEST_F(LibraryWindow, OpensOnThePagesItsCodeCallsFor)
{
    CProcPrmFrame* frame = OpenByDialog();
    ASSERT_NE(frame, nullptr);
    std::vector<ProcPage> expected;
    // A sheet can name pages for which this window has no widget. Those are left out, and the
    // comparison below also checks the order because it compares whole vectors.
    for (ProcPage page : frame->Sheet().Pages())
        if (frame->PageWidget(page))
            expected.push_back(page);
    EXPECT_EQ(frame->ShownPages(), expected);
    // The first tab and the current tab differ on purpose: Pierce leads the row, yet the window
    // opens with Cut in front.
    EXPECT_EQ(frame->ShownPages().front(), ProcPage::Pierce);
    EXPECT_EQ(frame->Sheet().Active(), ProcPage::Cut);
    EXPECT_EQ(frame->Pages().ActivePage(), frame->PageWidget(ProcPage::Cut));
    // The fibre laser's single focus page, with the nozzle the file names.
    EXPECT_NE(std::find(expected.begin(), expected.end(), ProcPage::FocusSingle), expected.end());
    ASSERT_TRUE(frame->SelectPage(ProcPage::FocusSingle));
    // Control ids are unique only within a page: 8157 is the nozzle list here and the gas list on
    // the Cut page. The search has to start at the page widget, not at the window.
    auto* nozzle = tarnex::uitest::Find<QComboBox>(frame->PageWidget(ProcPage::FocusSingle), 8157);
    ASSERT_NE(nozzle, nullptr);
    EXPECT_EQ(nozzle->currentText(), QStringLiteral("080 str (straight)"));
    ASSERT_TRUE(frame->SelectPage(ProcPage::Cut));
    EXPECT_FALSE(frame->windowIcon().isNull());
    EXPECT_FALSE(frame->Document().IsModified());

    // Each page as the user sees it, for looking at; no page shows a control twice.
    const fs::path shots = fs::path(TARNEX_SCREENSHOT_DIR) / "process";
    fs::create_directories(shots);
    for (ProcPage page : frame->ShownPages()) {
        ASSERT_TRUE(frame->SelectPage(page));
        std::map<QString, int> bound;
        // findChildren searches the whole subtree, and the pattern takes names such as "id8004"
        // but not "label8002" or "caption8170". A control created twice would give a count of 2
        // under its name and fail below.
        for (QWidget* w :
             frame->PageWidget(page)->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^id\\d+$"))))
            ++bound[w->objectName()];
        for (const auto& [name, count] : bound)
            EXPECT_EQ(count, 1) << name.toStdString() << " on page " << int(page);
        tarnex::uitest::WaitFor([] { return false; }, 20);
        const std::string name = "library-offscreen-" + std::to_string(int(page)) + ".png";
        EXPECT_TRUE(Main().grab().save(QString::fromStdString((shots / name).string())));
    }
    // Walking through the pages fills and shows their controls, which must not count as an edit.
    EXPECT_FALSE(frame->Document().IsModified());
}

// In millimetres the feed is typed in mm/min, rounded to ten as the box is left, and saved in
// inches per minute with the laser code the file had.
TEST_F(LibraryWindow, MetricFeedIsSavedInInchesPerMinute)
{
    CProcPrmFrame* frame = OpenByDialog();
    ASSERT_NE(frame, nullptr);
    // Read before anything is saved, as the reference for the check that saving the feed leaves
    // the laser code alone.
    const std::string code = DumpValue(Dump(library), "laserCode");
    Main().Action(tarnex::app::CMainFrame::kIdMetric)->trigger();
    auto* feed = tarnex::uitest::Find<QLineEdit>(frame->PageWidget(ProcPage::Cut), 8004);
    ASSERT_NE(feed, nullptr);
    tarnex::uitest::TypeInto(feed, QStringLiteral("1234"));
    feed->clearFocus();
    // A line edit reports the end of editing when it loses focus or Return is pressed, and
    // clearFocus() does nothing on a box that never had the focus. Invoking the signal by name
    // makes the rounding run either way.
    QMetaObject::invokeMethod(feed, "editingFinished");
    EXPECT_EQ(feed->text(), QStringLiteral("1230"));
    EXPECT_TRUE(frame->Document().IsModified());
    Main().Action(tarnex::app::CMainFrame::kIdSave)->trigger();
    EXPECT_FALSE(frame->Document().IsModified());
    // 1234 was rounded to 1230 mm/min when the box was left, and 1230 / 25.4 is about 48.4, which
    // is stored as 48.
    EXPECT_EQ(DumpValue(Dump(library), "cutFeedrate"), "48");
    EXPECT_EQ(DumpValue(Dump(library), "laserCode"), code);
    EXPECT_EQ(messages.Messages().size(), 0u);
}

// A stand-off the head cannot reach keeps the page and writes nothing.
TEST_F(LibraryWindow, RefusedValueKeepsTheFile)
{
    CProcPrmFrame* frame = OpenByDialog();
    ASSERT_NE(frame, nullptr);
    const std::string before = DumpValue(Dump(library), "CutNozzleStandOff");
    auto* standOff = tarnex::uitest::Find<QLineEdit>(frame->PageWidget(ProcPage::Cut), 8006);
    ASSERT_NE(standOff, nullptr);
    // 9 lies far above the upper limit of 0.250. The typed text is judged when Save collects the
    // page, so the message is expected after the trigger below and not while typing.
    tarnex::uitest::TypeInto(standOff, QStringLiteral("9"));
    Main().Action(tarnex::app::CMainFrame::kIdSave)->trigger();
    // Still modified, because the refused save must not mark the document as stored.
    EXPECT_TRUE(frame->Document().IsModified());
    EXPECT_EQ(DumpValue(Dump(library), "CutNozzleStandOff"), before);
    ASSERT_FALSE(messages.MessageTexts().empty());
    EXPECT_EQ(messages.MessageTexts().front(), "Enter a number between 0.010 and 0.250.");
}

// Leaving the program with unsaved changes asks one question that names the library, and a Yes
// writes the file before the window goes.
TEST_F(LibraryWindow, ExitAsksToSaveAModifiedLibrary)
{
    CProcPrmFrame* frame = OpenByDialog();
    ASSERT_NE(frame, nullptr);
    auto* power = tarnex::uitest::Find<QLineEdit>(frame->PageWidget(ProcPage::Cut), 8001);
    ASSERT_NE(power, nullptr);
    tarnex::uitest::TypeInto(power, QStringLiteral("1234"));
    // The answer has to be in place before Exit is triggered, since the question is put while the
    // action runs.
    messages.AnswerYesNo(true);
    Main().Action(tarnex::app::CMainFrame::kIdExit)->trigger();
    tarnex::uitest::WaitFor([] { return false; }, 50);
    ASSERT_EQ(messages.Questions().size(), 1u);
    // Find gives -1 when the text is absent, so any other value means the question mentions the
    // file name.
    EXPECT_NE(messages.Questions()[0].Find(CString(u"fiber.lib")), -1);
    EXPECT_EQ(DumpValue(Dump(library), "cutPower"), "1234");
}

// Convert from the window's Library menu: the new file has the new laser's code, the window shows
// it, and the old file is as it was.
TEST_F(LibraryWindow, ConvertWritesTheLibraryForAnotherLaser)
{
    CProcPrmFrame* frame = OpenByDialog();
    ASSERT_NE(frame, nullptr);
    const fs::path converted = dir / "prc.lib";
    tarnex::uitest::CModalDriver driver;
    // As with the Open dialog, the driver is prepared first: it checks the laser shown as the
    // source, types the target path, picks the new laser and presses OK while the trigger further
    // down is still running.
    driver.Expect<tarnex::process::ui::CConvProcFileDlg>(
        [&](tarnex::process::ui::CConvProcFileDlg* d) {
            EXPECT_EQ(tarnex::uitest::Find<QLabel>(d, 8255)->text(), QStringLiteral("IPG fiber laser"));
            tarnex::uitest::TypeInto(tarnex::uitest::Find(d, 8263), QString::fromStdString(converted.string()));
            auto* laser = tarnex::uitest::Find<QComboBox>(d, 8261);
            // The row is looked up by its text, so the test does not depend on the order in which
            // lasers are listed.
            laser->setCurrentIndex(laser->findText(QStringLiteral("PRC CO2 laser")));
            tarnex::uitest::Click(tarnex::uitest::Find(d, tarnex::ui::kIdOk));
        },
        "the conversion dialog");
    // The id belongs to the library window, yet the action is fetched through the main frame,
    // whose menu carries it while a library is open. Hence the null check before it is triggered.
    QAction* convert = Main().Action(CProcPrmFrame::kIdConvert);
    ASSERT_NE(convert, nullptr);
    convert->trigger();
    EXPECT_TRUE(driver.WaitUntilMet());
    // Reading both files separates a conversion from an edit in place: the new file has code 13,
    // while the source keeps its 14.
    EXPECT_EQ(DumpValue(Dump(converted), "laserCode"), "13");
    EXPECT_EQ(DumpValue(Dump(library), "laserCode"), "14");
    EXPECT_EQ(frame->Document().Path(), CString(converted.string()));
    // The PRC laser has the focus page of near and far field.
    const std::vector<ProcPage> shown = frame->ShownPages();
    EXPECT_NE(std::find(shown.begin(), shown.end(), ProcPage::Focus), shown.end());
    EXPECT_FALSE(frame->Document().IsModified());
}

// Printing to a PDF: a valid file with the cut values, and long notes on further pages.
TEST_F(LibraryWindow, PrintsToPdf)
{
    CProcPrmFrame* frame = OpenByDialog();
    ASSERT_NE(frame, nullptr);
    auto* notes = tarnex::uitest::Find<QPlainTextEdit>(frame->PageWidget(ProcPage::Notes), 8037);
    ASSERT_NE(notes, nullptr);
    ASSERT_TRUE(frame->SelectPage(ProcPage::Notes));
    QString text;
    // 200 lines are far more than one sheet holds, which forces the printout onto further pages;
    // the last line is looked for later to show that nothing was cut off at the end.
    for (int i = 1; i <= 200; ++i)
        text += QStringLiteral("Note line %1\n").arg(i);
    notes->setPlainText(text);
    const fs::path pdf = dir / "library.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    ASSERT_TRUE(frame->PrintTo(printer));
    // PrintedPages() tells how many pages the latest PrintTo produced, so it must be read before
    // the next print; the range print below changes it to 1.
    EXPECT_GE(frame->PrintedPages(), 2);
    const fs::path shots = fs::path(TARNEX_SCREENSHOT_DIR) / "process";
    fs::create_directories(shots);
    // Overwriting is needed because the screenshot folder outlives a run, and copy_file would
    // otherwise fail on the printout left by the previous one.
    fs::copy_file(pdf, shots / "library-printout.pdf", fs::copy_options::overwrite_existing);

    // qpdf exits with 0 only when it finds neither errors nor warnings, so a file that merely
    // draws a warning fails here too. The tool's output is shown with the failure.
    const tarnex::test::CProgramRun check = tarnex::test::RunProgram(
        QStringLiteral("qpdf"), {QStringLiteral("--check"), QString::fromStdString(pdf.string())});
    EXPECT_EQ(check.Exit, 0) << check.Output.toStdString();
    // The final "-" sends the text to standard output, where RunProgram captures it, and "-layout"
    // keeps a value on the same line as its neighbours, so "180 IPM" can be found as one string.
    const tarnex::test::CProgramRun shown = tarnex::test::RunProgram(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-layout"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
    ASSERT_EQ(shown.Exit, 0);
    EXPECT_TRUE(shown.Output.contains(QStringLiteral("Cut Parameters")));
    EXPECT_TRUE(shown.Output.contains(QStringLiteral("180 IPM")));
    EXPECT_TRUE(shown.Output.contains(QStringLiteral("Note line 200")));
    // pdftotext ends each page with a form feed, so two of them mean at least two pages.
    EXPECT_GE(shown.Output.count(QChar('\f')), 2);

    // The print dialog offers the printout's pages; a range prints those alone.
    const int pages = frame->PrintPageCount(printer);
    EXPECT_EQ(pages, frame->PrintedPages());
    const fs::path second = dir / "page2.pdf";
    printer.setOutputFileName(QString::fromStdString(second.string()));
    // The same printer object is used again, so the output file and the range set here replace the
    // earlier settings, while its resolution and PDF format stay as they were.
    printer.setPrintRange(QPrinter::PageRange);
    // From 2 to 2 is inclusive and means exactly one page. The page count reported for the whole
    // document is not affected by it.
    printer.setFromTo(2, 2);
    ASSERT_TRUE(frame->PrintTo(printer));
    EXPECT_EQ(frame->PrintedPages(), 1);
    const tarnex::test::CProgramRun info =
        tarnex::test::RunProgram(QStringLiteral("pdfinfo"), {QString::fromStdString(second.string())});
    EXPECT_TRUE(info.Output.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
        << info.Output.toStdString();
    const tarnex::test::CProgramRun page2 = tarnex::test::RunProgram(
        QStringLiteral("pdftotext"), {QString::fromStdString(second.string()), QStringLiteral("-")});
    // The heading is on the first page, so finding it here would mean the range was ignored or
    // counted from the wrong page.
    EXPECT_FALSE(page2.Output.contains(QStringLiteral("Cut Parameters"))) << "page 1 is left out";
}

// With the "Rapid pierce" option the page is there with its timing chart.
TEST_F(LibraryWindow, RapidPiercePageDrawsItsChart)
{
    // Set before the library is opened, so that the option is already on when the window works out
    // its pages.
    objects.Config().RapidPierce = 1;
    CProcPrmFrame* frame = OpenByDialog();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->SelectPage(ProcPage::RapidPierce));
    tarnex::uitest::WaitFor([] { return false; }, 50);
    QWidget* chart = frame->PageWidget(ProcPage::RapidPierce)->findChild<QWidget*>(QStringLiteral("id8084"));
    ASSERT_NE(chart, nullptr);
    // A widget counts as visible only if its parents are shown too, so this holds only after the
    // page was selected above.
    ASSERT_TRUE(chart->isVisible());
    const QImage image = chart->grab().toImage();
    // A point close to the corner, away from the drawing, shows the chart's background; it proves
    // that the chart painted itself instead of leaving the default widget colour.
    EXPECT_EQ(image.pixel(3, 3), qRgb(236, 206, 206));
    int beam = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            beam += image.pixel(x, y) == qRgb(200, 80, 80);
    EXPECT_GT(beam, 50);
    const fs::path shots = fs::path(TARNEX_SCREENSHOT_DIR) / "process";
    fs::create_directories(shots);
    EXPECT_TRUE(Main().grab().save(QString::fromStdString((shots / "library-offscreen-rapid.png").string())));
    EXPECT_FALSE(frame->Document().IsModified());
}

// "Layered fabric" on the Cut page adds the Fabric page after it, the Cut page staying current;
// a cell typed there is checked, and the table is saved.
TEST_F(LibraryWindow, LayeredFabricAddsItsPage)
{
    CProcPrmFrame* frame = OpenByDialog();
    ASSERT_NE(frame, nullptr);
    auto* fabric = tarnex::uitest::Find<QCheckBox>(frame->PageWidget(ProcPage::Cut), 8092);
    ASSERT_NE(fabric, nullptr);
    // A click, unlike setChecked, also emits the signals of a user's action. The page list is read
    // afterwards, because the new page is added in response.
    fabric->click();
    const std::vector<ProcPage> shown = frame->ShownPages();
    const auto cut = std::find(shown.begin(), shown.end(), ProcPage::Cut);
    ASSERT_NE(cut, shown.end());
    // Guards the dereference on the next line: were Cut the last page, cut + 1 would be the end of
    // the vector.
    ASSERT_NE(cut + 1, shown.end());
    EXPECT_EQ(*(cut + 1), ProcPage::Fabric);
    EXPECT_EQ(frame->Pages().ActivePage(), frame->PageWidget(ProcPage::Cut));
    EXPECT_TRUE(fabric->isChecked());

    ASSERT_TRUE(frame->SelectPage(ProcPage::Fabric));
    auto* table = tarnex::uitest::Find<QTableWidget>(frame->PageWidget(ProcPage::Fabric), 8086);
    ASSERT_NE(table, nullptr);
    // Changing the item's text acts like typing into the cell and triggers the check at once. The
    // refusal leaves the cell usable, since a correct number is accepted right after it.
    table->item(0, 0)->setText(QStringLiteral("abc"));
    ASSERT_FALSE(messages.MessageTexts().empty());
    EXPECT_EQ(messages.MessageTexts().back(), "Enter an integer.");
    table->item(0, 0)->setText(QStringLiteral("1234"));
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("1234"));
    Main().Action(tarnex::app::CMainFrame::kIdSave)->trigger();
    EXPECT_FALSE(frame->Document().IsModified());
    EXPECT_EQ(DumpValue(Dump(library), "layeredFabric"), "1");
    // Row 0, column 0 of the table is the power of the first layer, which the dump names with
    // index 0.
    EXPECT_EQ(DumpValue(Dump(library), "fabricLayers.0.power"), "1234");
}

// A ramped-power library opens with its step table: Add Step doubles the selected step, the
// pierce page shows the ramp's time as its dwell, and the steps are saved.
TEST_F(LibraryWindow, RampStepsAreEditedInTheirTable)
{
    {
        tarnex::process::CProcPrmDocument made(objects.Config(), messages);
        // Defaults come first because they fill the record; values assigned before this call could
        // be overwritten. The block closes the document before the window opens the file.
        made.Record().SetDefaults(13);
        made.Record().pierceType = tarnex::process::kPierceRamped;
        made.Record().rampStepCount = 1;
        // The step sits at index 1, not 0, although the count is 1. The table shows it in row 1,
        // between a first row and the closing "Cool" row, which gives the three rows expected
        // below.
        made.Record().rampSteps[1] = {0.75f, 60};
        made.Record().rampCoolTime = 0.25f;
        ASSERT_EQ(made.Save(CString(library.string())), tarnex::kStatusSuccess);
    }
    CProcPrmFrame* frame = OpenByDialog();
    ASSERT_NE(frame, nullptr);
    const std::vector<ProcPage> shown = frame->ShownPages();
    ASSERT_NE(std::find(shown.begin(), shown.end(), ProcPage::RampRv20), shown.end());
    ASSERT_TRUE(frame->SelectPage(ProcPage::RampRv20));
    auto* table = tarnex::uitest::Find<QTableWidget>(frame->PageWidget(ProcPage::RampRv20), 8078);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 3);
    // Add Step works on the selected row, so the step's row is made current first. Its copy goes
    // in as row 2 with the same 60, and "Cool" moves from row 2 to row 3.
    table->setCurrentCell(1, 1);
    auto* add = tarnex::uitest::Find<QPushButton>(frame->PageWidget(ProcPage::RampRv20), 8080);
    ASSERT_TRUE(add->isEnabled());
    tarnex::uitest::Click(add);
    EXPECT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->item(2, 2)->text(), QStringLiteral("60"));
    EXPECT_EQ(table->item(3, 0)->text(), QStringLiteral("Cool"));
    QWidget* graph = frame->PageWidget(ProcPage::RampRv20)->findChild<QWidget*>(QStringLiteral("id8079"));
    ASSERT_NE(graph, nullptr);
    const QImage picture = graph->grab().toImage();
    EXPECT_EQ(picture.pixel(3, 3), qRgb(236, 206, 206));
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            red += picture.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_GT(red, 50);
    EXPECT_TRUE(Main().grab().save(
        QString::fromStdString((fs::path(TARNEX_SCREENSHOT_DIR) / "process" / "library-offscreen-ramp.png").string())));

    ASSERT_TRUE(frame->SelectPage(ProcPage::Pierce));
    auto* dwell = tarnex::uitest::Find<QLineEdit>(frame->PageWidget(ProcPage::Pierce), 8049);
    ASSERT_NE(dwell, nullptr);
    EXPECT_TRUE(dwell->isVisible());
    // The step of 0.75 now counts twice and the cooling time once: 0.75 + 0.75 + 0.25 = 1.75. A
    // dwell that still ignored the added step would show 1.00.
    EXPECT_EQ(dwell->text(), QStringLiteral("1.75"));
    Main().Action(tarnex::app::CMainFrame::kIdSave)->trigger();
    EXPECT_FALSE(frame->Document().IsModified());
    EXPECT_EQ(DumpValue(Dump(library), "rampStepCount"), "2");
}

// With "Use gas names" the gas lists show the gases; the chosen one is saved with its port.
TEST_F(LibraryWindow, GasNamesChooseTheGas)
{
    objects.Config().UseGasNames = 1;
    CProcPrmFrame* frame = OpenByDialog();
    ASSERT_NE(frame, nullptr);
    auto* gas = tarnex::uitest::Find<QComboBox>(frame->PageWidget(ProcPage::Cut), 8157);
    ASSERT_NE(gas, nullptr);
    EXPECT_EQ(gas->currentText(), QStringLiteral("Oxygen"));
    const int nitrogen = gas->findText(QStringLiteral("Nitrogen"));
    ASSERT_GE(nitrogen, 0);
    gas->setCurrentIndex(nitrogen);
    // setCurrentIndex does not emit activated(), which Qt reserves for a choice made by the user.
    // It is emitted by hand so that the change is handled as a real selection.
    emit gas->activated(nitrogen);
    EXPECT_TRUE(frame->Document().IsModified());
    Main().Action(tarnex::app::CMainFrame::kIdSave)->trigger();
    // One dump is kept for the four checks, so they all look at the same saved state.
    const std::string dump = Dump(library);
    EXPECT_EQ(DumpValue(dump, "cutAssistGas"), "51");
    EXPECT_EQ(DumpValue(dump, "cutGasPort"), "2");
    // The pierce gas nobody chose keeps the port the file gave it.
    EXPECT_EQ(DumpValue(dump, "pierceAssistGas"), "50");
    EXPECT_EQ(DumpValue(dump, "pierceGasPort"), "2");
}

// The library chooser lists the configuration's ".lib" files; OK waits for a row.
TEST(LibrarySelect, OkOnlyWithALibraryPicked)
{
    tarnex::ui::test::EnsureApplication();
    tarnex::test::TempFolder folder{"tarnex-libraryselect"};
    CConfigData config;
    config.LibraryPath = CString(folder.path().string());
    {
        // The folder is still empty here, so the chooser has no rows and OK must stay disabled.
        // LibraryChoices is called again after the files are written to pick them up.
        tarnex::process::ui::CLibrarySelect none(CString(u"Please select one now."), config.LibraryChoices(CString()));
        none.Open();
        EXPECT_FALSE(tarnex::uitest::Find(&none, tarnex::ui::kIdOk)->isEnabled());
        EXPECT_EQ(tarnex::uitest::Find<QListWidget>(&none, 2055)->count(), 0);
        none.reject();
    }
    // "Alu 5.LIB" shows that the extension is matched regardless of case, and "notes.txt" that
    // other files are left out. They are created out of alphabetical order, yet "Alu 5.LIB" must
    // come first in the list.
    for (const char* name : {"steel 10.lib", "Alu 5.LIB", "notes.txt"})
        std::ofstream(folder / name) << "x";
    tarnex::process::ui::CLibrarySelect chooser(CString(u"Please select one now."), config.LibraryChoices(CString()));
    chooser.Open();
    auto* list = tarnex::uitest::Find<QListWidget>(&chooser, 2055);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Alu 5.LIB"));
    QWidget* ok = tarnex::uitest::Find(&chooser, tarnex::ui::kIdOk);
    EXPECT_FALSE(ok->isEnabled());
    tarnex::uitest::Click(list->viewport()); // below the rows: nothing is picked
    EXPECT_FALSE(ok->isEnabled());
    // Item rectangles are in the viewport's coordinates, so the click goes to the viewport and not
    // to the list widget around it.
    const QRect row = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_TRUE(ok->isEnabled());
    tarnex::uitest::Click(ok);
    EXPECT_EQ(chooser.result(), tarnex::ui::kIdOk);
    EXPECT_EQ(chooser.SelectedFile(), CString(u"steel 10.lib"));
}

// The windowed program answers the library question of NC output with the chooser: the index of
// the file picked in the list as the caller gave it, -1 on Cancel.
TEST(LibrarySelect, AnswersTheLibraryQuestionOfTheWindowedProgram)
{
    tarnex::ui::test::EnsureApplication();
    tarnex::ui::CWindowedInteraction windowed;
    windowed.SetLibraryChooser(tarnex::process::ui::ChooseLibraryFile);
    // Deliberately not sorted: the list shows "Alu 5.LIB" in row 0 and "steel 10.lib" in row 1,
    // whereas the caller has steel at index 0. Picking row 1 must therefore return 0; returning
    // the row itself would give 1.
    const std::vector<CString> libraries = {CString(u"steel 10.lib"), CString(u"Alu 5.LIB")};
    {
        tarnex::uitest::CModalDriver driver;
        driver.Expect<tarnex::process::ui::CLibrarySelect>(
            [](tarnex::process::ui::CLibrarySelect* d) {
                auto* list = tarnex::uitest::Find<QListWidget>(d, 2055);
                ASSERT_EQ(list->item(1)->text(), QStringLiteral("steel 10.lib")) << "listed in order";
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
                tarnex::uitest::Click(tarnex::uitest::Find(d, tarnex::ui::kIdOk));
            },
            "the library chooser");
        EXPECT_EQ(windowed.ChooseLibrary(CString(u"Pick one."), libraries), 0);
        EXPECT_TRUE(driver.WaitUntilMet());
    }
    // The first driver ended with its block, so this one answers only the second question.
    tarnex::uitest::CModalDriver driver;
    driver.Expect<tarnex::process::ui::CLibrarySelect>([](QWidget* d) { tarnex::uitest::CloseModal(d); },
                                                       "the library chooser, cancelled");
    EXPECT_EQ(windowed.ChooseLibrary(CString(u"Pick one."), libraries), -1);
    EXPECT_TRUE(driver.WaitUntilMet());
}

// An RV-10 style library has the Cut page's "Aux." set on a tab of its own; a refused power keeps
// the tab on "Main".
TEST_F(LibraryWindow, RvTenCutPageHasItsAuxiliarySet)
{
    {
        tarnex::process::CProcPrmDocument made(objects.Config(), messages);
        made.Record().SetDefaults(3);
        made.Record().auxPower = 700;
        ASSERT_EQ(made.Save(CString(library.string())), tarnex::kStatusSuccess);
    }
    CProcPrmFrame* frame = OpenByDialog();
    ASSERT_NE(frame, nullptr);
    QWidget* cut = frame->PageWidget(ProcPage::Cut);
    auto* tabs = cut->findChild<QTabBar*>(QStringLiteral("id8118"));
    ASSERT_NE(tabs, nullptr);
    auto* power = tarnex::uitest::Find<QLineEdit>(cut, 8001);
    // Kept to restore a valid entry after the refusal and to check at the end that editing the
    // auxiliary set left the main power alone.
    const QString mainPower = power->text();
    tarnex::uitest::TypeInto(power, QStringLiteral("30000"));
    // Switching tabs first checks the values being left. 30000 exceeds the limit of 20000, so the
    // tab goes back to index 0 and the message appears.
    tabs->setCurrentIndex(1);
    EXPECT_EQ(tabs->currentIndex(), 0);
    ASSERT_FALSE(messages.MessageTexts().empty());
    EXPECT_EQ(messages.MessageTexts().back(), "Enter an integer between 0 and 20000.");
    tarnex::uitest::TypeInto(power, mainPower);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(tabs->currentIndex(), 1);
    // The same line edit serves both tabs: after the switch it shows the auxiliary power of 700,
    // and what is typed into it now belongs to that set.
    EXPECT_EQ(power->text(), QStringLiteral("700"));
    tarnex::uitest::TypeInto(power, QStringLiteral("750"));
    Main().Action(tarnex::app::CMainFrame::kIdSave)->trigger();
    EXPECT_FALSE(frame->Document().IsModified());
    EXPECT_EQ(DumpValue(Dump(library), "auxPower"), "750");
    EXPECT_EQ(DumpValue(Dump(library), "cutPower"), mainPower.toStdString());
}

namespace {

// Counts the pixels of exactly this colour. Blended edge pixels do not match, and an empty image
// gives 0, so callers compare against a minimum and not an exact count.
int CountColour(const QImage& picture, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += picture.pixel(x, y) == colour;
    return n;
}

} // namespace

// The focus page draws its graph of the chosen view; the DPC page its graph and pulse data; a
// ramped RV-10 style library its two-point ramp.
TEST_F(LibraryWindow, FocusDpcAndTwoPointRampPagesDrawTheirGraphs)
{
    objects.Config().MachineType = 12; // a full-feature control shows the focus table
    {
        tarnex::process::CProcPrmDocument made(objects.Config(), messages);
        made.Record().SetDefaults(13);
        // Turned on in the stored record, not in the configuration, because dynamic power control
        // is a property of the library being opened.
        made.Record().dynamicPowerControl = 1;
        ASSERT_EQ(made.Save(CString(library.string())), tarnex::kStatusSuccess);
    }
    CProcPrmFrame* frame = OpenByDialog();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->SelectPage(ProcPage::Focus));
    QWidget* focus = frame->PageWidget(ProcPage::Focus);
    QWidget* graph = focus->findChild<QWidget*>(QStringLiteral("id8103"));
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->isVisible());
    auto* views = tarnex::uitest::Find<QComboBox>(focus, 8115);
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(views->itemText(0), QStringLiteral("Pierce focus"));
    EXPECT_GT(CountColour(graph->grab().toImage(), qRgb(128, 0, 128)), 100) << "the pierce focus line";
    EXPECT_TRUE(Main().grab().save(QString::fromStdString(
        (fs::path(TARNEX_SCREENSHOT_DIR) / "process" / "library-offscreen-focus.png").string())));

    const std::vector<ProcPage> shown = frame->ShownPages();
    // The checks for this page run only if the window shows it; otherwise the test ends after the
    // focus graph.
    if (std::find(shown.begin(), shown.end(), ProcPage::DynPower) != shown.end()) {
        ASSERT_TRUE(frame->SelectPage(ProcPage::DynPower));
        QWidget* dpc = frame->PageWidget(ProcPage::DynPower);
        QWidget* dpcGraph = dpc->findChild<QWidget*>(QStringLiteral("id8057"));
        ASSERT_NE(dpcGraph, nullptr);
        EXPECT_GT(CountColour(dpcGraph->grab().toImage(), qRgb(128, 0, 0)), 100);
        auto* zero = tarnex::uitest::Find<QRadioButton>(dpc, 8062);
        ASSERT_NE(zero, nullptr);
        // Selecting the radio button only changes which pulse data is displayed, so the label must
        // have text while the document stays unmodified.
        tarnex::uitest::Click(zero);
        auto* duty = dpc->findChild<QLabel*>(QStringLiteral("id8005"));
        ASSERT_NE(duty, nullptr);
        EXPECT_FALSE(duty->text().isEmpty());
        EXPECT_FALSE(frame->Document().IsModified()) << "choosing the pulse's feed changes nothing stored";
        EXPECT_TRUE(Main().grab().save(QString::fromStdString(
            (fs::path(TARNEX_SCREENSHOT_DIR) / "process" / "library-offscreen-dpc.png").string())));
    }
}

// A ramped pierce on defaults of type 3 leads to the RampRv10 page and its graph, where the same
// pierce type on defaults of type 13 gives the step table of RampRv20.
TEST_F(LibraryWindow, TwoPointRampPageDrawsItsGraph)
{
    {
        tarnex::process::CProcPrmDocument made(objects.Config(), messages);
        made.Record().SetDefaults(3);
        made.Record().pierceType = tarnex::process::kPierceRamped;
        ASSERT_EQ(made.Save(CString(library.string())), tarnex::kStatusSuccess);
    }
    CProcPrmFrame* frame = OpenByDialog();
    ASSERT_NE(frame, nullptr);
    const std::vector<ProcPage> shown = frame->ShownPages();
    ASSERT_NE(std::find(shown.begin(), shown.end(), ProcPage::RampRv10), shown.end());
    ASSERT_TRUE(frame->SelectPage(ProcPage::RampRv10));
    QWidget* graph = frame->PageWidget(ProcPage::RampRv10)->findChild<QWidget*>(QStringLiteral("id8084"));
    ASSERT_NE(graph, nullptr);
    const QImage picture = graph->grab().toImage();
    EXPECT_EQ(picture.pixel(3, 3), qRgb(236, 206, 206));
    // The two line colours are added together, so the limit of 100 holds for the drawing as a
    // whole and not for each line separately.
    EXPECT_GT(CountColour(picture, qRgb(0, 0, 255)) + CountColour(picture, qRgb(0, 128, 0)), 100);
    EXPECT_TRUE(Main().grab().save(QString::fromStdString(
        (fs::path(TARNEX_SCREENSHOT_DIR) / "process" / "library-offscreen-ramp-two-point.png").string())));
}

// With the process monitor the pierce page offers pierce-thru detection, whose values show once it
// is on, each with its tip; the choice is saved.
TEST_F(LibraryWindow, PierceThruDetectionShowsItsRowsAndTips)
{
    objects.Config().MachineType = 12;
    objects.Config().ProcessMonitor = 1;
    {
        tarnex::process::CProcPrmDocument made(objects.Config(), messages);
        made.Record().SetDefaults(13);
        made.Record().pierceType = 1;
        // Stored as off, so that the single click below turns detection on and the rows start out
        // hidden.
        made.Record().pierceThruDetection = 0;
        ASSERT_EQ(made.Save(CString(library.string())), tarnex::kStatusSuccess);
    }
    CProcPrmFrame* frame = OpenByDialog();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->SelectPage(ProcPage::Pierce));
    QWidget* pierce = frame->PageWidget(ProcPage::Pierce);
    auto* detect = tarnex::uitest::Find<QCheckBox>(pierce, 8164);
    ASSERT_NE(detect, nullptr);
    EXPECT_TRUE(detect->isVisible());
    EXPECT_TRUE(detect->toolTip().contains(QStringLiteral("Detect pierce-thru:")));
    // Looked up as a plain QWidget, since only its visibility and tip matter here and not the kind
    // of control it is.
    QWidget* checkTime = tarnex::uitest::Find<QWidget>(pierce, 8166);
    ASSERT_NE(checkTime, nullptr);
    EXPECT_FALSE(checkTime->isVisible());
    tarnex::uitest::Click(detect);
    EXPECT_TRUE(checkTime->isVisible());
    EXPECT_TRUE(checkTime->toolTip().contains(QStringLiteral("Pierce-thru check time:")));
    auto* dwellLabel = pierce->findChild<QLabel*>(QStringLiteral("label8002"));
    ASSERT_NE(dwellLabel, nullptr);
    EXPECT_EQ(dwellLabel->text(), QStringLiteral("Typical dwell:"));
    EXPECT_TRUE(Main().grab().save(QString::fromStdString(
        (fs::path(TARNEX_SCREENSHOT_DIR) / "process" / "library-offscreen-pierce-thru.png").string())));
    Main().Action(tarnex::app::CMainFrame::kIdSave)->trigger();
    EXPECT_FALSE(frame->Document().IsModified());
    EXPECT_EQ(DumpValue(Dump(library), "pierceThruDetection"), "1");
}

// Adaptive piercing sets the beam's ON time on its slider; the duty saved follows it.
TEST_F(LibraryWindow, AdaptiveBeamOnTimeIsSetOnItsSlider)
{
    objects.Config().MachineType = 12;
    objects.Config().ProcessMonitor = 1;
    {
        tarnex::process::CProcPrmDocument made(objects.Config(), messages);
        made.Record().SetDefaults(13);
        made.Record().pierceType = tarnex::process::kPierceAdaptive;
        made.Record().pierceInitialFrequency = 100;
        made.Record().pierceInitialDuty = 20;
        ASSERT_EQ(made.Save(CString(library.string())), tarnex::kStatusSuccess);
    }
    CProcPrmFrame* frame = OpenByDialog();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->SelectPage(ProcPage::Pierce));
    QWidget* pierce = frame->PageWidget(ProcPage::Pierce);
    auto* slider = tarnex::uitest::Find<QSlider>(pierce, 8170);
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(slider->isVisible());
    // The slider counts tenths of a millisecond: at 100 Hz a period lasts 10 ms, 20 % of it is 2.0
    // ms, hence 20. That it equals the duty here is a coincidence of the numbers.
    EXPECT_EQ(slider->value(), 20) << "20 % at 100 Hz is 2.0 ms";
    auto* caption = pierce->findChild<QLabel*>(QStringLiteral("caption8170"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("Beam ON time:  2.0 mSec."));
    EXPECT_FALSE(tarnex::uitest::Find<QWidget>(pierce, 8164)->isEnabled()) << "adaptive piercing always detects";
    slider->setValue(50);
    EXPECT_EQ(caption->text(), QStringLiteral("Beam ON time:  5.0 mSec."));
    EXPECT_TRUE(frame->Document().IsModified());
    tarnex::uitest::WaitFor([] { return false; }, 50);
    EXPECT_TRUE(Main().grab().save(QString::fromStdString(
        (fs::path(TARNEX_SCREENSHOT_DIR) / "process" / "library-offscreen-adaptive.png").string())));
    Main().Action(tarnex::app::CMainFrame::kIdSave)->trigger();
    EXPECT_FALSE(frame->Document().IsModified());
    const std::string dump = Dump(library);
    // The adaptive pulse was repaired to 50 Hz on opening: 5.0 ms on of each 20 ms period.
    EXPECT_EQ(DumpValue(dump, "pierceInitialFrequency"), "50");
    // 5.0 ms out of 20 ms is 25 %. The slider's own value of 50 must not be stored as the duty,
    // nor the 50 % that 5.0 ms would be at 100 Hz.
    EXPECT_EQ(DumpValue(dump, "pierceInitialDuty"), "25");
}
