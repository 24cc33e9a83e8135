// The dialogs outside the configuration editor, each opened over the main window at the default
// font and at one a fifth larger: no label or button text wider than its control shows it, no
// control outside its page, no window beyond a 1280 x 800 screen. What is found is printed, and
// each dialog's picture at both fonts is kept under screenshots/dialogs.

#include "tests/app/ui/MainWindowFixture.h"

#include "app/SystemMemory.h"
#include "app/ui/AboutDlg.h"
#include "app/ui/Credits.h"
#include "app/ui/FileConvertDlg.h"
#include "app/ui/HttpDownloadDlg.h"
#include "app/ui/UpdateAvailDlg.h"
#include "cad/ui/FeaturePropsDlg.h"
#include "config/DefaultPartProps.h"
#include "config/DefaultSheets.h"
#include "config/ui/ColorDlg.h"
#include "config/ui/CustomSetup.h"
#include "config/ui/DefPartPropsDlg.h"
#include "config/ui/DefaultSheets.h"
#include "config/ui/EditSheetCut.h"
#include "config/ui/FeedrateDlg.h"
#include "config/ui/SheetClampEdit.h"
#include "nc/ui/CncSave.h"
#include "nc/ui/CncSaveSingle.h"
#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "nestui/ui/CutoffParameters.h"
#include "nestui/ui/LayoutDialogs.h"
#include "part/RampSEData.h"
#include "part/TextEtchData.h"
#include "partedit/editor/EditModes.h"
#include "partedit/editor/GeneralPanes.h"
#include "partedit/editor/ui/PaneWidget.h"
#include "partedit/editor/ui/PartFrame.h"
#include "partedit/editor/ui/PartWindow.h"
#include "partedit/leads/ui/LeadInFrame.h"
#include "partedit/leads/ui/LeadWindow.h"
#include "partedit/dialogs/ui/LeadEdit.h"
#include "partedit/dialogs/ui/PartNumParams.h"
#include "partedit/dialogs/ui/PvcEtchParms.h"
#include "partedit/dialogs/ui/RampEditDlg.h"
#include "partedit/dialogs/ui/SelLeadIn.h"
#include "partedit/dialogs/ui/SeqNum.h"
#include "partedit/dialogs/ui/SheetIdEtchParms.h"
#include "partedit/dialogs/ui/SingleValueDialogs.h"
#include "partedit/dialogs/ui/SlugParams.h"
#include "partedit/dialogs/ui/TabEdit.h"
#include "platform/ui/BatchStatusDialog.h"
#include "platform/ui/CopyDataDialog.h"
#include "platform/ui/TextEditCommands.h"
#include "process/editor/ui/ConvProcFileDlg.h"
#include "process/editor/ui/LibrarySelect.h"
#include "process/editor/ProcPrmDocument.h"
#include "process/editor/ProcPrmPageFields.h"
#include "process/editor/ui/ParmEditDlg.h"
#include "process/editor/ui/PartPropsGrid.h"
#include "process/editor/ui/ProcPrmFrame.h"
#include "process/editor/ui/ProcPrmPageWidget.h"
#include "process/editor/ui/RV70ProcPrmFrame.h"
#include "process/library/ProcPrmData.h"
#include "process/records/ParmTableFile.h"
#include "process/records/SlugCutParms.h"
#include "tests/support/ui/LayoutCheck.h"
#include "tests/support/ui/WidgetApplication.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QMdiSubWindow>
#include <QLabel>
#include <QPushButton>
#include <QPlainTextEdit>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tarnex::process::ProcPage;
using tarnex::ui::CDialogBase;

class DialogLayout : public tarnex::test::MainWindowFixture {
protected:
    // The document windows are closed first, without the question about unsaved changes that
    // nobody here would answer. Their events are then run before the base fixture takes down its
    // own part.
    void TearDown() override
    {
        for (tarnex::ui::CDocFrame* f : Frame().Frames())
            f->CloseWithoutAsking();
        QApplication::processEvents();
        MainWindowFixture::TearDown();
    }
    // Closes every document window, as the user does when done with it.
    void CloseAll()
    {
        for (tarnex::ui::CDocFrame* f : Frame().Frames())
            f->CloseWithoutAsking();
        // Qt holds back deletions asked for with deleteLater until control returns to the event
        // loop that was running at the time, and processEvents alone may not carry them out.
        // Sending them here removes the closed windows before the next round opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    static QString FontName(double scale)
    {
        // The exact comparison holds because callers pass the literals 1.0 and 1.2, not a computed
        // scale.
        return scale == 1.0 ? QStringLiteral("default font") : QStringLiteral("font +20 %");
    }
    static QString FontFile(double scale)
    {
        // The same two scales in a form fit for file names, without the blank and the percent
        // sign.
        return scale == 1.0 ? QStringLiteral("font-100") : QStringLiteral("font-120");
    }
};

// The pages of every page host inside a window, one after another: each is checked as it shows.
void CheckEveryPage(QWidget& window, const QString& where, QStringList& findings, const QString& picture = {})
{
    // The hosts are gathered at any depth before a page is switched, so widgets that come or go
    // with a page do not disturb the walk.
    std::vector<tarnex::ui::CPropertyPageHost*> hosts;
    for (QWidget* child : window.findChildren<QWidget*>())
        if (auto* host = dynamic_cast<tarnex::ui::CPropertyPageHost*>(child))
            hosts.push_back(host);
    for (tarnex::ui::CPropertyPageHost* host : hosts) {
        const int before = host->ActiveIndex();
        for (int i = 0; i < host->PageCount(); ++i) {
            // The active page is left out because the caller has already checked the window with
            // it showing; with three pages and the first active, only pages 1 and 2 are visited. A
            // page that refuses to become active is left out as well.
            if (i == before || !host->SetActivePage(i))
                continue;
            QApplication::processEvents();
            // The whole window is measured, not the page alone, so a fault outside the host comes
            // up again under each page's label.
            findings << tarnex::uitest::CheckLayout(&window, where + QStringLiteral(", page ") + host->PageTitle(i));
            // Without a picture path the pages are checked but not saved. With the path "x/about",
            // page 2 becomes "x/about-page-2.png".
            if (!picture.isEmpty())
                window.grab().save(picture + QStringLiteral("-page-%1.png").arg(i));
        }
        // Put back so that the next host in the same window is checked with this one in its first
        // state.
        host->SetActivePage(before);
    }
}

// The check itself on a small window holding each fault once: a label narrower than its text, a
// button partly outside the window, two labels over each other, and a window wider than the screen.
TEST(LayoutCheck, FindsEachFaultOnce)
{
    // This test does without the fixture, so it must see to the application object itself; Qt
    // allows no widget before one exists.
    tarnex::uitest::EnsureWidgetApplication();
    QDialog window;
    // 1400 is wider than the 1280 of the assumed screen, which is the first of the four faults.
    window.resize(1400, 200);
    // The labels and the button are children of the window, which deletes them when it goes out of
    // scope.
    auto* label = new QLabel(QStringLiteral("Remember print orientation for each file type"), &window);
    label->setGeometry(10, 10, 60, 20);
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    // The button reaches from 1350 to 1450, 50 pixels past the window's right edge at 1400.
    button->setGeometry(1350, 150, 100, 30);
    (new QLabel(QStringLiteral("mm."), &window))->setGeometry(200, 10, 40, 20);
    (new QLabel(QStringLiteral("in."), &window))->setGeometry(210, 10, 40, 20);
    window.show();
    QApplication::processEvents();
    const QStringList found = tarnex::uitest::CheckLayout(&window, QStringLiteral("faulty"));
    // The three searches below account for three findings by their text; the fourth is left for
    // the window's width. A control reported twice would raise the count.
    EXPECT_EQ(found.size(), 4) << found.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(found.filter(QStringLiteral("Remember print orientation")).size(), 1);
    EXPECT_EQ(found.filter(QStringLiteral("OK")).size(), 1);
    // The labels span 200 to 240 and 210 to 250 at the same height, so they share 30 pixels. The
    // pair makes one finding, not one for each label.
    EXPECT_EQ(found.filter(QStringLiteral("\"mm.\" and QLabel \"in.\" cover each other")).size(), 1);
}

// Sets up the values the dialogs work on, then a table of factories, then one routine that makes,
// shows, pictures and measures a dialog. Findings are gathered over the whole table and judged
// once at the end, so one run lists the faults of all the dialogs.
TEST_F(DialogLayout, EveryDialogFitsItsTextsAtBothFonts)
{
    const QString folder = QStringLiteral(TARNEX_SCREENSHOT_DIR "/dialogs");
    QDir().mkpath(folder);
    // From here to the table stand the objects the factories capture by reference. The factories
    // run only in the loop at the end, so these objects must live as long as the table does.
    tarnex::nest::CNestServices services;
    services.Config = &Config();
    services.Settings = &Settings();
    services.PartServices = &objects.PartServices();
    services.Interaction = &answers;
    CNest nest;
    for (int i = 0; i < 3; ++i)
        nest.LayoutList.AddTail(std::make_unique<CNestLayout>());
    CParmTableFile table;
    // The control set dialogs below are built on entries of this table, so the test stops here if
    // it cannot be read.
    ASSERT_EQ(table.Read(CString(TARNEX_ROOT_DIR "/data/config/parmtable.dat")), tarnex::kStatusSuccess);
    CNestParms parms;
    QPlainTextEdit text;
    tarnex::ui::CFindSettings find;
    std::vector<CString> processes(std::begin(Config().ProcessNames), std::end(Config().ProcessNames));
    // Each dialog is a child of the main window but is held by a unique_ptr. Deleting it there
    // first is allowed, since a Qt child takes itself off its parent's list.
    QWidget* owner = &Frame();
    CDefaultPartProps props(Settings());
    CRampSEData ramp;
    CTextEtchData etch;
    CSlugCutParms slug;
    CDefaultSheetEntry defaultSheet(Settings());
    CSheetEntry sheet(&Config(), &Settings());
    std::vector<CProcParmEntry*> entries;
    // GetNext returns the entry at pos and moves pos on; pos becomes null after the last one,
    // which ends the loop. The vector only borrows the entries.
    for (POSITION pos = Config().ProcessEntries.GetHeadPosition(); pos;)
        entries.push_back(Config().ProcessEntries.GetNext(pos));

    // A row holds a way to make the dialog, not the dialog itself, because each one is made twice,
    // once for each font.
    struct CDialogCase {
        // Serves as the label in the findings and as the picture's file name, so it must be unique
        // and hold only characters a file name can have.
        const char* Name;
        std::function<std::unique_ptr<QDialog>()> Make;
        // Its start runs the dialog's work (a download): shown as it stands before.
        bool Start = true;
    };
    // Nothing is constructed while the table is built. A new dialog needs just one more row, and
    // leaves out the last value unless its start must not run.
    const CDialogCase cases[] = {
        {"about",
         [&] {
             return std::make_unique<tarnex::app::CAboutDlg>(QStringLiteral("1.0"), tarnex::app::CSystemMemory{},
                                                             owner);
         }},
        {"credits", [&] { return std::make_unique<tarnex::app::CCredits>(owner); }},
        {"update-available",
         [&] { return std::make_unique<tarnex::app::CUpdateAvailDlg>(QStringLiteral("Tarnex 1.1: mends."), owner); }},
        {"download", [&] { return std::make_unique<tarnex::app::CHttpDownloadDlg>(owner); }, false},
        {"file-conversion",
         [&] { return std::make_unique<tarnex::app::CFileConvert>(Settings().PartFilePath, services, owner); }},
        {"batch-status", [&] { return std::make_unique<tarnex::ui::CBatchStatDlg>(owner); }},
        {"copy-data", [&] { return std::make_unique<tarnex::ui::CCopyData>(owner); }},
        {"find", [&] { return std::make_unique<tarnex::ui::CFindReplaceDlg>(text, find, false, owner); }},
        {"replace", [&] { return std::make_unique<tarnex::ui::CFindReplaceDlg>(text, find, true, owner); }},
        {"nc-save",
         [&] {
             return std::make_unique<tarnex::nc::ui::CCncSave>(nest, Settings(), Config(), answers, u"PLATE.cnc",
                                                               u"Program Files (*.cnc) |*.cnc||", owner);
         }},
        {"nc-save-single",
         [&] {
             return std::make_unique<tarnex::nc::ui::CCncSaveSingle>(
                 Settings(), Config(), answers, false, false, u"PART.cnc", u"Program Files (*.cnc) |*.cnc||", owner);
         }},
        {"library-select",
         [&] {
             return std::make_unique<tarnex::process::ui::CLibrarySelect>(
                 u"Select the library for MS 0.250 - Cut", std::vector<CString>{u"fiber.lib", u"steel-250.lib"}, owner);
         }},
        {"convert-library",
         [&] { return std::make_unique<tarnex::process::ui::CConvProcFileDlg>(u"/lib/old.lib", 3, 15, owner); }},
        {"rv10-set",
         [&] {
             return std::make_unique<tarnex::process::ui::CRV10ParmEdit>(table, 1, true, u"parmtable.dat", false,
                                                                         owner);
         }},
        {"rv30-set",
         [&] {
             return std::make_unique<tarnex::process::ui::CRV30ParmEdit>(table, 1, true, true, u"parmtable.dat", true,
                                                                         true, owner);
         }},
        // The X-code sets of each older control, in the other unit and with the other choices.
        {"rv10-set-metric",
         [&] {
             return std::make_unique<tarnex::process::ui::CRV10ParmEdit>(table, 1, false, u"parmtable.dat", true,
                                                                         owner);
         }},
        {"rv30-set-inches",
         [&] {
             return std::make_unique<tarnex::process::ui::CRV30ParmEdit>(table, 1, false, false, u"parmtable.dat",
                                                                         false, false, owner);
         }},
        {"rv30-dc-set-inches",
         [&] {
             return std::make_unique<tarnex::process::ui::CRV30ParmEdit>(table, 1, true, false, u"parmtable.dat", false,
                                                                         false, owner);
         }},
        // The configuration's dialogs outside its own window and the process page's.
        {"colours",
         [&] {
             // The dialog takes a callback as well; nothing here has to follow its changes, so it
             // is empty.
             return std::make_unique<tarnex::ui::CColorDlg>(
                 Settings().ColorItems, [] {}, owner);
         }},
        {"custom-setup", [&] { return std::make_unique<tarnex::config::ui::CCustomSetup>(Settings(), owner); }},
        {"default-part-properties",
         [&] { return std::make_unique<tarnex::ui::CDefPartPropsDlg>(props, Config(), Settings(), true, owner); }},
        {"default-part-properties-metric",
         [&] { return std::make_unique<tarnex::ui::CDefPartPropsDlg>(props, Config(), Settings(), false, owner); }},
        {"default-part-parameters",
         [&] {
             return std::make_unique<tarnex::process::ui::CPartPropsGrid>(entries, Config(), Settings(), true, owner);
         }},
        {"default-sheets",
         [&] { return std::make_unique<tarnex::ui::CDefaultSheets>(Config(), Settings(), true, owner); }},
        {"default-sheet", [&] { return std::make_unique<tarnex::ui::CNewDefaultSheet>(defaultSheet, false, owner); }},
        {"sheet-cut", [&] { return std::make_unique<tarnex::config::ui::CEditSheetCut>(Config(), 0, 0, owner); }},
        {"feedrate", [&] { return std::make_unique<tarnex::ui::CFeedrateDlg>(50, Settings(), false, owner); }},
        {"sheet-clamps",
         [&] { return std::make_unique<tarnex::ui::CSheetClampEdit>(sheet, &Settings(), true, owner); }},
        {"cutoff-parameters",
         [&] {
             return std::make_unique<tarnex::nestui::ui::CCutoffParameters>(parms, &Settings(), processes, true, 0,
                                                                            owner);
         }},
        {"new-layout", [&] { return std::make_unique<tarnex::nestui::ui::CNewLayout>(nest, false, owner); }},
        {"layout-number", [&] { return std::make_unique<tarnex::nestui::ui::CLayoutNum>(1, 3, owner); }},
        {"change-copies", [&] { return std::make_unique<tarnex::nestui::ui::CChangeCopies>(owner); }},
        {"add-part", [&] { return std::make_unique<tarnex::nestui::ui::CAddPart>(nest, owner); }},
        {"arc-tolerance", [&] { return std::make_unique<tarnex::ui::CTolEdit>(0.003, 0.001, false, owner); }},
        {"offset", [&] { return std::make_unique<tarnex::ui::COffsetDim>(0.05, false, owner); }},
        {"dwell", [&] { return std::make_unique<tarnex::ui::CEditDwellDlg>(0.5, owner); }},
        {"skip-feature", [&] { return std::make_unique<tarnex::ui::CSkipFeature>(owner); }},
        // The part window's other dialogs, on values of their own.
        {"sequence-open-path",
         [&] {
             // This row and the next two open the same dialog with the same numbers and differ
             // only in the model's kind, so each kind's own controls are measured.
             return std::make_unique<tarnex::ui::CSeqNum>(
                 tarnex::partedit::CSeqNumModel(tarnex::partedit::CSeqNumModel::kCompensation, 2, 1, 12), owner);
         }},
        {"sequence-closed-path",
         [&] {
             return std::make_unique<tarnex::ui::CSeqNum>(
                 tarnex::partedit::CSeqNumModel(tarnex::partedit::CSeqNumModel::kSide, 2, 1, 12), owner);
         }},
        {"sequence-placed-part",
         [&] {
             return std::make_unique<tarnex::ui::CSeqNum>(
                 tarnex::partedit::CSeqNumModel(tarnex::partedit::CSeqNumModel::kPlain, 2, 1, 12), owner);
         }},
        {"sequence-two-positions",
         [&] {
             return std::make_unique<tarnex::ui::CChangeTwoSeq>(tarnex::partedit::CChangeTwoSeqModel(1, 1, 5, 2, 1, 5),
                                                                owner);
         }},
        {"lead-edit",
         [&] {
             return std::make_unique<tarnex::ui::CLeadinEditSimple>(tarnex::partedit::CLeadEditValues{}, Settings(),
                                                                    false, owner);
         }},
        {"tab-edit",
         [&] {
             return std::make_unique<tarnex::ui::CTabEdit>(tarnex::partedit::CTabEditModel::CArgs{}, Config(),
                                                           Settings(), true, owner);
         }},
        {"pvc-etch",
         [&] {
             return std::make_unique<tarnex::ui::CPVCEtchParms>(tarnex::partedit::CPvcEtchValues{}, processes, false,
                                                                owner);
         }},
        {"sheet-id-etch",
         [&] {
             return std::make_unique<tarnex::ui::CSheetIDEtchParms>(SheetEtchIdSettings{}, processes, true, owner);
         }},
        {"lead-chooser",
         [&] {
             // The false after this factory keeps OnInitDialog from being called, as for the
             // download dialog.
             return std::make_unique<tarnex::ui::CSelLeadIn>(
                 Settings(), CString(), CString(tarnex::partedit::CLeadChooserModel::kLeadInFilter), true, owner);
         },
         false},
        {"ramp", [&] { return std::make_unique<tarnex::ui::CRampEditDlg>(ramp, 0, true, false, 0, owner); }},
        {"part-number", [&] { return std::make_unique<tarnex::ui::CPartNumParams>(etch, owner); }},
        {"slug-cut",
         [&] { return std::make_unique<tarnex::ui::CSlugParams>(slug, processes, Settings(), false, 0, owner); }},
        {"corner-radius", [&] { return std::make_unique<tarnex::cad::ui::CCRPropDlg>(props, false, owner); }},
        {"exact-stop", [&] { return std::make_unique<tarnex::cad::ui::CESPropDlg>(props, false, owner); }},
        {"corner-ramping", [&] { return std::make_unique<tarnex::cad::ui::CCRampPropDlg>(props, false, 0, owner); }},
        {"z-hold", [&] { return std::make_unique<tarnex::cad::ui::CZHoldPropDlg>(props, false, true, owner); }},
        {"optional-gas", [&] { return std::make_unique<tarnex::cad::ui::COptGasPropDlg>(props, false, owner); }},
    };
    QStringList findings;
    // Each dialog opened as the user opens it, at the default font and again, made anew, after the
    // font grew by a fifth.
    const auto check = [&](const CDialogCase& c, const QString& file, const QString& where) {
        std::unique_ptr<QDialog> dialog = c.Make();
        // A fatal assertion inside a lambda leaves only the lambda, so the loop goes on with the
        // next dialog.
        ASSERT_NE(dialog, nullptr) << c.Name;
        // A dialog that does not derive from CDialogBase has no such start and is just shown.
        // Where there is one it runs before show, so what it fills in is there when the texts are
        // measured.
        if (auto* ours = dynamic_cast<CDialogBase*>(dialog.get()); ours && c.Start)
            ours->OnInitDialog();
        dialog->show();
        // Lets the pending layout and paint events run; before that the controls may not have
        // their final places.
        QApplication::processEvents();
        EXPECT_TRUE(dialog->grab().save(folder + QLatin1Char('/') + file + QStringLiteral(".png"))) << c.Name;
        // This covers the page that is active on opening; CheckEveryPage then takes the others.
        findings << tarnex::uitest::CheckLayout(dialog.get(), where);
        CheckEveryPage(*dialog, where, findings, folder + QLatin1Char('/') + file);
        dialog->hide();
    };
    for (const CDialogCase& c : cases) {
        const QString name = QString::fromUtf8(c.Name);
        check(c, name, name);
        // The scale object lives to the end of this pass, after the check at the default font. The
        // next dialog's first check counts on the scale having ended with it.
        tarnex::uitest::CApplicationFontScale larger(1.2);
        // The suffix keeps the two pictures apart: about.png and about-font-120.png.
        check(c, name + QStringLiteral("-font-120"), name + QStringLiteral(", font +20 %"));
    }
    EXPECT_TRUE(tarnex::uitest::PrintLayoutFindings(QStringLiteral("dialogs"), findings).isEmpty());
}

// Every setup pane of the part window, each shown by its mode's command as the user shows it (the
// animation's pane by the sequence pane's Animate), at the default font and, in a window made anew,
// at one a fifth larger, the main window on a 1280 x 800 screen.
TEST_F(DialogLayout, EverySetupPaneOfThePartWindowFitsAtBothFonts)
{
    using namespace tarnex::partedit;
    const QString folder = QStringLiteral(TARNEX_SCREENSHOT_DIR "/dialogs/part-panes");
    QDir().mkpath(folder);
    // The part is opened from a copy in the test's own folder, so nothing done in the window can
    // reach the sample in the source tree.
    const fs::path part = dir / "bracket.prt";
    fs::copy_file(fs::path(TARNEX_ROOT_DIR) / "data" / "parts" / "bracket.prt", part);
    // The part window is maximized inside this size below, so the panes get the room they would
    // have on such a screen.
    Frame().resize(1280, 800);
    QStringList findings;
    for (const double scale : {1.0, 1.2}) {
        // Set before the part is opened, so that the window and its panes are built with this font
        // and not changed to it afterwards.
        tarnex::uitest::CApplicationFontScale font(scale);
        ASSERT_TRUE(Frame().OpenDocumentFile(Str(part)));
        CPartFrame* frame = LastPartWindow();
        ASSERT_NE(frame, nullptr);
        frame->showMaximized();
        // The condition is never true, so this runs events until the limit of 50 is used up, which
        // gives the maximized window time to settle.
        tarnex::uitest::WaitFor([] { return false; }, 50);
        const auto check = [&](const QString& title, int mode) {
            QApplication::processEvents();
            // Asked for anew on each call, because the command that ran just before may have put
            // another pane in place.
            CPaneWidget* pane = frame->CurrentPane();
            ASSERT_NE(pane, nullptr) << title.toStdString();
            // The whole part window is measured, since a wide pane can also press on what lies
            // beside it; the picture below shows the pane alone.
            findings << tarnex::uitest::CheckLayout(frame, QStringLiteral("%1, pane %2").arg(FontName(scale), title));
            // The mode is padded to two digits, so mode 7 at the larger font gives a name starting
            // font-120-mode-07 and the pictures sort by mode.
            pane->grab().save(QStringLiteral("%1/%2-mode-%3-%4.png")
                                  .arg(folder, FontFile(scale))
                                  .arg(mode, 2, 10, QLatin1Char('0'))
                                  .arg(pane->PaneId()));
        };
        for (int command : EditModeCommands()) {
            // Fatal here, outside the lambda: a refused command ends the test, because the pane
            // then showing would be pictured under the wrong mode.
            ASSERT_TRUE(frame->RunCommand(command)) << command;
            const int mode = EditModeOfCommand(command);
            check(QString::fromStdU16String(CString(EditModeInfo(mode).PaneTitle).Str()), mode);
        }
        // The loop may have ended in any mode, and the Animate button is looked for in the
        // sequence pane, so that mode is entered again.
        ASSERT_TRUE(frame->RunCommand(kIdModeSequence));
        tarnex::uitest::Click(tarnex::uitest::Find<QPushButton>(frame->CurrentPane(), CSequencePane::kAnimate));
        // Makes sure the click took effect; otherwise the sequence pane would be measured a second
        // time under the name Animate.
        ASSERT_TRUE(frame->IsAnimating());
        // Passed with the sequence mode's number, so only the pane id can tell this picture's name
        // from the sequence pane's.
        check(QStringLiteral("Animate"), kModeSequence);
        // Closing the part makes the second round open it again and build a new window under the
        // larger font.
        CloseAll();
    }
    findings.removeDuplicates();
    EXPECT_TRUE(tarnex::uitest::PrintLayoutFindings(QStringLiteral("part window setup panes"), findings).isEmpty());
}

// A library of the sample configuration's or another machine's, as the user's own libraries are:
// together they put every page of the library window on its tabs.
struct CLibraryCase {
    // Names the library file in the test folder, the findings and the pictures, so two cases must
    // not share it.
    const char* Name;
    // A file from the top of the source tree, or none to write one of the laser code below.
    const char* Sample = nullptr;
    // This and the next three fields are written into a library made by the test; with a sample
    // file they have no effect.
    int LaserCode = 0;
    int PierceType = 0;
    bool Dpc = false;
    bool LayeredFabric = false;
    // -1: the sample configuration's machine.
    int MachineType = -1;
    // False keeps the sample configuration's own value and does not turn the option off.
    bool RapidPierce = false;
};

// Every page of the process library window, for libraries that show them all between them, in
// both units, at the default font and, in a window opened anew, at one a fifth larger.
TEST_F(DialogLayout, EveryPageOfTheLibraryWindowFitsAtBothFonts)
{
    const QString folder = QStringLiteral(TARNEX_SCREENSHOT_DIR "/dialogs/library-pages");
    QDir().mkpath(folder);
    // Seven libraries, each opened in two units and at two fonts, make 28 windows. The values
    // follow the order of the fields: full-feature has laser code 13, pierce type 0, dynamic power
    // control, layered fabric, machine type 12 and rapid pierce.
    const CLibraryCase cases[] = {
        {"fiber", "data/config/lib/fiber.lib"},
        {"xml-form", "tests/data/process/xml-form.lib"},
        {"ramped-steps", nullptr, 13, tarnex::process::kPierceRamped, true},
        {"two-point-ramp", nullptr, 3, tarnex::process::kPierceRamped},
        {"superpulse", nullptr, 1},
        {"single-focus", nullptr, 14},
        {"full-feature", nullptr, 13, 0, true, true, 12, true},
    };
    Frame().resize(1280, 800);
    // A set over all the libraries: a page shown by several of them counts once.
    std::set<ProcPage> seen;
    QStringList findings;
    for (const CLibraryCase& c : cases) {
        // The cases share one configuration, so both values are kept here and put back after each
        // library; otherwise machine type 12 would stay in force after its case.
        const int machineType = Config().MachineType;
        const int32_t rapidPierce = Config().RapidPierce;
        if (c.MachineType >= 0)
            Config().MachineType = c.MachineType;
        Config().RapidPierce = c.RapidPierce ? 1 : rapidPierce;
        const fs::path file = dir / (std::string(c.Name) + ".lib");
        if (c.Sample) {
            fs::copy_file(fs::path(TARNEX_ROOT_DIR) / c.Sample, file, fs::copy_options::overwrite_existing);
        } else {
            // The configuration already has this case's machine type and rapid pierce when the
            // document is made from it.
            tarnex::process::CProcPrmDocument made(Config(), answers);
            // The defaults come first; called after the lines below, they could replace the values
            // this case sets.
            made.Record().SetDefaults(c.LaserCode);
            made.Record().pierceType = c.PierceType;
            made.Record().dynamicPowerControl = c.Dpc ? 1 : 0;
            made.Record().layeredFabric = c.LayeredFabric ? 1 : 0;
            // The document's own Save writes the file, so the window later reads what the program
            // itself would have written.
            ASSERT_EQ(made.Save(Str(file)), tarnex::kStatusSuccess) << c.Name;
        }
        for (const bool metric : {false, true})
            for (const double scale : {1.0, 1.2}) {
                // Font first, then unit, then the file: the window is built with both in force and
                // neither is switched under it.
                tarnex::uitest::CApplicationFontScale font(scale);
                // The unit is changed through the main window's own action, the way a user changes
                // it, and holds until the other action is triggered.
                Frame()
                    .Action(metric ? tarnex::app::CMainFrame::kIdMetric : tarnex::app::CMainFrame::kIdEnglish)
                    ->trigger();
                ASSERT_TRUE(Frame().OpenDocumentFile(Str(file))) << c.Name;
                tarnex::process::ui::CProcPrmFrame* frame = tarnex::process::ui::LastProcPrmWindow();
                ASSERT_NE(frame, nullptr) << c.Name;
                frame->showMaximized();
                tarnex::uitest::WaitFor([] { return false; }, 50);
                // The window fits the area: the main window did not grow past the screen for it.
                EXPECT_LE(Frame().height(), 800) << c.Name;
                // The pages on the tabs depend on the library, so the window is asked for them; a
                // fixed list would name pages that some libraries do not show.
                for (ProcPage page : frame->ShownPages()) {
                    // Not fatal, so a page that cannot be selected is reported and the remaining
                    // pages still get their check.
                    EXPECT_TRUE(frame->SelectPage(page)) << c.Name;
                    QApplication::processEvents();
                    seen.insert(page);
                    const QString title = QString::fromStdU16String(tarnex::process::PageCaption(page).Str());
                    findings << tarnex::uitest::CheckLayout(
                        frame, QStringLiteral("%1, %2, %3, page %4")
                                   .arg(FontName(scale), QString::fromUtf8(c.Name), metric ? "mm" : "in", title));
                    // The page's number goes into the file name and its caption only into the
                    // findings, so the name does not depend on the caption's characters.
                    frame->grab().save(QStringLiteral("%1/%2-%3-%4-%5.png")
                                           .arg(folder, FontFile(scale), QString::fromUtf8(c.Name),
                                                metric ? QStringLiteral("mm") : QStringLiteral("in"))
                                           .arg(int(page)));
                }
                // The same file is opened again for the next font or unit, so its window must be
                // gone by then for a new one to be built.
                CloseAll();
            }
        Config().MachineType = machineType;
        Config().RapidPierce = rapidPierce;
    }
    // Guards the choice of libraries: if no case showed some page any longer, the layout check
    // would pass without having looked at it. The number has to follow when the window gains or
    // loses a page.
    EXPECT_EQ(seen.size(), 11u) << "every page of the library window shown";
    // The fixture's answers record any message box; one raised while a library is saved or opened
    // would show up here with its text.
    EXPECT_EQ(answers.MessageTexts(), std::vector<std::string>{});
    findings.removeDuplicates();
    EXPECT_TRUE(tarnex::uitest::PrintLayoutFindings(QStringLiteral("library pages"), findings).isEmpty());
}

// The RV70 library's form, both samples, and the custom lead window, a lead-in and a lead-out, in
// both units and at both fonts.
TEST_F(DialogLayout, TheRV70LibraryFormAndTheLeadWindowFitAtBothFonts)
{
    const QString folder = QStringLiteral(TARNEX_SCREENSHOT_DIR "/dialogs/rv70-library");
    QDir().mkpath(folder);
    Frame().resize(1280, 800);
    QStringList findings;
    // The first two files open the library form and the last two the lead window; the file's
    // extension decides which one the loop looks for.
    for (const char* sample : {"data/config/lib/fiber.libx", "tests/data/process/rv70-beam-in-range.libx",
                               "data/leads/tail.ldt", "data/leads/hook.ldn"}) {
        const fs::path from = fs::path(TARNEX_ROOT_DIR) / sample;
        const fs::path file = dir / from.filename();
        // Each file is opened from a copy, so the sample in the source tree is not touched.
        fs::copy_file(from, file, fs::copy_options::overwrite_existing);
        for (const bool metric : {false, true})
            for (const double scale : {1.0, 1.2}) {
                tarnex::uitest::CApplicationFontScale font(scale);
                Frame()
                    .Action(metric ? tarnex::app::CMainFrame::kIdMetric : tarnex::app::CMainFrame::kIdEnglish)
                    ->trigger();
                ASSERT_TRUE(Frame().OpenDocumentFile(Str(file))) << sample;
                const bool lead = from.extension() != ".libx";
                // The two functions return different window types, and the cast gives the
                // conditional one common type. A null pointer stays null through it, so the
                // assertion below still catches a window that did not open.
                QMdiSubWindow* frame = lead ? static_cast<QMdiSubWindow*>(tarnex::partedit::LastLeadWindow())
                                            : tarnex::process::ui::LastRV70Window();
                ASSERT_NE(frame, nullptr) << sample;
                frame->showMaximized();
                tarnex::uitest::WaitFor([] { return false; }, 50);
                // The name without its extension. The four are fiber, rv70-beam-in-range, tail and
                // hook, so no picture overwrites another.
                const QString name = QString::fromStdString(from.stem().string());
                // One check for each opening is made here, on the window as it comes up; unlike
                // the library window above, no pages are gone through.
                findings << tarnex::uitest::CheckLayout(
                    frame, QStringLiteral("%1, %2, %3").arg(FontName(scale), name, metric ? "mm" : "in"));
                frame->grab().save(
                    QStringLiteral("%1/%2-%3-%4.png").arg(folder, FontFile(scale), name, metric ? "mm" : "in"));
                // Closed inside the inner loop, so each mix of unit and font gets a window of its
                // own, and the last window asked for is the one just opened.
                CloseAll();
            }
    }
    EXPECT_EQ(answers.MessageTexts(), std::vector<std::string>{});
    // The same finding in the same words is listed once, while one seen at both fonts or in both
    // units stays, because its label differs.
    findings.removeDuplicates();
    EXPECT_TRUE(
        tarnex::uitest::PrintLayoutFindings(QStringLiteral("RV70 library and lead window"), findings).isEmpty());
}

} // namespace
