/*
 * Drives the grid nest window and the group editor as a user would, through cells, check boxes,
 * dialogs and mouse calls, then compares the screen with the document behind it. Two of the tests
 * also save the document, look for the expected lines in a dump of the file and open it again, so
 * a value has to survive the whole way from window to disk and back. Dialogs that block are
 * answered by a driver or a callback, which must be in place before the call that opens them.
 */
#include "nest/Nest.h"
#include "nestui/GridPartListModel.h"
#include "nestui/GroupDocument.h"
#include "nestui/ui/GridPartListPage.h"
#include "nestui/ui/GroupBar.h"
#include "nestui/ui/GroupEdit.h"
#include "nestui/ui/GroupFrame.h"
#include "nestui/ui/GroupView.h"
#include "nestui/ui/NestGraphFrame.h"
#include "platform/ui/DialogBase.h"
#include "platform/ui/GridList.h"
#include "tests/nestui/ui/NestWindowFixture.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QSpinBox>
#include <QStatusBar>

#include <cstdlib>
#include <regex>

using namespace tarnex::nestui;
using namespace tarnex::nestui::ui;
namespace fs = std::filesystem;
using tarnex::uitest::CModalDriver;
using tarnex::uitest::Find;

namespace {

// Adds the helpers the tests share: saving under a new name, taking optional pictures and finding
// the pixel for a drawing point.
class GridGroupWindows : public tarnex::test::NestWindowFixture {
protected:
    // Meant for a document that has no file yet, since the save-as dialog is expected to appear.
    // The name is given without an ending, and the tests find the files as pattern.grd and
    // pair.grp.
    void SaveAs(tarnex::ui::CDocFrame& frame, const char* name)
    {
        CModalDriver driver;
        // SaveDocument does not return while the dialog is open, so the answer has to be arranged
        // first.
        driver.Expect(
            [&](QWidget* modal) {
                tarnex::uitest::ChooseFiles(modal, QString::fromStdString(dir.path().string()), {name});
            },
            "the save-as dialog");
        EXPECT_TRUE(frame.SaveDocument());
        // Shows that the dialog really came up; a save that skipped it would fail here.
        EXPECT_TRUE(driver.WaitUntilMet());
    }
    // Pictures are taken only when TARNEX_SCREENSHOTS names a directory. The result of the save is
    // not checked, so a picture that cannot be written fails no test.
    static void Shot(QWidget& window, const char* name)
    {
        if (const char* shots = std::getenv("TARNEX_SCREENSHOTS")) {
            fs::create_directories(fs::path(shots) / "nestui");
            window.grab().save(QString::fromStdString((fs::path(shots) / "nestui" / name).string()));
        }
    }
    // The device point of a drawing point in the view.
    static QPoint At(CGroupView& view, double x, double y)
    {
        return view.ToDevice(view.Mapping().ToLogical(x, y)).toPoint();
    }
};

// Follows one plate from typed cells through the nest and its layout to the saved file and back.
TEST_F(GridGroupWindows, NewGridNestTakesAGridPartAndCreateNestLaysOutItsPattern)
{
    ASSERT_TRUE(Frame().RunCommand(tarnex::app::CMainFrame::kIdNewGridNest));
    CNestFrame* frame = LastNestWindow();
    ASSERT_NE(frame, nullptr);
    CNestDocument& doc = frame->NestDocument();
    EXPECT_EQ(doc.Nest().GridNest, 1);
    ASSERT_NE(frame->GridPartPage(), nullptr);
    ASSERT_EQ(frame->Pages().PageCount(), 2);
    EXPECT_EQ(frame->Pages().PageTitle(0), QStringLiteral("Part List"));
    EXPECT_EQ(frame->Pages().PageTitle(1), QStringLiteral("Cut Sequence"));
    CGridPartListPage& page = *frame->GridPartPage();
    page.AddFiles({Str(data / "parts" / "plate.prt")});
    ASSERT_EQ(page.Grid().rowCount(), 1);

    // Typed cells: a length that is no number is refused and the cell shows the stored value.
    tarnex::ui::CGridList& grid = page.Grid();
    // Setting the item's text takes the same path as a finished edit: the page checks it at once,
    // so the message and the cell can be read on the next line.
    const auto type = [&](int column, const char* text) { grid.item(0, column)->setText(QString::fromUtf8(text)); };
    type(kGridXInc, "six");
    EXPECT_EQ(answers.MessageTexts().back(), "Enter a number.");
    EXPECT_EQ(grid.item(0, kGridXInc)->text(), QStringLiteral("0.000"));
    // Zero lies just under the lowest allowed count of 1.
    type(kGridRows, "0");
    EXPECT_EQ(answers.MessageTexts().back(), "Enter an integer between 1 and 999.");
    // The page rewrites an accepted number with three decimals, so "30" reads back as "30.000".
    type(kGridXLoc, "30");
    type(kGridYLoc, "20");
    type(kGridRows, "2");
    type(kGridCols, "3");
    type(kGridXInc, "6");
    type(kGridYInc, "4");
    EXPECT_EQ(grid.item(0, kGridXLoc)->text(), QStringLiteral("30.000"));
    // Brings the name column back into view for the picture below.
    grid.scrollToItem(grid.item(0, kGridName));
    // Read from the nest rather than the grid, to show that the typed values reached the document.
    const CGridPartEntry& entry = *doc.Nest().GridPartList.GetHead();
    EXPECT_EQ(entry.Cols, 3);
    EXPECT_FLOAT_EQ(entry.XInc, 6.0f);
    // The sheet size is written straight into the nest and has to be there before Create Nest
    // runs.
    doc.Nest().SheetXDim = 40;
    doc.Nest().SheetYDim = 30;
    frame->resize(760, 480);
    Shot(*frame, "grid-part-list-offscreen.png");

    frame->OnCreateNest();
    // A failure prints the last message shown. The empty case is handled apart because back() on
    // an empty list is undefined.
    ASSERT_EQ(doc.Nest().NestValid, 1) << (answers.MessageTexts().empty() ? "" : answers.MessageTexts().back());
    ASSERT_EQ(doc.Nest().LayoutList.GetCount(), 1);
    const CNestLayout& layout = *doc.Nest().LayoutList.GetHead();
    ASSERT_EQ(layout.InstanceLists.GetCount(), 1);
    // Two rows times three columns make six instances, all held in the one instance list.
    EXPECT_EQ(layout.InstanceLists.GetHead()->Instances.GetCount(), 6);
    // The sample plate is saved without its area: the layout still counts what it covers.
    EXPECT_GT(layout.PartArea, 6 * 10.0);
    CNestGraphFrame* graph = frame->GraphWindow();
    ASSERT_NE(graph, nullptr);
    graph->resize(900, 700);
    graph->ShowLayout();
    Shot(*graph, "grid-layout-offscreen.png");

    SaveAs(*frame, "pattern");
    const fs::path saved = dir / "pattern.grd";
    ASSERT_TRUE(fs::exists(saved));
    const std::string dump = Dump(saved);
    EXPECT_NE(dump.find("Nest/GridNest = 1"), std::string::npos) << dump;
    // The line holds rows, columns, X step and Y step in that order, so swapped values would be
    // noticed.
    EXPECT_NE(dump.find("angle 0 grid 2 3 step 6 4"), std::string::npos) << dump;
    // The file opens again on the grid pages.
    frame->CloseWithoutAsking();
    CNestFrame* again = Open(saved);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->GridPartPage(), nullptr);
    EXPECT_EQ(again->GridPartPage()->Grid().item(0, kGridCols)->text(), QStringLiteral("3"));
}

// Follows a group from plain to structured, then through a drag with a turn, to the saved file and
// back.
TEST_F(GridGroupWindows, ANewStructuredGroupIsDraggedTurnedAndSaved)
{
    ASSERT_TRUE(Frame().Files().New(kGroupTemplateId));
    CGroupFrame* frame = LastGroupWindow();
    ASSERT_NE(frame, nullptr);
    CGroupDocument& doc = frame->GroupDocument();
    // A plain group shows its pane alone, without the status bar, and the window cannot grow.
    EXPECT_TRUE(frame->StatusBar()->isHidden());
    EXPECT_TRUE(frame->View().isHidden());
    // Asks for far more than a plain group may have; the width must stay under 700.
    frame->resize(2000, 1500);
    EXPECT_LT(frame->width(), 700);

    Find<QCheckBox>(&frame->Bar(), CGroupBar::kStructured)->click();
    ASSERT_EQ(doc.Group().Structured, 1);
    EXPECT_FALSE(frame->StatusBar()->isHidden());
    EXPECT_GE(frame->width(), frame->DefaultSize().width()); // room for the drawing again
    EXPECT_EQ(Find<QCheckBox>(&frame->Bar(), CGroupBar::kSpanSheets)->text(),
              QStringLiteral("Break up group if necessary"));
    frame->resize(900, 560);
    // Replaces the dialog for choosing members. The order of the files fixes the indexes used
    // below: the bracket is member 0 and the plate member 1.
    frame->ChooseMembers = [&](CGroupFrame::CMemberChoice& choice, bool add, const CString&, int) {
        EXPECT_TRUE(add);
        choice.Files = {Str(data / "parts" / "bracket.prt"), Str(data / "parts" / "plate.prt")};
        return true;
    };
    // The question comes up inside OnAdd, so the answer has to be ready before it.
    answers.AnswerYesNo(true); // the plate's material differs from the bracket's
    frame->OnAdd();
    ASSERT_EQ(doc.MemberCount(), 2);

    // The plate lies on the bracket: a click on it takes the smaller part.
    CGroupView& view = frame->View();
    const CGroupEntry& plate = *doc.Member(1);
    const double px = plate.X + 4.0, py = plate.Y + 1.5; // inside the plate, beside its hole
    // A copy, because plate refers to the live member, whose X changes with the drag.
    const float startX = plate.X;
    view.Press(At(view, px, py));
    // The view and the bar each keep a selection, and a press in the view must set both.
    EXPECT_EQ(view.Selected(), 1);
    EXPECT_EQ(frame->Bar().SelectedMember(), 1);
    // The dragged part is drawn as one overlay item while the button is down; Release must leave
    // none behind.
    EXPECT_EQ(view.OverlayItems().size(), 1u);
    // First a plain drag of 2 in X, then 1 in Y with Alt and Shift, which leaves the plate at 30
    // degrees.
    view.MoveTo(At(view, px + 2, py), Qt::NoModifier);
    view.MoveTo(At(view, px + 2, py + 1), Qt::AltModifier | Qt::ShiftModifier);
    view.Release();
    EXPECT_TRUE(view.OverlayItems().empty());
    EXPECT_NEAR(doc.Member(1)->Angle, 30, 1e-4);
    EXPECT_GT(doc.Member(1)->X, startX);
    EXPECT_TRUE(doc.IsModified());
    Shot(*frame, "group-editor-offscreen.png");

    SaveAs(*frame, "pair");
    const fs::path saved = dir / "pair.grp";
    ASSERT_TRUE(fs::exists(saved));
    const std::string dump = Dump(saved);
    EXPECT_NE(dump.find("Group/Structured = 1"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Group/Count = 2"), std::string::npos) << dump;
    EXPECT_TRUE(std::regex_search(dump, std::regex("Entry\\[0\\] = .*bracket\\.prt x1 at 0 0 angle 0 mirror 0")))
        << dump;
    // The position is left open, since the drag went through whole pixels and its end depends on
    // the scale; the angle must be exactly 30 in the file.
    EXPECT_TRUE(std::regex_search(dump, std::regex("Entry\\[1\\] = .*plate\\.prt x1 at .* angle 30 mirror 0"))) << dump;

    // The file opens again in the editor with its members listed.
    frame->CloseWithoutAsking();
    Frame().OpenDocumentFile(Str(saved));
    CGroupFrame* again = LastGroupWindow();
    ASSERT_NE(again, nullptr);
    // The closed window must no longer be the one LastGroupWindow gives.
    ASSERT_NE(again, frame);
    EXPECT_EQ(again->GroupDocument().MemberCount(), 2);
}

// Goes through the real dialog, where the other group test replaces it by a callback.
TEST_F(GridGroupWindows, AddEditPartTakesTheFileAndTheQuantityOfAPlainGroup)
{
    ASSERT_TRUE(Frame().Files().New(kGroupTemplateId));
    CGroupFrame* frame = LastGroupWindow();
    ASSERT_NE(frame, nullptr);
    Settings().PartPreviewFlag = 1;
    CModalDriver driver;
    driver.Expect(
        [&](QWidget* modal) {
            EXPECT_EQ(modal->windowTitle(), QStringLiteral("Add/Edit Part"));
            auto* quantity = Find<QSpinBox>(modal, CGroupEdit::kQuantity);
            EXPECT_TRUE(quantity->isEnabled());
            quantity->setValue(3);
            // The last argument leaves the dialog open after the file is chosen, so its labels can
            // be read before accept ends it.
            tarnex::uitest::ChooseFiles(modal, QString::fromStdString((data / "parts").string()), {"flange.prt"}, {},
                                        false);
            // The labels are filled some time after the choice; reading them at once could find
            // them empty.
            tarnex::uitest::WaitFor([&] { return !Find<QLabel>(modal, CGroupEdit::kMaterial)->text().isEmpty(); });
            EXPECT_EQ(Find<QLabel>(modal, CGroupEdit::kMaterial)->text(), QStringLiteral("Aluminium"));
            EXPECT_EQ(Find<QLabel>(modal, CGroupEdit::kSize)->text(), QStringLiteral("6.000 in. x 6.000 in."));
            modal->resize(900, 520);
            Shot(*modal, "group-add-part-offscreen.png");
            // Ends the dialog, and with that lets OnAdd return.
            qobject_cast<QDialog*>(modal)->accept();
        },
        "the Add/Edit Part dialog");
    frame->OnAdd();
    ASSERT_TRUE(driver.WaitUntilMet());
    ASSERT_EQ(frame->GroupDocument().MemberCount(), 1);
    EXPECT_EQ(frame->GroupDocument().Member(0)->Quantity, 3);
    EXPECT_NE(frame->GroupDocument().Member(0)->Name.ToUtf8().find("flange.prt"), std::string::npos);
}

} // namespace
