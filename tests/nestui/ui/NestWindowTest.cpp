/*
 * Drives the nest window, its pages and dialogs and the layout window as a user would, then checks
 * both what the widgets show and what the nest and the settings hold. Modal dialogs and nest runs
 * block the calling test, so whatever has to happen during them is set up beforehand: a
 * CModalDriver expectation or a QTimer runs inside the nested event loop, presses the buttons and
 * leaves its findings in local variables for the checks that follow. Answers to yes/no questions
 * are likewise queued in the fixture's answers before the action that asks.
 */
#include "config/DefaultSheets.h"
#include "config/ui/ClampGrid.h"
#include "config/ui/SheetClampEdit.h"
#include "nest/Nest.h"
#include "nest/Sheet.h"
#include "nest/ui/PartListEdit.h"
#include "nest/NestServices.h"
#include "nest/ui/RemnantSelect.h"
#include "nestui/ui/NestGraphFrame.h"
#include "nestui/ui/NestGraphView.h"
#include "nestui/ui/NestLayoutPage.h"
#include "nestui/ui/NestSummaryPage.h"
#include "nestui/ui/PartListPage.h"
#include "nestui/ui/SheetListEdit.h"
#include "nestui/ui/SheetListPage.h"
#include "platform/ui/DialogBase.h"
#include "platform/ui/GridList.h"
#include "platform/ui/PreviewPane.h"
#include "platform/ui/SortingListCtrl.h"
#include "tests/nest/PreviewFiles.h"
#include "tests/nestui/ui/NestWindowFixture.h"
#include "tests/support/ui/LayoutCheck.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <fstream>

using namespace tarnex::nestui;
using namespace tarnex::nestui::ui;
namespace fs = std::filesystem;
using tarnex::uitest::CModalDriver;
using tarnex::uitest::Find;

namespace {

class NestWindows : public tarnex::test::NestWindowFixture {
protected:
    // Searches the messages of the whole test for a piece of text, so one shown by an earlier step
    // counts as well. Choose a part that only the expected message can hold.
    bool AnyMessageHolds(const std::string& part) const
    {
        const std::vector<std::string> texts = answers.MessageTexts();
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find(part) != std::string::npos; });
    }
};

// The nest window's five pages at the default font and, opened again, at one a fifth larger: every
// text fits its control and every control its page.
TEST_F(NestWindows, ThePagesFitTheirTextsAtBothFonts)
{
    // The main window on a 1280 x 800 screen, where the nest window opens at its own size.
    Frame().resize(1280, 800);
    QApplication::processEvents();
    QStringList findings;
    for (const double scale : {1.0, 1.2}) {
        // The scale is in force before the window opens, so the window's controls are created and
        // sized at the font under test.
        tarnex::uitest::CApplicationFontScale font(scale);
        CNestFrame* frame = Open(data / "nests" / "sample.nst");
        ASSERT_NE(frame, nullptr);
        tarnex::ui::CPropertyPageHost& pages = frame->Pages();
        for (int i = 0; i < pages.PageCount(); ++i) {
            // A page is measured only after it has been made active and its events have run;
            // before that its controls may not have their final places.
            ASSERT_TRUE(pages.SetActivePage(i));
            QApplication::processEvents();
            // Findings are gathered over both fonts and all pages and judged once at the end, so a
            // single failing run lists everything that does not fit.
            findings << tarnex::uitest::CheckLayout(
                frame, QStringLiteral("nest window, %1, font %2 %").arg(pages.PageTitle(i)).arg(int(scale * 100)));
        }
        // The window is closed and its events are handled before the next pass, because Open
        // reports a window only if it differs from the last one.
        frame->close();
        QApplication::processEvents();
    }
    EXPECT_TRUE(tarnex::uitest::PrintLayoutFindings(QStringLiteral("nest window pages"), findings).isEmpty());
}

TEST_F(NestWindows, NewNestShowsFivePagesThatWrapWithCtrlTab)
{
    CNestFrame* frame = NewNest();
    ASSERT_NE(frame, nullptr);
    tarnex::ui::CPropertyPageHost& pages = frame->Pages();
    ASSERT_EQ(pages.PageCount(), 5);
    EXPECT_EQ(pages.PageTitle(0), QStringLiteral("Part List"));
    EXPECT_EQ(pages.PageTitle(1), QStringLiteral("Sheet List"));
    EXPECT_EQ(pages.PageTitle(2), QStringLiteral("Nest Layout"));
    EXPECT_EQ(pages.PageTitle(3), QStringLiteral("Cut Sequence"));
    EXPECT_EQ(pages.PageTitle(4), QStringLiteral("Summary"));
    EXPECT_EQ(pages.ActiveIndex(), 0);
    // Qt reports Shift with Tab as Key_Backtab and not as Key_Tab, so the way back needs its own
    // key. From page 0 it wraps to 4, and Ctrl+Tab then wraps from 4 to 0.
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(frame->HandleTabKeys(back));
    EXPECT_EQ(pages.ActiveIndex(), 4);
    QKeyEvent next(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(frame->HandleTabKeys(next));
    EXPECT_EQ(pages.ActiveIndex(), 0);
    auto* caption = Find<QLabel>(&frame->SummaryPage(), CNestSummaryPage::kPartCaption);
    EXPECT_EQ(caption->text(), QStringLiteral("Nest hasn't been created yet."));
    // The buttons of the NC output stay visible and disabled.
    for (int id : {CNestFrame::kViewReport, CNestFrame::kCreateNc}) {
        EXPECT_FALSE(frame->Button(id)->isHidden());
        EXPECT_FALSE(frame->Button(id)->isEnabled());
    }
}

TEST_F(NestWindows, AddAsksForAnotherMaterialAndCancelLeavesTheList)
{
    CNestFrame* frame = NewNest();
    ASSERT_NE(frame, nullptr);
    CPartListPage& page = frame->PartPage();
    // Queued before the click, as the question comes up while the files are being added. No leaves
    // bracket.prt out, so two chosen files give one row and the nest keeps Stainless.
    answers.AnswerYesNo(false);
    CModalDriver driver;
    driver.Expect<tarnex::nest::ui::CPartListEdit>(
        [&](tarnex::nest::ui::CPartListEdit* dialog) {
            tarnex::uitest::ChooseFiles(dialog, QString::fromStdString((data / "parts").string()),
                                        {QStringLiteral("plate.prt"), QStringLiteral("bracket.prt")});
        },
        "the add-parts dialog");
    // The click does not return until the dialog has closed; the handler registered above runs
    // meanwhile, inside the dialog's own event loop.
    tarnex::uitest::Click(Find(&page, CPartListPage::kAdd));
    ASSERT_TRUE(driver.WaitUntilMet());
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_NE(answers.Questions()[0].ToUtf8().find("uses material [Mild Steel]"), std::string::npos);
    ASSERT_EQ(page.Grid().rowCount(), 1);
    EXPECT_EQ(page.Grid().item(0, kPartName)->text(), QStringLiteral("plate.prt"));
    EXPECT_EQ(frame->NestDocument().Nest().Material, CString(u"Stainless"));
    EXPECT_TRUE(frame->NestDocument().IsModified());
    // The current part's preview with its size; none once "Preview  Part" is off.
    Find<QCheckBox>(&page, CPartListPage::kPreviewOn)->setChecked(true);
    EXPECT_TRUE(page.Preview().HasContent());
    EXPECT_EQ(Find<QLabel>(&page, CPartListPage::kSize)->text(), QStringLiteral("5.000 in. x 3.000 in."));
    EXPECT_EQ(Settings().PartPreviewFlag, 1);
    Find<QCheckBox>(&page, CPartListPage::kPreviewOn)->setChecked(false);
    EXPECT_FALSE(page.Preview().HasContent());
    EXPECT_TRUE(Find<QLabel>(&page, CPartListPage::kSize)->text().isEmpty());

    // Priority 0 is refused with its bounds and the cell keeps its value.
    page.Grid().item(0, kPartPriority)->setText(QStringLiteral("0"));
    // Setting an item's text raises the table's change signal just as a finished edit does, so the
    // bounds are checked at once and the cell goes from 0 back to 5.
    EXPECT_TRUE(AnyMessageHolds("Enter an integer between 1 and 100."));
    EXPECT_EQ(page.Grid().item(0, kPartPriority)->text(), QStringLiteral("5"));
    page.Grid().item(0, kPartQuantity)->setText(QStringLiteral("7"));
    EXPECT_EQ(frame->NestDocument().Nest().PartList.GetHead()->Quantity, 7);

    // A part file dropped with its extension in capitals is added; a drawing is not.
    fs::copy(data / "parts" / "plate.prt", dir / "PLATE.PRT");
    // Two paths go in and the row count rises by one, from 1 to 2. The copy has the same content
    // as plate.prt, so its material agrees with the nest.
    page.DropFiles({Str(dir / "PLATE.PRT"), Str(data / "drawings" / "flange-mm.dxf")});
    EXPECT_EQ(page.Grid().rowCount(), 2);
}

TEST_F(NestWindows, ThreeDefaultSheetsAndBoundariesTypedInMillimetres)
{
    // The defaults are written to the configuration folder before the nest window exists, and the
    // sheet dialog opened later has to find them there.
    CDefaultSheetEntryList defaults(Config().ConfigFolder, Settings());
    for (float length : {96.0f, 120.0f, 144.0f}) {
        auto d = std::make_unique<CDefaultSheetEntry>(Settings());
        d->Length = length;
        d->Width = 48;
        d->Materials = {u"Stainless"};
        defaults.AddTail(std::move(d));
    }
    ASSERT_TRUE(defaults.Save());
    CNestFrame* frame = NewNest();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->NestDocument().AddPartFile(Str(data / "parts" / "plate.prt"), false), nullptr);
    CSheetListPage& page = frame->SheetPage();
    // Replaces the modal run of the dialog: the lambda calls the start, the selection and OK
    // itself and hands back the result, so no event loop and no CModalDriver are needed here.
    page.RunSheetDialog = [](CSheetListEdit& dialog) {
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.List()->count(), 5);
        // Four rows are selected but three sheets come out, since row 0 adds none. Rows 2, 3 and 4
        // are the stored defaults with lengths 96, 120 and 144.
        dialog.SelectItems({0, 2, 3, 4}, 2);
        dialog.OnOK();
        return dialog.result();
    };
    frame->Pages().SetActivePage(CNestFrame::kSheetPage);
    page.OnAdd();
    ASSERT_EQ(page.Grid().rowCount(), 3);
    EXPECT_EQ(page.Grid().item(0, kSheetName)->text(), QStringLiteral("96.000 in. x 48.000 in."));
    EXPECT_EQ(page.Grid().item(2, kSheetName)->text(), QStringLiteral("144.000 in. x 48.000 in."));
    const CNest& nest = frame->NestDocument().Nest();
    int counter = 0;
    for (const CSheetEntry* s : nest.SheetList)
        EXPECT_TRUE(s->Name.ToUtf8().ends_with("[" + std::to_string(++counter) + "]")) << s->Name.ToUtf8();

    // The grain is chosen in its cell and stored at once, as the next sheet's default too.
    auto* grain = qobject_cast<QComboBox*>(page.Grid().cellWidget(0, kSheetGrain));
    ASSERT_NE(grain, nullptr);
    // Setting the index from code changes the box but does not emit activated, which Qt keeps for
    // a choice by the user. The signal is therefore sent by hand on the next line.
    grain->setCurrentIndex(1);
    emit grain->activated(1);
    EXPECT_EQ(nest.SheetList.GetHead()->Grain, 1);
    EXPECT_EQ(Settings().SheetGrainDirection, 1);

    // Boundaries in millimetres: 12.70 typed is half an inch on the sheet.
    Frame().SetInchUnits(false);
    // The boundaries dialog works on the current row. The second sheet is taken so that a change
    // landing on the first one by mistake would show.
    page.Grid().setCurrentCell(1, kSheetName);
    CModalDriver driver;
    driver.Expect<tarnex::ui::CSheetClampEdit>(
        [](tarnex::ui::CSheetClampEdit* dialog) {
            EXPECT_EQ(Find<QWidget>(dialog, tarnex::ui::CSheetClampEdit::kEdgeGroup)->property("title").toString(),
                      QStringLiteral("Distance from Sheet Edges (mm.)"));
            tarnex::uitest::TypeInto(Find(dialog, 1100), QStringLiteral("12.70"));
            tarnex::uitest::Click(Find(dialog, tarnex::ui::kIdOk));
        },
        "the sheet boundaries");
    tarnex::uitest::Click(Find(&page, CSheetListPage::kBoundaries));
    ASSERT_TRUE(driver.WaitUntilMet());
    // Starts at the head only to have a valid pointer; the loop moves it to the sheet in the
    // second row, counting from 1.
    const CSheetEntry* second = nest.SheetList.GetHead();
    int row = 0;
    for (const CSheetEntry* s : nest.SheetList)
        if (++row == 2)
            second = s;
    // The sheet and the settings both hold inches even while the window shows millimetres: 12.70 /
    // 25.4 = 0.5.
    EXPECT_FLOAT_EQ(second->XMin, 0.5f);
    EXPECT_FLOAT_EQ(Settings().SheetEdgeXMin, 0.5f);
}

TEST_F(NestWindows, TheSheetPreviewShowsTheCurrentSheetAtItsSizeOnTheMachineTable)
{
    // The switch and the travel limits are set before the window is created, so the page starts
    // with its preview on and with a table of 200 x 100.
    Settings().SheetPreviewFlag = 1;
    Config().TravelMinX = 0, Config().TravelMaxX = 200;
    Config().TravelMinY = 0, Config().TravelMaxY = 100;
    CNestFrame* frame = NewNest();
    ASSERT_NE(frame, nullptr);
    CSheetListPage& page = frame->SheetPage();
    // The sheets go straight into the model, so the grid knows nothing of them until Refill builds
    // its rows.
    ASSERT_EQ(page.Model().ImportText("100 50 1 N\n50 25 1 X\n"), tarnex::kStatusSuccess);
    page.Refill();
    // 300 x 150 pixels fit the 200 x 100 table at (150 - 8) / 100 pixels an inch.
    const double scale = 1.42;
    // The smaller ratio decides: (300 - 8) / 200 = 1.46 across is more than the 1.42 down. A 100 x
    // 50 sheet should therefore cover about 142 x 71 pixels and a 50 x 25 one about 71 x 35.5.
    struct Case {
        int row;
        double length, width;
    };
    for (const Case c : {Case{0, 100, 50}, Case{1, 50, 25}}) {
        page.Grid().setCurrentCell(c.row, kSheetName);
        ASSERT_TRUE(page.Preview().HasContent()) << c.row;
        const QImage image = page.Preview().Render(QSize(300, 150));
        // The box starts inside out, with the minimum beyond the image and the maximum at -1, so
        // the first matching pixel sets all four sides. A maxX still at -1 means that the sheet's
        // colour was not found.
        int minX = image.width(), maxX = -1, minY = image.height(), maxY = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == qRgb(220, 220, 220))
                    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
                    maxY = std::max(maxY, y);
        ASSERT_GE(maxX, 0) << c.row;
        // Both end pixels belong to the sheet, hence the + 1. The 3 pixels of tolerance allow for
        // rounding and for edge pixels of another colour, yet still tell 142 from the 146 that the
        // wrong ratio would give.
        EXPECT_NEAR(maxX - minX + 1, c.length * scale, 3) << c.row;
        EXPECT_NEAR(maxY - minY + 1, c.width * scale, 3) << c.row;
    }
    // Off shows nothing and leaves the stored switch alone.
    Find<QCheckBox>(&page, CSheetListPage::kPreviewOn)->setChecked(false);
    EXPECT_FALSE(page.Preview().HasContent());
    EXPECT_EQ(Settings().SheetPreviewFlag, 1);
}

TEST_F(NestWindows, EditPartOnAGroupOpensItsFileThroughTheMainWindow)
{
    // The group window registers its opener with the main window; this one stands in for it.
    std::vector<CString> opened;
    Frame().Files().RegisterOpener(113, [&](const CString& path) {
        opened.push_back(path);
        return true;
    });
    CNestFrame* frame = NewNest();
    ASSERT_NE(frame, nullptr);
    tarnex::test::WriteGroup(dir / "pair.grp", true,
                             {{data / "parts" / "plate.prt", 0}, {data / "parts" / "plate.prt", 6}});
    const CString group = Str(dir / "pair.grp");
    ASSERT_NE(frame->NestDocument().AddPartFile(group, true), nullptr);
    CPartListPage& page = frame->PartPage();
    // The group was added to the document directly and not through the page, so the grid has to be
    // refilled before its row can be made current.
    page.Refill();
    page.Grid().setCurrentCell(0, kPartName);
    tarnex::uitest::Click(Find(&page, CPartListPage::kEditPart));
    ASSERT_EQ(opened.size(), 1u);
    // Compared as paths and not as text, so a doubled separator between folders makes no
    // difference.
    EXPECT_EQ(fs::path(opened[0].ToUtf8()), fs::path(group.ToUtf8()));
}

TEST_F(NestWindows, AChangeOfGraphicsTypeRepaintsAnOpenLayoutWindow)
{
    CNestFrame* frame = Open(data / "nests" / "sample.nst");
    ASSERT_NE(frame, nullptr);
    CNestGraphFrame* graph = frame->OpenGraphWindow();
    ASSERT_NE(graph, nullptr);
    graph->show();
    QApplication::processEvents();
    // Only counts: returning false passes the event on, so the view still paints. As a QObject it
    // drops out of the viewport's filters when it is destroyed at the end of the test, before the
    // window goes.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    // Installed after the window has been shown and its events handled, so that the paints of its
    // opening are less likely to be taken for the effect of a command.
    graph->View().viewport()->installEventFilter(&counter);
    for (const int command : {tarnex::app::CMainFrame::kIdGraphicsShaded, tarnex::app::CMainFrame::kIdGraphicsSimple}) {
        counter.paints = 0;
        ASSERT_TRUE(Frame().RunCommand(command));
        // An update only asks for a paint; the paint event arrives when the event loop runs, so
        // the count is read after this call.
        QApplication::processEvents();
        EXPECT_GT(counter.paints, 0) << command;
    }
    // The loop ends with the simple graphics, so 0 shows that the last command reached the
    // settings too.
    EXPECT_EQ(Settings().GraphicsType, 0);
}

TEST_F(NestWindows, StopInTheWaitWindowEndsTheRun)
{
    CNestFrame* frame = Open(data / "nests" / "sample.nst");
    ASSERT_NE(frame, nullptr);
    CNestDocument& doc = frame->NestDocument();
    size_t placedAtStop = 0;
    // Stopped as soon as the first part shows.
    bool pressed = false;
    // An interval of 0 fires whenever events are pumped, and the run pumps them while it works.
    // That lets the handler act between two parts although OnCreateNest has not returned.
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        CNestGraphFrame* graph = frame->GraphWindow();
        if (pressed || !doc.IsRunning() || !graph || graph->View().LiveRepaints().empty())
            return;
        for (QWidget* w : QApplication::topLevelWidgets())
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (w->isVisible() && b->text() == QStringLiteral("Cancel") && !pressed) {
                    // The count is taken before the click, as the stop may close the layout window
                    // that holds it. The flag is also set first, so that a tick coming in during
                    // the click does nothing.
                    placedAtStop = graph->View().LiveRepaints().size();
                    pressed = true;
                    b->click();
                }
    });
    poll.start();
    frame->OnCreateNest();
    poll.stop();
    // Without a press the run would simply have finished, and the checks below would say nothing
    // about stopping.
    ASSERT_TRUE(pressed);
    EXPECT_FALSE(doc.IsRunning());
    EXPECT_EQ(doc.Nest().CancelRequested, 1);
    // The run ended where it was stopped, before the sample was placed, the nest has no
    // layout as before the run, and the layout window closed after saying so.
    EXPECT_GE(placedAtStop, 1u);
    // The sample asks for 22 parts in all, so fewer than 22 repaints at the press means that the
    // run was cut short.
    EXPECT_LT(placedAtStop, 22u);
    EXPECT_EQ(frame->GraphWindow(), nullptr);
    EXPECT_EQ(doc.Nest().NestValid, 0);
    EXPECT_TRUE(doc.Nest().LayoutList.IsEmpty());
    EXPECT_TRUE(AnyMessageHolds("No valid nest was found"));
}

// A run that leaves a part out says so at its end: in the status bar and in the last lines of the
// Nesting Status window, which wrap inside the list rather than run off its right side.
TEST_F(NestWindows, TheEndOfARunNamesThePartsLeftOutInTheStatusAndTheWaitWindow)
{
    CNestFrame* frame = Open(data / "nests" / "sample.nst");
    ASSERT_NE(frame, nullptr);
    CNestDocument& doc = frame->NestDocument();
    // The part takes the nest's own material so that the only question left to answer is the one
    // about its size.
    tarnex::test::WriteRectanglePart(dir / "huge.prt", 2000, 2000, doc.Nest().Material);
    CPartEntry* huge = doc.AddPartFile(Str(dir / "huge.prt"), false);
    ASSERT_NE(huge, nullptr);
    huge->Quantity = 2;
    answers.AnswerYesNo(true); // nest without the part too large for every sheet
    // Keeps the wait window open after the run so that its last lines can be read. The click on
    // Create Nest below then lasts until the handler presses Close.
    tarnex::ui::CWaitDialog::CloseWhenFinished() = false;
    QStringList lines;
    bool wraps = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (w->isVisible() && b->text() == QStringLiteral("Close") && w->windowTitle() == "Nesting Status") {
                    // Stopped before anything else, because the processEvents calls below would
                    // otherwise let the timer start this handler again from within itself.
                    poll.stop();
                    auto* list = w->findChild<QListWidget*>();
                    for (int i = 0; i < list->count(); ++i)
                        lines << list->item(i)->text();
                    list->scrollToBottom();
                    QApplication::processEvents();
                    // Pictures are written only when the variable names a folder; the checks do
                    // not depend on them.
                    if (const char* shots = std::getenv("TARNEX_SCREENSHOTS")) {
                        fs::create_directories(fs::path(shots) / "nestui");
                        w->grab().save(QString::fromStdString(
                            (fs::path(shots) / "nestui" / "run-end-left-out-offscreen.png").string()));
                    }
                    // Narrower than the longest line: it wraps.
                    w->resize(260, w->height());
                    QApplication::processEvents();
                    // Forces the rows to be laid out for the new width now; a list view may
                    // otherwise put that off, and the rectangle read below would be the old one.
                    list->doItemsLayout();
                    QListWidgetItem* last = list->item(list->count() - 1);
                    const QRect r = list->visualItemRect(last);
                    // Wrapped means that the row ends inside the viewport and is taller than one
                    // and a half lines. With a line of 16 pixels the limit is 24: a single line
                    // stays below it and two lines, at 32, pass.
                    wraps = r.right() <= list->viewport()->width() && r.height() > list->fontMetrics().height() * 3 / 2;
                    b->click();
                    // Leaves both loops at once, since the click may do away with the window whose
                    // buttons they are walking through.
                    return;
                }
    });
    poll.start();
    tarnex::uitest::Click(frame->Button(CNestFrame::kCreateNest));
    poll.stop();
    // The flag is shared by the whole process, so it is put back before the first ASSERT that
    // could leave the test early.
    tarnex::ui::CWaitDialog::CloseWhenFinished() = true;
    ASSERT_EQ(doc.Nest().NestValid, 1);
    // The next check reads the second line from the end, which needs at least two lines.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.end()[-2], QStringLiteral("2 part(s) not nested:"));
    EXPECT_EQ(lines.last(), QStringLiteral("    huge: 2 of 2, it is too large for every sheet"));
    EXPECT_TRUE(wraps);
    EXPECT_TRUE(
        Frame().statusBar()->currentMessage().endsWith(QStringLiteral("; 2 part(s) not nested: 2 huge (too large)")))
        << Frame().statusBar()->currentMessage().toStdString();
}

// Closing the Nesting Status window after the run is no stop: the status bar keeps the reason
// the run gave (here the one sheet ran out), not "stopped".
TEST_F(NestWindows, ClosingTheFinishedStatusWindowLeavesTheRunsReason)
{
    CNestFrame* frame = Open(data / "nests" / "sample.nst");
    ASSERT_NE(frame, nullptr);
    CNestDocument& doc = frame->NestDocument();
    // One sheet against 200 pieces of the first part: some are placed, so the nest is valid, and
    // the rest are left over for want of a sheet.
    doc.Nest().SheetList.GetHead()->Quantity = 1;
    doc.Nest().PartList.GetHead()->Quantity = 200;
    tarnex::ui::CWaitDialog::CloseWhenFinished() = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The button reads Cancel while the run is on, so a visible Close in this window marks the
        // finished run. Pressing it earlier would test a stop instead.
        for (QWidget* w : QApplication::topLevelWidgets())
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (w->isVisible() && b->text() == QStringLiteral("Close") && w->windowTitle() == "Nesting Status") {
                    poll.stop();
                    b->click();
                    return;
                }
    });
    poll.start();
    tarnex::uitest::Click(frame->Button(CNestFrame::kCreateNest));
    poll.stop();
    tarnex::ui::CWaitDialog::CloseWhenFinished() = true;
    ASSERT_EQ(doc.Nest().NestValid, 1);
    const QString status = Frame().statusBar()->currentMessage();
    // The number in front of the name depends on how many pieces fitted, so only the text from the
    // space onwards is compared.
    EXPECT_TRUE(status.contains(QStringLiteral(" bracket (no sheet left)")) &&
                !status.contains(QStringLiteral("stopped")))
        << status.toStdString();
}

// A run that places nothing says why with its "No valid nest" message: here every part has a
// grain direction and the only sheet has none.
TEST_F(NestWindows, ARunThatNestsNothingSaysWhichPartsItLeftOutAndWhy)
{
    CNestFrame* frame = Open(data / "nests" / "sample.nst");
    ASSERT_NE(frame, nullptr);
    CNestDocument& doc = frame->NestDocument();
    // Changes the open nest only; the sample on disk keeps its grain, so the other tests that open
    // it are not affected.
    for (CSheetEntry* sheet : doc.Nest().SheetList)
        sheet->Grain = tarnex::kGrainNone;
    answers.AnswerYesNo(true); // nest without the parts that have a grain direction
    tarnex::uitest::Click(frame->Button(CNestFrame::kCreateNest));
    EXPECT_EQ(doc.Nest().NestValid, 0);
    // The blank line is part of the searched text, which proves that the list of parts stands in
    // the same message as the refusal and not in one of its own.
    EXPECT_TRUE(AnyMessageHolds("No valid nest was found\n\n22 part(s) not nested:")) << answers.MessageTexts().back();
    EXPECT_TRUE(AnyMessageHolds("    bracket: 12 of 12, it has a grain direction and no sheet has one"))
        << answers.MessageTexts().back();
}

TEST_F(NestWindows, TheRemnantChooserPreviewsSheetsAndStillTakesAFileThatIsNone)
{
    CSheet good;
    good.SetRectangle(40, 20);
    ASSERT_EQ(good.Save(Str(dir / "good.sht")), tarnex::kStatusSuccess);
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and is complete when the dialog reads it.
    std::ofstream(dir / "junk.sht") << "not a sheet";
    Settings().SheetPreviewFlag = 1;
    tarnex::nest::CNestServices services;
    services.Settings = &Settings();
    services.PartServices = &objects.PartServices();
    tarnex::nest::ui::CRemnantSelect dialog(CString(), u"Sheet Files (*.sht) |*.sht||", services, false, &Frame());
    CModalDriver driver;
    driver.Expect<tarnex::nest::ui::CRemnantSelect>(
        [&](tarnex::nest::ui::CRemnantSelect* shown) {
            const QString folder = QString::fromStdString(dir.path().string());
            // The final false selects the file without accepting the dialog, so several choices
            // can be tried in one run. The last call of this handler omits it and thereby closes
            // the dialog.
            tarnex::uitest::ChooseFiles(shown, folder, {QStringLiteral("good.sht")}, {}, false);
            EXPECT_TRUE(shown->Model().Loaded());
            EXPECT_TRUE(shown->Preview()->HasContent());
            EXPECT_EQ(shown->Model().SizeText(), CString(u"40.000 in. x 20.000 in."));
            // Chosen right after a good sheet, so a preview or a size text left over from that one
            // would be noticed.
            tarnex::uitest::ChooseFiles(shown, {}, {QStringLiteral("junk.sht")}, {}, false);
            EXPECT_FALSE(shown->Model().Loaded());
            EXPECT_FALSE(shown->Preview()->HasContent());
            EXPECT_TRUE(shown->Model().SizeText().IsEmpty());
            // With the preview off nothing is loaded.
            Find<QCheckBox>(shown, 3195)->click();
            tarnex::uitest::ChooseFiles(shown, {}, {QStringLiteral("good.sht")}, {}, false);
            EXPECT_FALSE(shown->Model().Loaded());
            tarnex::uitest::ChooseFiles(shown, {}, {QStringLiteral("junk.sht")});
        },
        "the remnant chooser");
    EXPECT_EQ(dialog.Choose(), QDialog::Accepted);
    EXPECT_TRUE(driver.WaitUntilMet());
    ASSERT_EQ(dialog.ChosenFiles().size(), 1u);
    // A file that could not be loaded as a sheet is still returned, because the preview only
    // informs and does not decide what may be chosen.
    EXPECT_EQ(dialog.ChosenFiles().front(), Str(dir / "junk.sht"));
    EXPECT_EQ(Settings().SheetFilePath, Str(dir.path()) + u"/");
    EXPECT_EQ(Settings().SheetPreviewFlag, 0);
}

TEST_F(NestWindows, CreateNestOnTheSampleSummarisesRefusesASecondRunAndSavesAs)
{
    CNestFrame* frame = Open(data / "nests" / "sample.nst");
    ASSERT_NE(frame, nullptr) << (answers.MessageTexts().empty() ? "" : answers.MessageTexts().front());
    CNestDocument& doc = frame->NestDocument();
    bool refusedClose = false, refusedRun = false, refusedExit = false;
    // While the run pumps the events: closing the window, the program and a second run are refused.
    QTimer::singleShot(0, frame, [&] {
        // The timer was started before OnCreateNest, so it fires at the first pumping of events
        // inside the run. If no run is on by then, the three flags stay false and the checks below
        // fail.
        if (!doc.IsRunning())
            return;
        // A refused close must also leave the window unmarked as closing, or it would be taken for
        // one on its way out while the run goes on.
        refusedClose = !frame->close() && !frame->IsClosing();
        refusedExit = !Frame().close() && Frame().isVisible();
        // This second call comes from inside the first. It has to return at once with the message
        // and leave the outer run to finish, which the valid nest below confirms.
        frame->OnCreateNest();
        refusedRun = AnyMessageHolds("Stop the nest run first.");
    });
    frame->OnCreateNest();
    EXPECT_TRUE(refusedClose);
    EXPECT_TRUE(refusedExit);
    EXPECT_TRUE(refusedRun);
    ASSERT_EQ(doc.Nest().NestValid, 1) << (answers.MessageTexts().empty() ? "" : answers.MessageTexts().back());
    EXPECT_FALSE(doc.Nest().LayoutList.IsEmpty());
    EXPECT_TRUE(doc.IsModified());
    auto* caption = Find<QLabel>(&frame->SummaryPage(), CNestSummaryPage::kSheetCaption);
    EXPECT_TRUE(caption->text().startsWith(QStringLiteral("Total Sheets Used:"))) << caption->text().toStdString();

    // Each placed part repainted its own box and its margin, never the whole view.
    CNestGraphFrame* graph = frame->GraphWindow();
    ASSERT_NE(graph, nullptr);
    const std::vector<QRect>& repaints = graph->View().LiveRepaints();
    // Counts the placed pieces over all layouts, not the different parts, because a piece is
    // drawn, and so repainted, on its own.
    int placed = 0;
    for (const CNestLayout* l : doc.Nest().LayoutList)
        for (const CInstanceList* list : l->InstanceLists)
            placed += list->Instances.GetCount();
    EXPECT_GE(int(repaints.size()), placed);
    const QRect whole = graph->View().viewport()->rect();
    for (const QRect& r : repaints) {
        // Compares areas: a viewport of 800 x 600 has 480000 pixels, so a repaint must stay under
        // 120000. A repaint of the whole view, four times the limit, would fail.
        EXPECT_LT(r.width() * r.height(), whole.width() * whole.height() / 4) << r.width() << "x" << r.height();
        EXPECT_LE(r.width(), whole.width());
    }
    // The pane lists the first layout with its utilization and parts.
    EXPECT_FALSE(Find<QLabel>(graph->Pane(), CNestGraphFrame::kUtilization)->text().isEmpty());
    EXPECT_GT(graph->Parts().topLevelItemCount(), 0);
    EXPECT_EQ(graph->windowTitle().left(8), QStringLiteral("Plot of "));
    EXPECT_FALSE(graph->View().Live());
    if (const char* shots = std::getenv("TARNEX_SCREENSHOTS")) {
        fs::create_directories(fs::path(shots) / "nestui");
        graph->resize(900, 700);
        graph->ShowLayout();
        graph->grab().save(QString::fromStdString((fs::path(shots) / "nestui" / "layout-offscreen.png").string()));
        frame->resize(760, 560);
        for (const auto& [page, name] :
             {std::pair{CNestFrame::kSheetPage, "sheet-list"}, std::pair{CNestFrame::kLayoutPage, "nest-layout"},
              std::pair{CNestFrame::kSummaryPage, "summary"}}) {
            frame->Pages().SetActivePage(page);
            frame->grab().save(
                QString::fromStdString((fs::path(shots) / "nestui" / (std::string(name) + "-offscreen.png")).string()));
        }
        // Puts the window back on its first page, so that the steps below start alike with and
        // without pictures.
        frame->Pages().SetActivePage(CNestFrame::kPartPage);
    }

    const fs::path job = dir / "job.nst";
    CModalDriver driver;
    // Names no dialog type, so it takes whichever modal window comes up. The name is typed without
    // an extension, and job.nst must still appear on disk.
    driver.Expect(
        [&](QWidget* modal) {
            tarnex::uitest::ChooseFiles(modal, QString::fromStdString(dir.path().string()), {"job"});
        },
        "the save-as dialog");
    EXPECT_TRUE(frame->SaveDocumentAs());
    ASSERT_TRUE(driver.WaitUntilMet());
    ASSERT_TRUE(fs::exists(job));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.Name(), CString(u"job"));
    // Redo Cutoffs: one undo step, and the nest needs saving again.
    tarnex::uitest::Click(graph->PaneControl(CNestGraphFrame::kRedoCutoffs));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(frame->windowTitle().contains(QLatin1Char('*'))) << frame->windowTitle().toStdString();
    EXPECT_EQ(doc.Nest().LayoutList.GetHead()->UndoList.GetCount(), 1);
    // Read back from disk by the separate tool, so it shows what was saved before the cutoffs were
    // redone and does not depend on the document in memory.
    const std::string dump = Dump(job);
    EXPECT_NE(dump.find("Nest/NestValid = 1"), std::string::npos) << dump;
    for (int i = 0; i < doc.Nest().LayoutList.GetCount(); ++i)
        EXPECT_NE(dump.find("Layout[" + std::to_string(i) + "]"), std::string::npos) << dump;
}

} // namespace
