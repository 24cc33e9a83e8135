// The roads: what a user does in the main window, step by step, each step ending in a picture.
//   first-start  the window after a start in an empty home: no question, the toolbar's place
//   file-open    File Open pointing at a part of the data folder, its preview drawn
//   reports      a text report opened through File Open, then an XML report beside its style sheet
//   start-files  started with a missing file and a report: the message naming it, then the report
//   shell-windows File Conversion over a folder of old and damaged parts, About, the remnant
//                picker previewing a sheet, the best-sheet table of two sizes tried

#include "app/StartUp.h"
#include "app/ui/AboutDlg.h"
#include "app/ui/FileConvertDlg.h"
#include "config/LaserReg.h"
#include "nest/NestServices.h"
#include "nest/Sheet.h"
#include "nest/ui/BestSheetDlg.h"
#include "nest/ui/RemnantSelect.h"
#include "platform/StatusCodes.h"
#include "program/ProgramObjects.h"
#include "app/ui/FileDialogs.h"
#include "app/ui/ExplorerTree.h"
#include "app/ui/MainFrame.h"
#include "app/ui/PartExplorer.h"
#include "app/ui/ReportViewers.h"
#include "platform/ui/PreviewPane.h"
#include "tests/app/ui/roads/RoadRunner.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

namespace tarnex::roads {

namespace {

using app::CMainFrame;

// The path is fixed at compile time by a macro that the build has to define. The sample reports
// and the parts of older formats are read from below it.
QString TestData() { return QStringLiteral(TARNEX_TEST_DATA); }
// The program's own data folder, from which the roads take the current part plate.prt and the
// style sheet NestReport.xsl.
QString ProgramData() { return QString::fromStdString(app::ProgramDataFolder().ToUtf8()); }

// Returns the first open document frame whose dynamic type is F, or null when there is none. Steps
// use it both to wait for a window and to check one. With two frames of the same kind open, the
// earlier one in Frames() is found, so a road that opens a second one would still be looking at
// the first.
template <class F> F* FrameOfKind(CMainFrame& frame)
{
    for (ui::CDocFrame* open : frame.Frames())
        if (auto* found = dynamic_cast<F*>(open))
            return found;
    return nullptr;
}

// Runs File Open from its command with `step` answering the dialog; why it failed, if it did.
std::string DriveFileOpen(CMainFrame& frame, const std::function<void(app::CAllFileOpen*)>& step)
{
    // The expectation is registered before the command is triggered, because a modal dialog holds
    // trigger() until something answers it. No line after the trigger could do that, so `step` has
    // to see to it that the dialog closes.
    uitest::CModalDriver driver;
    driver.Expect<app::CAllFileOpen>(step, "the Open dialog", 10000);
    frame.Action(CMainFrame::kIdOpen)->trigger();
    if (!driver.WaitUntilMet(30000))
        return "the Open dialog was not answered";
    // An empty answer means only that the dialog came up and was dealt with. What `step` itself
    // found wrong has to leave through its captures, as FileOpen does with `why`.
    return {};
}

// For every icon the toolbar shows, its commonest opaque colour apart from those near the
// toolbar's background and how many of its pixels have it, as lines "rgb(R,G,B) COUNT NAME": the picture of the toolbar holds at
// least as many of that colour.
std::string WriteIconColours(QToolBar& bar, const QString& path)
{
    QFile file(path);
    // Truncate drops the lines of an earlier run, so the file holds the icons of one run only.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return "the icons' colours could not be written";
    // The toolbar's own background holds none of the colours chosen.
    const QRgb background = bar.palette().color(QPalette::Window).rgb();
    // Near means less than 24 apart in all three channels. Against a background of (240,240,240)
    // the colour (220,230,240) is near, with gaps of 20, 10 and 0, while (210,240,240) is not,
    // because its red gap is 30.
    const auto Near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 &&
               std::abs(qBlue(a) - qBlue(b)) < 24;
    };
    int icons = 0;
    for (QAction* action : bar.actions()) {
        QWidget* button = bar.widgetForAction(action);
        // An action that does not fit the toolbar's width has a hidden button. A colour expected
        // from it could not be found in the picture, so only visible buttons count.
        if (action->isSeparator() || action->icon().isNull() || !button || !button->isVisible())
            continue;
        // A command that cannot run shows its icon greyed.
        const QIcon::Mode mode = action->isEnabled() ? QIcon::Normal : QIcon::Disabled;
        // Drawn at the toolbar's own icon size, so that the counts below belong to the size shown
        // on the screen and not to a larger or smaller version of the icon.
        const QImage picture =
            action->icon().pixmap(bar.iconSize(), mode).toImage().convertToFormat(QImage::Format_ARGB32);
        std::map<QRgb, int> counts;
        // A partly transparent pixel is blended with what lies under it, so its stored colour need
        // not appear on the screen. Only pixels with an alpha of 255 are counted.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (const QRgb pixel = picture.pixel(x, y); qAlpha(pixel) == 255 && !Near(pixel, background))
                    ++counts[pixel];
        // On a tie the first entry in map order wins, which is the lower QRgb value: 40 pixels of
        // pure blue (0xff0000ff) are preferred to 40 of pure red (0xffff0000). The choice
        // therefore does not vary between runs.
        const auto commonest = std::max_element(counts.begin(), counts.end(),
                                                [](const auto& a, const auto& b) { return a.second < b.second; });
        // An icon without an opaque pixel away from the background has no colour to look for. It
        // writes no line and is not counted as an icon.
        if (commonest == counts.end())
            continue;
        const QRgb colour = commonest->first;
        file.write(QStringLiteral("rgb(%1,%2,%3) %4 %5\n")
                       .arg(qRed(colour))
                       .arg(qGreen(colour))
                       .arg(qBlue(colour))
                       .arg(commonest->second)
                       .arg(action->objectName())
                       .toUtf8());
        ++icons;
    }
    // An empty file would give its reader nothing to compare, so a toolbar without a single usable
    // icon is a failure and not a pass.
    if (icons == 0)
        return "the toolbar shows no icon";
    return {};
}

// The checks for dialogs and for the status text come before the two files are written, so the
// files are made only for a start that passed them. `shoot` keeps its default, and the runner
// takes the picture after the act.
std::vector<CStep> FirstStart(CMainFrame& frame)
{
    CStep step{
        "first-start",
        [&frame]() -> std::string {
            // A question would come up within a moment of the window showing.
            uitest::WaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 1500);
            // The result of the wait is not used, because running out the 1.5 seconds is the good
            // case. The modal widget is asked for again here, so that the failure can describe it.
            if (QWidget* modal = QApplication::activeModalWidget())
                return "a modal window came up: " + uitest::Describe(modal);
            // A dialog need not be modal, and the test above would miss such a one. So the visible
            // top-level dialogs are searched as well.
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window != &frame && window->isVisible() && qobject_cast<QDialog*>(window))
                    return "a dialog is open beside the main window: " + uitest::Describe(window);
            const QString status = frame.statusBar()->currentMessage();
            // Only the beginning is compared, since the rest of the message names a place that
            // depends on the home the program was started in.
            if (!status.startsWith(QStringLiteral("Sample configuration copied to")))
                return "the status bar does not say where the configuration went: \"" + status.toStdString() + "\"";
            // Where the toolbar lies on the screen, for the script that looks at its icons.
            auto* bar = frame.findChild<QToolBar*>(QStringLiteral("id%1").arg(0xE800));
            // The object name is built in decimal: arg(0xE800) gives "id59392". A null here can
            // therefore mean a renamed toolbar as well as a missing one.
            if (!bar || !bar->isVisible())
                return "the toolbar is not shown";
            // Screen coordinates, because the picture is of the whole screen and not of the window
            // alone.
            const QPoint at = bar->mapToGlobal(QPoint(0, 0));
            QFile place(ShotFolder() + QStringLiteral("/app/first-start.toolbar"));
            // The folder has to exist before the file is opened, and || keeps that order. The
            // step's own picture comes only after the act, so nothing else in this step has made
            // the folder yet.
            if (!QDir().mkpath(ShotFolder() + QStringLiteral("/app")) ||
                !place.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return "the toolbar's place could not be written";
            // Width, height and place are joined as one geometry: a bar 800 wide and 36 high at
            // (10, 60) gives "800x36+10+60".
            place.write(
                QStringLiteral("%1x%2+%3+%4\n").arg(bar->width()).arg(bar->height()).arg(at.x()).arg(at.y()).toUtf8());
            return WriteIconColours(*bar, ShotFolder() + QStringLiteral("/app/first-start.icons"));
        },
        {}};
    step.waitMs = 20000;
    return {step};
}

// The whole step happens inside the Open dialog. It selects the part, waits for the preview, takes
// the picture and rejects the dialog, so no document is opened. A picture taken by the runner
// would come too late, after the dialog has gone, which is why `shoot` is off.
std::vector<CStep> FileOpen(CMainFrame& frame)
{
    CStep step{"file-open",
               [&frame]() -> std::string {
                   std::string why;
                   const std::string driven = DriveFileOpen(frame, [&why](app::CAllFileOpen* dialog) {
                       uitest::ChooseFiles(dialog, ProgramData() + QStringLiteral("/parts"),
                                           {QStringLiteral("plate.prt")}, QStringLiteral("Part Files (*.prt)"), false);
                       // A click toggles the box, so it is clicked only when it is off. Otherwise
                       // a preview that is already on would be switched off.
                       auto* preview = uitest::Find<QCheckBox>(dialog, 3329);
                       if (preview && !preview->isChecked())
                           uitest::Click(preview);
                       // The preview is waited for rather than asked once, for up to 15 seconds.
                       // The size label is looked at only when the preview has content, so `why`
                       // names the first thing that is missing.
                       if (!uitest::WaitFor([dialog] { return dialog->Pane()->HasContent(); }, 15000))
                           why = "the part's preview stayed empty";
                       else if (uitest::Find<QLabel>(dialog, 3321)->text().isEmpty())
                           why = "the preview says no size";
                       Settle();
                       // An earlier failure keeps its reason: no picture is taken and `why` is not
                       // overwritten.
                       if (why.empty())
                           why = Shoot("app", "file-open");
                       // Reached on the failing path too. A dialog left open would keep File Open
                       // from returning and hold up the road.
                       dialog->reject();
                   });
                   // A dialog that was not answered comes first, because `why` would still be
                   // empty then and read as a pass.
                   return driven.empty() ? why : driven;
               },
               {}};
    step.shoot = false;
    return {step};
}

// The two steps reach the two report windows by different ways: the text report through the dialog
// into a CReportFrame, the XML report through OpenDocumentFile into a CHtmlReportFrame. Both
// compare plain text, so they prove what is shown but not how it is laid out.
std::vector<CStep> Reports(CMainFrame& frame)
{
    CStep text{"text-report",
               [&frame]() -> std::string {
                   // ChooseFiles keeps its default last argument here and the choice goes through,
                   // so that the report opens. FileOpen passes false to keep the dialog up for its
                   // picture.
                   const std::string driven = DriveFileOpen(frame, [](app::CAllFileOpen* dialog) {
                       uitest::ChooseFiles(dialog, TestData() + QStringLiteral("/reports"),
                                           {QStringLiteral("sample.rpt")}, QStringLiteral("Report Files (*.rpt)"));
                   });
                   if (!driven.empty())
                       return driven;
                   auto* report = FrameOfKind<app::CReportFrame>(frame);
                   // The frame proves which viewer took the file, and the heading looked for below
                   // proves that the viewer read it.
                   if (!report)
                       return "the report did not open in the text window";
                   if (!report->View()->toPlainText().contains(QStringLiteral("PRODUCTION REPORT")))
                       return "the text window does not show the report";
                   return {};
               },
               {}};
    // The XML report and its style sheet as the NC output leaves them, in a folder of their own.
    auto folder = std::make_shared<QTemporaryDir>();
    // The lambda holds a share of the temporary folder. QTemporaryDir deletes its folder when it
    // is destroyed, so the copied files last as long as some copy of this step does.
    CStep xml{"xml-report",
              [&frame, folder]() -> std::string {
                  // QFile::copy creates no folders, so styles/ has to be made before the style
                  // sheet is copied into it.
                  if (!folder->isValid() || !QDir(folder->path()).mkpath(QStringLiteral("styles")))
                      return "no folder for the XML report";
                  const QString report = folder->filePath(QStringLiteral("sample.report.xml"));
                  // QFile::copy does not replace an existing file but returns false, so the step
                  // counts on a fresh folder and would fail if it ran twice in the same one.
                  if (!QFile::copy(TestData() + QStringLiteral("/reports/sample.report.xml"), report) ||
                      !QFile::copy(ProgramData() + QStringLiteral("/reports/NestReport.xsl"),
                                   folder->filePath(QStringLiteral("styles/NestReport.xsl"))))
                      return "the XML report or its style sheet could not be copied";
                  if (!frame.OpenDocumentFile(CString(report.toStdString())))
                      return "the XML report did not open";
                  auto* shown = FrameOfKind<app::CHtmlReportFrame>(frame);
                  if (!shown)
                      return "the XML report did not open in its window";
                  const QString page = shown->View()->toPlainText();
                  // Both strings have to be in the page as displayed text. The failure quotes only
                  // the first 200 characters, which keeps the report of a long page readable.
                  if (!page.contains(QStringLiteral("Production Report")) || !page.contains(QStringLiteral("MS 0.125")))
                      return "the XML report's page does not show its cells: " + page.left(200).toStdString();
                  return {};
              },
              {}};
    return {text, xml};
}

// Started as `tarnex-ui-roads missing.prt .../sample.rpt`.
std::vector<CStep> StartFiles(CMainFrame& frame)
{
    // The act uses `box` without a null test because it runs only once `ready` holds, and `ready`
    // holds only while a message box is the active modal widget. Weakening that condition would
    // let the act work on a null pointer.
    CStep missing{"missing-file",
                  []() -> std::string {
                      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                      if (!box->text().contains(QStringLiteral("missing.prt")))
                          return "the message does not name the missing file: " + box->text().toStdString();
                      // The box is gone once it is answered, so the picture has to come first and
                      // the step takes its own.
                      const std::string why = Shoot("app", "missing-file");
                      // The start goes on to the report once the message is answered.
                      uitest::AnswerMessage(box, QMessageBox::Ok);
                      // Returned only after the answer, so that a picture that could not be saved
                      // does not leave the start waiting on the message.
                      return why;
                  },
                  [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; }};
    missing.shoot = false;
    // Comes after the missing-file step, whose answer lets the start go on. `ready` waits for the
    // report's frame for up to the default 15 seconds, and the act relies on that frame being
    // there.
    CStep report{"start-report",
                 [&frame]() -> std::string {
                     auto* shown = FrameOfKind<app::CReportFrame>(frame);
                     if (!shown->View()->toPlainText().contains(QStringLiteral("PRODUCTION REPORT")))
                         return "the report window does not show the report";
                     // One missing file should bring one message. A second one, or a question
                     // about the report, would still be open here.
                     if (QApplication::activeModalWidget())
                         return "a modal window is still open";
                     return {};
                 },
                 [&frame] { return FrameOfKind<app::CReportFrame>(frame) != nullptr; }};
    return {missing, report};
}

std::vector<CStep> ShellWindows(CMainFrame& frame)
{
    auto folder = std::make_shared<QTemporaryDir>();
    CStep convert{"file-conversion",
                  [&frame, folder]() -> std::string {
                      if (!folder->isValid())
                          return "no folder for the parts";
                      const QString legacy = TestData() + QStringLiteral("/part/legacy/");
                      // The folder receives five files: three parts of older formats, the current
                      // plate.prt and a damaged one. The log is expected to say 5 found and 3
                      // converted, so a file added here changes the counts checked below.
                      for (const char* name : {"legacy-v6.prt", "legacy-v11.prt", "legacy-v16.prt"})
                          if (!QFile::copy(legacy + QLatin1String(name), folder->filePath(QLatin1String(name))))
                              return "the old parts could not be copied";
                      if (!QFile::copy(ProgramData() + QStringLiteral("/parts/plate.prt"),
                                       folder->filePath(QStringLiteral("plate.prt"))))
                          return "the current part could not be copied";
                      QFile junk(folder->filePath(QStringLiteral("junk.prt")));
                      if (!junk.open(QIODevice::WriteOnly) || junk.write("junk") != 4)
                          return "the damaged part could not be written";
                      // Closed before the dialog reads the folder. Until then the four bytes may
                      // still sit in QFile's buffer and the file could look empty.
                      junk.close();
                      std::string why;
                      uitest::CModalDriver driver;
                      driver.Expect<app::CFileConvert>(
                          [&](app::CFileConvert* dialog) {
                              // The hook answers Browse with the temporary folder, so the step has
                              // no second modal window to drive.
                              dialog->Chooser = [folder](QWidget*, const CString&) {
                                  return CString(folder->path().toStdU16String());
                              };
                              // Browse comes before Convert, because it hands the dialog the
                              // folder that the conversion is to work on.
                              uitest::Click(uitest::Find<QPushButton>(dialog, app::CFileConvert::kIdBrowse));
                              uitest::Click(uitest::Find<QPushButton>(dialog, app::CFileConvert::kIdConvert));
                              // The log is read right after the click, without a wait, so this
                              // check needs the conversion to finish before the click returns.
                              if (!dialog->LogText().endsWith(QStringLiteral("5 files found, 3 converted")))
                                  why = "the log does not end with the counts: " + dialog->LogText().toStdString();
                              Settle();
                              if (why.empty())
                                  why = Shoot("app", "file-conversion");
                              dialog->reject();
                          },
                          "File Conversion", 10000);
                      frame.Action(CMainFrame::kIdFileConversion)->trigger();
                      if (!driver.WaitUntilMet(30000))
                          return "File Conversion was not answered";
                      return why;
                  },
                  {}};
    convert.shoot = false;
    CStep about{"about",
                [&frame]() -> std::string {
                    std::string why;
                    uitest::CModalDriver driver;
                    driver.Expect<app::CAboutDlg>(
                        [&](app::CAboutDlg* dialog) {
                            // The amount of memory differs between machines, so only the unit at
                            // the end is checked: "16000000 K" would pass, and an empty label
                            // would not.
                            if (!uitest::Find<QLabel>(dialog, app::CAboutDlg::kIdPhysicalTotal)
                                     ->text()
                                     .endsWith(QStringLiteral(" K")))
                                why = "the About box shows no memory figure";
                            Settle();
                            if (why.empty())
                                why = Shoot("app", "about");
                            dialog->accept();
                        },
                        "About", 10000);
                    frame.Action(CMainFrame::kIdAbout)->trigger();
                    if (!driver.WaitUntilMet(30000))
                        return "About was not answered";
                    return why;
                },
                {}};
    about.shoot = false;
    // The Part Explorer's tree on the converted folder with the menu of a part open.
    CStep treeMenu{"tree-menu",
                   [&frame, folder]() -> std::string {
                       app::CPartExplorer* explorer = frame.PartExplorer();
                       if (!explorer)
                           return "no Part Explorer";
                       explorer->show();
                       // The tree is taken to stand on the last tab: with three tabs the index is
                       // 2. A tab added behind it would put the wrong page in the picture.
                       explorer->Tabs()->setCurrentIndex(explorer->Tabs()->count() - 1);
                       app::CExplorerTree* tree = explorer->Tree();
                       const QString part = folder->filePath(QStringLiteral("plate.prt"));
                       // The selection is tried again for up to 10 seconds, because the tree may
                       // not list the folder's files when it is first asked.
                       if (!uitest::WaitFor([&] { return tree->SelectPath(part); }, 10000))
                           return "the tree shows no plate.prt";
                       Settle();
                       // The menu belongs to the caller, and the unique_ptr deletes it on each way
                       // out of the step.
                       std::unique_ptr<QMenu> menu(tree->MakeMenu());
                       if (!menu)
                           return "the part has no menu";
                       // popup() returns at once, whereas exec() would block until the menu closed
                       // and leave no moment for the picture. The menu opens at the middle of the
                       // tree's current row.
                       menu->popup(tree->viewport()->mapToGlobal(tree->visualRect(tree->currentIndex()).center()));
                       Settle();
                       const std::string why = Shoot("app", "tree-menu");
                       // An open popup grabs the mouse and the keyboard, so it is closed before
                       // the next step opens its dialog.
                       menu->close();
                       return why;
                   },
                   {}};
    treeMenu.shoot = false;
    CStep remnant{"remnant-preview",
                  [&frame, folder]() -> std::string {
                      // The sheet is built here and saved to the shared folder, so the step needs
                      // no sheet from the test data. The void gives the preview a shape to draw
                      // besides the outline.
                      CSheet sheet;
                      sheet.SetRectangle(96, 48);
                      sheet.AddRectVoid(20, 10, 40, 30, 1, frame.Objects().PartServices());
                      const CString path(folder->filePath(QStringLiteral("remnant.sht")).toStdU16String());
                      if (sheet.Save(path) != kStatusSuccess)
                          return "the sheet could not be saved";
                      nest::CNestServices services;
                      // The services only point at the objects of the running window, so the
                      // dialog works with the same configuration and settings as the program
                      // around it.
                      services.Config = &frame.Objects().Config();
                      services.Settings = &frame.Objects().Settings();
                      services.PartServices = &frame.Objects().PartServices();
                      // The preview is switched on and the sheet folder pointed at the temporary
                      // one before the dialog is built. Both are settings of the running window
                      // and are not put back, so the steps that follow run with them.
                      frame.Objects().Settings().SheetPreviewFlag = 1;
                      frame.Objects().Settings().SheetFilePath = CString(folder->path().toStdU16String()) + u"/";
                      nest::ui::CRemnantSelect dialog(CString(u"remnant.sht"), CString(u"Sheet Files (*.sht)|*.sht|"),
                                                      services, false, &frame);
                      std::string why;
                      uitest::CModalDriver driver;
                      driver.Expect<nest::ui::CRemnantSelect>(
                          [&](nest::ui::CRemnantSelect* shown) {
                              if (!uitest::WaitFor([shown] { return shown->Preview()->HasContent(); }, 5000))
                                  why = "the sheet's preview stayed empty";
                              Settle();
                              if (why.empty())
                                  why = Shoot("app", "remnant-preview");
                              shown->reject();
                          },
                          "the sheet dialog", 10000);
                      // Returns once the callback has rejected the dialog. Its result is not
                      // needed, because the preview and the picture are what the step is after.
                      dialog.Choose();
                      if (!driver.WaitUntilMet(30000))
                          return "the sheet dialog was not answered";
                      return why;
                  },
                  {}};
    remnant.shoot = false;
    // The table is filled with made-up trials, so the step needs no nesting run and shows the same
    // figures each time.
    CStep bestSheet{
        "best-sheet",
        [&frame]() -> std::string {
            CTypedPtrList<CNestedSheetInfo> trials;
            const struct {
                const char16_t* sheet;
                int complete, required;
                double avg;
            } tried[] = {{u"60.000 in. x 48.000 in.", 0, 4, 61.2}, {u"120.000 in. x 60.000 in.", 1, 2, 74.8}};
            for (const auto& t : tried) {
                auto trial = std::make_unique<CNestedSheetInfo>();
                trial->Sheet = CString(t.sheet);
                trial->Complete = t.complete;
                trial->Required = t.required;
                trial->AvgUtil = t.avg;
                // Best and worst are set around the average, so that the three figures differ in
                // the picture: 61.2 gives 69.2 and 49.2, and 74.8 gives 82.8 and 62.8.
                trial->BestUtil = t.avg + 8;
                trial->WorstUtil = t.avg - 12;
                trials.AddTail(std::move(trial));
            }
            // `trials` is declared before the dialog built on it and is therefore destroyed after
            // it.
            nest::ui::CBestSheetDlg dialog(trials, 1, &frame);
            std::string why;
            uitest::CModalDriver driver;
            driver.Expect<nest::ui::CBestSheetDlg>(
                [&](nest::ui::CBestSheetDlg* shown) {
                    Settle();
                    // No text of the table is compared here. The step fails only when the picture
                    // cannot be saved or the dialog is not answered.
                    why = Shoot("app", "best-sheet");
                    shown->accept();
                },
                "the best-sheet table", 10000);
            dialog.DoModal();
            if (!driver.WaitUntilMet(30000))
                return "the best-sheet table was not answered";
            return why;
        },
        {}};
    bestSheet.shoot = false;
    return {convert, about, treeMenu, remnant, bestSheet};
}

// The list is a local static, built on first use. Registrations come from static objects in
// several source files, whose order of construction the language does not fix, and a plain global
// might not exist yet when the first one arrives.
std::vector<CRoad>& Registered()
{
    static std::vector<CRoad> roads;
    return roads;
}

} // namespace

// Has to run before the first call of Roads(), which copies this list once. A road registered
// later would not be seen.
CRoadRegistration::CRoadRegistration(CRoad road) { Registered().push_back(std::move(road)); }

const std::vector<CRoad>& Roads()
{
    // Built on the first call and then kept. The roads of this file come first, the registered
    // ones after them in the order they arrived, and names are not compared for duplicates.
    static const std::vector<CRoad> roads = [] {
        std::vector<CRoad> all{
            {"first-start", "app", FirstStart}, {"file-open", "app", FileOpen},         {"reports", "app", Reports},
            {"start-files", "app", StartFiles}, {"shell-windows", "app", ShellWindows},
        };
        all.insert(all.end(), Registered().begin(), Registered().end());
        return all;
    }();
    return roads;
}

} // namespace tarnex::roads
