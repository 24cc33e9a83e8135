// The machine-tables road: an RV70 library named at the start opens in its own window; the road
// switches to millimetres and turns the pierce type to "No", then opens the RV-30 set editor on
// the sample parameter table and the default part properties table, taking the screen after each
// as process/xvfb-machine-<step>.png, with process/xvfb-machine-<step>.check beside it telling the
// script where the window lies on the screen.
//   tarnex-ui-roads fiber.libx       with TARNEX_UI_ROAD=machine-tables

#include "app/ui/MainFrame.h"
#include "config/ConfigData.h"
#include "config/ProcParmEntry.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "process/editor/RV70FormModel.h"
#include "process/editor/ui/ParmEditDlg.h"
#include "process/editor/ui/PartPropsGrid.h"
#include "process/editor/ui/RV70ProcPrmFrame.h"
#include "process/records/ParmTableFile.h"
#include "program/ProgramObjects.h"
#include "tests/app/ui/roads/RoadRunner.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>

#include <memory>

namespace tarnex::roads {

namespace {

using process::CRV70FormModel;

// What has to live longer than a single step: the windows stay open after the step that made them
// returns. Members are destroyed in reverse order, so the editor goes before the table it was
// built on.
struct CState {
    CParmTableFile table;
    std::unique_ptr<process::ui::CRV30ParmEdit> editor;
    std::unique_ptr<process::ui::CPartPropsGrid> grid;
};
// Built at the first call and shared by the steps. The last step empties the window pointers, so
// that no widget is left for static destruction, when the application object may be gone.
CState& State()
{
    static CState state;
    return state;
}

// Where the window lies on the screen, for the script's pixel checks.
std::string WriteCheck(QWidget& window, const char* name)
{
    // For a top-level window this is the corner of the inner area, without the title bar and frame
    // that a window manager adds.
    const QPoint at = window.mapToGlobal(QPoint(0, 0));
    const QString folder = ShotFolder() + QStringLiteral("/process");
    QFile file(folder + QStringLiteral("/xvfb-machine-") + QLatin1String(name) + QStringLiteral(".check"));
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return std::string("the check file of ") + name + " could not be written";
    // The first word is "window" here, where a library page writes "page"; a window of 640 by 480
    // at x 0 and y 25 gives "window 640x480+0+25".
    file.write(QStringLiteral("window %1x%2+%3+%4\n")
                   .arg(window.width())
                   .arg(window.height())
                   .arg(at.x())
                   .arg(at.y())
                   .toUtf8());
    return {};
}

// May be null; the first step uses it untested and relies on its own last member, which asks for
// the window to exist.
process::ui::CRV70ProcPrmFrame* TablesWindow() { return process::ui::LastRV70Window(); }

// The steps capture the main frame by reference and run after this lambda has returned, so the
// frame must outlive the road.
const CRoadRegistration kMachineTables{CRoad{
    "machine-tables", "process", [](app::CMainFrame& main) {
        std::vector<CStep> steps;
        steps.push_back(CStep{"xvfb-machine-rv70",
                              [&main]() -> std::string {
                                  TablesWindow()->showMaximized();
                                  // Goes through the program's own action, so the units change by
                                  // the same path as from its menu or toolbar.
                                  main.Action(app::CMainFrame::kIdMetric)->trigger();
                                  auto* type = uitest::Find<QComboBox>(TablesWindow(), CRV70FormModel::kPierceType);
                                  if (!type)
                                      return "the RV70 window has no pierce type";
                                  type->setCurrentIndex(0);
                                  // setCurrentIndex does not send activated, which Qt keeps for a
                                  // choice made by the user. It is sent by hand so that handlers
                                  // listening to it run as well.
                                  emit type->activated(0);
                                  // The window gets time to take in the new units and pierce type
                                  // before its place is written down and the screen is taken.
                                  Settle(400);
                                  return WriteCheck(*TablesWindow(), "rv70");
                              },
                              [] { return TablesWindow() != nullptr; }});
        steps.push_back(CStep{"xvfb-machine-rv30",
                              [&main]() -> std::string {
                                  const CString path =
                                      JoinPath(main.Objects().Config().ConfigFolder, CString(u"parmtable.dat"));
                                  // The table is read into the shared state rather than a local,
                                  // because the editor built on it stays open past this step. A
                                  // failed read ends the step with the path in its message, before
                                  // an editor is made.
                                  if (State().table.Read(path) != kStatusSuccess)
                                      return "the sample parameter table does not read: " + path.ToUtf8();
                                  State().editor = std::make_unique<process::ui::CRV30ParmEdit>(
                                      State().table, 1, false, true, path, true, false, &main);
                                  // Open has to return with the window still up: the lines below
                                  // measure it, and the next step closes it.
                                  State().editor->Open();
                                  Settle(400);
                                  return WriteCheck(*State().editor, "rv30");
                              },
                              {}});
        steps.push_back(CStep{"xvfb-machine-grid",
                              [&main]() -> std::string {
                                  // Needs the editor made by the step before. It is closed first
                                  // so that it does not lie over the grid on the screen; the
                                  // object itself stays until the last step.
                                  State().editor->done(2);
                                  CConfigData& config = main.Objects().Config();
                                  // Only the pointers are gathered; the entries still belong to
                                  // the configuration, so the grid is handed the live ones.
                                  std::vector<CProcParmEntry*> entries;
                                  for (CProcParmEntry* e : config.ProcessEntries)
                                      entries.push_back(e);
                                  // Without entries there would be no rows to show, so the step
                                  // fails with a message of its own before a grid is made.
                                  if (entries.empty())
                                      return "the sample configuration has no process entries";
                                  State().grid = std::make_unique<process::ui::CPartPropsGrid>(
                                      entries, config, main.Objects().Settings(), true, &main);
                                  State().grid->Open();
                                  Settle(400);
                                  return WriteCheck(*State().grid, "grid");
                              },
                              {}});
        // Clears up and writes no check file. It counts on the grid step having made its window.
        steps.push_back(CStep{"xvfb-machine-end",
                              []() -> std::string {
                                  State().grid->done(2);
                                  State().grid.reset();
                                  // The editor goes after the grid, the reverse of their making,
                                  // and while the table it was built on still exists.
                                  State().editor.reset();
                                  return {};
                              },
                              {},
                              15000,
                              false});
        return steps;
    }}};

} // namespace

} // namespace tarnex::roads
