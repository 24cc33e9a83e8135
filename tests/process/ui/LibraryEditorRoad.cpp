// The library-editor road: a library named at the start opens in the library window; the road
// opens the Pierce, Cut, Focus, DPC and Notes pages as their tabs do and takes the screen
// after each as process/xvfb-library-<page>.png, with process/xvfb-library-<page>.check beside it
// telling the script where the page lies on the screen.
//   tarnex-ui-roads fiber.lib       with TARNEX_UI_ROAD=library-editor

#include "app/ui/MainFrame.h"
#include "process/editor/ui/ProcPrmFrame.h"
#include "process/editor/ui/ProcPrmPageWidget.h"
#include "tests/app/ui/roads/RoadRunner.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace tarnex::roads {

namespace {

using process::ProcPage;
using process::ui::CProcPrmFrame;

// An unset TARNEX_SCREENSHOTS gives a null pointer and an empty one an empty string; both fall
// back to ".", the working directory. The pointer is tested before its first character is read.
QString ShotFolder()
{
    const char* folder = std::getenv("TARNEX_SCREENSHOTS");
    return QString::fromLocal8Bit(folder && *folder ? folder : ".");
}

// Returns an empty string when the page was shown and its check file written, otherwise a sentence
// naming what went wrong.
std::string VisitPage(CProcPrmFrame& frame, ProcPage page, const QString& name)
{
    const int index = frame.Pages().PageIndex(frame.PageWidget(page));
    // Looked up before selecting, so that a page without a tab is told apart from a tab that will
    // not open.
    if (index < 0)
        return "the library window shows no " + process::PageCaption(page).ToUtf8() + " page";
    if (!frame.SelectPage(page))
        return "the " + process::PageCaption(page).ToUtf8() + " page could not be opened";
    // SelectPage returning true is not taken as proof: the page widget itself has to become the
    // active one within the time given.
    if (!uitest::WaitFor([&] { return frame.Pages().ActivePage() == frame.PageWidget(page); }, 3000))
        return "the " + process::PageCaption(page).ToUtf8() + " page did not become current";
    // The condition can never hold, so this is a plain pause for the whole time, and its result is
    // dropped on purpose.
    uitest::WaitFor([] { return false; }, 300);
    QWidget* widget = frame.PageWidget(page);
    // The check file speaks of the screen, so the widget's own corner is turned into screen
    // coordinates.
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    const QString folder = ShotFolder() + QStringLiteral("/process");
    QFile file(folder + QStringLiteral("/xvfb-library-") + name + QStringLiteral(".check"));
    // The folder must exist first, because QFile::open makes no folders. mkpath also succeeds when
    // the folder is already there, and Truncate drops the line of an earlier run.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return "the check file of " + name.toStdString() + " could not be written";
    // A page of 800 by 600 with its corner at x 10 and y 40 gives "page 800x600+10+40". QFile's
    // destructor closes the file and flushes the line on return.
    file.write(QStringLiteral("page %1x%2+%3+%4\n")
                   .arg(widget->width())
                   .arg(widget->height())
                   .arg(at.x())
                   .arg(at.y())
                   .toUtf8());
    return {};
}

CProcPrmFrame* Window() { return process::ui::LastProcPrmWindow(); }

// The step keeps the name as a bare pointer, so it must outlive the step; the callers pass string
// literals.
CStep PageStep(ProcPage page, const char* name)
{
    return CStep{std::string("xvfb-library-") + name,
                 [page, name]() -> std::string {
                     // The window is looked up when the step runs, not when the list is built,
                     // because it may not be open yet at that time.
                     CProcPrmFrame* frame = Window();
                     return frame ? VisitPage(*frame, page, QString::fromLatin1(name)) : "no library window";
                 },
                 {}};
}

// Constructed during static initialization, which is what puts the road forward; the steps
// themselves are made only when the lambda is called.
const CRoadRegistration kLibraryEditor{CRoad{"library-editor", "process", [](app::CMainFrame&) {
                                                 std::vector<CStep> steps;
                                                 steps.push_back(CStep{"xvfb-library-open",
                                                                       []() -> std::string {
                                                                           // Window() is used here without a null test, so this
                                                                           // must not run before the step's last member, the
                                                                           // condition that the window exists, holds.
                                                                           Window()->showMaximized();
                                                                           uitest::WaitFor([] { return false; }, 400);
                                                                           return {};
                                                                       },
                                                                       [] { return Window() != nullptr; }});
                                                 // The page steps follow the opening step, so each
                                                 // page is measured in the maximized window. Their
                                                 // order here is the order of the tabs visited.
                                                 steps.push_back(PageStep(ProcPage::Pierce, "pierce"));
                                                 steps.push_back(PageStep(ProcPage::Cut, "cut"));
                                                 // The short name goes into the step and check file
                                                 // names and need not match the enumerator:
                                                 // FocusSingle becomes "xvfb-library-focus", DynPower
                                                 // "xvfb-library-dpc".
                                                 steps.push_back(PageStep(ProcPage::FocusSingle, "focus"));
                                                 steps.push_back(PageStep(ProcPage::DynPower, "dpc"));
                                                 steps.push_back(PageStep(ProcPage::Notes, "notes"));
                                                 return steps;
                                             }}};

} // namespace

} // namespace tarnex::roads
