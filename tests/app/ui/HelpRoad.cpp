// The help road: F1 in the part window, the nest window, the drawing window, the configuration
// editor, the process library window and the plot window, and in the Cad File Convert dialog,
// each opening its page of the user guide in the help window with its pictures; then Help Topics
// opens the contents. Each picture, help/<window>.png, shows the window with its page beside it.
//   tarnex-ui-roads     with TARNEX_UI_ROAD=help and ROAD_NC_PROGRAM=PROGRAM.cnc, from the
//                       repository root

#include "app/ui/HelpWindow.h"
#include "app/ui/MainFrame.h"
#include "cad/ui/CadConvertDlg.h"
#include "cad/ui/CadFrame.h"
#include "cad/ui/CadPane.h"
#include "nc/ui/NcWindows.h"
#include "platform/CString.h"
#include "platform/ui/DocFrame.h"
#include "tests/app/ui/roads/RoadRunner.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>

namespace tarnex::roads {

namespace {

// Why the help window does not show the page with all its pictures; empty when it does.
std::string ShowsPage(const app::CHelpWindow* help, const QString& page, bool withPictures = true)
{
    // A help window that was never made and one that exists but is hidden fail alike, and the null
    // test comes first because the rest reads through the pointer.
    if (!help || !help->isVisible())
        return "no help window";
    if (help->CurrentPage() != page)
        return "the help window shows \"" + help->CurrentPage().toStdString() + "\", not \"" + page.toStdString() +
               "\"";
    // Counts the pictures that passed both checks below, so a page whose text loaded without any
    // picture can be told from a complete one.
    int pictures = 0;
    const QTextDocument* document = help->Browser()->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // A picture sits in the text as a fragment whose character format is an image format;
            // fragments of plain text are passed over.
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            // The document is asked for the picture by the name its format carries; a null result
            // means nothing could be loaded under that name, even though the page keeps a place
            // for it.
            const QVariant picture = document->resource(QTextDocument::ImageResource, QUrl(name));
            if (picture.isNull())
                return "the picture " + name.toStdString() + " of " + page.toStdString() + " did not load";
            // Shown at its own size, or fitted to the window, not shrunk to a mark.
            const qreal natural = picture.value<QImage>().width();
            // This is the width set in the image format, not one measured on screen. A format
            // without a width reads as 0 and so fails for a picture that has any width.
            const qreal shown = format.toImageFormat().width();
            // The smaller of the picture's own width and 300 is the least accepted: a picture 1200
            // wide may be fitted down to 300, while one 180 wide must keep its 180.
            if (shown < std::min(natural, 300.0))
                return "the picture " + name.toStdString() + " of " + page.toStdString() + " is shown " +
                       std::to_string(int(shown)) + " pixels wide";
            ++pictures;
        }
    // With withPictures false a page without pictures passes, but any picture it does have has
    // still been checked in the loop.
    return pictures > 0 || !withPictures ? std::string() : page.toStdString() + " shows no picture";
}

// F1 pressed where the focus is, as the user presses it.
void PressF1()
{
    // With no focus widget the key goes to the active window, so a window that takes no focus
    // inside can still answer F1.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : QApplication::activeWindow(), Qt::Key_F1);
    // The callers read the help window straight after this, so the time for it to open and lay out
    // its page is spent here.
    Settle(600);
}

// The window opened last, maximized in the document area with the focus inside it.
std::string FocusActive(app::CMainFrame& frame)
{
    // The configuration window is looked for just when no document frame is active, so the
    // configuration step depends on ActiveFrame() being null once that window is in front.
    tarnex::ui::CDocFrame* active = frame.ActiveFrame();
    QMdiSubWindow* window = active ? nullptr : frame.ConfigWindow();
    // Both branches are cast to QWidget because the conditional operator needs one common type.
    QWidget* shown = active ? static_cast<QWidget*>(active) : static_cast<QWidget*>(window);
    if (!shown)
        return "no window is open";
    shown->showMaximized();
    Settle(500);
    // PressF1 sends the key to the focus widget, so the focus has to be inside the window under
    // test; a frame without a view takes the focus itself.
    QWidget* inner = active && active->View() ? active->View() : shown;
    inner->setFocus(Qt::OtherFocusReason);
    Settle(200);
    return {};
}

// A step: `open` opens the window, F1 there must show `page`, and the screen is taken.
CStep HelpStep(app::CMainFrame& frame, const std::string& name, const QString& page, std::function<std::string()> open)
{
    // The step runs after this function has returned, so page and open are copied into it. The
    // frame is held by reference and must outlive the steps.
    return CStep{name,
                 [&frame, page, open]() -> std::string {
                     // Every stage answers with an empty string or the reason it failed, and the
                     // first failure ends the step, so F1 is not pressed in a window that did not
                     // open.
                     if (std::string failed = open(); !failed.empty())
                         return failed;
                     if (std::string failed = FocusActive(frame); !failed.empty())
                         return failed;
                     PressF1();
                     return ShowsPage(frame.HelpWindow(), page);
                 },
                 {}};
}

// Nothing is opened here: the caller gets an action that opens the path when it is called, with
// its own copy of the path.
std::function<std::string()> Opens(app::CMainFrame& frame, const QString& path)
{
    return [&frame, path]() -> std::string {
        if (!frame.OpenDocumentFile(CString(path.toStdU16String())))
            return path.toStdString() + " did not open";
        return {};
    };
}

// The steps are built when the lambda is called with a main window. Their order matters:
// convert-dialog looks for the frame that drawing-window opened, and library-editor restores the
// configuration window that the step before it maximized.
const CRoadRegistration kHelp{
    CRoad{"help", "help", [](app::CMainFrame& frame) {
              std::vector<CStep> steps;
              steps.push_back(CStep{"start",
                                    [&frame]() -> std::string {
                                        // A frame without a screen keeps its size; otherwise it
                                        // fills the free area, and the windows opened later are
                                        // maximized inside that.
                                        if (const QScreen* screen = frame.screen())
                                            frame.setGeometry(screen->availableGeometry());
                                        Settle(300);
                                        return {};
                                    },
                                    {},
                                    15000,
                                    false});
              steps.push_back(HelpStep(frame, "part-editor", QStringLiteral("part-editor.md"),
                                       Opens(frame, QStringLiteral("data/parts/bracket.prt"))));
              steps.push_back(HelpStep(frame, "nest-window", QStringLiteral("nest.md"),
                                       Opens(frame, QStringLiteral("data/nests/sample.nst"))));
              steps.push_back(HelpStep(frame, "drawing-window", QStringLiteral("drawings.md"),
                                       Opens(frame, QStringLiteral("data/drawings/bracket-blocks-in.dxf"))));
              steps.push_back(HelpStep(frame, "configuration-editor", QStringLiteral("configuration.md"), [&frame] {
                  // The window is looked for as soon as the trigger returns, so the command has to
                  // open it directly and not through a later event.
                  frame.Action(app::CMainFrame::kIdConfiguration)->trigger();
                  return frame.ConfigWindow() ? std::string() : std::string("Configuration opened no window");
              }));
              steps.push_back(HelpStep(frame, "library-editor", QStringLiteral("process-libraries.md"), [&frame] {
                  // FocusActive left the configuration window maximized, so it goes back to its
                  // normal size before the library opens beside it.
                  if (QMdiSubWindow* config = frame.ConfigWindow())
                      config->showNormal();
                  // The second pair of parentheses runs the action that Opens returned.
                  return Opens(frame, QStringLiteral("data/config/lib/fiber.lib"))();
              }));
              steps.push_back(HelpStep(frame, "plot-window", QStringLiteral("plot.md"), [&frame]() -> std::string {
                  const QString program = qEnvironmentVariable("ROAD_NC_PROGRAM");
                  // An unset variable and an empty one both read as an empty string and stop the
                  // step before any file is opened.
                  if (program.isEmpty())
                      return std::string("ROAD_NC_PROGRAM names no program");
                  if (std::string failed = Opens(frame, program)(); !failed.empty())
                      return failed;
                  // The program must already be open when the plot command is sent; a command that
                  // nobody ran gives false, which becomes the failure text.
                  return frame.RunCommand(nc::ui::kIdPlotNc) ? std::string() : std::string("Plot NC File did not run");
              }));
              // F1 in a modal dialog opens a help window the dialog leaves usable.
              CStep dialog{"convert-dialog",
                           [&frame]() -> std::string {
                               cad::ui::CCadFrame* cad = nullptr;
                               // Searches all open frames, because later steps have opened other
                               // windows over the drawing; with several drawing frames the last in
                               // the list is used.
                               for (tarnex::ui::CDocFrame* open : frame.Frames())
                                   if (auto* found = dynamic_cast<cad::ui::CCadFrame*>(open))
                                       cad = found;
                               if (!cad)
                                   return "the drawing window is gone";
                               std::string why;
                               uitest::CModalDriver driver;
                               // The answer is registered before the click. The dialog is modal,
                               // so the click may not return until the dialog has closed, and the
                               // callback has to work while it is up.
                               driver.Expect<cad::ui::CCadConvertDlg>(
                                   [&why](cad::ui::CCadConvertDlg* convert) {
                                       Settle(400);
                                       PressF1();
                                       // The help window is looked for among the dialog's
                                       // children, not through the main frame as in the other
                                       // steps, since this one belongs to the dialog.
                                       auto* help = convert->findChild<app::CHelpWindow*>();
                                       why = ShowsPage(help, QStringLiteral("cad-convert.md"));
                                       // The picture is taken here because both windows are closed
                                       // by the time the step returns.
                                       if (why.empty())
                                           why = Shoot("help", "convert-dialog");
                                       if (help)
                                           help->close();
                                       // Runs whether or not the page was right, so that a failed
                                       // check does not leave the modal dialog open and the road
                                       // stuck behind it.
                                       convert->reject();
                                   },
                                   "the conversion dialog", 10000);
                               uitest::Click(uitest::Find(cad->Pane(), cad::ui::CCadDialog::kConvert));
                               // Tested before why is returned: if the callback never ran, why
                               // would be empty and would read as success.
                               if (!driver.WaitUntilMet(30000))
                                   return "the conversion dialog was not answered";
                               return why;
                           },
                           {}};
              // The callback has taken the picture already; one taken after the step would show
              // the main window without the dialog.
              dialog.shoot = false;
              steps.push_back(dialog);
              steps.push_back(CStep{"help-topics",
                                    [&frame]() -> std::string {
                                        frame.Action(app::CMainFrame::kIdHelpIndex)->trigger();
                                        Settle(500);
                                        // The contents page need not have a picture, so
                                        // withPictures is false here.
                                        return ShowsPage(frame.HelpWindow(), QStringLiteral("index.md"), false);
                                    },
                                    {}});
              return steps;
          }}};

} // namespace

} // namespace tarnex::roads
