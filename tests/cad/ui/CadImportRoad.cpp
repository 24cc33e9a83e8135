// The drawing road: a drawing named at the start opens in its window; the road maximises it,
// switches the endpoints on, runs Convert and looks at the dialog's three pages, then Import CAD
// File pointing at the flange with its preview, the shape library, and the default sheets. The
// pictures go to cad/<name>.png; beside a picture, cad/<name>.check tells the script where the
// drawing lies on the screen ("area WxH+X+Y"), its background ("background rgb(R,G,B)") and
// the colours it must hold ("drawn rgb(R,G,B) AT-LEAST what") or lack ("absent rgb(R,G,B) what").
//   tarnex-ui-roads bracket-blocks-in.dxf       with TARNEX_UI_ROAD=cad-import

#include "app/StartUp.h"
#include "app/ui/MainFrame.h"
#include "cad/CadImportModel.h"
#include "cad/ui/CadConvertDlg.h"
#include "cad/ui/CadFrame.h"
#include "cad/ui/CadImpSel.h"
#include "cad/ui/ShapeEdit.h"
#include "config/ConfigData.h"
#include "config/DefaultSheets.h"
#include "config/LaserReg.h"
#include "config/ui/DefaultSheets.h"
#include "platform/ui/PreviewPane.h"
#include "tests/app/ui/roads/RoadRunner.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <vector>

namespace tarnex::roads {

namespace {

using namespace tarnex::cad::ui;

// Returns the first open window that is a drawing window, or null if there is none. Steps look it
// up anew instead of keeping a pointer. The first step waits until this finds a visible window,
// which is why the steps after it use the result without a test.
CCadFrame* DrawingWindow(app::CMainFrame& frame)
{
    for (ui::CDocFrame* open : frame.Frames())
        if (auto* found = dynamic_cast<CCadFrame*>(open))
            return found;
    return nullptr;
}

// One colour line of a check file. AtLeast also picks the kind of line: above 0 it is written as
// "drawn" with that number, otherwise as "absent" without one.
struct CColour {
    uint32_t Colour;
    int AtLeast; // 0: the colour is absent
    // Free text that ends the line, so it may contain spaces.
    QString What;
};

// Writes the check file of a picture: where the widget lies, its background and the colours.
std::string WriteCheck(const QString& name, const QWidget& area, uint32_t background,
                       const std::vector<CColour>& colours)
{
    // Screen coordinates of the widget's top left corner, since the script has to find the area in
    // a picture of the screen.
    const QPoint at = area.mapToGlobal(QPoint(0, 0));
    const QString folder = ShotFolder() + QStringLiteral("/cad");
    QFile file(folder + QStringLiteral("/") + name + QStringLiteral(".check"));
    // The folder must exist before the file can be opened; mkpath() also succeeds when it is
    // already there. Truncating drops the lines of an earlier run.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return "the check file of " + name.toStdString() + " could not be written";
    // A widget of 800 by 600 at (10, 40) gives "area 800x600+10+40".
    QString text = QStringLiteral("area %1x%2+%3+%4\n").arg(area.width()).arg(area.height()).arg(at.x()).arg(at.y());
    text += QStringLiteral("background %1\n").arg(Rgb(background));
    // A count of 300 gives "drawn", the colour, 300 and the text; a count of 0 gives "absent", the
    // colour and the text.
    for (const CColour& c : colours)
        text += c.AtLeast > 0 ? QStringLiteral("drawn %1 %2 %3\n").arg(Rgb(c.Colour)).arg(c.AtLeast).arg(c.What)
                              : QStringLiteral("absent %1 %2\n").arg(Rgb(c.Colour), c.What);
    file.write(text.toUtf8());
    // An empty string means success here and in every step below; any other text is the reason for
    // the failure.
    return {};
}

// Runs a command of the main window whose modal window `step` answers; why it failed.
template <class D>
std::string DriveModal(app::CMainFrame& frame, int command, const char* what, std::function<std::string(D*)> step)
{
    // Filled by the step while the dialog is up. Capturing it by reference is fine because the
    // dialog is over before this function returns.
    std::string why;
    uitest::CModalDriver driver;
    // Registered before the command is triggered, because trigger() does not come back until the
    // modal window has closed. The step must therefore close the window itself.
    driver.Expect<D>([&](D* dialog) { why = step(dialog); }, what, 10000);
    frame.Action(command)->trigger();
    // If the window never came or was not answered, `why` would still be empty and look like
    // success, so this is tested first.
    if (!driver.WaitUntilMet(30000))
        return std::string(what) + " was not answered";
    return why;
}

// Red sits in the lowest byte of these colour values, so this is red, not the blue that the same
// digits give in 0xRRGGBB order.
constexpr uint32_t kEndpointRed = 0x0000FF;

// Builds the steps in the order in which they depend on each other: the drawing is shown, its
// endpoints are switched on, the dialogs follow, and the window is closed at the end. The steps
// run after this function has returned, so they capture only `frame`, which must outlive the road,
// and none of the locals here. A step that needs its picture while a modal window is up calls
// Shoot() itself and has `shoot` set to false.
std::vector<CStep> CadImport(app::CMainFrame& frame)
{
    std::vector<CStep> steps;
    // The drawing window maximised in the whole screen (there is no window manager to do it).
    CStep opened{"drawing-window",
                 [&frame]() -> std::string {
                     if (const QScreen* screen = frame.screen())
                         frame.setGeometry(screen->availableGeometry());
                     CCadFrame* cad = DrawingWindow(frame);
                     cad->showMaximized();
                     // The window gets time to reach its full size first, as the zoom below has to
                     // fit the drawing to the final area.
                     Settle(800);
                     CCadView* view = cad->CadView();
                     view->ZoomExtents();
                     Settle();
                     // A drawing that was read has at least one layer, so an empty list means
                     // there is nothing worth a picture.
                     if (cad->Pane()->Layers()->count() == 0)
                         return "the pane lists no layer";
                     // Measures the viewport, not the whole view, so frame and scroll bars stay
                     // out of the area. The count of 0 demands that no endpoint is drawn yet,
                     // which gives the next step something to differ from.
                     return WriteCheck(QStringLiteral("drawing-window"), *view->viewport(), view->GetBackColor(),
                                       {{view->Pens().Selected, 300, QStringLiteral("selected entities")},
                                        {kEndpointRed, 0, QStringLiteral("endpoints, switched off")}});
                 },
                 [&frame] { return DrawingWindow(frame) != nullptr && DrawingWindow(frame)->isVisible(); }};
    steps.push_back(opened);

    steps.push_back(CStep{"drawing-endpoints",
                          [&frame]() -> std::string {
                              CCadFrame* cad = DrawingWindow(frame);
                              auto* show = uitest::Find<QAbstractButton>(cad->Pane(), CCadDialog::kShowEndpoints);
                              if (!show)
                                  return "the pane has no endpoint switch";
                              // A click toggles, so it is made only when the switch is off.
                              if (!show->isChecked())
                                  uitest::Click(show);
                              Settle();
                              // Looks at the view's own state, because a checked button alone does
                              // not prove that the drawing was told.
                              if (!cad->CadView()->Pane().ShowEndpoints)
                                  return "the switch did not reach the drawing";
                              CCadView* view = cad->CadView();
                              // Same area and entity colour as in the step before, but the
                              // endpoint red must now appear at least 150 times where it had to be
                              // absent.
                              return WriteCheck(QStringLiteral("drawing-endpoints"), *view->viewport(),
                                                view->GetBackColor(),
                                                {{view->Pens().Selected, 300, QStringLiteral("selected entities")},
                                                 {kEndpointRed, 150, QStringLiteral("endpoint squares")}});
                          },
                          {}});

    // Convert: the dialog's three pages, each in its own picture; Cancel converts nothing.
    CStep convert{"convert",
                  [&frame]() -> std::string {
                      CCadFrame* cad = DrawingWindow(frame);
                      std::string why;
                      uitest::CModalDriver driver;
                      // Has to stand before the click on Convert, which runs the dialog and
                      // returns only once it is closed.
                      driver.Expect<CCadConvertDlg>(
                          [&why](CCadConvertDlg* dialog) {
                              // The picture names follow the page order of the dialog, so page 1
                              // is saved as "convert-advanced".
                              const char* pages[] = {"convert-general", "convert-advanced", "convert-leads"};
                              // Ends at the first failure, so `why` keeps the first reason and no
                              // later page overwrites it.
                              for (int page = 0; page < 3 && why.empty(); ++page) {
                                  if (!dialog->Pages()->SetActivePage(page))
                                      why = "the conversion dialog has no page " + std::to_string(page);
                                  Settle();
                                  if (why.empty())
                                      why = Shoot("cad", pages[page]);
                              }
                              // Reached after a failure too; otherwise the modal dialog would stay
                              // open and hold up the road.
                              dialog->reject();
                          },
                          "the conversion dialog", 10000);
                      uitest::Click(uitest::Find(cad->Pane(), CCadDialog::kConvert));
                      if (!driver.WaitUntilMet(30000))
                          return "the conversion dialog was not answered";
                      return why;
                  },
                  {}};
    // The three pictures were taken inside the step, and the dialog is gone by the time it ends.
    convert.shoot = false;
    steps.push_back(convert);

    // Import CAD File pointing at the flange, its preview drawn.
    CStep chooser{"chooser-preview",
                  [&frame]() -> std::string {
                      // The drawings of the program's own data folder, so the road needs no file
                      // prepared for it.
                      const QString drawings =
                          QString::fromStdString(app::ProgramDataFolder().ToUtf8()) + QStringLiteral("/drawings");
                      // The inner step may capture `drawings` by reference, since DriveModal()
                      // returns only after the dialog has been dealt with.
                      return DriveModal<CCadImpSel>(
                          frame, app::CMainFrame::kIdImportCad, "the import chooser",
                          [&](CCadImpSel* d) -> std::string {
                              // The last argument leaves the chooser open with the file selected,
                              // so that its preview can be looked at.
                              uitest::ChooseFiles(d, drawings, {QStringLiteral("flange-mm.dxf")}, {}, false);
                              auto* preview = uitest::Find<QCheckBox>(d, cad::CCadImportModel::kPreviewCheck);
                              // The preview may already be on when the chooser opens, and a click
                              // would then switch it off.
                              if (preview && !preview->isChecked())
                                  uitest::Click(preview);
                              std::string why;
                              // On a loaded machine the dialog may still be reading its folder when
                              // the name is typed; the name is given once more before giving up.
                              if (!uitest::WaitFor([d] { return d->PreviewLoaded(); }, 15000)) {
                                  uitest::ChooseFiles(d, drawings, {QStringLiteral("flange-mm.dxf")}, {}, false);
                                  if (!uitest::WaitFor([d] { return d->PreviewLoaded(); }, 15000))
                                      why = "the flange's preview was not read";
                              } else if (d->SizeLabel()->text().isEmpty())
                                  why = "the preview says no size";
                              Settle();
                              if (why.empty()) {
                                  // Background and pen colour are asked from the pane itself, so
                                  // the check matches what it draws with, whatever colours are
                                  // set.
                                  ui::CPreviewPane* pane = d->Pane();
                                  why = WriteCheck(QStringLiteral("chooser-preview"), *pane, pane->Background(),
                                                   {{pane->PenColour(), 200, QStringLiteral("flange's circles")}});
                              }
                              if (why.empty())
                                  why = Shoot("cad", "chooser-preview");
                              // Closes the chooser without importing, on success and failure
                              // alike.
                              d->reject();
                              return why;
                          });
                  },
                  {}};
    // The picture was taken with the chooser up; a later one would show the main window.
    chooser.shoot = false;
    steps.push_back(chooser);

    // The shape library on its second shape, the preview light blue.
    CStep shapes{"shape-library",
                 [&frame]() -> std::string {
                     return DriveModal<CShapeEdit>(frame, app::CMainFrame::kIdShapeLibrary, "the shape library",
                                                   [](CShapeEdit* d) -> std::string {
                                                       if (d->List()->count() < 2)
                                                           return "the shape list has fewer than two shapes";
                                                       // Rows count from 0, so this is the second shape,
                                                       // which the test of the count above makes sure
                                                       // exists.
                                                       d->List()->setCurrentRow(1);
                                                       Settle();
                                                       // No colour lines are given, so the check file holds
                                                       // only the area and the light blue background.
                                                       std::string why =
                                                           WriteCheck(QStringLiteral("shape-library"), *d->Preview(),
                                                                      draw::Rgb(136, 196, 255), {});
                                                       if (why.empty())
                                                           why = Shoot("cad", "shape-library");
                                                       d->reject();
                                                       return why;
                                                   });
                 },
                 {}};
    // As with the chooser, the picture exists only while the dialog is open.
    shapes.shoot = false;
    steps.push_back(shapes);

    // The default sheets of a configuration folder of three sheets, the second one chosen.
    CStep sheets{"default-sheets",
                 [&frame]() -> std::string {
                     // Holds the configuration for this step alone and is deleted when the step
                     // ends, so the program's own default sheets are not touched. It is declared
                     // first so that it outlives the objects that use its path.
                     QTemporaryDir folder;
                     if (!folder.isValid())
                         return "no folder for the default sheets";
                     CLaserReg settings;
                     CConfigData config;
                     config.ConfigFolder = CString::FromUtf8(folder.path().toStdString());
                     // Covers the materials that the three sheets below refer to.
                     for (const char16_t* material : {u"MS 0.250", u"MS 0.125", u"SS 0.125", u"AL 0.063"}) {
                         auto entry = std::make_unique<CProcParmEntry>(settings);
                         entry->Material = CString(material);
                         config.ProcessEntries.AddTail(std::move(entry));
                     }
                     {
                         // The inner block ends the list's life before the dialog opens. The
                         // dialog is given only the configuration, so the sheets reach it through
                         // the saved files in its folder.
                         CDefaultSheetEntryList list(config.ConfigFolder, settings);
                         // Three sheets with two, one and two materials. MS 0.250 is on both the
                         // 96 by 48 and the 144 by 60 sheet.
                         const struct {
                             float length, width;
                             std::vector<const char16_t*> materials;
                         } made[] = {{96, 48, {u"MS 0.250", u"MS 0.125"}},
                                     {120, 60, {u"SS 0.125"}},
                                     {144, 60, {u"MS 0.250", u"AL 0.063"}}};
                         for (const auto& m : made) {
                             auto e = std::make_unique<CDefaultSheetEntry>(settings);
                             e->Length = m.length;
                             e->Width = m.width;
                             for (const char16_t* material : m.materials)
                                 e->Materials.emplace_back(material);
                             list.AddTail(std::move(e));
                         }
                         // Save() reports success as 1; any other result ends the step, as the
                         // dialog would have no sheets to list.
                         if (list.Save() != 1)
                             return "the default sheets could not be written";
                     }
                     std::string why;
                     uitest::CModalDriver driver;
                     driver.Expect<ui::CDefaultSheets>(
                         [&why](ui::CDefaultSheets* d) {
                             auto* list = uitest::Find<QListWidget>(d, ui::CDefaultSheets::kSheets);
                             // A short list would make row 1 meaningless, so the count is checked
                             // before a row is chosen.
                             if (!list || list->count() != 3) {
                                 why = "the dialog does not list the three sheets";
                             } else {
                                 list->setCurrentRow(1);
                                 Settle();
                                 why = Shoot("cad", "default-sheets");
                             }
                             // Stands after both branches, because DoModal() below returns only
                             // when the dialog has been closed.
                             d->reject();
                         },
                         "the default sheets", 10000);
                     // Built here instead of through a menu command and DriveModal(), because it
                     // must work on the configuration made above. The main window gives the unit
                     // and is the parent.
                     ui::CDefaultSheets dialog(config, settings, frame.Inches(), &frame);
                     dialog.DoModal();
                     if (!driver.WaitUntilMet(30000))
                         return "the default sheets were not answered";
                     return why;
                 },
                 {}};
    // The second sheet was photographed inside the step.
    sheets.shoot = false;
    steps.push_back(sheets);

    // The drawing window closes without a question: a drawing is never written.
    CStep close{"closed",
                [&frame]() -> std::string {
                    // Has to stay the last step, since DrawingWindow() finds nothing once this
                    // window is closed and the first three steps work on it.
                    DrawingWindow(frame)->close();
                    Settle();
                    if (QApplication::activeModalWidget())
                        return "closing the drawing asked a question";
                    return {};
                },
                {}};
    // No picture is wanted of the main window without its drawing.
    close.shoot = false;
    steps.push_back(close);
    return steps;
}

// Its construction at program start enters the road under "cad-import", the name given in
// TARNEX_UI_ROAD, so nothing else here has to call CadImport(). "cad" is also the folder name the
// steps pass to Shoot().
const CRoadRegistration kCadImport{CRoad{"cad-import", "cad", CadImport}};

} // namespace

} // namespace tarnex::roads
