// The layout-edit road: the sample nest opens in the nest window, Create Nest runs, and in the
// layout window a part is dragged (the screen taken while the drag runs, its outline in "Nest Edit
// Dragging"), then the cut sequence is animated by feature and paused half way (the rapid moves
// in "Nest Rapid Move"), and the nest window's cut-sequence tab is shown. Beside each picture, nestui/<name>.check tells the script where the view
// lies and the colour it drew.
//   tarnex-ui-roads data/nests/sample.nst     with TARNEX_UI_ROAD=layout-edit, from the repository root

#include "app/ui/MainFrame.h"
#include "nest/Nest.h"
#include "nestui/LayoutEditor.h"
#include "nestui/NestDocument.h"
#include "nestui/ui/NestFrame.h"
#include "platform/ui/DialogBase.h"
#include "nestui/ui/NestGraphFrame.h"
#include "nestui/ui/NestGraphView.h"
#include "nestui/ui/NestWindow.h"
#include "platform/ui/WaitDialog.h"
#include "tests/app/ui/roads/RoadRunner.h"
#include "tests/nestui/ui/ViewCheck.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QApplication>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>

namespace tarnex::roads {

namespace {

using namespace tarnex::nestui;
using namespace tarnex::nestui::ui;

// Delivers the event at once, so its effect can be tested right after the call. Following Qt's
// rule, a move names no button of its own, and buttons tells what is held after the event: the
// left button for a press, none for a release.
void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Null when there is no nest window or it has no layout window yet, so one test covers both.
CNestGraphFrame* Graph() { return LastNestWindow() ? LastNestWindow()->GraphWindow() : nullptr; }

// Where the drag started, for the step that ends it.
QPoint dragAt;

// The steps hand on more than windows: the drag step ends with the left button still down and its
// start in dragAt, and the animation step releases it from there. Neither can run without the
// other.
std::vector<CStep> LayoutEditRoad(app::CMainFrame& frame)
{
    std::vector<CStep> steps;
    CStep nest{"layout-edit-nested",
               [&frame]() -> std::string {
                   if (const QScreen* screen = frame.screen())
                       frame.setGeometry(screen->availableGeometry());
                   frame.RunCommand(app::CMainFrame::kIdGraphicsSimple);
                   // Used without a test for null: the sample nest must already be open when this
                   // step runs.
                   CNestFrame* window = LastNestWindow();
                   window->showMaximized();
                   // Has to be set before the click, since the nest runs within it.
                   tarnex::ui::CWaitDialog::CloseWhenFinished() = true;
                   uitest::Click(window->Button(CNestFrame::kCreateNest));
                   if (!window->NestDocument().Nest().NestValid || !Graph())
                       return "Create Nest found no valid nest";
                   return {};
               },
               [] { return LastNestWindow() != nullptr && LastNestWindow()->isVisible(); }};
    nest.shoot = false;
    steps.push_back(nest);

    steps.push_back(CStep{"layout-drag-xvfb",
                          []() -> std::string {
                              CNestGraphFrame* graph = Graph();
                              graph->showMaximized();
                              graph->ShowLayout();
                              Settle(300);
                              CNestGraphView& view = graph->View();
                              const CNestLayout* layout = graph->Model().CurrentLayout();
                              // The target is the first instance of the first list; a valid nest
                              // is taken to have at least one.
                              const CPartInstance* target = layout->InstanceLists.GetHead()->Instances.GetHead();
                              bool found = false;
                              // Tries 19 x 19 points inside the part's rectangle, from 5 to 95
                              // percent of each side. With a length of 10, the first lies 0.5 from
                              // XLoc. The rectangle alone is not enough, since a point in it can
                              // miss the part or hit another one, so the editor is asked about
                              // each.
                              for (int i = 1; i < 20 && !found; ++i)
                                  for (int j = 1; j < 20 && !found; ++j) {
                                      const double x = target->XLoc + target->Length * i / 20.0;
                                      const double y = target->YLoc + target->Height * j / 20.0;
                                      if (view.Editor().FindInstanceAt(x, y).Instance != target)
                                          continue;
                                      // Kept in device pixels, as the mouse events need it.
                                      dragAt = view.ToDevice(view.Mapping().ToLogical(x, y)).toPoint();
                                      // Both loop conditions look at this flag, so the first hit
                                      // ends the inner and the outer loop.
                                      found = true;
                                  }
                              if (!found)
                                  return "no point on the first part";
                              // Sent to the viewport, the child widget that receives the mouse
                              // events of a scroll area.
                              Mouse(view.viewport(), QEvent::MouseButtonPress, dragAt, Qt::LeftButton);
                              // Eight small moves rather than one jump, ending at (8 x 12, 8 x 6)
                              // = (96, 48) from the start.
                              for (int k = 1; k <= 8; ++k)
                                  Mouse(view.viewport(), QEvent::MouseMove, dragAt + QPoint(12 * k, 6 * k),
                                        Qt::LeftButton);
                              if (!view.Editor().Dragging())
                                  return "the part was not dragged";
                              // No release is sent here: letting go would end the drag and take
                              // its outline off the picture.
                              Settle(300);
                              return WriteViewCheck(view, QStringLiteral("layout-drag-xvfb"),
                                                    view.Pens().DraggingColour, QStringLiteral("dragging outline"));
                          },
                          {}});

    CStep animate{"layout-animation-xvfb",
                  []() -> std::string {
                      CNestGraphFrame* graph = Graph();
                      CNestGraphView& view = graph->View();
                      // Finishes the drag left open by the step before, at the same offset (96,
                      // 48) as its last move, so the part goes no further. It comes first because
                      // the view should not still be dragging when the mode changes.
                      Mouse(view.viewport(), QEvent::MouseButtonRelease, dragAt + QPoint(96, 48), Qt::NoButton);
                      uitest::Click(graph->PaneControl(CNestGraphFrame::kSequencing));
                      if (graph->Mode() != CNestGraphFrame::kModeSequencing)
                          return "Sequencing did not start";
                      qobject_cast<QSlider*>(graph->SequenceControl(CNestGraphFrame::kSpeed))->setValue(0);
                      uitest::Click(graph->SequenceControl(CNestGraphFrame::kStart));
                      // Works out the full list of steps only to know its length, which tells
                      // where half way is.
                      const std::vector<CSequenceStep> all =
                          SequenceSteps(LastNestWindow()->NestDocument().Nest(), *graph->Model().CurrentLayout(), {});
                      // Waits until half the steps are drawn: of 101 steps, 50. The limit of 500
                      // rounds keeps a stalled animation from holding the road for ever; the code
                      // then simply goes on to the pause.
                      for (int k = 0; k < 500 && graph->Animation().StepsDrawn() < int(all.size()) / 2; ++k)
                          Settle(10);
                      // Start again pauses: the picture holds the steps drawn so far.
                      uitest::Click(graph->SequenceControl(CNestGraphFrame::kStart));
                      if (!graph->Animation().Paused())
                          return "the animation did not pause";
                      Settle(300);
                      // The step takes its picture itself, while the animation is known to be
                      // paused. An empty text means it worked, and only then is the check written
                      // beside it.
                      std::string taken = Shoot("nestui", "layout-animation-xvfb");
                      if (taken.empty())
                          taken = WriteViewCheck(view, QStringLiteral("layout-animation-xvfb"),
                                                 view.Pens().RapidMove.Colour, QStringLiteral("rapid move"));
                      return taken;
                  },
                  {}};
    // The picture was already taken inside the step, so no further one is asked for.
    animate.shoot = false;
    steps.push_back(animate);

    // The nest window's cut-sequence tab over the layout window.
    steps.push_back(CStep{"cut-sequence-xvfb",
                          []() -> std::string {
                              CNestFrame* window = LastNestWindow();
                              // The layout window was in front until now, so the nest window is
                              // made the active one first. The area is null for a window that lies
                              // in none.
                              if (QMdiArea* area = window->mdiArea())
                                  area->setActiveSubWindow(window);
                              window->showMaximized();
                              // A tab that cannot be opened is reported, as the picture would
                              // otherwise show the wrong page.
                              if (!window->Pages().SetActivePage(CNestFrame::kSequencePage))
                                  return "the cut-sequence tab did not open";
                              Settle(300);
                              return {};
                          },
                          {}});

    CStep close{"layout-edit-closed",
                []() -> std::string {
                    // The drag changed the nest, so closing in the usual way could stop at a
                    // question about saving.
                    LastNestWindow()->CloseWithoutAsking();
                    Settle();
                    return {};
                },
                {}};
    close.shoot = false;
    steps.push_back(close);
    return steps;
}

// Constructed at program start, this makes the road known under the name "layout-edit"; no other
// line here refers to it.
const CRoadRegistration kLayoutEdit{CRoad{"layout-edit", "nestui", LayoutEditRoad}};

} // namespace

} // namespace tarnex::roads
