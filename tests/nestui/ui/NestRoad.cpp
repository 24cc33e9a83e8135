// The nest road: a nest named at the start opens in the nest window on its part list; Create Nest
// runs with the layout window drawing each placed part, and the screen is taken half way through
// the run and after it, again in the shaded graphics, and on the summary page. Beside each picture
// of the layout, nestui/<name>.check tells the script where the view lies and a colour it drew.
//   tarnex-ui-roads data/nests/sample.nst     with TARNEX_UI_ROAD=nest, from the repository root

#include "app/ui/MainFrame.h"
#include "nest/Nest.h"
#include "nestui/NestDocument.h"
#include "nestui/NestDrawing.h"
#include "nestui/ui/NestFrame.h"
#include "nestui/ui/NestGraphFrame.h"
#include "nestui/ui/NestGraphView.h"
#include "nestui/ui/NestWindow.h"
#include "platform/ui/DialogBase.h"
#include "platform/ui/WaitDialog.h"
#include "tests/app/ui/roads/RoadRunner.h"
#include "tests/nestui/ui/ViewCheck.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdlib>

namespace tarnex::roads {

namespace {

using namespace tarnex::nestui;
using namespace tarnex::nestui::ui;

std::vector<CStep> NestRoad(app::CMainFrame& frame)
{
    std::vector<CStep> steps;
    steps.push_back(CStep{"xvfb-part-list",
                          [&frame]() -> std::string {
                              if (const QScreen* screen = frame.screen())
                                  frame.setGeometry(screen->availableGeometry());
                              CNestFrame* nest = LastNestWindow();
                              nest->showMaximized();
                              // Lines, so that the outlines show the "Nests" colour.
                              frame.RunCommand(app::CMainFrame::kIdGraphicsSimple);
                              Settle(800);
                              if (nest->Pages().ActiveIndex() != CNestFrame::kPartPage)
                                  return "the nest window did not open on its part list";
                              if (nest->NestDocument().Nest().PartList.GetCount() != 3)
                                  return "the sample's three parts are not listed";
                              return {};
                          },
                          [] { return LastNestWindow() != nullptr && LastNestWindow()->isVisible(); }});

    // Create Nest: half way through the run the screen is taken from inside it.
    CStep run{"xvfb-layout-running",
              []() -> std::string {
                  CNestFrame* nest = LastNestWindow();
                  tarnex::ui::CWaitDialog::CloseWhenFinished() = true;
                  std::string taken = "the run ended before half of its parts were placed";
                  QTimer poll;
                  poll.setInterval(0);
                  QObject::connect(&poll, &QTimer::timeout, [&] {
                      CNestGraphFrame* graph = nest->GraphWindow();
                      if (!graph || graph->View().LiveRepaints().size() < 11)
                          return;
                      poll.stop();
                      graph->showMaximized();
                      graph->View().viewport()->repaint();
                      Settle(300);
                      taken = Shoot("nestui", "xvfb-layout-running");
                      if (taken.empty())
                          taken =
                              WriteViewCheck(graph->View(), QStringLiteral("xvfb-layout-running"),
                                             graph->View().Pens().PartOutline.Colour, QStringLiteral("part outline"));
                  });
                  poll.start();
                  uitest::Click(nest->Button(CNestFrame::kCreateNest));
                  poll.stop();
                  if (!nest->NestDocument().Nest().NestValid)
                      return "Create Nest found no valid nest";
                  return taken;
              },
              {}};
    run.shoot = false;
    steps.push_back(run);

    steps.push_back(CStep{"xvfb-layout",
                          []() -> std::string {
                              CNestGraphFrame* graph = LastNestWindow()->GraphWindow();
                              if (!graph)
                                  return "the layout window is not open";
                              graph->showMaximized();
                              graph->ShowLayout();
                              Settle();
                              return WriteViewCheck(graph->View(), QStringLiteral("xvfb-layout"),
                                                    graph->View().Pens().PartOutline.Colour,
                                                    QStringLiteral("part outline"));
                          },
                          {}});
    steps.push_back(CStep{"xvfb-layout-shaded",
                          [&frame]() -> std::string {
                              CNestGraphFrame* graph = LastNestWindow()->GraphWindow();
                              if (!graph)
                                  return "the layout window is not open";
                              frame.RunCommand(app::CMainFrame::kIdGraphicsShaded);
                              graph->View().viewport()->update();
                              Settle();
                              return WriteViewCheck(graph->View(), QStringLiteral("xvfb-layout-shaded"),
                                                    CNestDrawing::kSheetFill, QStringLiteral("sheet fill"));
                          },
                          {}});
    steps.push_back(CStep{"xvfb-summary",
                          []() -> std::string {
                              CNestFrame* nest = LastNestWindow();
                              nest->showMaximized();
                              nest->raise();
                              nest->activateWindow();
                              if (!nest->Pages().SetActivePage(CNestFrame::kSummaryPage))
                                  return "the summary page did not open";
                              Settle();
                              return {};
                          },
                          {}});
    // The nest is left as it was on disk: the window closes without saving.
    CStep close{"xvfb-closed",
                []() -> std::string {
                    CNestFrame* nest = LastNestWindow();
                    nest->CloseWithoutAsking();
                    Settle();
                    return {};
                },
                {}};
    close.shoot = false;
    steps.push_back(close);
    return steps;
}

const CRoadRegistration kNest{CRoad{"nest", "nestui", NestRoad}};

} // namespace

} // namespace tarnex::roads
