// The grid-group road: New Grid Nest takes the sample plate in a pattern of two rows and three
// columns and Create Nest lays it out (a picture of the layout window, its outlines in the nest's
// part colour); then a new group of two plates is made structured and its second member dragged
// and turned with Alt and Shift (a picture of the group editor, its members in "Groups"). Beside
// each picture, nestui/<name>.check tells the script where the view lies and the colour it drew.
//   tarnex-ui-roads     with TARNEX_UI_ROAD=grid-group, from the repository root

#include "app/ui/MainFrame.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nestui/GroupDocument.h"
#include "nestui/NestDocument.h"
#include "nestui/ui/GridPartListPage.h"
#include "nestui/ui/GroupBar.h"
#include "nestui/ui/GroupFrame.h"
#include "nestui/ui/GroupView.h"
#include "nestui/ui/NestFrame.h"
#include "nestui/ui/NestGraphFrame.h"
#include "nestui/ui/NestGraphView.h"
#include "nestui/ui/NestWindow.h"
#include "platform/ui/WaitDialog.h"
#include "tests/app/ui/roads/RoadRunner.h"
#include "tests/nestui/ui/ViewCheck.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QScreen>

namespace tarnex::roads {

namespace {

using namespace tarnex::nestui;
using namespace tarnex::nestui::ui;

// The path starts at the working directory, so a run begun elsewhere names a file that is not
// there. Taking the text through UTF-16 keeps letters outside ASCII in the directory name.
CString DataPart(const char* name)
{
    return CString((QDir::currentPath() + QStringLiteral("/data/parts/") + QString::fromUtf8(name)).toStdU16String());
}

// The steps pass nothing to each other but the open windows, found again through LastNestWindow
// and LastGroupWindow. The second step uses the first one's layout window unchecked, so the order
// must stay. Within a step an empty string means success and any other text says what failed.
std::vector<CStep> GridGroupRoad(app::CMainFrame& frame)
{
    std::vector<CStep> steps;
    CStep grid{"grid-group-nested",
               [&frame]() -> std::string {
                   if (const QScreen* screen = frame.screen())
                       frame.setGeometry(screen->availableGeometry());
                   frame.RunCommand(app::CMainFrame::kIdGraphicsSimple);
                   if (!frame.RunCommand(app::CMainFrame::kIdNewGridNest) || !LastNestWindow())
                       return "New Grid Nest opened no window";
                   CNestFrame* window = LastNestWindow();
                   window->showMaximized();
                   if (!window->GridPartPage())
                       return "the grid nest has no grid part page";
                   // The file goes straight to the page, so no file dialog opens that would need
                   // an answer.
                   window->GridPartPage()->AddFiles({DataPart("plate.prt")});
                   CNest& nest = window->NestDocument().Nest();
                   if (nest.GridPartList.IsEmpty())
                       return "the plate was not added";
                   // The entry is a reference into the nest's own list, so the values below change
                   // the nest itself and not a copy.
                   CGridPartEntry& e = *nest.GridPartList.GetHead();
                   // Two rows of three columns ask for 2 x 3 = 6 plates, with a step of 6 in X and
                   // 4 in Y.
                   e.XLoc = 30, e.YLoc = 20, e.Rows = 2, e.Cols = 3, e.XInc = 6, e.YInc = 4;
                   nest.SheetXDim = 40, nest.SheetYDim = 30;
                   // The values were written past the grid's cells, so the page has to be filled
                   // again to show them.
                   window->GridPartPage()->Refill();
                   // Set before the click, because the nest runs inside it. The setting belongs to
                   // no single dialog and is not put back here, so it also holds for later steps.
                   tarnex::ui::CWaitDialog::CloseWhenFinished() = true;
                   uitest::Click(window->Button(CNestFrame::kCreateNest));
                   // The result is read as soon as Click returns: the nest has to be finished by
                   // then, not merely started.
                   if (!nest.NestValid || !window->GraphWindow())
                       return "Create Nest made no grid layout";
                   return {};
               },
               [] { return true; }};
    // Set before push_back, which stores a copy; a change made afterwards would not reach the
    // stored step.
    grid.shoot = false;
    steps.push_back(grid);

    steps.push_back(CStep{"grid-layout-xvfb",
                          []() -> std::string {
                              CNestGraphFrame* graph = LastNestWindow()->GraphWindow();
                              graph->showMaximized();
                              graph->ShowLayout();
                              // The check below records where the view lies, so the maximized
                              // window first gets time to take its final size.
                              Settle(300);
                              CNestGraphView& view = graph->View();
                              // The colour is read from the view's own pens, so the check follows
                              // whatever colour the outline is really drawn in.
                              return WriteViewCheck(view, QStringLiteral("grid-layout-xvfb"),
                                                    view.Pens().PartOutline.Colour, QStringLiteral("part outline"));
                          },
                          {}});

    steps.push_back(CStep{"group-editor-xvfb",
                          [&frame]() -> std::string {
                              // The nest was never saved, and a question about that would hold up
                              // the road.
                              LastNestWindow()->CloseWithoutAsking();
                              Settle();
                              if (!frame.Files().New(kGroupTemplateId) || !LastGroupWindow())
                                  return "File New made no group window";
                              CGroupFrame* group = LastGroupWindow();
                              group->showMaximized();
                              // This comes before the members are added and the view is used: a
                              // plain group keeps its view hidden.
                              uitest::Click(uitest::Find<QCheckBox>(&group->Bar(), CGroupBar::kStructured));
                              // Takes the place of the Add/Edit Part dialog; true stands for its
                              // OK. Naming the same file twice gives two members, so the index,
                              // not the name, tells them apart.
                              group->ChooseMembers = [](CGroupFrame::CMemberChoice& choice, bool, const CString&, int) {
                                  choice.Files = {DataPart("plate.prt"), DataPart("plate.prt")};
                                  return true;
                              };
                              group->OnAdd();
                              CGroupDocument& doc = group->GroupDocument();
                              if (doc.MemberCount() != 2)
                                  return "the two plates were not added";
                              Settle(300);
                              // Fit works from the size of the view, so it runs after the first
                              // wait; the second lets the new scale settle before points are
                              // mapped with it.
                              group->View().Fit();
                              Settle(300);
                              CGroupView& view = group->View();
                              const CGroupEntry& second = *doc.Member(1);
                              // Goes from drawing units through logical to device coordinates and
                              // rounds to a whole pixel. The mapping is read at each call, so a
                              // point follows the scale of that moment.
                              const auto at = [&view](double x, double y) {
                                  return view.ToDevice(view.Mapping().ToLogical(x, y)).toPoint();
                              };
                              // Copied as plain numbers before the drag, so the targets stay put
                              // while the member moves. With the member at (X, Y), the press is at
                              // (X+4, Y+1.5) and the moves go to (X+7, Y+3.5) and (X+7, Y+4.5).
                              const double x = second.X + 4.0, y = second.Y + 1.5;
                              view.Press(at(x, y));
                              // The first move has no modifier and only drags; the second goes one
                              // unit further in Y with both keys held, which is what turns the
                              // plate.
                              view.MoveTo(at(x + 3, y + 2), Qt::NoModifier);
                              view.MoveTo(at(x + 3, y + 3), Qt::AltModifier | Qt::ShiftModifier);
                              view.Release();
                              // The second plate went to the middle of the view, onto the first:
                              // the one picked is turned.
                              if (view.Selected() < 0 || doc.Member(view.Selected())->Angle != 30)
                                  return "Alt and Shift did not turn the plate to 30 degrees";
                              // The drag changed where the members lie, so the drawing is fitted
                              // again before the view is recorded.
                              view.Fit();
                              Settle(300);
                              // The settings may be absent; the colour handed to the check is then
                              // 0.
                              const CLaserReg* settings = doc.Services().Settings;
                              return WriteViewCheck(view, QStringLiteral("group-editor-xvfb"),
                                                    settings ? settings->GetColor(u"Groups", {}, 1) : 0,
                                                    QStringLiteral("Groups"));
                          },
                          {}});

    CStep close{"grid-group-closed",
                []() -> std::string {
                    // The window is looked up again and may be missing, in which case the step
                    // still succeeds.
                    if (CGroupFrame* group = LastGroupWindow())
                        group->CloseWithoutAsking();
                    Settle();
                    return {};
                },
                {}};
    close.shoot = false;
    steps.push_back(close);
    return steps;
}

// Nothing in the file calls the road: constructing this object at program start hands over its
// name, its group and the function that builds the steps.
const CRoadRegistration kGridGroup{CRoad{"grid-group", "nestui", GridGroupRoad}};

} // namespace

} // namespace tarnex::roads
