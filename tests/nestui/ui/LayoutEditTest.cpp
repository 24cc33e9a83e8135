/*
 * Drives the layout window of a nest program with synthetic mouse and key events, then checks the
 * nest data, the window's modes and the pixels drawn. Nest() opens the sample file, runs the
 * nesting and shows the layout window, and the tests build on the frame and graph pointers it
 * leaves in the fixture. PointOn() turns a part into a pixel, Mouse() and Key() deliver input
 * there, and CountColour() looks for pen colours in a grabbed picture. The last two tests follow
 * the same layouts into print, as preview ink and as a PDF read back by command-line tools.
 * Pictures are saved only when TARNEX_SCREENSHOTS is set.
 */
#include "nest/Nest.h"
#include "nestui/LayoutEditor.h"
#include "nestui/NestDocument.h"
#include "nestui/ui/CutSequencePage.h"
#include "nestui/ui/NestGraphFrame.h"
#include "nestui/ui/NestGraphView.h"
#include "part/Part.h"
#include "tests/nestui/ui/NestWindowFixture.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/PrintPreviewInk.h"
#include "tests/support/ui/WidgetDriving.h"
#include "platform/StatusCodes.h"

#include <QApplication>
#include <QMdiArea>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPageSize>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <regex>
#include <sstream>

using namespace tarnex::nestui;
using namespace tarnex::nestui::ui;
namespace fs = std::filesystem;

namespace {

// The sample nest after Create Nest, its layout window shown at a fixed size.
struct LayoutEditing : tarnex::test::NestWindowFixture {
    // Both pointers stay null until Nest() has run. GoogleTest builds a new fixture for each test,
    // so neither carries over from one test to the next.
    CNestFrame* frame = nullptr;
    CNestGraphFrame* graph = nullptr;

    // An ASSERT here returns from this function only, not from the test. Callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE, because otherwise a failed open would let them run on into null
    // pointers.
    void Nest()
    {
        frame = Open(data / "nests" / "sample.nst");
        ASSERT_NE(frame, nullptr);
        frame->OnCreateNest();
        ASSERT_EQ(frame->NestDocument().Nest().NestValid, 1);
        graph = frame->GraphWindow();
        ASSERT_NE(graph, nullptr);
        // The size is fixed before the layout is shown and the events are processed after, so the
        // mapping between sheet and pixels is settled when a test asks for device points.
        graph->resize(900, 700);
        graph->ShowLayout();
        QApplication::processEvents();
    }
};

// Sends one left-button event straight to the target and handles it before returning. The buttons
// argument is the state after the event: the left button for a press or a drag move, none for a
// release.
void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Qt reports no causing button for a move; what is held during a drag is told by buttons
    // alone.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

// Sends a key press without a release. It goes to the given widget whether or not that widget has
// the focus, so it proves nothing about where real keys would land.
void Key(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
}

// A device point inside the instance's outline, where the editor finds it.
bool PointOn(CNestGraphView& view, const CPartInstance& instance, QPoint& device)
{
    // Tries a grid of 19 by 19 points inside the part's bounding box, leaving out its edges. With
    // XLoc 10 and Length 4, x runs from 10.2 to 13.8 in steps of 0.2.
    for (int i = 1; i < 20; ++i)
        for (int j = 1; j < 20; ++j) {
            const double x = instance.XLoc + instance.Length * i / 20.0;
            const double y = instance.YLoc + instance.Height * j / 20.0;
            // A point of the box may lie outside the outline or on another part, so the editor's
            // own hit test decides.
            if (view.Editor().FindInstanceAt(x, y).Instance != &instance)
                continue;
            // Rounding to a whole pixel moves the point a little. It is therefore mapped back and
            // tested again, since near an outline the rounded pixel can miss the part. The output
            // may be written for a candidate that then fails, so it counts only when the function
            // returns true.
            device = view.ToDevice(view.Mapping().ToLogical(x, y)).toPoint();
            double mx = 0, my = 0;
            view.ScreenToModel(device, mx, my);
            if (view.Editor().FindInstanceAt(mx, my).Instance == &instance)
                return true;
        }
    return false;
}

// Counts the pixels that match a colour exactly; blended pixels at the edge of a smoothed line are
// not counted.
int CountColour(const QImage& image, uint32_t bgr)
{
    // The pen colour holds red in its lowest byte, while QRgb holds blue there. For example
    // 0xFF8000 becomes red 0, green 128, blue 255. The alpha byte is masked off in the comparison
    // below, because qRgb sets it and the picture's may differ.
    const QRgb wanted = qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF);
    return n;
}

// One long session on a single layout, where the order of the steps matters: the undo count relies
// on the drag being the first change, and the trim needs both cutoffs placed before it.
TEST_F(LayoutEditing, ClickDragDeleteUndoCopyAndCutoffsOnTheSampleNest)
{
    Settings().GraphicsType = 0;
    ASSERT_NO_FATAL_FAILURE(Nest());
    CNestDocument& doc = frame->NestDocument();
    CNestGraphView& view = graph->View();
    QWidget* port = view.viewport();
    CNestLayout* layout = graph->Model().CurrentLayout();
    ASSERT_NE(layout, nullptr);
    const int before = layout->CountInstances();
    CPartInstance* target = layout->InstanceLists.GetHead()->Instances.GetHead();
    QPoint at;
    ASSERT_TRUE(PointOn(view, *target, at));

    // A click selects the part, which is drawn with the selection pen.
    Mouse(port, QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(port, QEvent::MouseButtonRelease, at, Qt::NoButton);
    ASSERT_EQ(view.Editor().Selection().size(), 1u);
    EXPECT_EQ(view.Editor().Selection()[0].Instance, target);
    EXPECT_GT(CountColour(port->grab().toImage(), view.Pens().EditSelection.Colour), 10);

    // A drag shows its outlines in the overlay while it runs, none after, and leaves one undo step.
    const double x0 = target->XLoc;
    // Five moves of 4 pixels each end 20 pixels to the right, and the release below comes at that
    // same point. Events are processed after each move so that the overlay is updated while the
    // button is still held.
    Mouse(port, QEvent::MouseButtonPress, at, Qt::LeftButton);
    for (int k = 1; k <= 5; ++k) {
        Mouse(port, QEvent::MouseMove, at + QPoint(4 * k, 0), Qt::LeftButton);
        QApplication::processEvents();
    }
    // Counts the overlay items that have points and use the dragging pen. It reads the overlay
    // anew on each call, so the same check serves during the drag and after it.
    const auto dragging = [&] {
        int n = 0;
        for (const tarnex::ui::COverlayItem& item : view.OverlayItems())
            n += item.Pen.Colour == view.Pens().DraggingColour && !item.Points.empty();
        return n;
    };
    EXPECT_EQ(dragging(), 1);
    EXPECT_GT(CountColour(port->grab().toImage(), view.Pens().DraggingColour), 10);
    EXPECT_EQ(view.DragPictures(), 1) << "one picture of the layout for the whole drag";
    // Taken before the release, while the dragged outline is still on the screen.
    if (const char* shots = std::getenv("TARNEX_SCREENSHOTS")) {
        fs::create_directories(fs::path(shots) / "nestui");
        graph->grab().save(QString::fromStdString((fs::path(shots) / "nestui" / "layout-drag-offscreen.png").string()));
    }
    Mouse(port, QEvent::MouseButtonRelease, at + QPoint(20, 0), Qt::NoButton);
    EXPECT_EQ(dragging(), 0);
    EXPECT_GT(target->XLoc, x0);
    // A count of one also shows that the selecting click before the drag left no step of its own.
    EXPECT_EQ(layout->UndoList.GetCount(), 1);
    EXPECT_TRUE(doc.IsModified());

    // Delete, then Ctrl+Z: the part is back, and saved.
    const int id = target->Id;
    // From here the part is known by its id and target is fetched again below, so nothing relies
    // on Undo bringing back the same object.
    Key(&view, Qt::Key_Delete);
    EXPECT_EQ(layout->CountInstances(), before - 1);
    Key(&view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(layout->CountInstances(), before);
    const fs::path job = dir / "edited.nst";
    ASSERT_EQ(doc.Save(Str(job)), tarnex::kStatusSuccess);
    const std::string dump = Dump(job);
    // The text around the id bounds it on both sides, so that id 1 does not match a line for part
    // 12.
    EXPECT_TRUE(std::regex_search(dump, std::regex("Layout\\[0\\]/InstanceList\\[\\d+\\]/PartInstance\\[\\d+\\] = " +
                                                   std::to_string(id) + " seq ")))
        << dump;

    // Copy adds one.
    target = layout->InstanceLists.GetHead()->Instances.GetHead();
    // The copy command works on the selection, so the part is found and clicked afresh after the
    // delete and undo.
    ASSERT_TRUE(PointOn(view, *target, at));
    Mouse(port, QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(port, QEvent::MouseButtonRelease, at, Qt::NoButton);
    ASSERT_TRUE(view.Commands().Run(kIdCopyParts));
    EXPECT_EQ(layout->CountInstances(), before + 1);

    // A cutoff placed parallel to X across one placed parallel to Y, then trimmed right of the
    // crossing: what is left ends on the crossing.
    doc.Nest().NestParms->DivideSkeleton = 1;
    // Clearing the layout's own cutoffs first keeps the searches below, which go by position, from
    // matching a line that was there before.
    ASSERT_TRUE(view.Commands().Run(kIdDeleteCutoffsLayout));
    const auto device = [&](double x, double y) { return view.ToDevice(view.Mapping().ToLogical(x, y)).toPoint(); };
    const auto click = [&](double x, double y) {
        Mouse(port, QEvent::MouseButtonPress, device(x, y), Qt::LeftButton);
        Mouse(port, QEvent::MouseButtonRelease, device(x, y), Qt::NoButton);
    };
    // Halfway along the sheet and half a unit inside its far edge. For a sheet of 48 by 36 this is
    // the point (24, 35.5).
    const double cx = layout->SheetLength / 2, fy = layout->SheetWidth - 0.5;
    ASSERT_TRUE(view.Commands().Run(kIdCutoffParallelY));
    click(cx, fy);
    ASSERT_TRUE(view.Commands().Run(kIdCutoffParallelX));
    // The same point as for the first line, so the two cutoffs cross there. Placing goes on after
    // a click, and Escape ends it.
    click(cx, fy);
    Key(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.Editor().Placing());
    // Finds a level cutoff near fy that reaches more than 0.5 past cx on both sides; with cx at 24
    // it must start before 23.5 and end after 24.5. The 0.05 allows for the click being rounded to
    // a pixel. Ends are compared by min and max, so the direction of the line does not matter. The
    // list is searched anew on each call.
    const auto horizontalThrough = [&]() -> const CCutoff* {
        for (const CCutoff* c : layout->Cutoffs)
            if (std::fabs(c->StartY - c->EndY) < 0.001 && std::fabs(c->StartY - fy) < 0.05 &&
                std::min(c->StartX, c->EndX) < cx - 0.5 && std::max(c->StartX, c->EndX) > cx + 0.5)
                return c;
        return nullptr;
    };
    // The line across stands where the layout put it, clear of the parts' kerf.
    double vx = -1;
    // Looks for an upright line that spans fy. The starting value of -1 stands for none found,
    // which the assertion after the loop catches.
    for (const CCutoff* c : layout->Cutoffs)
        if (std::fabs(c->StartX - c->EndX) < 0.001 && std::min(c->StartY, c->EndY) < fy &&
            std::max(c->StartY, c->EndY) > fy)
            vx = c->StartX;
    ASSERT_GT(vx, 0);
    const CCutoff* across = horizontalThrough();
    ASSERT_NE(across, nullptr) << layout->Cutoffs.GetCount() << " cutoffs";
    // The ends are copied as numbers before the trim, because the cutoff that across points to may
    // not outlive it.
    const double low = std::min(across->StartX, across->EndX);
    const double high = std::max(across->StartX, across->EndX);
    ASSERT_TRUE(view.Commands().Run(kIdTrimCutoff));
    // Clicks one unit right of the crossing, or halfway to the line's end if less than two units
    // remain. With vx 24 and high 48 that is 25; with high 25 it is 24.5, still on the piece to be
    // removed.
    click(std::min(vx + 1, (vx + high) / 2), fy);
    EXPECT_EQ(horizontalThrough(), nullptr);
    bool trimmed = false;
    // The left end must not have moved and the right end must lie on the crossing. The check above
    // alone would also pass if the whole line had been deleted.
    for (const CCutoff* c : layout->Cutoffs)
        if (std::fabs(c->StartY - fy) < 0.05 && std::fabs(std::min(c->StartX, c->EndX) - low) < 0.001)
            trimmed = std::fabs(std::max(c->StartX, c->EndX) - vx) < 0.001;
    // Gathered only for the failure message.
    std::string cutoffs;
    for (const CCutoff* c : layout->Cutoffs)
        cutoffs += std::to_string(c->StartX) + "," + std::to_string(c->StartY) + " - " + std::to_string(c->EndX) + "," +
                   std::to_string(c->EndY) + "\n";
    EXPECT_TRUE(trimmed) << "from " << low << " to " << high << " across " << cx << "\n" << cutoffs;

    // A cutoff picked by a click goes with the cutoffs Redo Cutoffs replaces.
    Key(&view, Qt::Key_Escape);
    // Just inside the left end of the piece that is left. Escape comes first so that the click
    // picks the line instead of trimming it.
    click(low + 0.25, fy);
    ASSERT_NE(view.Editor().SelectedCutoff(), nullptr);
    tarnex::uitest::Click(graph->PaneControl(CNestGraphFrame::kRedoCutoffs));
    // The selection is a pointer to a cutoff, so it has to be dropped when the cutoffs are
    // replaced.
    EXPECT_EQ(view.Editor().SelectedCutoff(), nullptr);
}

TEST_F(LayoutEditing, ResequenceByThreeClicksThenAnimateAndPause)
{
    ASSERT_NO_FATAL_FAILURE(Nest());
    CNestGraphView& view = graph->View();
    CNestLayout* layout = graph->Model().CurrentLayout();
    ASSERT_NE(layout, nullptr);
    tarnex::uitest::Click(graph->PaneControl(CNestGraphFrame::kSequencing));
    ASSERT_EQ(graph->Mode(), CNestGraphFrame::kModeSequencing);
    // isVisibleTo asks whether the pane would show along with the window, so the answer does not
    // depend on the window being on the screen.
    EXPECT_FALSE(graph->Pane()->isVisibleTo(graph));
    EXPECT_TRUE(graph->SequencePane()->isVisibleTo(graph));
    // This button works both ways: it starts the resequencing here and ends it when clicked again
    // below.
    tarnex::uitest::Click(graph->SequenceControl(CNestGraphFrame::kResequence));
    ASSERT_EQ(graph->Mode(), CNestGraphFrame::kModeResequencing);
    EXPECT_EQ(qobject_cast<QLabel*>(graph->SequenceControl(CNestGraphFrame::kPrompt))->text(),
              QStringLiteral("Select part #1."));
    // Three parts from the end of the list get 1 to 3.
    std::vector<CPartInstance*> picked;
    for (CInstanceList* list : layout->InstanceLists)
        for (CPartInstance* i : list->Instances)
            picked.push_back(i);
    ASSERT_GE(picked.size(), 3u);
    // Takes the parts in reverse list order, for five parts those at 4, 3 and 2, so numbers that
    // merely follow the list would not pass. The new list is built in full before it replaces the
    // old one.
    picked = {picked[picked.size() - 1], picked[picked.size() - 2], picked[picked.size() - 3]};
    for (CPartInstance* i : picked) {
        QPoint at;
        ASSERT_TRUE(PointOn(view, *i, at));
        Mouse(view.viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(view.viewport(), QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
    EXPECT_EQ(picked[0]->Sequence, 1);
    EXPECT_EQ(picked[1]->Sequence, 2);
    EXPECT_EQ(picked[2]->Sequence, 3);
    // One number is used up for each click, not one each for press and release.
    EXPECT_EQ(graph->Clicks().NextNumber(), 4);

    // Back to sequencing, then the animation runs on its timer until Pause shows the whole order.
    tarnex::uitest::Click(graph->SequenceControl(CNestGraphFrame::kResequence));
    ASSERT_EQ(graph->Mode(), CNestGraphFrame::kModeSequencing);
    qobject_cast<QSlider*>(graph->SequenceControl(CNestGraphFrame::kSpeed))->setValue(0);
    tarnex::uitest::Click(graph->SequenceControl(CNestGraphFrame::kStart));
    ASSERT_EQ(graph->Mode(), CNestGraphFrame::kModeAnimating);
    // Waits at most 200 times 10 ms, about two seconds, and stops as soon as ten steps are drawn.
    // qWait runs the event loop, without which the animation's timer would not fire.
    for (int k = 0; k < 200 && graph->Animation().StepsDrawn() < 10; ++k)
        QTest::qWait(10);
    EXPECT_GE(graph->Animation().StepsDrawn(), 10);
    EXPECT_TRUE(graph->Animation().Running());
    if (const char* shots = std::getenv("TARNEX_SCREENSHOTS")) {
        fs::create_directories(fs::path(shots) / "nestui");
        graph->grab().save(
            QString::fromStdString((fs::path(shots) / "nestui" / "layout-animation-offscreen.png").string()));
    }
    tarnex::uitest::Click(graph->SequenceControl(CNestGraphFrame::kPause));
    EXPECT_EQ(graph->Mode(), CNestGraphFrame::kModeSequencing);
    EXPECT_FALSE(graph->Animation().Running());
    tarnex::uitest::Click(graph->SequenceControl(CNestGraphFrame::kPartList));
    EXPECT_EQ(graph->Mode(), CNestGraphFrame::kModeLayouts);
    EXPECT_TRUE(graph->Pane()->isVisibleTo(graph));

    // A new run while the order is animated goes back to the layout list first.
    tarnex::uitest::Click(graph->PaneControl(CNestGraphFrame::kSequencing));
    tarnex::uitest::Click(graph->SequenceControl(CNestGraphFrame::kStart));
    ASSERT_EQ(graph->Mode(), CNestGraphFrame::kModeAnimating);
    // The layout and picked pointers belong to the run before this one and are not used after it.
    frame->OnCreateNest();
    EXPECT_EQ(graph->Mode(), CNestGraphFrame::kModeLayouts);
    EXPECT_FALSE(graph->Animation().Running());
    // Gives a timer tick left over from the stopped animation the chance to arrive before the
    // window is checked.
    QTest::qWait(30);
    EXPECT_TRUE(graph->View().Editor().Selection().empty());
}

// The cut-sequence tab edits the nest in place: a typed value is taken when its field is left,
// a refused one stops Save, a change of units converts what was typed, and a choice stops the
// animation of the layout window.
TEST_F(LayoutEditing, TheCutSequenceTabTakesTypedValuesAndItsChoicesStopTheAnimation)
{
    ASSERT_NO_FATAL_FAILURE(Nest());
    CNestDocument& doc = frame->NestDocument();
    // A reference to the nest's own parameters, so the checks below see what the page has stored.
    CNestParms& p = *doc.Nest().NestParms;
    ASSERT_TRUE(frame->Pages().SetActivePage(CNestFrame::kSequencePage));
    CCutSequencePage& page = frame->SequencePage();
    EXPECT_EQ(frame->Pages().PageTitle(CNestFrame::kSequencePage), QStringLiteral("Cut Sequence"));
    auto* divide = tarnex::uitest::Find<QAbstractButton>(&page, kIdDivideSkeleton);
    // A click toggles the button, so it is clicked only when off; either way the option is on
    // afterwards.
    if (!divide->isChecked())
        tarnex::uitest::Click(divide);
    ASSERT_EQ(p.DivideSkeleton, 1);
    ASSERT_TRUE(page.Control(kIdSheetEdge)->isEnabled());

    auto* sheetEdge = tarnex::uitest::Find<QLineEdit>(&page, kIdSheetEdge);
    tarnex::uitest::TypeInto(sheetEdge, QStringLiteral("0.5"));
    // Stands for the user leaving the field, which is when the typed value is taken.
    emit sheetEdge->editingFinished();
    EXPECT_FLOAT_EQ(p.SheetEdgeDist, 0.5f);

    // A refused part-edge distance keeps the file unwritten and the page current.
    const fs::path job = dir / "seq.nst";
    tarnex::uitest::TypeInto(tarnex::uitest::Find<QLineEdit>(&page, kIdPartEdge), QStringLiteral("0.3"));
    // The test emits no editingFinished this time, so Save itself has to collect the typed text
    // and refuse it before it creates the file.
    EXPECT_NE(doc.Save(Str(job)), tarnex::kStatusSuccess);
    EXPECT_FALSE(fs::exists(job));
    tarnex::uitest::TypeInto(tarnex::uitest::Find<QLineEdit>(&page, kIdPartEdge), QStringLiteral("0.2"));
    EXPECT_EQ(doc.Save(Str(job)), tarnex::kStatusSuccess);
    EXPECT_FLOAT_EQ(p.PartEdgeDist, 0.2f);

    // Typed in inches, then shown in millimetres: the value was stored before the switch.
    tarnex::uitest::TypeInto(tarnex::uitest::Find<QLineEdit>(&page, kIdSheetEdge), QStringLiteral("1"));
    // The field still holds an unfinished entry here, and the switch must store it before
    // rewriting the text. If it did not, the parameter would still be 0.5 from above. The stored
    // value stays in inches; only the display changes, 1 times 25.4 giving 25.40.
    frame->SetInchUnits(false);
    EXPECT_FLOAT_EQ(p.SheetEdgeDist, 1.0f);
    EXPECT_EQ(tarnex::uitest::Find<QLineEdit>(&page, kIdSheetEdge)->text(), QStringLiteral("25.40"));
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("units%1").arg(kIdSheetEdge))->text(), QStringLiteral("mm."));
    frame->SetInchUnits(true);

    // A choice while the order is animated stops the animation.
    tarnex::uitest::Click(graph->PaneControl(CNestGraphFrame::kSequencing));
    tarnex::uitest::Click(graph->SequenceControl(CNestGraphFrame::kStart));
    ASSERT_EQ(graph->Mode(), CNestGraphFrame::kModeAnimating);
    auto* style = tarnex::uitest::Find<QComboBox>(&page, kIdCutStyle);
    // As the user picks an item.
    style->setCurrentIndex((style->currentIndex() + 1) % style->count());
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it itself.
    emit style->activated(style->currentIndex());
    EXPECT_EQ(p.CutStyle, style->currentIndex());
    EXPECT_EQ(graph->Mode(), CNestGraphFrame::kModeSequencing);
    EXPECT_FALSE(graph->Animation().Running());
    EXPECT_EQ(doc.Nest().NestValid, 1) << "the options keep the layouts";
    if (const char* shots = std::getenv("TARNEX_SCREENSHOTS")) {
        fs::create_directories(fs::path(shots) / "nestui");
        frame->resize(760, 560);
        frame->grab().save(
            QString::fromStdString((fs::path(shots) / "nestui" / "cut-sequence-offscreen.png").string()));
    }
}

// The main window's Undo and Redo follow the active layout's steps; Edit Part(s) opens the
// selected part's file in its window.
TEST_F(LayoutEditing, MainUndoFollowsTheLayoutAndEditPartsOpensThePartFile)
{
    std::vector<CString> opened;
    // Records the path instead of opening a window. The lambda holds opened by reference, so that
    // vector has to outlive the calls made to it.
    Frame().Files().RegisterOpener(106, [&](const CString& path) {
        opened.push_back(path);
        return true;
    });
    ASSERT_NO_FATAL_FAILURE(Nest());
    // The main window's Undo follows the active window, so the layout window is made active before
    // the states are read.
    if (QMdiArea* area = graph->mdiArea())
        area->setActiveSubWindow(graph);
    QApplication::processEvents();
    CNestGraphView& view = graph->View();
    CNestLayout* layout = graph->Model().CurrentLayout();
    // The states as the main window sets them after each change.
    const auto enabled = [&](int id) {
        QTest::qWait(20);
        return Frame().Action(id)->isEnabled();
    };
    ASSERT_TRUE(layout->UndoList.IsEmpty());
    EXPECT_FALSE(enabled(tarnex::app::CMainFrame::kIdUndo));
    CPartInstance* target = layout->InstanceLists.GetHead()->Instances.GetHead();
    const CString part = layout->InstanceLists.GetHead()->Part;
    QPoint at;
    ASSERT_TRUE(PointOn(view, *target, at));
    Mouse(view.viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(view.viewport(), QEvent::MouseButtonRelease, at, Qt::NoButton);
    ASSERT_EQ(view.Editor().Selection().size(), 1u);
    EXPECT_TRUE(view.Commands().Run(kIdEditParts));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].EqualsNoCase(part));

    const int before = layout->CountInstances();
    // Sent to the viewport here, not to the view; Qt passes a key event that a widget does not
    // accept on to its parent.
    Key(view.viewport(), Qt::Key_Delete);
    ASSERT_EQ(layout->CountInstances(), before - 1);
    EXPECT_TRUE(enabled(tarnex::app::CMainFrame::kIdUndo));
    EXPECT_FALSE(enabled(tarnex::app::CMainFrame::kIdRedo));
    EXPECT_TRUE(Frame().RunCommand(tarnex::app::CMainFrame::kIdUndo));
    EXPECT_EQ(layout->CountInstances(), before);
    // The delete was the only step, so undoing it leaves nothing to undo and one step to redo.
    EXPECT_FALSE(enabled(tarnex::app::CMainFrame::kIdUndo));
    EXPECT_TRUE(enabled(tarnex::app::CMainFrame::kIdRedo));
}

// The keyboard as the user has it: a click on a part in the layout window, which the nest window
// had covered, then Delete on whatever has the focus; the part goes.
TEST_F(LayoutEditing, DeleteOnTheKeyboardDeletesTheClickedPart)
{
    ASSERT_NO_FATAL_FAILURE(Nest());
    Frame().activateWindow();
    // Qt has a focus widget only while one of its windows is active, so the test cannot go on
    // before that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    if (QMdiArea* area = frame->mdiArea())
        area->setActiveSubWindow(frame);
    // Puts the focus on the nest window on purpose, so that the click has to bring it over to the
    // layout.
    frame->setFocus();
    QApplication::processEvents();
    CNestGraphView& view = graph->View();
    CNestLayout* layout = graph->Model().CurrentLayout();
    const int before = layout->CountInstances();
    QPoint at;
    ASSERT_TRUE(PointOn(view, *layout->InstanceLists.GetHead()->Instances.GetHead(), at));
    // QTest marks its events as coming from the system, and Qt applies a widget's click-focus
    // policy only to such events. Mouse() above sends plain events and would not exercise that.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    ASSERT_EQ(view.Editor().Selection().size(), 1u);
    // The key goes to whichever widget the click left with the focus; naming the view here would
    // hide a focus that went elsewhere.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Delete);
    EXPECT_EQ(layout->CountInstances(), before - 1) << "the key went to " << focus->metaObject()->className();
}

// The preview replays the printed page shrunk to the screen: its lines must stay thin there, not
// keep the printer's widths in screen pixels and draw every part as a black blob.
TEST_F(LayoutEditing, ThePrintPreviewDrawsThinLinesAtTheZoomsItOffers)
{
    ASSERT_NO_FATAL_FAILURE(Nest());
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    for (const double zoom : {0.51, 0.68}) {
        const tarnex::uitest::CPreviewInk ink = tarnex::uitest::PreviewInk(
            printer, [&](QPrinter& p) { graph->View().PrintLayouts(p); }, zoom);
        // A missing or tiny page would have hardly any ink and meet the limit below without
        // proving anything.
        ASSERT_GT(ink.Page.width(), 200) << zoom;
        // Thin lines blacken some 4 % of the page, the printer's widths a quarter of it.
        EXPECT_LT(ink.Black, ink.Area() / 10) << "zoom " << zoom << ": " << ink.Black << " black of " << ink.Area();
        if (const char* shots = std::getenv("TARNEX_SCREENSHOTS")) {
            fs::create_directories(fs::path(shots) / "nestui");
            ink.Shot.save(QString::fromStdString(
                (fs::path(shots) / "nestui" / ("print-preview-" + std::to_string(int(zoom * 100)) + ".png")).string()));
        }
    }
}

// Prints to a PDF and reads it back with qpdf, pdfinfo, pdftotext and pdfimages, which must be on
// the PATH for the checks to pass.
TEST_F(LayoutEditing, PrintToAPdfFileGivesThePlannedPagesWithTheirTexts)
{
    ASSERT_NO_FATAL_FAILURE(Nest());
    // A part's first setup note follows its size in its row.
    CNest& nest = frame->NestDocument().Nest();
    CPart* noted = nest.FindPartEx(nest.LayoutList.GetHead()->InstanceLists.GetHead()->Part, true);
    ASSERT_NE(noted, nullptr);
    // Set on the nest's own part before printing, since the text is looked for in the finished
    // file.
    noted->SetupLines[0] = u"BR-1234";
    const fs::path pdf = dir / "layouts.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    printer.setPageSize(QPageSize(QPageSize::A4));
    const int pages = graph->View().PrintLayouts(printer);
    ASSERT_GE(pages, 1);
    ASSERT_TRUE(fs::exists(pdf));
    if (const char* shots = std::getenv("TARNEX_SCREENSHOTS")) {
        fs::create_directories(fs::path(shots) / "nestui");
        fs::copy_file(pdf, fs::path(shots) / "nestui" / "layouts-print.pdf", fs::copy_options::overwrite_existing);
    }
    const auto run = [](const char* program, QStringList args) {
        return tarnex::test::RunProgram(QString::fromLatin1(program), args);
    };
    const auto check = run("qpdf", {QStringLiteral("--check"), QString::fromStdString(pdf.string())});
    EXPECT_EQ(check.Exit, 0) << check.Output.toStdString();
    const auto info = run("pdfinfo", {QString::fromStdString(pdf.string())});
    // The blank required after the number keeps 1 from matching a count of 12.
    EXPECT_TRUE(std::regex_search(info.Output.toStdString(), std::regex("Pages:\\s+" + std::to_string(pages) + "\\s")))
        << info.Output.toStdString();
    const auto text =
        run("pdftotext", {QStringLiteral("-layout"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
    const std::string t = text.Output.toStdString();
    for (const char* wanted : {"Plot of sample", "Layout 1 of", "Utilization:", "Sheet: 48x36", "bracket.prt",
                               "flange.prt", "plate.prt", "Extents:", "BR-1234", "Page: 1"})
        EXPECT_NE(t.find(wanted), std::string::npos) << wanted << "\n" << t;
    // Each part row carries its part's picture.
    int rows = 0;
    // A row stands for an instance list, not for a single part: three lists with ten parts in all
    // make three rows.
    for (const CNestLayout* layout : frame->NestDocument().Nest().LayoutList)
        rows += layout->InstanceLists.GetCount();
    const auto images = run("pdfimages", {QStringLiteral("-list"), QString::fromStdString(pdf.string())});
    const std::string listed = images.Output.toStdString();
    const auto lines = std::count(listed.begin(), listed.end(), '\n');
    // The listing starts with two heading lines, so five lines mean three pictures.
    EXPECT_EQ(lines - 2, rows) << listed;
    // Each in its square three text lines high, about half an inch: its 200 pixels at some 400 per
    // inch, not drawn a dozen times larger off the page.
    std::istringstream table(listed);
    std::string line;
    std::getline(table, line);
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        // Splits the line at blanks. The object number and its generation count as two fields,
        // which puts the horizontal resolution at index 12.
        std::vector<std::string> field{std::istream_iterator<std::string>(fields), {}};
        ASSERT_GE(field.size(), 14u) << line;
        // 200 pixels over half an inch give 400 per inch. Drawn twelve times as wide they would
        // give about 33, far below the limit.
        EXPECT_GT(std::stoi(field[12]), 200) << "x-ppi of " << line;
    }
}

} // namespace
