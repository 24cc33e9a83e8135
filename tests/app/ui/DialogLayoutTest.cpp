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
#include "nc/ui/CncSave.h"
#include "nc/ui/CncSaveSingle.h"
#include "nest/Nest.h"
#include "nestui/ui/CutoffParameters.h"
#include "nestui/ui/LayoutDialogs.h"
#include "part/RampSEData.h"
#include "part/TextEtchData.h"
#include "partedit/dialogs/ui/PartNumParams.h"
#include "partedit/dialogs/ui/RampEditDlg.h"
#include "partedit/dialogs/ui/SeqNum.h"
#include "partedit/dialogs/ui/SingleValueDialogs.h"
#include "partedit/dialogs/ui/SlugParams.h"
#include "platform/ui/BatchStatusDialog.h"
#include "platform/ui/CopyDataDialog.h"
#include "platform/ui/TextEditCommands.h"
#include "process/editor/ui/ConvProcFileDlg.h"
#include "process/editor/ui/LibrarySelect.h"
#include "process/editor/ui/ParmEditDlg.h"
#include "process/records/ParmTableFile.h"
#include "process/records/SlugCutParms.h"
#include "tests/support/ui/LayoutCheck.h"
#include "tests/support/ui/WidgetApplication.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QPlainTextEdit>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using tarnex::ui::CDialogBase;

class DialogLayout : public tarnex::test::MainWindowFixture {};

// The check itself on a small window holding each fault once: a label narrower than its text, a
// button partly outside the window, and a window wider than the screen.
TEST(LayoutCheck, FindsEachFaultOnce)
{
    tarnex::uitest::EnsureWidgetApplication();
    QDialog window;
    window.resize(1400, 200);
    auto* label = new QLabel(QStringLiteral("Remember print orientation for each file type"), &window);
    label->setGeometry(10, 10, 60, 20);
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    button->setGeometry(1350, 150, 100, 30);
    window.show();
    QApplication::processEvents();
    const QStringList found = tarnex::uitest::CheckLayout(&window, QStringLiteral("faulty"));
    EXPECT_EQ(found.size(), 3) << found.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(found.filter(QStringLiteral("Remember print orientation")).size(), 1);
    EXPECT_EQ(found.filter(QStringLiteral("OK")).size(), 1);
}

TEST_F(DialogLayout, EveryDialogFitsItsTextsAtBothFonts)
{
    const QString folder = QStringLiteral(TARNEX_SCREENSHOT_DIR "/dialogs");
    QDir().mkpath(folder);
    tarnex::nest::CNestServices services;
    services.Config = &Config();
    services.Settings = &Settings();
    services.PartServices = &objects.PartServices();
    services.Interaction = &answers;
    CNest nest;
    for (int i = 0; i < 3; ++i)
        nest.LayoutList.AddTail(std::make_unique<CNestLayout>());
    CParmTableFile table;
    ASSERT_EQ(table.Read(CString(TARNEX_ROOT_DIR "/data/config/parmtable.dat")), tarnex::kStatusSuccess);
    CNestParms parms;
    QPlainTextEdit text;
    tarnex::ui::CFindSettings find;
    std::vector<CString> processes(std::begin(Config().ProcessNames), std::end(Config().ProcessNames));
    QWidget* owner = &Frame();
    CDefaultPartProps props(Settings());
    CRampSEData ramp;
    CTextEtchData etch;
    CSlugCutParms slug;

    struct CDialogCase {
        const char* Name;
        std::function<std::unique_ptr<QDialog>()> Make;
        // Its start runs the dialog's work (a download): shown as it stands before.
        bool Start = true;
    };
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
        ASSERT_NE(dialog, nullptr) << c.Name;
        if (auto* ours = dynamic_cast<CDialogBase*>(dialog.get()); ours && c.Start)
            ours->OnInitDialog();
        dialog->show();
        QApplication::processEvents();
        EXPECT_TRUE(dialog->grab().save(folder + QLatin1Char('/') + file + QStringLiteral(".png"))) << c.Name;
        findings << tarnex::uitest::CheckLayout(dialog.get(), where);
        dialog->hide();
    };
    for (const CDialogCase& c : cases) {
        const QString name = QString::fromUtf8(c.Name);
        check(c, name, name);
        tarnex::uitest::CApplicationFontScale larger(1.2);
        check(c, name + QStringLiteral("-font-120"), name + QStringLiteral(", font +20 %"));
    }
    EXPECT_TRUE(tarnex::uitest::PrintLayoutFindings(QStringLiteral("dialogs"), findings).isEmpty());
}

} // namespace
