// The part-to-program road: a part named at the start opens in the part window; "Create NC" on
// its general pane asks for the program in the single part's save dialog (pictured), writes it
// beside the part and opens it in the NC editor. Then a copy of a custom lead-in opens in the lead
// window, a segment is inserted after the first and the window is taken as
// partedit/xvfb-lead-editor.png, with partedit/xvfb-lead-editor.check telling the script where
// the view lies, its background and the colour of the current segment.
//   tarnex-ui-roads bracket.prt       with TARNEX_UI_ROAD=part-to-program, ROAD_LEAD_FILE=hook.ldn

#include "app/ui/MainFrame.h"
#include "config/LaserReg.h"
#include "nc/ui/CncSaveSingle.h"
#include "partedit/editor/GeneralPanes.h"
#include "partedit/editor/ui/PaneWidget.h"
#include "partedit/editor/ui/PartFrame.h"
#include "partedit/editor/ui/PartWindow.h"
#include "partedit/leads/ui/LeadInBar.h"
#include "partedit/leads/ui/LeadInFrame.h"
#include "partedit/leads/ui/LeadWindow.h"
#include "platform/ui/DocFrame.h"
#include "program/ProgramObjects.h"
#include "tests/app/ui/roads/RoadRunner.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace tarnex::roads {

namespace {

using namespace tarnex::partedit;

constexpr char16_t kLeadColours[] = u"Custom Lead-ins";

std::vector<CStep> PartToProgram(app::CMainFrame& frame)
{
    std::vector<CStep> steps;
    CStep opened{"xvfb-create-nc",
                 [&frame]() -> std::string {
                     if (const QScreen* screen = frame.screen())
                         frame.setGeometry(screen->availableGeometry());
                     CPartFrame* part = LastPartWindow();
                     part->showMaximized();
                     Settle(800);
                     CPaneWidget* general = part->CurrentPane();
                     QPushButton* create = general ? general->Button(CGeneralPane::kCreateNc) : nullptr;
                     if (!create || !create->isEnabled())
                         return "the general pane has no Create NC button to press";
                     // The press comes after this step, from the event loop.
                     QTimer::singleShot(0, create, [create] { uitest::Click(create); });
                     return {};
                 },
                 [] { return LastPartWindow() != nullptr && LastPartWindow()->isVisible(); }};
    opened.shoot = false;
    steps.push_back(opened);

    // The program's name and options are asked in the single part's save dialog: its own name.
    CStep named{"xvfb-nc-save-dialog",
                []() -> std::string {
                    auto* dialog = dynamic_cast<nc::ui::CCncSaveSingle*>(QApplication::activeModalWidget());
                    if (!dialog)
                        return "the save dialog is gone";
                    dialog->resize(1000, 600);
                    Settle(600);
                    const std::string why = Shoot("partedit", "xvfb-nc-save-dialog");
                    QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
                    return why;
                },
                [] { return dynamic_cast<nc::ui::CCncSaveSingle*>(QApplication::activeModalWidget()) != nullptr; }};
    named.shoot = false;
    steps.push_back(named);

    // The program written opens in the NC editor, the window registered for programs.
    const auto programFrame = [&frame]() -> tarnex::ui::CDocFrame* {
        for (tarnex::ui::CDocFrame* f : frame.Frames())
            if (f->Document().Path().Right(4).CompareNoCase(CString(u".cnc")) == 0)
                return f;
        return nullptr;
    };
    CStep written{"xvfb-nc-written",
                  [programFrame]() -> std::string {
                      tarnex::ui::CDocFrame* editor = programFrame();
                      editor->showMaximized();
                      Settle(300);
                      const std::string why = Shoot("partedit", "xvfb-nc-written");
                      const QString path = QString::fromStdU16String(editor->Document().Path().Str());
                      if (!QFile::exists(path))
                          return "the program opened is not there: " + path.toStdString();
                      QFile pathFile(ShotFolder() + QStringLiteral("/partedit/xvfb-nc-written.path"));
                      if (pathFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
                          pathFile.write(path.toUtf8());
                      return why;
                  },
                  [programFrame] { return programFrame() != nullptr; }};
    written.shoot = false;
    steps.push_back(written);

    CStep lead{"xvfb-lead-editor",
               [&frame]() -> std::string {
                   const QString leadFile = qEnvironmentVariable("ROAD_LEAD_FILE");
                   if (leadFile.isEmpty())
                       return "ROAD_LEAD_FILE names no lead file";
                   if (!frame.OpenDocumentFile(CString(leadFile.toStdU16String())))
                       return "the lead file did not open";
                   CLeadInFrame* window = LastLeadWindow();
                   if (!window)
                       return "no lead window";
                   window->showMaximized();
                   Settle(500);
                   uitest::Click(uitest::Find<QPushButton>(&window->Bar(), CLeadInBar::kInsertAfter));
                   Settle(500);
                   if (window->LeadDocument().Model().Current() != 1)
                       return "Insert After did not make the new segment current";
                   QWidget* viewport = window->GraphView()->viewport();
                   const QPoint at = viewport->mapToGlobal(QPoint(0, 0));
                   const CLaserReg& settings = program::CProgramObjects::Current()->Settings();
                   const uint32_t back = settings.GetColor(CString(kLeadColours), CString(), 2);
                   const uint32_t current =
                       settings.GetColor(CString(kLeadColours), CString(u"Custom Lead-in Current"), 0);
                   const QString folder = ShotFolder() + QStringLiteral("/partedit");
                   QFile file(folder + QStringLiteral("/xvfb-lead-editor.check"));
                   if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                       return "the check file could not be written";
                   file.write(QStringLiteral("view %1x%2+%3+%4\nbackground %5\ndrawn %6 current segment\n")
                                  .arg(viewport->width())
                                  .arg(viewport->height())
                                  .arg(at.x())
                                  .arg(at.y())
                                  .arg(Rgb(back), Rgb(current))
                                  .toUtf8());
                   return {};
               },
               {}};
    steps.push_back(lead);
    return steps;
}

const CRoadRegistration kPartToProgram{CRoad{"part-to-program", "partedit", PartToProgram}};

} // namespace

} // namespace tarnex::roads
