// The configuration-editor road: Configuration (Ctrl+G) opens the editor; for the machine types
// 5, 11, 14 and 15 the road chooses the type on the Machine Config page and opens every page as
// its tab does, taking the screen after each as config/type<T>-<N>.png with a .check file beside
// it that tells the script where the page lies on the screen. The editor is closed unsaved.
//   tarnex-ui-roads       with TARNEX_UI_ROAD=config-editor

#include "app/ui/MainFrame.h"
#include "config/editor/MachCfgModel.h"
#include "config/ui/ConfigView.h"
#include "platform/ui/DialogBase.h"
#include "tests/app/ui/roads/RoadRunner.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>

namespace tarnex::roads {

namespace {

using tarnex::ui::CConfigView;

// Null when no configuration window is open or when it holds another kind of widget. The callers
// ask again in each step, since a pointer kept from an earlier step could outlive its window.
CConfigView* View(app::CMainFrame& frame)
{
    QMdiSubWindow* window = frame.ConfigWindow();
    return window ? dynamic_cast<CConfigView*>(window->widget()) : nullptr;
}

// Returns an empty string on success and otherwise the reason, which the step passes on as its own
// result. The type's number doubles as its row in the list.
std::string ChooseType(app::CMainFrame& frame, int type)
{
    CConfigView* view = View(frame);
    if (!view)
        return "no configuration window";
    if (!view->Host().SetActivePage(0))
        return "the Machine Config page could not be opened (" + std::to_string(view->Host().PageCount()) +
               " pages, at " + std::to_string(view->Host().ActiveIndex()) + ")";
    auto* list = uitest::Find<QComboBox>(view, config::CMachCfgModel::kIdType);
    if (!list)
        return "the Machine Config page has no type list";
    // Setting the index in code does not make Qt emit activated, which it reserves for a choice by
    // the user. The signal is therefore sent by hand, after the index, so that a handler reading
    // the list sees the new row.
    list->setCurrentIndex(type);
    emit list->activated(type);
    return {};
}

// Opens one page, writes its .check file and then takes the screen, with the same name for both.
// An empty result means success, as in ChooseType.
std::string VisitPage(app::CMainFrame& frame, int type, int index)
{
    CConfigView* view = View(frame);
    if (!view)
        return "no configuration window";
    if (!view->Host().SetActivePage(index))
        return "page " + std::to_string(index) + " could not be opened";
    // The position and size are read after the pause, so that they describe the page as it stands
    // when the picture is taken.
    Settle(300);
    QWidget* page = view->Host().ActivePage();
    // The page's corner in screen coordinates, because the picture is of the screen and not of the
    // page widget.
    const QPoint at = page->mapToGlobal(QPoint(0, 0));
    const QString name = QStringLiteral("type%1-%2").arg(type).arg(index);
    const QString folder = ShotFolder() + QStringLiteral("/config");
    QFile file(folder + QStringLiteral("/") + name + QStringLiteral(".check"));
    // The folder is made before the open is tried, and mkpath also succeeds when it already
    // exists. Truncating drops what an earlier run left in the file.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return "the check file of " + name.toStdString() + " could not be written";
    // A page of 600 by 400 whose corner lies at 100, 80 gives "page 600x400+100+80", followed by a
    // line with its title.
    file.write(QStringLiteral("page %1x%2+%3+%4\ntitle %5\n")
                   .arg(page->width())
                   .arg(page->height())
                   .arg(at.x())
                   .arg(at.y())
                   .arg(view->Host().PageTitle(index))
                   .toUtf8());
    // Where OK lies on the screen, and how much of it shows (a window larger than its area hides
    // its bottom behind the main window's edge): within reach at every font.
    if (const QWidget* ok = uitest::Find(view, tarnex::ui::kIdOk)) {
        const QPoint corner = ok->mapToGlobal(QPoint(0, 0));
        // The part of the button that nothing clips, as a rectangle. A button of 80 by 24 with its
        // lower half cut off reports "shown 80x12", and one wholly hidden reports "shown 0x0".
        const QRect shown = ok->visibleRegion().boundingRect();
        file.write(QStringLiteral("ok %1x%2+%3+%4 shown %5x%6\n")
                       .arg(ok->width())
                       .arg(ok->height())
                       .arg(corner.x())
                       .arg(corner.y())
                       .arg(shown.width())
                       .arg(shown.height())
                       .toUtf8());
    }
    return Shoot("config", name.toStdString());
}

const CRoadRegistration kConfigEditor{
    CRoad{"config-editor", "config", [](app::CMainFrame& frame) {
              // One step opens the editor, one step for each type visits all of its pages, and the
              // last one closes the editor. They share the single window, so their order matters.
              // The steps hold the frame by reference, so it has to outlive them.
              std::vector<CStep> steps;
              steps.push_back(CStep{"open",
                                    [&frame]() -> std::string {
                                        frame.Action(app::CMainFrame::kIdConfiguration)->trigger();
                                        if (!frame.ConfigWindow())
                                            return "Configuration opened no window";
                                        frame.ConfigWindow()->showMaximized();
                                        Settle(400);
                                        return {};
                                    },
                                    {},
                                    15000,
                                    false});
              for (int type : {5, 11, 14, 15}) {
                  // The type is captured by value, because the loop variable is gone by the time
                  // the step runs.
                  steps.push_back(CStep{"type" + std::to_string(type),
                                        [&frame, type]() -> std::string {
                                            if (std::string failed = ChooseType(frame, type); !failed.empty())
                                                return failed;
                                            CConfigView* view = View(frame);
                                            // The pages depend on the type, so they are counted
                                            // after ChooseType has succeeded. The first page that
                                            // fails ends the step with its message.
                                            for (int i = 0; i < view->Host().PageCount(); ++i)
                                                if (std::string failed = VisitPage(frame, type, i); !failed.empty())
                                                    return failed;
                                            return {};
                                        },
                                        {},
                                        15000,
                                        false});
              }
              steps.push_back(CStep{"close",
                                    [&frame]() -> std::string {
                                        CConfigView* view = View(frame);
                                        // The type changes have marked the editor as modified.
                                        // Clearing the mark before the close avoids the question
                                        // about unsaved changes, which would hold up the road.
                                        view->Editor().SetModified(false);
                                        frame.ConfigWindow()->close();
                                        return {};
                                    },
                                    {},
                                    15000,
                                    false});
              return steps;
          }}};

} // namespace

} // namespace tarnex::roads
