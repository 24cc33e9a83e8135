// The NC windows' road: a program named at the start opens in the NC editor; Plot NC File shows
// it in the plot window, Details its run times; the save dialog of a nest of three layouts and
// the hole window are shown and cancelled; a new fixture nest shows its sheets with a part on the
// first, then its properties and the template editor. Beside the editor's and the plot's pictures,
// nc/<name>.check tells the script where the view lies and the colours it drew.
//   tarnex-ui-roads PROGRAM.cnc     with TARNEX_UI_ROAD=nc-windows

#include "app/ui/MainFrame.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nc/ui/CncSave.h"
#include "nc/ui/ColorNCView.h"
#include "nc/ui/NcWindows.h"
#include "nc/ui/PlotFrame.h"
#include "nc/ui/TimeDetailsDlg.h"
#include "nest/Nest.h"
#include "nestui/ui/AlignHolesFrame.h"
#include "nestui/ui/FixtureFrame.h"
#include "nestui/ui/FixtureProps.h"
#include "nestui/ui/TemplateEdit.h"
#include "platform/Path.h"
#include "platform/Commands.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/TextEditCommands.h"
#include "program/ProgramObjects.h"
#include "tests/app/ui/roads/RoadRunner.h"
#include "platform/StatusCodes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTextBlock>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

namespace tarnex::roads {

namespace {

using namespace tarnex::nc::ui;

// How many characters of the editor's text its own formats give the colour.
int CharactersIn(const CColorNCView& view, const QColor& colour)
{
    // Only formats already set on the text layouts are counted, so the view must have coloured its
    // lines before the call. A three-letter code such as G00 in the colour adds 3.
    int count = 0;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next())
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (range.format.foreground().color() == colour)
                count += range.length;
    return count;
}

// The view's place on the screen, and the colours it drew: "drawn" for lines and fills, judged
// by their pure pixels, "text" for antialiased text, judged by the pixels near the colour, whose
// number depends on the fonts installed.
std::string WriteCheck(QWidget* view, const QString& name, const QStringList& colours,
                       const QString& kind = QStringLiteral("drawn"))
{
    // Screen coordinates, so the window must have reached its final place; the steps wait for that
    // before they call this.
    const QPoint at = view->mapToGlobal(QPoint(0, 0));
    const QString folder = ShotFolder() + QStringLiteral("/nc");
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".check"));
    // mkpath also succeeds when the folder exists, and Truncate drops what an earlier run left in
    // the file.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return "the check file of " + name.toStdString() + " could not be written";
    // A view of 800 by 600 whose corner lies at 10, 40 gives "view 800x600+10+40".
    QString text = QStringLiteral("view %1x%2+%3+%4\n").arg(view->width()).arg(view->height()).arg(at.x()).arg(at.y());
    for (const QString& c : colours)
        text += QStringLiteral("%1 %2\n").arg(kind, c);
    file.write(text.toUtf8());
    // An empty text means success; any other text is the reason the step failed.
    return {};
}

// Opens a modal window through `open`, takes the screen once it shows and closes it again.
std::string ShootModal(const std::string& name, const std::function<void()>& open)
{
    // Stays the answer if open() returns before the timer has seen a visible modal window.
    std::string taken = "the window did not open";
    QTimer poll;
    poll.setInterval(50);
    // The lambda refers to locals of this function, which is sound because poll is one of them and
    // stops firing when it is destroyed on return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // Stopped before the wait, since a tick that arrives during it would enter this handler a
        // second time for the same window.
        poll.stop();
        Settle(600);
        taken = Shoot("nc", name);
        // Closing ends the window's modal loop, which lets open() return; without it the road
        // would hang here.
        modal->close();
    });
    // Started before open(), which blocks while the window is up; the ticks are then delivered by
    // the window's own event loop.
    poll.start();
    open();
    return taken;
}

// Only builds the list; the steps run later, so the frame they hold by reference must outlive
// them. Their order matters: the plot is made from the program in the active editor, the details
// need the plot window still active, and the fixture properties need the window the step before
// opened.
std::vector<CStep> NcWindowsRoad(app::CMainFrame& frame)
{
    std::vector<CStep> steps;
    // Looks the editor up anew at each call, because the active window changes between steps. It
    // gives null when no window is active or when the active one is not an NC editor. The steps
    // capture this function by value, as the local is gone when they run.
    const auto editor = [&frame]() -> CColorNCView* {
        auto* child = dynamic_cast<tarnex::ui::CChildFrame*>(frame.ActiveFrame());
        return child ? dynamic_cast<CColorNCView*>(child->View()) : nullptr;
    };
    steps.push_back(CStep{"nc-editor",
                          [&frame, editor]() -> std::string {
                              if (const QScreen* screen = frame.screen())
                                  frame.setGeometry(screen->availableGeometry());
                              frame.ActiveFrame()->showMaximized();
                              Settle(600);
                              // Taken after the wait, so that the maximised view has had time to
                              // draw and colour its lines.
                              CColorNCView* view = editor();
                              if (!view || view->ColouredLines() == 0)
                                  return "the program is not coloured in the editor";
                              const uint32_t gCodes =
                                  frame.Objects().Settings().GetColor(u"NC File", u"NC File G Codes", 0);
                              // The colour is put together from its three channels and so is
                              // opaque, whatever the top byte of the setting holds; the comparison
                              // with the text formats is exact.
                              if (CharactersIn(*view, QColor(qRed(gCodes), qGreen(gCodes), qBlue(gCodes))) == 0)
                                  return "the editor gave no G code its colour";
                              // The viewport is the text area without scroll bars and frame, so
                              // the place written down covers only what the editor draws itself.
                              return WriteCheck(view->viewport(), QStringLiteral("nc-editor"), {Rgb(gCodes)},
                                                QStringLiteral("text"));
                          },
                          [editor] { return editor() != nullptr; }});
    // Edit > Find on the program: what is typed is found and selected, the window stays over it.
    CStep find{"nc-editor-find",
               [&frame, editor]() -> std::string {
                   CColorNCView* view = editor();
                   if (!view)
                       return "the editor is not active";
                   // The search goes on from the caret, so it is put at the start to make the
                   // result independent of where the caret was.
                   view->moveCursor(QTextCursor::Start);
                   std::string taken = "the Find window did not open";
                   QTimer poll;
                   poll.setInterval(50);
                   // The same polling as in ShootModal, written out here because the text has to
                   // be typed and found before the picture is taken.
                   QObject::connect(&poll, &QTimer::timeout, [&] {
                       // The cast gives null for no modal window and for one of another class, so
                       // the timer goes on waiting for the Find window itself.
                       auto* dialog = dynamic_cast<tarnex::ui::CFindReplaceDlg*>(QApplication::activeModalWidget());
                       if (!dialog || !dialog->isVisible())
                           return;
                       poll.stop();
                       auto* what = dynamic_cast<QLineEdit*>(dialog->Control(tarnex::ui::CFindReplaceDlg::kIdFindWhat));
                       auto* next =
                           dynamic_cast<QAbstractButton*>(dialog->Control(tarnex::ui::CFindReplaceDlg::kIdFindNext));
                       if (!what || !next) {
                           taken = "the Find window has no text or Find Next";
                       } else {
                           // Typed, as a user types: the exchange takes only what was edited.
                           what->selectAll();
                           QTest::keyClicks(what, QStringLiteral("G0"));
                           next->click();
                           Settle(600);
                           // compare gives 0 for equal texts, so the first branch is the mismatch,
                           // which reports what was selected instead; the picture is taken only on
                           // a match.
                           taken =
                               view->textCursor().selectedText().compare(QStringLiteral("G0"), Qt::CaseInsensitive)
                                   ? "Find Next selected \"" + view->textCursor().selectedText().toStdString() + "\""
                                   : Shoot("nc", "nc-editor-find");
                       }
                       // Reached on the failing paths too, since RunCommand below does not return
                       // while the window is open.
                       dialog->close();
                   });
                   poll.start();
                   if (!frame.RunCommand(tarnex::kIdEditFind))
                       return "Edit > Find did not run";
                   return taken;
               },
               {}};
    // The step takes its own picture while the window is up; one taken after the step would no
    // longer show it.
    find.shoot = false;
    steps.push_back(find);
    steps.push_back(CStep{"nc-plot",
                          [&frame]() -> std::string {
                              // Acts on the active window, so the editor must be in front again,
                              // with the Find window closed.
                              if (!frame.RunCommand(kIdPlotNc))
                                  return "Plot NC File did not run";
                              auto* plot = dynamic_cast<CPlotFrame*>(frame.ActiveFrame());
                              if (!plot)
                                  return "no plot window opened";
                              plot->showMaximized();
                              // The window gets its final size first, because ZoomExtents fits the
                              // drawing to the size the view has at that moment.
                              Settle(800);
                              plot->PlotView()->ZoomExtents();
                              Settle(400);
                              const CLaserReg& s = frame.Objects().Settings();
                              // No kind is given, so the colours are written as "drawn" and are
                              // looked for as pure pixels. Both are read from the settings, so the
                              // check follows a changed colour; 0 is the fallback for a missing
                              // one.
                              return WriteCheck(plot->PlotView()->viewport(), QStringLiteral("nc-plot"),
                                                {Rgb(s.GetColor(u"NC File Plot", u"NC Plot Rapid (Head down)", 0)),
                                                 Rgb(s.GetColor(u"NC File Plot", u"NC Plot Contour (Beam on)", 0))});
                          },
                          {}});
    CStep details{"nc-plot-details",
                  [&frame]() -> std::string {
                      // Relies on the plot window of the step before still being the active one.
                      auto* plot = dynamic_cast<CPlotFrame*>(frame.ActiveFrame());
                      if (!plot)
                          return "the plot window is not active";
                      return ShootModal("nc-plot-details", [plot] { plot->ShowDetails(); });
                  },
                  {}};
    details.shoot = false;
    steps.push_back(details);
    CStep save{"nc-save-dialog",
               [&frame]() -> std::string {
                   CNest nest;
                   // The nest owns its layouts through the unique pointers handed over. They are
                   // empty, which is enough because the dialog is only shown and closed.
                   for (int i = 0; i < 3; ++i)
                       nest.LayoutList.AddTail(std::make_unique<CNestLayout>());
                   // Declared after the nest it is given, so it is destroyed before it.
                   CCncSave dialog(nest, frame.Objects().Settings(), frame.Objects().Config(), frame.Interaction(),
                                   u"PLATE.cnc", u"Program Files (*.cnc) |*.cnc|All Files (*.*) |*.*||", &frame);
                   dialog.resize(1000, 560);
                   return ShootModal("nc-save-dialog", [&dialog] { dialog.DoModal(); });
               },
               {}};
    save.shoot = false;
    steps.push_back(save);
    CStep holes{"hole-window",
                [&frame]() -> std::string {
                    CNest nest;
                    nest.LayoutList.AddTail(std::make_unique<CNestLayout>());
                    CNestLayout& layout = *nest.LayoutList.GetHead();
                    // The sheet is 96 by 48, so the expected holes at 10, 10 and 80, 40 both lie
                    // inside it.
                    layout.SheetLength = 96, layout.SheetWidth = 48;
                    tarnex::nestui::ui::CWindowedHoleAlignment alignment(frame, frame.Objects().Settings(),
                                                                         frame.Objects().Config(), nullptr);
                    float h1[3] = {10, 10, 0.5f}, h2[3] = {80, 40, 0.5f};
                    std::string taken = "the hole window did not open";
                    // Set up before AlignHoles, which keeps control until the hole window is done.
                    // The window is reached through the alignment object and not as a modal
                    // widget, which is why ShootModal is not used.
                    QTimer::singleShot(300, &frame, [&] {
                        if (tarnex::nestui::ui::CAlignHolesFrame* w = alignment.Current()) {
                            w->showMaximized();
                            Settle(600);
                            w->AlignView()->ZoomExtents();
                            Settle(300);
                            taken = Shoot("nc", "hole-window");
                            // Ends the wait in AlignHoles below, which must then return false;
                            // true would mean the holes were accepted, and counts as a failure.
                            w->OnCancel();
                        }
                    });
                    if (alignment.AlignHoles(nest, layout, h1, h2))
                        return "the hole window was not cancelled";
                    return taken;
                },
                {}};
    holes.shoot = false;
    steps.push_back(holes);

    // The fixture window with the sample part on its first sheet, whose green the script looks for.
    steps.push_back(
        CStep{"fixture-window",
              [&frame]() -> std::string {
                  if (!frame.RunCommand(app::CMainFrame::kIdNewFixtureNest))
                      return "New Fixture Nest did not run";
                  auto* fixture = tarnex::nestui::ui::LastFixtureWindow();
                  if (!fixture)
                      return "no fixture window opened";
                  const CString plate = JoinPath(frame.Objects().Config().ProgramFolder, u"parts/plate.prt");
                  CString message;
                  // Slot 0 is the first sheet. Without a part on it the sheet would not be drawn
                  // in the colour for used sheets that the check below names.
                  if (fixture->FixtureDocument().AssignSlot(0, plate, false, u"Stainless", false, frame.Inches(),
                                                            message) != tarnex::kStatusSuccess)
                      return "the sample part was not put on the first sheet";
                  // Back to a normal window first, as a maximised one would not keep the size set
                  // next. At its minimum size the window also shows whether the sheets still fit.
                  fixture->showNormal();
                  fixture->resize(fixture->minimumSize());
                  Settle(600);
                  fixture->FixtureView().ZoomExtents();
                  Settle(300);
                  return WriteCheck(fixture->FixtureView().viewport(), QStringLiteral("fixture-window"),
                                    {Rgb(tarnex::nestui::ui::CFixtureView::kSheetUsed)});
              },
              {}});
    CStep properties{"fixture-properties",
                     [&frame]() -> std::string {
                         // Uses the window opened by the step before and fails if it has been
                         // closed since.
                         auto* fixture = tarnex::nestui::ui::LastFixtureWindow();
                         if (!fixture)
                             return "the fixture window is gone";
                         tarnex::nestui::ui::CFixtureProps dialog(fixture->FixtureDocument(),
                                                                  tarnex::nestui::ui::FixtureTemplates(),
                                                                  frame.Inches(), frame.Interaction(), &frame);
                         // DoModal blocks until ShootModal closes the window, so the dialog on
                         // this stack outlives the picture.
                         return ShootModal("fixture-properties", [&dialog] { dialog.DoModal(); });
                     },
                     {}};
    properties.shoot = false;
    steps.push_back(properties);
    CStep templates{"template-editor",
                    [&frame]() -> std::string {
                        // A reference to the shared store, so the editor is given the real
                        // template list and not a copy; the window is closed without pressing OK.
                        tarnex::nestui::ui::CFixtureTemplateStore& store = tarnex::nestui::ui::FixtureTemplates();
                        tarnex::nestui::ui::CTemplateEdit dialog(store.List, frame.Objects().Config(), frame.Inches(),
                                                                 u"2 x 4 blanks", frame.Interaction(), &frame);
                        return ShootModal("template-editor", [&dialog] { dialog.DoModal(); });
                    },
                    {}};
    templates.shoot = false;
    steps.push_back(templates);
    return steps;
}

// Nothing refers to this constant: constructing it at program start is what makes the road known,
// under the name that TARNEX_UI_ROAD selects.
const CRoadRegistration kNcWindows{CRoad{"nc-windows", "nc", NcWindowsRoad}};

} // namespace

} // namespace tarnex::roads
