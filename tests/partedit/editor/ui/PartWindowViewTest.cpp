/*
 * Drives the view and the panes of an open part window with mouse events, menu actions and button
 * clicks, then checks the part, the overlays and the drawing that result. Where only the routing
 * matters, a recording editor takes the place of the window's own; the other tests let the real
 * editor change the part and look at its features. Strokes and texts are read from a display list
 * the view fills while painting. The last tests cover the coordinates dialog by itself, then
 * printing and the print preview, where the output is measured in pixels.
 */
#include "PartWindowFixture.h"

#include "config/ConfigData.h"
#include "part/PartFeature.h"
#include "part/TextEtchData.h"
#include "part/Vector.h"
#include "part/ui/EditTextDialog.h"
#include "partedit/editor/EditModes.h"
#include "partedit/editor/GeneralPanes.h"
#include "partedit/editor/HeadFlags.h"
#include "partedit/editor/MarkerPanes.h"
#include "partedit/editor/PartStatusText.h"
#include "partedit/editor/SelectionMethods.h"
#include "partedit/editor/PartEditCommands.h"
#include "partedit/editor/ui/WorkCoordinatesDialog.h"
#include "tests/support/ui/PrintPreviewInk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QSlider>
#include <QTest>
#include <QToolBar>

#include <cmath>
#include <ctime>
#include <set>

using namespace partwindow_test;
using namespace tarnex::partedit;
using tarnex::uitest::Click;
using tarnex::uitest::Find;
using tarnex::uitest::TypeInto;
using tarnex::uitest::WaitFor;

namespace {

// The editor's side of the seam: what reached it.
struct CRecordingEditor : IPartEditCommands {
    // The handlers only append to these lists and leave the part alone, so a test can also check
    // that routing by itself does not mark the document as modified.
    std::vector<QPointF> Clicks;
    std::vector<CFloatBox> Windows;
    std::vector<int> Commands;
    // The commands this editor claims to carry out. It starts empty, which makes every command
    // unavailable until a test fills it.
    std::set<int> Carried;
    void Click(double x, double y, Qt::KeyboardModifiers) override { Clicks.push_back({x, y}); }
    void Window(const CFloatBox& box) override { Windows.push_back(box); }
    bool IsAvailable(int id) const override { return Carried.count(id) != 0; }
    void Command(int id) override { Commands.push_back(id); }
};

// The event names no button as its cause but reports the left one as held, which is what makes it
// a drag. sendEvent delivers it before returning, so the result can be checked on the next line.
void Move(QWidget* w, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, Qt::LeftButton,
                     modifiers);
    QApplication::sendEvent(w, &move);
}

// A click on a check box's mark, where the box takes it.
void ClickMark(QAbstractButton* button)
{
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    // Without a position QTest clicks the middle of the widget. A check box stretched wider than
    // its label does not react there, so the click goes 6 pixels in from the left edge.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

// Actions are found by the object name built from their command id, so a changed or translated
// text does not matter. Submenus are not searched, and the result is null when the menu has no
// such action.
QAction* ActionOf(QMenu* menu, int id)
{
    for (QAction* a : menu->actions())
        if (a->objectName() == QStringLiteral("cmd%1").arg(id))
            return a;
    return nullptr;
}

// Counts the strokes that belong to the part's own paths, features and outline, and leaves out
// others such as rapids. Each comparison adds 0 or 1.
int Drawn(const CDisplayList& list)
{
    int n = 0;
    for (const CDrawnStroke& s : list.Strokes)
        n += s.Path == DrawnPath::Feature || s.Path == DrawnPath::Outline;
    return n;
}

} // namespace

TEST_F(PartWindowTest, ClicksAndWindowsReachTheEditorByMode)
{
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    CRecordingEditor editor;
    // The recorder replaces the window's own editor, so nothing below can change the part.
    frame->SetEditCommands(&editor);
    CPartView& view = frame->View();
    QWidget* port = view.viewport();
    const QPoint a = Device(view, 1, 1), b = Device(view, 4, 3);

    // Each row gives the mode, the point where the drag ends and whether a window is expected. A
    // window needs more than 4 pixels in both directions: the third row goes 30 across but only 2
    // down, and so counts as a click.
    const struct {
        int command;
        QPoint to;
        bool window;
    } cases[] = {
        {kIdModeCornerRadius, b, true},
        {kIdModeCornerRadius, a + QPoint(3, 3), false},  // 4 pixels or less: a click
        {kIdModeCornerRadius, a + QPoint(30, 2), false}, // far in X only
        {kIdModeSequence, b, false},                     // no windows in this mode
        {kIdModeLeadIn, b, true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(frame->RunCommand(c.command));
        // One recorder serves all rows, so it is emptied before each drag.
        editor.Clicks.clear();
        editor.Windows.clear();
        QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, a);
        // The halfway point comes first, so the view sees a drag in two steps and has to update a
        // band that may already be there.
        Move(port, (a + c.to) / 2);
        Move(port, c.to);
        // The band exists only while the button is down, so it is looked at before the release. An
        // overlay id of 0 means there is none.
        if (c.window) {
            ASSERT_NE(view.WindowOverlay(), 0);
            const tarnex::ui::COverlayItem* band = view.FindOverlay(view.WindowOverlay());
            ASSERT_NE(band, nullptr);
            EXPECT_EQ(band->Pen.Colour, view.Pens().Drag.Colour);
        }
        QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, c.to);
        EXPECT_EQ(view.WindowOverlay(), 0);
        // A release reports either one window or one click, not both and not neither.
        ASSERT_EQ(editor.Windows.size(), c.window ? 1u : 0u) << c.command;
        ASSERT_EQ(editor.Clicks.size(), c.window ? 0u : 1u) << c.command;
        if (c.window) {
            const CFloatBox& box = editor.Windows[0];
            // The box arrives in the part's units with its minimum below its maximum, whichever
            // way the mouse went. The tolerance is needed because Device rounds each corner to a
            // whole pixel.
            EXPECT_NEAR(box.MinX, 1, 0.05);
            EXPECT_NEAR(box.MaxX, 4, 0.05);
            EXPECT_NEAR(box.MinY, 1, 0.05);
            EXPECT_NEAR(box.MaxY, 3, 0.05);
        }
    }
    EXPECT_FALSE(frame->PartDocument().IsModified());
}

TEST_F(PartWindowTest, PaneButtonsAreThoseTheEditorCarriesOut)
{
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->RunCommand(kIdModeCornerRadius));
    // Both buttons are looked up once and kept across the change of editor, so the test also shows
    // that SetEditCommands updates the existing buttons straight away, without a change of mode.
    auto* add = Find<QPushButton>(frame->CurrentPane(), CCornerPane::kAddAll);
    auto* remove = Find<QPushButton>(frame->CurrentPane(), CCornerPane::kRemoveAll);
    // The window's own editor carries both.
    EXPECT_TRUE(add->isEnabled());
    EXPECT_TRUE(remove->isEnabled());
    CRecordingEditor editor;
    editor.Carried = {CCornerPane::kAddAll};
    frame->SetEditCommands(&editor);
    EXPECT_TRUE(add->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    Click(add);
    // The editor receives the id of the button itself, once for the one click.
    EXPECT_EQ(editor.Commands, std::vector<int>{CCornerPane::kAddAll});
}

TEST_F(PartWindowTest, ForcingTheHeadExcludesTheOtherAndRedrawsTheRapid)
{
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->RunCommand(kIdModeLeadIn));
    CPartView& view = frame->View();
    CPart& p = frame->PartDocument().Part();
    CPartFeature* circle = p.Features.GetHead();
    // On the circle's path: its right end.
    const QPoint on = Device(view, circle->Extents.MaxX, (circle->Extents.MinY + circle->Extents.MaxY) / 2);
    // The caller owns the menu. It is not shown; triggering its actions is enough to run their
    // commands.
    std::unique_ptr<QMenu> menu(view.CreateModeMenu(on));
    ASSERT_EQ(menu->objectName(), QStringLiteral("menu7106"));
    // The view remembers which feature the menu was opened on, and the menu's commands act on that
    // one.
    EXPECT_EQ(view.MenuFeature(), circle);
    ActionOf(menu.get(), kIdForceHeadUp)->trigger();
    EXPECT_TRUE(circle->Opt & kForcedHeadUp);
    EXPECT_TRUE(frame->PartDocument().IsModified());

    // A new menu is built at the same point to see whether the check mark follows the flag just
    // set.
    menu.reset(view.CreateModeMenu(on));
    EXPECT_TRUE(ActionOf(menu.get(), kIdForceHeadUp)->isChecked());
    ActionOf(menu.get(), kIdForceHeadDown)->trigger();
    EXPECT_TRUE(circle->Opt & kForcedHeadDown);
    // The two flags exclude each other, so setting one has to clear the other; with both set the
    // head's position would be undefined.
    EXPECT_FALSE(circle->Opt & kForcedHeadUp);

    // The rapid out of the circle is solid, 2 px, in the head-down colour.
    CDisplayList list;
    view.SetDisplayList(&list);
    // repaint() paints before it returns, so the list can be attached for this single paint and
    // detached right after.
    view.viewport()->repaint();
    view.SetDisplayList(nullptr);
    // Without this flag a list holding no matching rapid would pass, since the checks inside the
    // loop would not run.
    bool found = false;
    for (const CDrawnStroke& s : list.Strokes)
        if (s.Kind == StrokeKind::Rapid && s.Feature == 2) {
            found = true;
            EXPECT_EQ(s.Role, PenRole::RapidHeadDownSolid);
            EXPECT_EQ(s.Pen.Width, 2);
        }
    EXPECT_TRUE(found);

    // Away from every path: the view's own menu.
    menu.reset(view.CreateModeMenu(Device(view, 5.5, 3.5)));
    EXPECT_NE(menu->objectName(), QStringLiteral("menu7106"));
}

// The method can be chosen from the view's menu or from the pane's combo box. Both have to show
// the same choice, and the pane's instruction has to change with it.
TEST_F(PartWindowTest, SelectCommandsSetThePanesMethodAndInstruction)
{
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    const struct {
        int command, second, instruction, method;
        const char* secondText;
        const char* afterPath;
    } cases[] = {
        {kIdModeExactStop, kIdSelectIntersection, CExactPane::kInstruction, CExactPane::kMethod, "Select Intersection",
         "Select a path or window\n to toggle exact stops."},
        {kIdModeProcess, kIdSelectSegment, CPathPane::kInstruction, CPathPane::kMethod, "Select Segment",
         "Select a path or window to change the process type."},
        {kIdModeArcTolerance, kIdSelectArc, CTolerancePane::kInstruction, CTolerancePane::kMethod, "Select Arc",
         "Select a path or window to change the tolerance."},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(frame->RunCommand(c.command));
        CPaneWidget* pane = frame->CurrentPane();
        // A point near the viewport's corner, away from the part, so that the view offers its
        // general menu in each of these modes.
        std::unique_ptr<QMenu> menu(frame->View().CreateModeMenu(QPoint(5, 5)));
        ASSERT_EQ(menu->objectName(), QStringLiteral("menu212"));
        QAction* second = ActionOf(menu.get(), c.second);
        ASSERT_NE(second, nullptr) << c.secondText;
        EXPECT_EQ(second->text(), QString::fromUtf8(c.secondText));
        // Modes 5 and 7 start on their second item, mode 1 on the path.
        EXPECT_EQ(second->isChecked(), c.command != kIdModeProcess);
        ActionOf(menu.get(), kIdSelectPath)->trigger();
        EXPECT_EQ(pane->Text(c.instruction)->text(), QString::fromUtf8(c.afterPath));
        // The combo box is compared with the pane's model and not with a fixed number, since the
        // position of the path method may differ from pane to pane.
        EXPECT_EQ(Find<QComboBox>(pane, c.method)->currentIndex(), pane->Model().SelectionMethod());
        menu.reset(frame->View().CreateModeMenu(QPoint(5, 5)));
        EXPECT_TRUE(ActionOf(menu.get(), kIdSelectPath)->isChecked());
    }
    // Choosing how to select is a setting of the pane and must not mark the part as changed.
    EXPECT_FALSE(frame->PartDocument().IsModified());
}

TEST_F(PartWindowTest, AnimationPlaysPausesAndStops)
{
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->RunCommand(kIdModeSequence));
    Click(Find<QPushButton>(frame->CurrentPane(), CSequencePane::kAnimate));
    ASSERT_TRUE(frame->IsAnimating());
    // The animate pane has taken the place of the sequence pane, so the current pane has to be
    // fetched again after the click.
    CPaneWidget* pane = frame->CurrentPane();
    ASSERT_EQ(pane->PaneId(), int(kPaneAnimate));
    EXPECT_FALSE(frame->PaneWidget(kPaneSequence)->isVisible());
    auto* play = Find<QPushButton>(pane, CAnimatePane::kPlay);
    auto* pause = Find<QPushButton>(pane, CAnimatePane::kPause);
    auto* stop = Find<QPushButton>(pane, CAnimatePane::kStop);
    EXPECT_TRUE(play->isEnabled());
    EXPECT_FALSE(pause->isEnabled());

    CDisplayList list;
    CPartView& view = frame->View();
    view.SetDisplayList(&list);
    view.viewport()->repaint();
    EXPECT_EQ(Drawn(list), 0) << "nothing is cut yet";
    EXPECT_TRUE(list.Texts.empty());

    // The slider is set before Play, because the interval is read when the timer starts. Position
    // 2 gives 61 ms and position 0, used further down, gives 10 ms, so a lower position plays
    // faster.
    pane->SpeedSlider()->setValue(2);
    Click(play);
    EXPECT_TRUE(frame->AnimationTimer().isActive());
    EXPECT_EQ(frame->AnimationTimer().interval(), 61);
    EXPECT_TRUE(pause->isEnabled());
    EXPECT_FALSE(play->isEnabled());
    // The wait keeps the event loop running so that the timer can fire. At one step a tick, four
    // steps take about 4 x 61 = 244 ms, far below the limit of 3 seconds.
    ASSERT_TRUE(WaitFor([&] { return frame->Animation().StepCount() >= 4; }, 3000));
    Click(pause);
    EXPECT_FALSE(frame->AnimationTimer().isActive());
    const int steps = frame->Animation().StepCount();
    // The condition is never met, so this simply lets events run for 150 ms. That is more than two
    // intervals of 61 ms, enough for a timer still running to add a step.
    WaitFor([] { return false; }, 150);
    EXPECT_EQ(frame->Animation().StepCount(), steps);
    view.viewport()->repaint();
    // A repaint while paused shows exactly the steps made, no numbers.
    EXPECT_EQ(list.Counter, steps);
    EXPECT_TRUE(list.Texts.empty());
    frame->grab().save(QStringLiteral(TARNEX_SCREENSHOT_DIR "/partedit/mode-03-animated.png"));

    // Faster from here on: the new speed takes effect at Play.
    pane->SpeedSlider()->setValue(0);
    // Moving the slider while paused must not start the timer again.
    EXPECT_FALSE(frame->AnimationTimer().isActive());
    Click(play);
    EXPECT_EQ(frame->AnimationTimer().interval(), 10);
    // The animation clears its timer after the last step, but the animate pane stays until Stop is
    // pressed. IsAnimating therefore means that the animation is shown, not that it is moving.
    ASSERT_TRUE(WaitFor([&] { return !frame->Animation().TimerSet(); }, 5000));
    EXPECT_TRUE(frame->IsAnimating()) << "the finished animation stays shown";
    Click(stop);
    EXPECT_FALSE(frame->IsAnimating());
    EXPECT_EQ(frame->CurrentPane()->PaneId(), int(kPaneSequence));
    view.viewport()->repaint();
    EXPECT_EQ(list.Texts.size(), 3u) << "the numbers are back";
    view.SetDisplayList(nullptr);

    // Leaving the mode while it plays ends it; coming back shows the sequence pane.
    Click(Find<QPushButton>(frame->CurrentPane(), CSequencePane::kAnimate));
    // After the click above the current pane is the animate pane, so Play is looked up there
    // afresh.
    Click(Find<QPushButton>(frame->CurrentPane(), CAnimatePane::kPlay));
    ASSERT_TRUE(frame->RunCommand(kIdModeGeneral));
    EXPECT_FALSE(frame->IsAnimating());
    EXPECT_FALSE(frame->AnimationTimer().isActive());
    ASSERT_TRUE(frame->RunCommand(kIdModeSequence));
    EXPECT_EQ(frame->CurrentPane()->PaneId(), int(kPaneSequence));
    EXPECT_FALSE(frame->PartDocument().IsModified());
}

TEST_F(PartWindowTest, TextIsDraggedAndTurnedInTheTextMode)
{
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    CPart& p = frame->PartDocument().Part();
    CTextEtchData etch;
    etch.Text = u"AB";
    etch.Height = 0.5f;
    etch.Angle = 10;
    etch.CenterX = 4.5f;
    etch.CenterY = 1;
    CPartFeature* text = p.AddTextFeature(etch, 0);
    // The extents are brought up to date by hand after adding the text, since the test measures
    // the drag from them.
    text->UpdateExtents(p.Services(), false, true);
    ASSERT_TRUE(frame->RunCommand(kIdModeText));
    CPartView& view = frame->View();
    QWidget* port = view.viewport();
    // The end of the text's first vector lies on its drawn path, so a press there hits the text
    // and not the gap between its letters. The check on TextFeatureAt confirms this before any
    // dragging.
    const CVector* first = text->VectorList.GetHead();
    const QPoint grip = Device(view, first->X, first->Y);
    ASSERT_EQ(view.TextFeatureAt(grip), text);

    // A move: the text follows the mouse once the wait is over.
    const float minX = text->Extents.MinX;
    // The press only makes the text a candidate. Dragging starts after a short delay, so the test
    // waits for it; a move sent too early would not test the drag.
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, grip);
    EXPECT_EQ(view.TextCandidate(), text);
    EXPECT_NE(view.DragOverlay(), 0);
    ASSERT_TRUE(WaitFor([&] { return view.TextDragging(); }, 1000));
    Move(port, grip + QPoint(20, 0));
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, grip + QPoint(20, 0));
    // Converts the 20 pixels of the drag to inches. At 100 pixels per inch, for example, the text
    // would move by 0.2 and its centre would go from 4.5 to 4.7.
    const double perInch = view.PixelsPerUnit() * view.Mapping().Scale();
    EXPECT_NEAR(text->Extents.MinX - minX, 20 / perInch, 1e-3);
    // The stored centre has to move along with the drawn vectors, or the two would disagree about
    // where the text is.
    EXPECT_NEAR(text->EtchText->CenterX, 4.5 + 20 / perInch, 1e-3);
    EXPECT_FALSE(view.TextDragging());
    EXPECT_EQ(view.DragOverlay(), 0);
    EXPECT_TRUE(frame->PartDocument().IsModified());

    // Alt and Shift turn it to the next multiple of 30 degrees with each move down, about the
    // middle of its extents.
    const double cx = (text->Extents.MinX + text->Extents.MaxX) / 2.0;
    // The first drag moved the text, so the old grip no longer lies on it and a new one is worked
    // out.
    const QPoint grip2 = Device(view, text->VectorList.GetHead()->X, text->VectorList.GetHead()->Y);
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, grip2);
    ASSERT_TRUE(WaitFor([&] { return view.TextDragging(); }, 1000));
    // The text starts at 10 degrees, so the first move takes it to 30. The second starts on a
    // multiple already and still goes on, to 60. The 3 pixels of each move do not set the amount.
    Move(port, grip2 + QPoint(0, 3), Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(text->EtchText->Angle, 30);
    Move(port, grip2 + QPoint(0, 6), Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(text->EtchText->Angle, 60);
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, grip2 + QPoint(0, 6));
    EXPECT_NEAR((text->Extents.MinX + text->Extents.MaxX) / 2.0, cx, 1e-3);
}

TEST_F(PartWindowTest, DoubleClickOnATextEditsIt)
{
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    CPart& p = frame->PartDocument().Part();
    CTextEtchData etch;
    etch.Text = u"AB";
    etch.Height = 0.5f;
    etch.CenterX = 4.5f;
    etch.CenterY = 1;
    CPartFeature* text = p.AddTextFeature(etch, 0);
    text->UpdateExtents(p.Services(), false, true);
    ASSERT_TRUE(frame->RunCommand(kIdModeText));
    CPartView& view = frame->View();
    const QPoint grip = Device(view, text->VectorList.GetHead()->X, text->VectorList.GetHead()->Y);

    // The expectation is set up before the double click, because the dialog is modal and the click
    // does not return until it closes.
    tarnex::uitest::CModalDriver driver;
    driver.Expect<tarnex::ui::CEditText>(
        [](tarnex::ui::CEditText* d) {
            TypeInto(Find<QLineEdit>(d, tarnex::ui::CEditText::kText), QStringLiteral("XYZ"));
            d->accept();
        },
        "the Edit Text dialog");
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, grip);
    ASSERT_TRUE(driver.WaitUntilMet());
    // The edit keeps the same feature object in its place at the head of the list; only then is
    // the pointer taken before the edit still good to read from.
    ASSERT_EQ(p.Features.GetHead(), text);
    EXPECT_EQ(text->EtchText->Text, CString(u"XYZ"));
    EXPECT_TRUE(frame->PartDocument().IsModified());
    // A double click begins with a press on the text, just as a drag does, so it must not leave a
    // drag running.
    EXPECT_FALSE(view.TextDragging());
}

TEST_F(PartWindowTest, APrecutEdgeThatCannotBeFoundPutsThePartBack)
{
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    CPart& p = frame->PartDocument().Part();
    // The outline lifted off Y = 0: no edge there to take.
    CTransform2D up;
    up.Set(1, 0, 1, 0, 0);
    p.Outline->Transform(p.Services(), up);
    // Offsets other than zero make the restoring visible: a failed command that left them at 0
    // would go unnoticed if they had started there.
    p.OffsetX = 2;
    p.OffsetY = 3;
    ASSERT_TRUE(frame->RunCommand(kIdModePrecutEdge));
    auto* box = Find<QCheckBox>(frame->CurrentPane(), CPrecutEdgePane::kPrecut);
    ClickMark(box);
    ASSERT_EQ(messages.MessageTexts().size(), 1u);
    EXPECT_EQ(messages.MessageTexts()[0], "No valid linear edge at Y = 0 found.");
    EXPECT_EQ(p.PrecutEdge, 0);
    // The click ticks the box by itself, so after the failure the pane has to take the tick back
    // to agree with the part.
    EXPECT_FALSE(box->isChecked());
    EXPECT_FLOAT_EQ(p.OffsetX, 2);
    EXPECT_FLOAT_EQ(p.OffsetY, 3);
}

TEST_F(PartWindowTest, StatusLineAndHoverTipReadThePart)
{
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    const CPart& p = frame->PartDocument().Part();
    // The fixture starts the program in inches, so the inch text is expected first and the metric
    // one after the switch. Inches are put back for the rest of the test.
    EXPECT_EQ(frame->UpdateStatusPane(), QString::fromStdU16String(PartStatusText(p, true).Str()));
    Main().SetInchUnits(false);
    EXPECT_EQ(frame->UpdateStatusPane(), QString::fromStdU16String(PartStatusText(p, false).Str()));
    Main().SetInchUnits(true);

    // Over an arc with an added radius in the corner-radius mode: its radius.
    CVector* arc = nullptr;
    // A vector stores only its end point; it starts where the one before it ended, and the first
    // starts at the outline's own X and Y. sx and sy carry that point along, so that the arc's
    // start is known when it is found.
    double sx = p.Outline->X, sy = p.Outline->Y, fromX = 0, fromY = 0;
    for (CVector* v : p.Outline->VectorList) {
        if (v->IsArc() && !arc) {
            arc = v;
            fromX = sx;
            fromY = sy;
        }
        sx = v->X;
        sy = v->Y;
    }
    ASSERT_NE(arc, nullptr);
    // The flag marks the radius as an added one. It is set by hand here, so the test does not
    // depend on the corner-radius command.
    arc->Opts |= VectorFlag::CornerRadius;
    ASSERT_TRUE(frame->RunCommand(kIdModeCornerRadius));
    CPartView& view = frame->View();
    // The middle of the arc, on the bisector of its two ends.
    const double ux = fromX - arc->CX + arc->X - arc->CX, uy = fromY - arc->CY + arc->Y - arc->CY;
    const double r = std::hypot(arc->X - arc->CX, arc->Y - arc->CY), u = std::hypot(ux, uy);
    const QPoint over = Device(view, arc->CX + r * ux / u, arc->CY + r * uy / u);
    const auto lines = view.Tip().LinesAt(over);
    ASSERT_EQ(lines.size(), 1u);
    // rfind from position 0 matches at the start of the line only. The number after it is left
    // open, as it depends on the part.
    EXPECT_EQ(lines[0].ToUtf8().rfind("Radius = ", 0), 0u) << lines[0].ToUtf8();
    EXPECT_TRUE(view.Tip().LinesAt(Device(view, 5.5, 3.5)).empty());
}

TEST_F(PartWindowTest, MoreMenuFollowsTheControl)
{
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    std::unique_ptr<QMenu> menu(frame->CreateMoreMenu());
    EXPECT_EQ(menu->objectName(), QStringLiteral("menu7109"));
    // QMenu counts separators as actions, so they are part of this number.
    EXPECT_EQ(menu->actions().size(), 12);
    EXPECT_FALSE(ActionOf(menu.get(), kIdCornerBlend)->isEnabled());
    ActionOf(menu.get(), kIdModeCenterPierce)->trigger();
    EXPECT_EQ(frame->Mode(), kModeCenterPierce);
    EXPECT_TRUE(frame->CurrentPane()->isVisible());
}

TEST_F(PartWindowTest, MachineTypeElevenShowsTheShortToolbar)
{
    // Set before the part is opened, so that the new frame finds the machine type when it picks
    // its toolbar and menu.
    objects.Config().MachineType = 11;
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    const QToolBar& bar = frame->ToolBar();
    EXPECT_EQ(bar.objectName(), QStringLiteral("toolbar519"));
    // The buttons without a command share one id, so they are counted instead of looked up, and
    // each has to be disabled.
    int placeholders = 0;
    for (QAction* a : bar.actions())
        if (a->objectName() == QStringLiteral("cmd%1").arg(kIdToolbarPlaceholder)) {
            ++placeholders;
            EXPECT_FALSE(a->isEnabled());
        }
    EXPECT_EQ(placeholders, 7);
    std::unique_ptr<QMenu> menu(frame->CreateMoreMenu());
    EXPECT_EQ(menu->objectName(), QStringLiteral("menu7107"));
    EXPECT_EQ(menu->actions().size(), 3);
}

TEST(WorkCoordinatesDialog, ShowsThePointInTheDisplayUnit)
{
    // The dialog is tested without the fixture and its main window, but widgets still need an
    // application object.
    tarnex::ui::test::EnsureApplication();
    const struct {
        bool inch, editable;
        const char* x;
        const char* units;
    } cases[] = {{true, true, "1.500", "in."}, {false, true, "38.10", "mm."}, {false, false, "38.10", "mm."}};
    for (const auto& c : cases) {
        CWorkCoordinates values(c.inch ? 1.5 : 38.1, c.inch ? 2.0 : 50.8, c.inch, c.editable);
        CWorkCoordinatesDialog dialog(values);
        dialog.Open();
        auto* x = Find<QLineEdit>(&dialog, CWorkCoordinates::kX);
        EXPECT_EQ(x->text(), QString::fromUtf8(c.x));
        EXPECT_EQ(Find<QLabel>(&dialog, CWorkCoordinates::kXUnits)->text(), QString::fromUtf8(c.units));
        EXPECT_EQ(x->isEnabled(), c.editable);
        if (c.editable) {
            TypeInto(x, QStringLiteral("2.25"));
            dialog.accept();
            // Accepting the dialog writes the typed number back into the values object it was
            // built on, in the unit shown and without conversion.
            EXPECT_DOUBLE_EQ(values.X, 2.25);
        }
        dialog.close();
    }
}

namespace {

// The code stays -1 when the tool did not start or did not finish in time, so a check against 0
// fails in those cases too.
struct CRun {
    int Code = -1;
    std::string Out;
};

CRun RunTool(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    // False both when the program cannot be started and when it runs longer than 30 seconds. What
    // the tool wrote to its error output is not collected.
    if (!p.waitForFinished(30000))
        return {};
    return {p.exitCode(), p.readAllStandardOutput().toStdString()};
}

} // namespace

// The printed part: title, setup notes, date and size in the text, the part fitted across the
// page, and the orientation kept as the part's.
TEST_F(PartWindowTest, PrintingToPdfGivesTitleNotesFooterAndTheFittedPart)
{
    if (QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "qpdf or poppler's tools missing";
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    // The settings hold the label of a setup line and the part holds its value; the print joins
    // the two into "Part Number - BR-1234".
    objects.Settings().SetupLines[0] = u"Part Number -";
    frame->PartDocument().Part().SetupLines[0] = u"BR-1234";
    ASSERT_TRUE(frame->RunCommand(kIdModeSequence));

    const fs::path pdf = dir / "bracket.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Landscape);
    ASSERT_TRUE(frame->PrintTo(printer));
    // Printing takes the orientation from the printer and stores it in the settings, with 1 for
    // landscape.
    EXPECT_EQ(objects.Settings().PartLandscape, 1);

    EXPECT_EQ(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), QString::fromStdString(pdf.string())}).Code,
              0);
    // The final dash sends the text to standard output, where RunTool collects it. The layout
    // option keeps words that stand side by side on one line, which the searches for whole phrases
    // below rely on.
    const CRun text = RunTool(QStringLiteral("pdftotext"),
                              {QStringLiteral("-layout"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
    ASSERT_EQ(text.Code, 0);
    EXPECT_NE(text.Out.find("bracket.prt"), std::string::npos) << text.Out;
    EXPECT_NE(text.Out.find("Part Number - BR-1234"), std::string::npos) << text.Out;
    EXPECT_NE(text.Out.find("X Dim:6.000 in."), std::string::npos) << text.Out;
    EXPECT_NE(text.Out.find("Y Dim:4.000 in."), std::string::npos) << text.Out;
    // The footer's date: this year at least, whatever the locale writes around it.
    const std::time_t now = std::time(nullptr);
    // tm_year counts from 1900. Only the year is looked for, because the order and the separators
    // of a date depend on the locale.
    EXPECT_NE(text.Out.find(std::to_string(1900 + std::localtime(&now)->tm_year)), std::string::npos) << text.Out;
    // The sequence numbers of the mode are printed too.
    EXPECT_NE(text.Out.find('3'), std::string::npos);

    // A 6 x 4 part on a landscape letter page is limited by the page's width: it spans all of
    // it but the margins of 0.15 inch.
    const QString folder = QStringLiteral(TARNEX_SCREENSHOT_DIR "/partedit");
    QDir().mkpath(folder);
    // At 40 dots per inch a landscape letter page of 11 x 8.5 inches becomes 440 x 340 pixels. The
    // single-file option keeps the page number out of the file name, so the picture can be loaded
    // by a fixed name.
    ASSERT_EQ(RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                                                   QStringLiteral("-singlefile"), QString::fromStdString(pdf.string()),
                                                   folder + QStringLiteral("/print-page")})
                  .Code,
              0);
    const QImage page(folder + QStringLiteral("/print-page.png"));
    ASSERT_FALSE(page.isNull());
    // The limits start out crossed, so a band without a dark pixel fails the check that right
    // exceeds left. On a page 340 pixels high the band covers rows 102 to 237.
    int left = page.width(), right = -1;
    // A band in the middle of the page holds nothing but the part.
    for (int y = page.height() * 3 / 10; y < page.height() * 7 / 10; ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GT(right, left);
    // The printable area in inches, turned into pixels by the 40 dots per inch of the picture. The
    // margin of 0.15 inch is 6 pixels, and the tolerance of 3 allows for rounding and the width of
    // the line.
    const QRectF paper = printer.pageRect(QPrinter::Inch);
    EXPECT_NEAR(left, (paper.left() + 0.15) * 40, 3);
    EXPECT_NEAR(right, (paper.right() - 0.15) * 40, 3);
}

// The print preview at the zooms it offers draws the part in thin lines: a printer's pen widths
// replayed on the screen would draw the part's outline as a black band.
TEST_F(PartWindowTest, ThePrintPreviewDrawsThinLines)
{
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Landscape);
    const QString folder = QStringLiteral(TARNEX_SCREENSHOT_DIR "/partedit");
    QDir().mkpath(folder);
    for (const double zoom : {0.51, 0.68}) {
        // The preview calls the lambda with its own printer whenever it needs the page, so the
        // part is painted by the same PrintTo as a real print.
        const tarnex::uitest::CPreviewInk ink = tarnex::uitest::PreviewInk(
            printer, [&](QPrinter& p) { frame->PrintTo(p); }, zoom);
        // A page too small to judge, or none at all, must not pass as one with little black on it.
        ASSERT_GT(ink.Page.width(), 200) << zoom;
        // At most a fiftieth of the page, or 2 percent, may be black. On a page of 500 x 400
        // pixels that is 4000, which thin outlines stay below and a thick band does not.
        EXPECT_LT(ink.Black, ink.Area() / 50) << "zoom " << zoom << ": " << ink.Black << " black of " << ink.Area();
        ink.Shot.save(folder + QStringLiteral("/print-preview-%1.png").arg(int(zoom * 100)));
    }
}
