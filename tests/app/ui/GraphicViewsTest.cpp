// Every graphic window of the program, opened as the user opens it, answers the mouse and the keys
// alike, and shows from its kept picture what a full repaint shows, after pans, zooms and edits.

#include "cad/ui/CadView.h"
#include "app/ui/MainClient.h"
#include "nestui/NestGraphModel.h"
#include "nestui/ui/AlignHolesFrame.h"
#include "nestui/ui/FixtureFrame.h"
#include "nestui/ui/GroupView.h"
#include "nestui/ui/NestGraphFrame.h"
#include "nestui/ui/NestGraphView.h"
#include "nc/ui/PlotFrame.h"
#include "partedit/editor/ui/PartView.h"
#include "partedit/leads/ui/LeadInBar.h"
#include "partedit/leads/ui/LeadInFrame.h"
#include "platform/ui/GraphView.h"
#include "tests/nest/PreviewFiles.h"
#include "tests/nestui/ui/NestWindowFixture.h"
#include "tests/platform/ui/ViewPicture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using tarnex::ui::CGraphFrm;
using tarnex::ui::CGraphView;
namespace fs = std::filesystem;

namespace {

// A window as a test holds it: its frame and view, and an edit made the way the window makes
// it, which must show at once.
struct COpened {
    // Both pointers stay null when a window could not be opened or prepared. Tests check View
    // before they use anything else here. The pointers do not own the windows.
    CGraphFrm* Frame = nullptr;
    CGraphView* View = nullptr;
    // Works on raw pointers to the window, so it may be called only while that window is open.
    std::function<void()> Edit;
    // The drawing's area, in model units, that the checks work in.
    double CentreX = 0, CentreY = 0;
};

QImage Rendered(CGraphView& view) { return tarnex::test::ViewPicture(view); }

// The pixels the kept picture shows differently from a full repaint.
int DifferingPixels(CGraphView& view)
{
    // Taken before the full repaint, so that nothing the repaint does can influence the picture
    // under test.
    const QImage kept = Rendered(view);
    // The second argument asks for everything to be drawn anew, which gives the reference picture.
    const QImage full = tarnex::test::ViewPicture(view, true);
    int n = 0;
    // Both pictures come from the same view at the same size, so one pair of bounds serves for
    // both. Each unequal pixel adds one, and 0 means the pictures are identical.
    for (int y = 0; y < kept.height(); ++y)
        for (int x = 0; x < kept.width(); ++x)
            n += kept.pixel(x, y) != full.pixel(x, y);
    return n;
}

// `button` is the one that caused the event and `held` those down after it. A press passes the
// button in both, a release has it gone from `held`, and a move during a drag passes no button but
// keeps it in `held`. The event is delivered before the call returns, so its effect can be checked
// at once.
void Send(CGraphView& view, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), QPointF(view.viewport()->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &event);
}

// `delta` is the wheel angle in eighths of a degree, so 120 is one notch of a usual mouse, -60
// half a notch back and 360 three notches. The pixel delta stays empty, as it does for a plain
// wheel.
void Wheel(CGraphView& view, QPoint at, int delta)
{
    QWheelEvent event(QPointF(at), QPointF(view.viewport()->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
}

// The model point under a device point.
QPointF ModelAt(const CGraphView& view, QPoint device)
{
    double x = 0, y = 0;
    view.ScreenToModel(device, x, y);
    return {x, y};
}

// Each test walks through Kinds(), opens one window at a time with Shown() and makes the same
// checks on it, with the kind's name in the failure text. A new graphic window joins all the tests
// by one more entry in Kinds().
class GraphicViews : public tarnex::test::NestWindowFixture {
protected:
    struct CKind {
        const char* Name;
        // Opening is left to the loop, so building the list of kinds creates no window. On failure
        // the result has a null View.
        std::function<COpened()> Open;
    };

    // The window last opened, as a graphic frame.
    CGraphFrm* LastGraphFrame() const
    {
        // The cast is needed because Frame() is not const in the fixture; the frames are only
        // looked through here. The search runs from the back, where the latest window stands, and
        // passes over frames that are not graphic.
        const std::vector<tarnex::ui::CDocFrame*> frames = const_cast<GraphicViews*>(this)->Frame().Frames();
        for (auto it = frames.rbegin(); it != frames.rend(); ++it)
            if (auto* graph = dynamic_cast<CGraphFrm*>(*it))
                return graph;
        return nullptr;
    }
    COpened OpenFile(const fs::path& path)
    {
        // A refused file gives an empty COpened, which the test then reports through its check of
        // View.
        if (!Frame().OpenDocumentFile(Str(path)))
            return {};
        COpened opened;
        opened.Frame = LastGraphFrame();
        opened.View = opened.Frame ? opened.Frame->GraphView() : nullptr;
        return opened;
    }

    std::vector<CKind> Kinds()
    {
        return {
            {"part",
             [this] {
                 COpened o = OpenFile(data / "parts" / "bracket.prt");
                 // Casting a null View gives null again, which does no harm because the tests
                 // check View before calling Edit. The edit switches between modes 2 and 5, so a
                 // second call changes the picture once more.
                 auto* view = dynamic_cast<tarnex::partedit::CPartView*>(o.View);
                 // A new mode draws the part in its own pens.
                 o.Edit = [view] { view->SetEditMode(view->EditMode() == 2 ? 5 : 2); };
                 return o;
             }},
            {"layout",
             [this] {
                 // The sample nest nested, as Create Nest lays it out.
                 tarnex::nestui::ui::CNestFrame* nest = Open(data / "nests" / "sample.nst");
                 COpened o;
                 if (!nest)
                     return o;
                 nest->OnCreateNest();
                 // Without a valid nesting there is no layout to show, so the empty result makes
                 // the test fail at its check of View.
                 if (nest->NestDocument().Nest().NestValid != 1)
                     return o;
                 // The layout is drawn in a graph window of its own, not in the nest window that
                 // was opened.
                 o.Frame = nest->GraphWindow();
                 o.View = o.Frame ? o.Frame->GraphView() : nullptr;
                 auto* view = dynamic_cast<tarnex::nestui::ui::CNestGraphView*>(o.View);
                 auto* graph = dynamic_cast<tarnex::nestui::ui::CNestGraphFrame*>(o.Frame);
                 // A part clicked and moved by the right arrow, as the user moves one.
                 o.Edit = [view, graph] {
                     // Looked up at each edit and not when the window opens, so a second edit
                     // starts from where the first one left the part.
                     const CNestLayout* layout = graph->Model().CurrentLayout();
                     const CPartInstance* first = layout->InstanceLists.GetHead()->Instances.GetHead();
                     // A point of the part's own, where the editor finds it.
                     QPoint at;
                     // Tries a grid of 19 x 19 points inside the part's extent, from 1/20 to 19/20
                     // of each side, until one hits. For a length of 10 the first x lies 0.5 from
                     // XLoc. One fixed point would not do, since it may fall in a hole or outside
                     // the outline. A null `at` means that nothing has been found yet.
                     for (int i = 1; i < 20 && at.isNull(); ++i)
                         for (int j = 1; j < 20 && at.isNull(); ++j) {
                             const double x = first->XLoc + first->Length * i / 20.0;
                             const double y = first->YLoc + first->Height * j / 20.0;
                             const QPoint device = view->ToDevice(view->Mapping().ToLogical(x, y)).toPoint();
                             // The point is taken to a whole pixel and back, because the click
                             // arrives as a pixel. What is tested is thus the spot that the click
                             // will really hit.
                             const QPointF back = ModelAt(*view, device);
                             if (view->Editor().FindInstanceAt(back.x(), back.y()).Instance == first)
                                 at = device;
                         }
                     // A fixed step makes the arrow key move the part by 1.5, whatever step the
                     // window would otherwise use.
                     view->SetMoveStep([] { return 1.5; });
                     // Press and release at the same pixel make a click, not a drag, so the part
                     // is picked without being moved. The key that follows then acts on it.
                     Send(*view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
                     Send(*view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
                     QTest::keyClick(view, Qt::Key_Right);
                 };
                 return o;
             }},
            {"drawing",
             [this] {
                 COpened o = OpenFile(data / "drawings" / "bracket-blocks-in.dxf");
                 auto* view = dynamic_cast<tarnex::cad::ui::CCadView*>(o.View);
                 // Everything flipped, as Select All does.
                 o.Edit = [view] {
                     int state = 1;
                     view->Selection().SelectAll(state);
                     // The selection is changed directly and not through a command of the view, so
                     // the repaint has to be asked for here.
                     view->viewport()->update();
                 };
                 return o;
             }},
            {"plot",
             [this] {
                 // Binary mode keeps the line ends exactly as written. The program mixes rapid
                 // moves, cuts and an arc: G02 runs clockwise from 5,1 to 7,3 about the centre 5,3
                 // (I0 J2), three quarters of a circle of radius 2.
                 std::ofstream(dir / "job.cnc", std::ios::binary)
                     << "G20 G90\r\nG00 X1 Y1\r\nG01 X5 Y1 F100\r\nG02 X7 Y3 I0 J2\r\nG01 X7 Y6\r\nG00 X2 Y2\r\n"
                        "G01 X6 Y2\r\nM50\r\nG00 X3 Y3\r\nG01 X9 Y3\r\nG01 X9 Y8\r\nM30\r\n";
                 COpened o;
                 // The plot is made from the open program, so the file has to be opened before the
                 // command runs. If either fails, the second is skipped or its result dropped, and
                 // View stays null.
                 if (!Frame().OpenDocumentFile(Str(dir / "job.cnc")) ||
                     !Frame().RunCommand(tarnex::app::CMainFrame::kIdPlotNc))
                     return o;
                 // The command returns only whether it ran, so the plot window is picked up as the
                 // frame now active.
                 auto* plot = dynamic_cast<tarnex::nc::ui::CPlotFrame*>(Frame().ActiveFrame());
                 o.Frame = plot;
                 o.View = plot ? plot->GraphView() : nullptr;
                 o.Edit = [plot] { plot->Next(); };
                 return o;
             }},
            {"lead editor",
             [this] {
                 COpened o = OpenFile(data / "leads" / "hook.ldn");
                 auto* frame = dynamic_cast<tarnex::partedit::CLeadInFrame*>(o.Frame);
                 // The next segment becomes the current one, drawn in its own colour.
                 o.Edit = [frame] { frame->RunBarCommand(tarnex::partedit::CLeadInBar::kNext); };
                 return o;
             }},
            {"hole alignment",
             [this] {
                 COpened o;
                 // The sample nest, open already or opened now.
                 tarnex::nestui::ui::CNestFrame* nest = Open(data / "nests" / "sample.nst");
                 // The layout kind comes earlier in the list and has opened the same sample nest,
                 // so Open() may give no new window here. The window already open then serves.
                 if (!nest)
                     nest = tarnex::nestui::ui::LastNestWindow();
                 if (!nest || nest->NestDocument().Nest().LayoutList.IsEmpty())
                     return o;
                 const CNest& n = nest->NestDocument().Nest();
                 // Held by the fixture because the frame is given a reference to it and is still
                 // in use after this function returns.
                 alignDoc_ = std::make_unique<tarnex::nestui::CAlignHolesDoc>(n, *n.LayoutList.GetHead());
                 auto* frame = new tarnex::nestui::ui::CAlignHolesFrame(*alignDoc_, Frame(), Settings(), Config(),
                                                                        Config().TravelMinX, Config().TravelMaxX);
                 const tarnex::nestui::CProbeHole holes[2] = {{10, 10, 0.5}, {20, 10, 0.5}};
                 frame->SetHoles(holes);
                 frame->show();
                 // This frame is made directly and not through the main frame, so the view's first
                 // update is called by hand.
                 frame->AlignView()->OnInitialUpdate();
                 // The fixture owns the frame from here on; the pointers in `o` only refer to it.
                 alignFrame_.reset(frame);
                 o.Frame = frame;
                 o.View = frame->AlignView();
                 o.Edit = [frame] {
                     // Both holes move and the second also changes its third value, so a picture
                     // kept from before the edit cannot pass for the new one.
                     const tarnex::nestui::CProbeHole moved[2] = {{12, 14, 0.5}, {24, 9, 0.75}};
                     frame->SetHoles(moved);
                 };
                 return o;
             }},
            {"group",
             [this] {
                 // The second part is turned by 90, so the group holds two members that look
                 // different. The edit below moves the selection between them, and each call
                 // changes the picture.
                 tarnex::test::WriteGroup(dir / "pair.grp", true,
                                          {{data / "parts" / "plate.prt", 0}, {data / "parts" / "bracket.prt", 90}});
                 COpened o = OpenFile(dir / "pair.grp");
                 auto* view = dynamic_cast<tarnex::nestui::ui::CGroupView*>(o.View);
                 o.Edit = [view] { view->Select(view->Selected() == 0 ? 1 : 0); };
                 return o;
             }},
            {"fixture",
             [this] {
                 COpened o;
                 if (!Frame().RunCommand(tarnex::app::CMainFrame::kIdNewFixtureNest))
                     return o;
                 // The command gives back only success or failure, so the new window is found as
                 // the latest graphic frame.
                 o.Frame = LastGraphFrame();
                 o.View = o.Frame ? o.Frame->GraphView() : nullptr;
                 auto* frame = dynamic_cast<tarnex::nestui::ui::CFixtureFrame*>(o.Frame);
                 // The sample plate on the first sheet, as the sheet's file dialog puts it there.
                 o.Edit = [this, frame] {
                     CString message;
                     frame->FixtureDocument().AssignSlot(0, Str(data / "parts" / "plate.prt"), false, CString(), false,
                                                         true, message);
                 };
                 return o;
             }},
        };
    }

    // The kind opened, shown at 800 x 600 and fitted.
    COpened Shown(const CKind& kind)
    {
        // Leaves a failed opening as it is, for the caller to report.
        COpened o = kind.Open();
        if (!o.View)
            return o;
        o.Frame->resize(800, 600);
        o.Frame->show();
        // The resize and show events must be handled before the fit, which depends on the size the
        // view has by then. The second round below lets the fit itself take effect before the
        // window is handed out.
        QApplication::processEvents();
        o.View->OnCommand(tarnex::ui::kIdZoomExtents);
        QApplication::processEvents();
        return o;
    }

    // Declared before the frame on purpose: members are destroyed in reverse order, so the frame
    // goes first and does not outlive the document it refers to.
    std::unique_ptr<tarnex::nestui::CAlignHolesDoc> alignDoc_;
    std::unique_ptr<tarnex::nestui::ui::CAlignHolesFrame> alignFrame_;
};

} // namespace

TEST_F(GraphicViews, TheWheelZoomsAboutThePointUnderTheCursor)
{
    for (const CKind& kind : Kinds()) {
        COpened o = Shown(kind);
        ASSERT_NE(o.View, nullptr) << kind.Name;
        CGraphView& view = *o.View;
        // Zoomed in first, so that the drawing overfills the view and nothing holds it to a side.
        view.OnCommand(tarnex::ui::kIdZoomIn);
        view.OnCommand(tarnex::ui::kIdZoomIn);
        // Off the centre, so that a zoom about the middle of the view is told apart from one about
        // the cursor. A factor of 1.5 about the middle would bring under the cursor what had lain
        // 40 pixels to the right, not 60.
        const QPoint at = view.viewport()->rect().center() + QPoint(60, -40);
        const QPointF before = ModelAt(view, at);
        const double zoom = view.Mapping().Zoom();
        // One full notch, which must multiply the zoom by 1.5.
        Wheel(view, at, 120);
        EXPECT_DOUBLE_EQ(view.Mapping().Zoom(), zoom * 1.5) << kind.Name;
        // On each axis along which the drawing overfills the view, the point stays, to a unit.
        const double unit = 2 / view.Mapping().Scale();
        if (view.horizontalScrollBar()->maximum() > 0) {
            EXPECT_NEAR(ModelAt(view, at).x(), before.x(), unit) << kind.Name;
        }

        if (view.verticalScrollBar()->maximum() > 0) {
            EXPECT_NEAR(ModelAt(view, at).y(), before.y(), unit) << kind.Name;
        }

        // The two checks above are skipped on an axis without scroll room. This makes sure that at
        // least one of them ran.
        EXPECT_GT(view.horizontalScrollBar()->maximum() + view.verticalScrollBar()->maximum(), 0) << kind.Name;
        // Half notches add up to one.
        Wheel(view, at, -60);
        // The first half notch is remembered but changes nothing yet. The second brings the sum to
        // -120, and the zoom falls back by the factor 1.5.
        EXPECT_DOUBLE_EQ(view.Mapping().Zoom(), zoom * 1.5) << kind.Name;
        Wheel(view, at, -60);
        EXPECT_DOUBLE_EQ(view.Mapping().Zoom(), zoom) << kind.Name;
    }
}

TEST_F(GraphicViews, TheStatusPaneShowsTheCursorInTheWindowsUnits)
{
    for (const CKind& kind : Kinds()) {
        COpened o = Shown(kind);
        ASSERT_NE(o.View, nullptr) << kind.Name;
        CGraphView& view = *o.View;
        Frame().Client()->setActiveSubWindow(o.Frame);
        const QPoint at = view.viewport()->rect().center() + QPoint(25, 15);
        // A move with no button held, as when the mouse merely passes over the view.
        Send(view, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        const QPointF m = ModelAt(view, at);
        const QLabel* pane = o.Frame->StatusBar()->findChild<QLabel*>();
        ASSERT_NE(pane, nullptr) << kind.Name;
        // The expected text is made from the model point under the same pixel, so the check covers
        // both the coordinates and their format; `true` asks for inches.
        EXPECT_TRUE(pane->text().contains(tarnex::ui::CursorText(m.x(), m.y(), true)))
            << kind.Name << ": " << pane->text().toStdString();
        // No further mouse event is sent, so the pane has to rewrite the last position by itself
        // when the units change.
        o.Frame->SetInchUnits(false);
        EXPECT_TRUE(pane->text().contains(tarnex::ui::CursorText(m.x(), m.y(), false)))
            << kind.Name << ": " << pane->text().toStdString();
        // The window with its read-out, to be looked at.
        QDir().mkpath(QStringLiteral(TARNEX_SCREENSHOTS));
        // Spaces in the name become hyphens, so "lead editor" is saved as lead-editor.png.
        o.Frame->grab().save(
            QStringLiteral(TARNEX_SCREENSHOTS "/%1.png").arg(QString::fromUtf8(kind.Name).replace(u' ', u'-')));
        // Back to inches, the units that the first check of each round expects.
        o.Frame->SetInchUnits(true);
    }
}

TEST_F(GraphicViews, AFittedDrawingStaysFittedAsTheWindowIsResized)
{
    for (const CKind& kind : Kinds()) {
        COpened o = Shown(kind);
        ASSERT_NE(o.View, nullptr) << kind.Name;
        CGraphView& view = *o.View;
        ASSERT_TRUE(view.Fitted()) << kind.Name;
        const double fitted = view.Mapping().Scale();
        // The window grows from 800 x 600 in both directions, so the fitted scale must rise
        // whichever side limits the drawing.
        o.Frame->resize(1100, 800);
        QApplication::processEvents();
        EXPECT_TRUE(view.Fitted()) << kind.Name;
        EXPECT_GT(view.Mapping().Scale(), fitted) << kind.Name << ": fitted to the larger window";
        // Once the user zooms, a resize keeps the zoom.
        view.OnCommand(tarnex::ui::kIdZoomIn);
        const double zoomed = view.Mapping().Scale();
        // A zoom chosen by the user ends the fitted state, and that state decides whether a resize
        // may change the scale.
        EXPECT_FALSE(view.Fitted()) << kind.Name;
        o.Frame->resize(700, 500);
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(view.Mapping().Scale(), zoomed) << kind.Name;
    }
}

TEST_F(GraphicViews, TheMiddleButtonDragsTheDrawing)
{
    for (const CKind& kind : Kinds()) {
        COpened o = Shown(kind);
        ASSERT_NE(o.View, nullptr) << kind.Name;
        CGraphView& view = *o.View;
        // Two steps in give the view room to scroll; a fitted drawing would have nowhere to be
        // dragged.
        view.OnCommand(tarnex::ui::kIdZoomIn);
        view.OnCommand(tarnex::ui::kIdZoomIn);
        // Dragged towards the side the view has room to scroll to.
        const QScrollBar* h = view.horizontalScrollBar();
        const QScrollBar* v = view.verticalScrollBar();
        const QPoint from = view.viewport()->rect().center();
        // Dragging right or down lowers the scroll value. With a horizontal value of 50 there is
        // no room for 70 pixels to the right, so the drag goes left instead; the vertical axis is
        // decided alike with 45.
        const QPoint to = from + QPoint(h->value() >= 70 ? 70 : -70, v->value() >= 45 ? 45 : -45);
        const QPointF grabbed = ModelAt(view, from);
        Send(view, QEvent::MouseButtonPress, from, Qt::MiddleButton, Qt::MiddleButton);
        EXPECT_TRUE(view.Panning()) << kind.Name;
        // During the drag the middle button is passed only as held, since a move is not caused by
        // a button.
        Send(view, QEvent::MouseMove, to, Qt::NoButton, Qt::MiddleButton);
        Send(view, QEvent::MouseButtonRelease, to, Qt::MiddleButton, Qt::NoButton);
        EXPECT_FALSE(view.Panning()) << kind.Name;
        // The point grabbed went with the cursor, to a logical unit, along each axis the view
        // scrolls.
        const double unit = 1.5 / view.Mapping().Scale();
        if (view.horizontalScrollBar()->maximum() > 0) {
            // The model point seized at `from` must now lie under `to`. An axis without scroll
            // room cannot follow and is left out.
            EXPECT_NEAR(ModelAt(view, to).x(), grabbed.x(), unit) << kind.Name;
        }

        if (view.verticalScrollBar()->maximum() > 0) {
            EXPECT_NEAR(ModelAt(view, to).y(), grabbed.y(), unit) << kind.Name;
        }
    }
}

TEST_F(GraphicViews, TheSameKeysFitZoomAndPanEverywhere)
{
    for (const CKind& kind : Kinds()) {
        COpened o = Shown(kind);
        ASSERT_NE(o.View, nullptr) << kind.Name;
        CGraphView& view = *o.View;
        const double fitted = view.Mapping().Scale();
        QTest::keyClick(&view, Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(view.Mapping().Scale(), fitted * 1.5) << kind.Name;
        // The second step brings the scale to 2.25 times the fitted one, which leaves room for the
        // arrow keys to scroll.
        QTest::keyClick(&view, Qt::Key_PageUp, Qt::ControlModifier);
        const QPoint centre = view.viewport()->rect().center();
        const QPointF before = ModelAt(view, centre);
        QTest::keyClick(&view, Qt::Key_Right);
        // The centre pixel stays the same while the model x under it grows, so the view has moved
        // right over the drawing.
        EXPECT_GT(ModelAt(view, centre).x(), before.x()) << kind.Name << ": the right arrow shows what lies right";
        QTest::keyClick(&view, Qt::Key_Up);
        if (view.verticalScrollBar()->maximum() > 0) {
            // Model y grows upwards, against the direction of device pixels, so looking higher
            // means a larger y.
            EXPECT_GT(ModelAt(view, centre).y(), before.y()) << kind.Name << ": the up arrow shows what lies above";
        }

        QTest::keyClick(&view, Qt::Key_PageDown, Qt::ControlModifier);
        // One step back from 2.25 gives 1.5 times the fitted scale; the arrow keys in between must
        // not have touched it.
        EXPECT_DOUBLE_EQ(view.Mapping().Scale(), fitted * 1.5) << kind.Name;
        QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_TRUE(view.Fitted()) << kind.Name;
        // The window has kept its size since the start, so fitting again must give the very same
        // scale.
        EXPECT_DOUBLE_EQ(view.Mapping().Scale(), fitted) << kind.Name;
    }
}

TEST_F(GraphicViews, TheKeptPictureIsTheFullRepaintAtEveryScaleAndAfterAnEdit)
{
    for (const CKind& kind : Kinds()) {
        COpened o = Shown(kind);
        ASSERT_NE(o.View, nullptr) << kind.Name;
        CGraphView& view = *o.View;
        // Draws once before the steps begin, so that there is a kept picture for them to reuse.
        Rendered(view);
        // The order matters, as each step starts from the picture the one before it left. The list
        // covers reuse after pans, changes of scale and edits. Its last steps edit at the outer
        // scale and then zoom in again, so a picture kept from the inner scale must not return
        // with the old drawing.
        const std::vector<std::pair<const char*, std::function<void()>>> steps = {
            {"fitted", [] {}},
            {"zoomed in", [&] { view.OnCommand(tarnex::ui::kIdZoomIn); }},
            {"panned across",
             [&] {
                 // A pan can shift the kept picture and draw only the strips uncovered along two
                 // edges. Moving along both axes at once tests both strips and the corner where
                 // they meet.
                 view.PanBy({37, -21});
             }},
            {"panned a pixel",
             [&] {
                 // The smallest shift, in the opposite direction, where an error of one pixel at
                 // the seam would show.
                 view.PanBy({-1, 1});
             }},
            {"zoomed in by the wheel", [&] { Wheel(view, view.viewport()->rect().center() + QPoint(90, 30), 360); }},
            {"panned at eight times",
             [&] {
                 view.PanBy({-120, 64});
             }},
            {"edited", [&] { o.Edit(); }},
            {"panned after the edit",
             [&] {
                 view.PanBy({25, 9});
             }},
            {"zoomed out", [&] { view.OnCommand(tarnex::ui::kIdZoomOut); }},
            {"zoomed back in, to the picture kept", [&] { view.OnCommand(tarnex::ui::kIdZoomIn); }},
            {"zoomed out again", [&] { view.OnCommand(tarnex::ui::kIdZoomOut); }},
            {"edited at the scale before", [&] { o.Edit(); }},
            {"zoomed back in after the edit", [&] { view.OnCommand(tarnex::ui::kIdZoomIn); }},
        };
        for (const auto& [what, act] : steps) {
            act();
            // Compared after each step and not just at the end, so the failure names the first
            // step that left a stale pixel.
            EXPECT_EQ(DifferingPixels(view), 0) << kind.Name << ", " << what;
        }
    }
}
