/*
 * Drives the configuration editor inside a real main window and checks what reaches the
 * configuration in memory and the files on disk. The fixture points fresh settings at a temporary
 * copy of the sample configuration and starts a session on it; the tests open the editor by its
 * action, work its controls by id and press Apply or Cancel. Messages and questions go to a
 * scripted interaction whose record is compared. A modal dialog needs its handler registered with
 * the modal driver before the click that opens it.
 */
#include "app/ui/InteractiveStart.h"
#include "app/ui/MainClient.h"
#include "app/ui/MainFrame.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "config/editor/ConfigEditorModel.h"
#include "config/editor/MachCfgModel.h"
#include "config/ui/ConfigView.h"
#include "config/ui/MachCfgPage.h"
#include "config/ui/NewCfgName.h"
#include "config/ui/PostingDialogs.h"
#include "config/ui/ProcParmCfgPage.h"
#include "config/ui/PrefsDialogs.h"
#include "config/ui/RepoSettings.h"
#include "partedit/dialogs/ui/SelLeadIn.h"
#include "platform/SettingsStore.h"
#include "platform/ui/DialogBase.h"
#include "platform/ui/DocFrame.h"
#include "program/ProgramObjects.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/ScriptedInteraction.h"
#include "tests/support/ui/WidgetApplication.h"
#include "tests/support/ui/LayoutCheck.h"
#include "tests/support/ui/WidgetDriving.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using tarnex::CDocumentBase;
using tarnex::app::CMainFrame;
using tarnex::config::CMachCfgModel;
using tarnex::ui::CConfigView;

const fs::path kData = fs::path(TARNEX_ROOT_DIR) / "data";

// Read in binary mode, so that two results compare byte for byte, line ends included.
std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs the command-line tool on the file, so the test sees what was written to disk and not the
// editor's state in memory. A failing exit code is recorded with the tool's output, and the test
// goes on.
std::string Dump(const fs::path& file)
{
    const auto run = tarnex::test::RunProgram(QStringLiteral(TARNEX_TOOL),
                                              {QStringLiteral("dump"), QString::fromStdString(file.string())});
    EXPECT_EQ(run.Exit, 0) << run.Output.toStdString();
    return run.Output.toStdString();
}

// The main window on settings of its own, over a folder with a copy of the sample configuration.
class ConfigEditorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        tarnex::uitest::EnsureWidgetApplication();
        fs::create_directory(configs);
        for (const char* file : {"Sample.CFG", "Sample.PART_PROPS.XML"})
            fs::copy_file(kData / "config" / file, configs / file);
        store = std::make_unique<CSettingsStore>((dir.path() / "settings.ini").string(), "");
        const CString key(CLaserReg::kKey);
        // The session takes its configuration folder and name from these values, so they are
        // stored and loaded again before StartInteractive. The editor starts in inches, and tests
        // that need millimetres switch before they open it.
        store->SetString(key, CString(u"Start X"), CString(u"0"));
        store->SetString(key, CString(u"Last Config"), CString(u"Sample"));
        store->SetString(key, CString(u"Config Path"), CString(configs.string()));
        store->SetString(key, CString(u"View Inch"), CString(u"1"));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to use a
        // session that was never started.
        ASSERT_TRUE(store->Save());
        store->Load();
        session = tarnex::app::StartInteractive(objects, *store, CString(kData.string()), &answers);
        Main().resize(1280, 900);
        Main().show();
    }
    // Closes an editor that a test left open, then drops the main window while the objects, the
    // settings store and the scripted answers it was started with still exist.
    void TearDown() override
    {
        if (QMdiSubWindow* window = Main().ConfigWindow()) {
            // Without this, a test that ends with unapplied edits would meet the question about
            // unsaved changes during the close, with no answer prepared for it.
            View()->Editor().SetModified(false);
            window->close();
        }
        QApplication::processEvents();
        session.Frame.reset();
    }
    CMainFrame& Main() { return *session.Frame; }
    // Triggers the same action as Ctrl+G. With an editor already open it returns that one, and it
    // returns null if no configuration window came up, which the tests check before going on.
    CConfigView* Open()
    {
        Main().Action(CMainFrame::kIdConfiguration)->trigger();
        return View();
    }
    // Looks the editor up afresh on each call, so it gives null once the window is closed instead
    // of a pointer to a deleted view.
    CConfigView* View()
    {
        QMdiSubWindow* window = Main().ConfigWindow();
        return window ? dynamic_cast<CConfigView*>(window->widget()) : nullptr;
    }
    QPushButton* Button(int id) { return tarnex::uitest::Find<QPushButton>(View(), id); }
    // Acts as a user's choice in the type list: Qt does not emit activated for setCurrentIndex, so
    // the signal is sent by hand. The assertion inside leaves only this helper; the calling test
    // carries on.
    void ChooseType(int type)
    {
        auto* list = tarnex::uitest::Find<QComboBox>(View(), CMachCfgModel::kIdType);
        ASSERT_NE(list, nullptr);
        list->setCurrentIndex(type);
        emit list->activated(type);
    }

    // The order of the members matters. The configs path is built from dir, so dir comes first,
    // and members are destroyed in reverse, so the session goes before what it was started with
    // and the folder goes last.
    tarnex::test::TempFolder dir{"tarnex-config-editor"};
    fs::path configs = dir.path() / "configs";
    tarnex::program::CProgramObjects objects;
    std::unique_ptr<CSettingsStore> store;
    tarnex::uitest::CScriptedInteraction answers;
    tarnex::app::CInteractiveSession session;
};

TEST_F(ConfigEditorWindow, CtrlGOpensOneEditorAndASecondPressActivatesIt)
{
    EXPECT_EQ(Main().Action(CMainFrame::kIdConfiguration)->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
    CConfigView* view = Open();
    ASSERT_NE(view, nullptr);
    QMdiSubWindow* first = Main().ConfigWindow();
    // Moves the activation away from the editor if another window is there, so that the second
    // press has to bring it back.
    Main().Client()->activatePreviousSubWindow();
    Open();
    EXPECT_EQ(Main().ConfigWindow(), first);
    EXPECT_EQ(Main().Client()->subWindowList().count(Main().Client()->activeSubWindow()), 1);
    EXPECT_EQ(Main().Client()->activeSubWindow(), first);
    // Counted over all the windows, because ConfigWindow() returns a single one and would not
    // reveal a second editor.
    int editors = 0;
    for (QMdiSubWindow* w : Main().Client()->subWindowList())
        editors += dynamic_cast<CConfigView*>(w->widget()) != nullptr;
    EXPECT_EQ(editors, 1);
    EXPECT_FALSE(Button(CConfigView::kIdApply)->isEnabled());
}

TEST_F(ConfigEditorWindow, ATravelLimitTypedInMillimetresIsSavedInInchesOnApply)
{
    Main().SetInchUnits(false);
    ASSERT_NE(Open(), nullptr);
    // 2540 mm divided by 25.4 is 100 inches, the value expected in the file and in memory after
    // Apply.
    tarnex::uitest::TypeInto(tarnex::uitest::Find<QLineEdit>(View(), CMachCfgModel::kIdMaxX), QStringLiteral("2540"));
    EXPECT_TRUE(Button(CConfigView::kIdApply)->isEnabled());
    EXPECT_NE(Dump(configs / "Sample.CFG").find("TravelMaxX = 144.5"), std::string::npos)
        << "nothing is written before Apply";
    tarnex::uitest::Click(Button(CConfigView::kIdApply));
    // The line end belongs to the search: without it "TravelMaxX = 100" would also be found in
    // 1000 or 100.5.
    EXPECT_NE(Dump(configs / "Sample.CFG").find("TravelMaxX = 100\n"), std::string::npos);
    EXPECT_FLOAT_EQ(objects.Config().TravelMaxX, 100);
    EXPECT_FALSE(Button(CConfigView::kIdApply)->isEnabled());
}

// A document window that counts the configuration notices it hears.
class NoticedFrame : public tarnex::ui::CDocFrame {
public:
    NoticedFrame(CDocumentBase& document, tarnex::ui::IDocumentHost& host) : CDocFrame(document, host)
    {
        SetView(new QWidget);
    }
    void OnConfigurationChanged() override { ++notices; }
    int notices = 0;
};

TEST_F(ConfigEditorWindow, ApplyTellsEveryOpenWindowOfTheNewConfiguration)
{
    // The frames take their documents by reference, and the documents move into the main window
    // afterwards. Moving a unique_ptr leaves the object where it is, so the references stay good.
    auto first = std::make_unique<CDocumentBase>(106), second = std::make_unique<CDocumentBase>(194);
    auto* a = new NoticedFrame(*first, Main());
    auto* b = new NoticedFrame(*second, Main());
    Main().AddDocument(std::move(first), a);
    Main().AddDocument(std::move(second), b);
    ASSERT_NE(Open(), nullptr);
    tarnex::uitest::TypeInto(tarnex::uitest::Find<QLineEdit>(View(), CMachCfgModel::kIdMaxX), QStringLiteral("100"));
    EXPECT_EQ(a->notices + b->notices, 0) << "nothing changed before Apply";
    tarnex::uitest::Click(Button(CConfigView::kIdApply));
    // Exactly one notice for each window: none would leave a window on old values, and two would
    // mean that a single Apply was announced twice.
    EXPECT_EQ(a->notices, 1);
    EXPECT_EQ(b->notices, 1);
}

TEST_F(ConfigEditorWindow, CancelAfterAnEditAsksAndLeavesTheFileAlone)
{
    // Taken before the editor opens, so that the comparison also catches a write made by the
    // opening itself.
    const std::string before = Bytes(configs / "Sample.CFG");
    ASSERT_NE(Open(), nullptr);
    tarnex::uitest::TypeInto(tarnex::uitest::Find<QLineEdit>(View(), CMachCfgModel::kIdMaxY), QStringLiteral("50"));
    // The answer has to be queued first, because the question is asked while the click is still
    // being handled.
    answers.AnswerYesNo(true);
    tarnex::uitest::Click(Button(tarnex::ui::kIdCancel));
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].ToUtf8(),
              "Canceling this dialog will cause all unsaved changes to be lost.  Do you still want to cancel?");
    // Qt carries out a deleteLater through an event that an ordinary processEvents call may leave
    // waiting. Sending it here makes the window really go before the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Main().ConfigWindow(), nullptr) << "the window closed";
    EXPECT_EQ(Bytes(configs / "Sample.CFG"), before);
    // The edit must not have reached the configuration in memory either: 72.5 is the limit from
    // before the 50 was typed.
    EXPECT_FLOAT_EQ(objects.Config().TravelMaxY, 72.5f);
}

TEST_F(ConfigEditorWindow, ATypeChangeRebuildsTheTabs)
{
    ASSERT_NE(Open(), nullptr);
    const std::vector<QString> rv60 = View()->Titles();
    ASSERT_GE(rv60.size(), 2u);
    EXPECT_EQ(rv60.front(), QStringLiteral("Machine Config"));
    ChooseType(14);
    std::vector<QString> expected;
    // The expected tabs are the editor's pages for the new type, in the same order, without those
    // that have no widget. The titles are asked for with type 14, since a page's title can depend
    // on the type.
    for (tarnex::config::ConfigPage page : View()->Editor().Pages())
        if (View()->Widget(page))
            expected.push_back(QString::fromStdU16String(tarnex::config::PageTitle(page, 14).Str()));
    EXPECT_EQ(View()->Titles(), expected);
    auto ids = [&] {
        std::vector<int> out;
        for (int i = 0; i < View()->Host().PageCount(); ++i)
            out.push_back(View()->Host().Page(i)->ResourceId());
        return out;
    };
    // After the pages that stay, a type change adds the time-study page first and Preferences last.
    std::vector<int> shown = ids();
    // Five at least, so that the four leading pages and the last one, compared below, are
    // different entries.
    ASSERT_GE(shown.size(), 5u);
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 4), (std::vector<int>{107, 2505, 2506, 2539}));
    EXPECT_EQ(shown.back(), 2526);
    // Type 2 brings another fourth page, while Preferences must still come last after a second
    // rebuild.
    ChooseType(2);
    shown = ids();
    EXPECT_EQ(shown[3], 2512);
    EXPECT_EQ(shown.back(), 2526);
    EXPECT_TRUE(Button(CConfigView::kIdApply)->isEnabled());
}

TEST_F(ConfigEditorWindow, EveryPageOpensAndTheMachinePageComesBackInBothUnits)
{
    // The units are set before the editor opens, and the window is closed and deleted at the end
    // of each pass, so that each unit gets an editor built from scratch.
    for (bool inches : {true, false}) {
        Main().SetInchUnits(inches);
        ASSERT_NE(Open(), nullptr);
        // Opening page i means leaving page i - 1, which may refuse because of its values. The
        // failure text therefore names the page being left, and the return to page 0 tests leaving
        // the last one.
        for (int i = 1; i < View()->Host().PageCount(); ++i)
            EXPECT_TRUE(View()->Host().SetActivePage(i)) << View()->Host().PageTitle(i - 1).toStdString();
        EXPECT_TRUE(View()->Host().SetActivePage(0));
        EXPECT_EQ(answers.MessageTexts(), std::vector<std::string>{});
        // In millimetres the values are converted for display, and rounding on the way back must
        // not count as an edit.
        EXPECT_FALSE(Button(CConfigView::kIdApply)->isEnabled()) << "looking changes nothing";
        Main().ConfigWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(Main().ConfigWindow(), nullptr);
    }
}

// Every page of every machine type, at the default font and at one a fifth larger: each label and
// button shows its whole text, each control lies inside its page, and the window fits the screen.
// What it finds is printed; the pages of both fonts are kept as pictures.
TEST_F(ConfigEditorWindow, EveryPageOfEveryMachineTypeFitsAtTheDefaultFontAndOneFifthLarger)
{
    const fs::path shots = fs::path(TARNEX_SCREENSHOT_DIR) / "config" / "layout";
    fs::create_directories(shots);
    // The main window fills a 1280 x 800 screen; the window opens in what its docks leave.
    Main().resize(1280, 800);
    QStringList findings;
    // In millimetres the units beside the boxes read differently ("mm/min" for "ipm").
    for (const auto& [scale, inches] : {std::pair{1.0, true}, {1.2, true}, {1.0, false}, {1.2, false}}) {
        // Lives until the end of the pass, so the window is opened, checked and closed under the
        // same font.
        tarnex::uitest::CApplicationFontScale font(scale);
        // The main window's bars take the new font before the window opens, as at a start.
        QApplication::processEvents();
        Main().SetInchUnits(inches);
        ASSERT_NE(Open(), nullptr);
        QMdiSubWindow* window = Main().ConfigWindow();
        auto* types = tarnex::uitest::Find<QComboBox>(View(), CMachCfgModel::kIdType);
        ASSERT_NE(types, nullptr);
        // The rows of the list serve as the type numbers, so the loop covers each type the list
        // offers.
        const int typeCount = types->count();
        // Starts empty in each pass, so each combination of font and unit gets its own set of
        // pictures.
        std::set<QString> seen;
        for (int type = 0; type < typeCount; ++type) {
            ChooseType(type);
            for (int i = 0; i < View()->Host().PageCount(); ++i) {
                ASSERT_TRUE(View()->Host().SetActivePage(i));
                QApplication::processEvents();
                const QString title = View()->Host().PageTitle(i);
                // Pages that several types share are named once.
                const QString where =
                    QStringLiteral("%1, %2, %3")
                        .arg(scale == 1.0 ? "default font" : "font +20 %", inches ? "in" : "mm", title);
                // The label given with a finding holds the font, the unit and the page title but
                // not the type. The same finding on a page shared by several types thus gives
                // equal lines, which removeDuplicates reduces to one.
                findings << tarnex::uitest::CheckLayout(window, where);
                // One picture of each page title at each font.
                if (seen.insert(title).second) {
                    QString file = QStringLiteral("%1-%2-%3.png")
                                       .arg(scale == 1.0 ? "font-100" : "font-120", inches ? "in" : "mm", title);
                    // Each run of other characters becomes one hyphen, so "Machine Config" in
                    // inches at the default font is saved as "font-100-in-Machine-Config.png". A
                    // slash in a title would otherwise point into another folder.
                    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.-]+")), QStringLiteral("-"));
                    window->grab().save(QString::fromStdString((shots / file.toStdString()).string()));
                }
            }
        }
        // Walking through the types has marked the editor as modified, and the close must not stop
        // to ask about it.
        View()->Editor().SetModified(false);
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(Main().ConfigWindow(), nullptr);
    }
    // Findings are gathered over all the passes and judged once at the end, so one run reports
    // them together instead of stopping at the first.
    findings.removeDuplicates();
    EXPECT_TRUE(tarnex::uitest::PrintLayoutFindings(QStringLiteral("configuration pages"), findings).isEmpty());
}

TEST_F(ConfigEditorWindow, AReturnPositionBeyondTheShownTravelKeepsThePageAndTheFile)
{
    const std::string before = Bytes(configs / "Sample.CFG");
    ASSERT_NE(Open(), nullptr);
    tarnex::ui::CPropertyPageBase* page = View()->Widget(tarnex::config::ConfigPage::CommPost1);
    ASSERT_NE(page, nullptr);
    // The page is found by its widget, as its place among the tabs depends on the machine type.
    ASSERT_TRUE(View()->Host().SetActivePage(View()->Host().PageIndex(page)));
    auto* returnHead = tarnex::uitest::Find<QAbstractButton>(page, 3214);
    // A click toggles the box, so it is made only when the box is still off; otherwise it would
    // switch the return position off.
    if (!returnHead->isChecked())
        tarnex::uitest::Click(returnHead);
    // 200 inches lies beyond the 144.5 that the message names as the upper end. Apply has to
    // refuse it, stay on this page and write nothing.
    tarnex::uitest::TypeInto(tarnex::uitest::Find<QLineEdit>(page, 3092), QStringLiteral("200"));
    tarnex::uitest::Click(Button(CConfigView::kIdApply));
    EXPECT_EQ(answers.MessageTexts(), std::vector<std::string>{"Enter a number between -0.5 and 144.5."});
    EXPECT_EQ(View()->Host().ActivePage(), page);
    EXPECT_EQ(Bytes(configs / "Sample.CFG"), before);
    EXPECT_EQ(objects.Config().ReturnHeadX, 0);
}

TEST_F(ConfigEditorWindow, RepositionSettingsCheckTheIndexAndTheLeadFeed)
{
    ASSERT_NE(Open(), nullptr);
    auto* mode = tarnex::uitest::Find<QComboBox>(View(), CMachCfgModel::kIdRepositioning);
    mode->setCurrentIndex(1);
    emit mode->activated(1);
    ASSERT_TRUE(Button(CMachCfgModel::kIdSettings)->isEnabled());
    struct Feed {
        const char* text;
        bool percent;
        const char* message; // none: accepted
    };
    tarnex::uitest::CModalDriver driver;
    // Registered before the click on Settings, because that click opens the dialog and the handler
    // has to work it from inside. The first OK is refused and leaves the dialog open, so the same
    // handler can correct the value and press OK again.
    driver.Expect(
        [&](QWidget* repo) {
            tarnex::uitest::TypeInto(tarnex::uitest::Find<QLineEdit>(repo, 3267), QStringLiteral("200"));
            tarnex::uitest::Click(tarnex::uitest::Find<QPushButton>(repo, tarnex::ui::kIdOk));
            EXPECT_EQ(answers.MessageTexts(), std::vector<std::string>{"Enter a number between 0.000 and 144.500."});
            EXPECT_TRUE(repo->isVisible());
            tarnex::uitest::TypeInto(tarnex::uitest::Find<QLineEdit>(repo, 3267), QStringLiteral("100"));
            tarnex::uitest::Click(tarnex::uitest::Find<QPushButton>(repo, tarnex::ui::kIdOk));
        },
        "the reposition settings");
    tarnex::uitest::Click(Button(CMachCfgModel::kIdSettings));
    ASSERT_TRUE(driver.WaitUntilMet());
    // The lead feed, on the lead dialog alone.
    for (const Feed& f : {Feed{"0", true, "Enter an integer between 1 and 100."}, Feed{"0", false, nullptr},
                          Feed{"40000", false, "Enter an integer between 0 and 32767."}}) {
        tarnex::config::RepoValues values;
        // The feed is stored as a negative number, and the field must show 30 without the sign.
        values.LeadInFeed = -30;
        tarnex::ui::CProbeLead lead(values, true);
        lead.SetInteraction(&answers);
        // Called directly, since the dialog is never run here; the field is read and overwritten
        // straight afterwards.
        lead.OnInitDialog();
        EXPECT_EQ(tarnex::uitest::Find<QLineEdit>(&lead, 1496)->text(), QStringLiteral("30"));
        tarnex::uitest::Find<QAbstractButton>(&lead, f.percent ? 1512 : 1511)->setChecked(true);
        tarnex::uitest::Find<QLineEdit>(&lead, 1496)->setText(QString::fromUtf8(f.text));
        // The scripted interaction keeps the messages of the whole test, so each case compares
        // with the count just before its own check.
        const size_t before = answers.MessageTexts().size();
        EXPECT_EQ(lead.UpdateData(true), f.message == nullptr) << f.text;
        if (f.message) {
            ASSERT_EQ(answers.MessageTexts().size(), before + 1);
            EXPECT_EQ(answers.MessageTexts().back(), f.message);
        }
    }
    // The 100 accepted in the dialog is checked in the configuration after the editor's own Apply.
    tarnex::uitest::Click(Button(CConfigView::kIdApply));
    EXPECT_FLOAT_EQ(objects.Config().RepoIndexX, 100);
    EXPECT_EQ(objects.Config().RepositionMode, 1);
}

// The probe lead's Browse opens the program's custom lead chooser, with the lead's preview, not a
// plain file dialog.
TEST_F(ConfigEditorWindow, TheProbeLeadBrowseOpensTheLeadChooser)
{
    tarnex::config::RepoValues values;
    values.CustomLeadIn = 1;
    tarnex::ui::CProbeLead lead(values, true, &Main());
    lead.SetInteraction(&answers);
    lead.OnInitDialog();
    lead.show();
    tarnex::uitest::CModalDriver driver;
    driver.Expect<tarnex::ui::CSelLeadIn>(
        [&](tarnex::ui::CSelLeadIn* chooser) {
            EXPECT_NE(chooser->PreviewPane(), nullptr);
            // Rejecting closes the chooser without a choice, which lets the click that opened it
            // return.
            chooser->reject();
        },
        "the custom lead chooser");
    tarnex::uitest::Click(tarnex::uitest::Find<QPushButton>(&lead, tarnex::config::CProbeLeadModel::kIdInBrowse));
    EXPECT_TRUE(driver.WaitUntilMet());
}

// Pictures of the editor's dialogs, to be looked at: every control readable, nothing cut off.
TEST(ConfigEditorDialogs, ShowTheirControls)
{
    tarnex::uitest::EnsureWidgetApplication();
    const fs::path folder = fs::path(TARNEX_SCREENSHOT_DIR) / "config";
    fs::create_directories(folder);
    tarnex::config::RepoValues values;
    values.EtchReferenceLines = 1;
    tarnex::ui::CRepoSettings repo(values, {u"Cut", u"Etch"}, false, 144.5f, true);
    tarnex::ui::CProbeLead lead(values, true);
    tarnex::ui::CNewCfgName name;
    tarnex::ui::CCustomCode code(std::array<CCustomCodeData, 6>{});
    tarnex::ui::CDprnt dprnt(std::array<CDprntInfo, 6>{}, false);
    tarnex::ui::COptProbeSettings probe(tarnex::config::ProbeValues{}, false, true, false);
    tarnex::ui::CEdgeDetectArgs edge(tarnex::config::EdgeArgValues{}, false);
    tarnex::uitest::CScriptedInteraction quiet;
    tarnex::ui::CSoundSettings sounds(tarnex::config::SoundValues{}, quiet);
    tarnex::ui::CAstesSettings astes({}, {}, {});
    QStringList findings;
    // The dialogs are handled through their common base, so each one goes through the same steps.
    // They are locals of the test and stay alive for the whole loop.
    for (auto [dialog, file] : {std::pair<tarnex::ui::CDialogBase*, const char*>{&repo, "repo-settings.png"},
                                {&lead, "probe-lead.png"},
                                {&name, "new-config-name.png"},
                                {&code, "custom-code.png"},
                                {&dprnt, "dprnt.png"},
                                {&probe, "optical-probe.png"},
                                {&edge, "edge-detect-args.png"},
                                {&sounds, "sound-settings.png"},
                                {&astes, "astes-settings.png"}}) {
        dialog->OnInitDialog();
        dialog->show();
        QApplication::processEvents();
        const QImage picture = dialog->grab().toImage();
        EXPECT_TRUE(picture.save(QString::fromStdString((folder / file).string()))) << file;
        // Guards against an empty or collapsed picture, which could still be saved without an
        // error.
        EXPECT_GT(picture.width(), 200) << file;
        findings << tarnex::uitest::CheckLayout(dialog, QString::fromUtf8(file));
        // One fifth larger, the dialog laid out again at its new size.
        {
            // The block limits the larger font to this second check, so that the next dialog is
            // first measured at the default size.
            tarnex::uitest::CApplicationFontScale larger(1.2);
            // Hiding and showing the dialog again lets it take up the new font, and adjustSize
            // then fits it to its new size hint. Without these steps the check would measure
            // larger text in the old frame.
            dialog->hide();
            QApplication::processEvents();
            dialog->show();
            dialog->adjustSize();
            QApplication::processEvents();
            findings << tarnex::uitest::CheckLayout(dialog, QString::fromUtf8(file) + QStringLiteral(", font +20 %"));
        }
        dialog->hide();
    }
    EXPECT_TRUE(tarnex::uitest::PrintLayoutFindings(QStringLiteral("configuration dialogs"), findings).isEmpty());
}

TEST_F(ConfigEditorWindow, AGenericPostCodeSurvivesAProcessSwitchAReturnToThePageAndApply)
{
    ASSERT_NE(Open(), nullptr);
    ChooseType(11);
    tarnex::ui::CPropertyPageBase* page = View()->Widget(tarnex::config::ConfigPage::SimplePost1);
    ASSERT_TRUE(View()->Host().SetActivePage(View()->Host().PageIndex(page)));
    auto* process = tarnex::uitest::Find<QComboBox>(page, 3308);
    // Picks a process as a user would, sending activated by hand after the index. The index counts
    // from 0, so choose(1) selects process 2.
    auto choose = [&](int index) {
        process->setCurrentIndex(index);
        emit process->activated(index);
    };
    auto* startOfCut = tarnex::uitest::Find<QPlainTextEdit>(page, 3236);
    choose(1);
    startOfCut->setPlainText(QStringLiteral("M101"));
    choose(2);
    // Process 3 has no code yet. An empty field shows that the text of process 2 was put away and
    // not carried over.
    EXPECT_EQ(startOfCut->toPlainText(), QString());
    choose(1);
    EXPECT_EQ(startOfCut->toPlainText(), QStringLiteral("M101"));
    // Away and back: the first process shows, and process 2 keeps its code.
    ASSERT_TRUE(View()->Host().SetActivePage(0));
    ASSERT_TRUE(View()->Host().SetActivePage(View()->Host().PageIndex(page)));
    // Returning to the page sets the list back to the first process, so process 2 has to be chosen
    // again before its code can be compared.
    EXPECT_EQ(process->currentIndex(), 0);
    choose(1);
    EXPECT_EQ(startOfCut->toPlainText(), QStringLiteral("M101"));
    // A code typed just before Apply is stored too.
    tarnex::uitest::Find<QPlainTextEdit>(page, 3244)->setPlainText(QStringLiteral("M30"));
    tarnex::uitest::Click(Button(CConfigView::kIdApply));
    // The first index is the kind of code and the second the process. Both codes were typed with
    // process 2 selected, hence the 1, and the second was typed with no switch of process before
    // Apply.
    EXPECT_EQ(objects.Config().GenericCodes[0][1].ToUtf8(), "M101");
    EXPECT_EQ(objects.Config().GenericCodes[7][1].ToUtf8(), "M30");
    EXPECT_EQ(objects.Config().MachineType, 11);
}

TEST_F(ConfigEditorWindow, APierceOnTheFlyFeedReadsInMillimetresPerMinute)
{
    // Put into the configuration before the editor opens, so that the page is filled from it.
    objects.Config().PierceOnTheFlyFeed = 999;
    Main().SetInchUnits(false);
    ASSERT_NE(Open(), nullptr);
    ChooseType(1);
    tarnex::ui::CPropertyPageBase* page = View()->Widget(tarnex::config::ConfigPage::PostRV10);
    ASSERT_TRUE(View()->Host().SetActivePage(View()->Host().PageIndex(page)));
    // 999 inches per minute times 25.4 is 25374.6, which the field shows rounded to a whole
    // number.
    EXPECT_EQ(tarnex::uitest::Find<QLineEdit>(page, 3151)->text(), QStringLiteral("25375"));
}

TEST_F(ConfigEditorWindow, TheFiberMachinesCustomCodeOpensFromMachineConfig)
{
    ASSERT_NE(Open(), nullptr);
    ChooseType(15);
    QPushButton* custom = Button(CMachCfgModel::kIdSettings);
    EXPECT_EQ(custom->text(), QStringLiteral("Custom Code"));
    EXPECT_TRUE(custom->isEnabled());
    const std::string before = objects.Config().CustomCodes[0].Code.ToUtf8();
    const int beforeOn = objects.Config().CustomCodes[0].Enabled;
    // Cancel comes first, because it has to leave the code as it was. After the accepted pass the
    // code would no longer equal the text saved in before.
    for (bool accept : {false, true}) {
        tarnex::uitest::CModalDriver driver;
        driver.Expect<tarnex::ui::CCustomCode>(
            [&](tarnex::ui::CCustomCode* dialog) {
                auto* box = tarnex::uitest::Find<QAbstractButton>(dialog, 3029);
                if (!box->isChecked())
                    tarnex::uitest::Click(box);
                auto* code = tarnex::uitest::Find<QPlainTextEdit>(dialog, 3236);
                // Added to the text already there, so the check also shows that the existing code
                // comes through the dialog unchanged.
                code->setPlainText(code->toPlainText() + QStringLiteral("\nM99"));
                tarnex::uitest::Click(
                    tarnex::uitest::Find<QPushButton>(dialog, accept ? tarnex::ui::kIdOk : tarnex::ui::kIdCancel));
            },
            "Custom NC Code");
        tarnex::uitest::Click(custom);
        ASSERT_TRUE(driver.WaitUntilMet());
        // Apply is pressed after Cancel as well: a dialog that was cancelled must not have left
        // its text in the editor for Apply to store.
        tarnex::uitest::Click(Button(CConfigView::kIdApply));
        // The code keeps the Windows line ends of the NC files.
        EXPECT_EQ(objects.Config().CustomCodes[0].Code.ToUtf8(), accept ? before + "\r\nM99" : before) << accept;
        EXPECT_EQ(objects.Config().CustomCodes[0].Enabled, accept ? 1 : beforeOn) << accept;
    }
}

TEST_F(ConfigEditorWindow, SoundAndSorterSettingsKeepEveryValueThroughOK)
{
    // Emptied before the editor opens, so that the dialog has to fill in the default name by
    // itself.
    objects.Config().NcDoneSoundFile = CString();
    ASSERT_NE(Open(), nullptr);
    tarnex::ui::CPropertyPageBase* page = View()->Widget(tarnex::config::ConfigPage::Preferences);
    ASSERT_TRUE(View()->Host().SetActivePage(View()->Host().PageIndex(page)));
    // Both boxes are ticked before the buttons for their settings are used, and each is clicked
    // only when it is off, as a click toggles it.
    for (int id : {3330, 3254})
        if (!tarnex::uitest::Find<QAbstractButton>(page, id)->isChecked())
            tarnex::uitest::Click(tarnex::uitest::Find<QAbstractButton>(page, id));
    tarnex::uitest::CModalDriver driver;
    driver.Expect<tarnex::ui::CSoundSettings>(
        [&](tarnex::ui::CSoundSettings* dialog) {
            EXPECT_EQ(tarnex::uitest::Find<QLineEdit>(dialog, 1013)->text(),
                      QString::fromStdU16String(tarnex::config::DefaultSoundFile().Str()))
                << "an empty name shows the default sound";
            tarnex::uitest::Click(tarnex::uitest::Find<QPushButton>(dialog, tarnex::ui::kIdOk));
        },
        "Sound Settings");
    tarnex::uitest::Click(tarnex::uitest::Find<QPushButton>(page, 3331));
    ASSERT_TRUE(driver.WaitUntilMet());
    // The fields of the five materials, by element. The ids do not run in step with the elements:
    // material 0 uses 1017 and 1027, while material 1 uses 1012 and 1023.
    const int names[5] = {1017, 1012, 1014, 1015, 1016}, codes[5] = {1027, 1023, 1024, 1025, 1026};
    driver.Expect<tarnex::ui::CAstesSettings>(
        [&](tarnex::ui::CAstesSettings* dialog) {
            for (int i = 0; i < 5; ++i) {
                // Each field gets a text of its own, such as N2 and C2 for element 2, so that two
                // fields stored in each other's place would be noticed.
                tarnex::uitest::TypeInto(tarnex::uitest::Find<QLineEdit>(dialog, names[i]),
                                         QStringLiteral("N%1").arg(i));
                tarnex::uitest::TypeInto(tarnex::uitest::Find<QLineEdit>(dialog, codes[i]),
                                         QStringLiteral("C%1").arg(i));
            }
            tarnex::uitest::TypeInto(tarnex::uitest::Find<QLineEdit>(dialog, 1010), QStringLiteral("/xml"));
            tarnex::uitest::Click(tarnex::uitest::Find<QPushButton>(dialog, tarnex::ui::kIdOk));
        },
        "ASTES4 Settings");
    tarnex::uitest::Click(tarnex::uitest::Find<QPushButton>(page, 3332));
    ASSERT_TRUE(driver.WaitUntilMet());
    tarnex::uitest::Click(Button(CConfigView::kIdApply));
    const CConfigData& c = objects.Config();
    // OK was pressed with the default name showing, so that name is stored in place of the empty
    // one.
    EXPECT_EQ(c.NcDoneSoundFile, tarnex::config::DefaultSoundFile());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(c.SorterMaterialNames[i].ToUtf8(), "N" + std::to_string(i));
        EXPECT_EQ(c.SorterMaterialCodes[i].ToUtf8(), "C" + std::to_string(i));
    }
    EXPECT_EQ(c.SorterFolders[1].ToUtf8(), "/xml") << "the XML path is element 1";
}

TEST_F(ConfigEditorWindow, SubprogramsWithG52SwitchEdgeDetectionOff)
{
    // The starting state has to be in the configuration before the editor opens. With
    // PartSubprogramCoords at 2 the edge detection box is available; the click on page 1 leads to
    // the value 1, which rules it out.
    objects.Config().BetweenPartsCoords = 1;
    objects.Config().PartSubprograms = 1;
    objects.Config().PartSubprogramCoords = 2;
    objects.Config().EdgeDetectMacro = 1;
    ASSERT_NE(Open(), nullptr);
    ChooseType(5);
    tarnex::ui::CPropertyPageBase* page2 = View()->Widget(tarnex::config::ConfigPage::CommPost2);
    ASSERT_TRUE(View()->Host().SetActivePage(View()->Host().PageIndex(page2)));
    EXPECT_TRUE(tarnex::uitest::Find<QAbstractButton>(page2, 3059)->isEnabled());
    tarnex::ui::CPropertyPageBase* page1 = View()->Widget(tarnex::config::ConfigPage::CommPost1);
    ASSERT_TRUE(View()->Host().SetActivePage(View()->Host().PageIndex(page1)));
    tarnex::uitest::Click(tarnex::uitest::Find<QAbstractButton>(page1, 3072));
    // The change was made on another page, so page 2 is opened again before its box is checked.
    ASSERT_TRUE(View()->Host().SetActivePage(View()->Host().PageIndex(page2)));
    auto* edge = tarnex::uitest::Find<QAbstractButton>(page2, 3059);
    EXPECT_FALSE(edge->isEnabled());
    // The box has to be cleared as well as disabled: the configuration began with edge detection
    // on, and Apply must store 0.
    EXPECT_FALSE(edge->isChecked());
    tarnex::uitest::Click(Button(CConfigView::kIdApply));
    EXPECT_EQ(objects.Config().EdgeDetectMacro, 0);
    EXPECT_EQ(objects.Config().PartSubprogramCoords, 1);
}

TEST_F(ConfigEditorWindow, NewAndRenameWriteTheNamedFiles)
{
    ASSERT_NE(Open(), nullptr);
    // Builds the handler for the name dialog, which New and Rename share. The inner function
    // captures a pointer to the text, which is sound because the callers pass string literals.
    auto name = [](const char* typed) {
        return [typed](QWidget* modal) {
            tarnex::uitest::TypeInto(tarnex::uitest::Find<QLineEdit>(modal, 3088), QString::fromUtf8(typed));
            tarnex::uitest::Click(tarnex::uitest::Find<QPushButton>(modal, tarnex::ui::kIdOk));
        };
    };
    {
        // Each dialog has a driver in a block of its own, so the one for New is gone before Rename
        // registers its handler.
        tarnex::uitest::CModalDriver driver;
        driver.Expect(name("b"), "the name dialog");
        tarnex::uitest::Click(Button(CMachCfgModel::kIdNew));
        EXPECT_TRUE(driver.WaitUntilMet());
    }
    // The typed "b" becomes "B", in the file name as well as in the name of the configuration,
    // which is now the current one.
    EXPECT_TRUE(fs::exists(configs / "B.CFG"));
    EXPECT_EQ(objects.Config().Name.ToUtf8(), "B");
    {
        tarnex::uitest::CModalDriver driver;
        driver.Expect(name("C"), "the name dialog");
        tarnex::uitest::Click(Button(CMachCfgModel::kIdRename));
        EXPECT_TRUE(driver.WaitUntilMet());
    }
    EXPECT_TRUE(fs::exists(configs / "C.CFG"));
    // A rename must leave no copy under the old name. Together with the untouched sample that
    // makes two files, and the list must count two entries as well.
    EXPECT_FALSE(fs::exists(configs / "B.CFG"));
    EXPECT_TRUE(fs::exists(configs / "Sample.CFG"));
    auto* list = tarnex::uitest::Find<QComboBox>(View(), CMachCfgModel::kIdConfigs);
    EXPECT_EQ(list->currentText(), QStringLiteral("C"));
    EXPECT_EQ(list->count(), 2);
}

TEST_F(ConfigEditorWindow, ALowerCaseFileIsListedAndOpens)
{
    CConfigData other;
    other.ConfigFolder = CString(configs.string());
    other.Name = u"rv20";
    other.MachineType = 0;
    ASSERT_TRUE(other.Save());
    ASSERT_TRUE(fs::exists(configs / "rv20.CFG"));
    // Save writes the extension in capitals, so the lower-case name has to be made by renaming the
    // file afterwards.
    fs::rename(configs / "rv20.CFG", configs / "rv20.cfg");
    ASSERT_NE(Open(), nullptr);
    auto* list = tarnex::uitest::Find<QComboBox>(View(), CMachCfgModel::kIdConfigs);
    // The list shows the name in capitals even though the file is called rv20.cfg; opening it must
    // still reach the file as it is spelled on disk.
    const int at = list->findText(QStringLiteral("RV20"));
    // findText gives -1 for a missing entry, and setting that index would only clear the list, so
    // the test stops here.
    ASSERT_GE(at, 0);
    list->setCurrentIndex(at);
    emit list->activated(at);
    EXPECT_EQ(objects.Config().MachineType, 0);
    EXPECT_EQ(tarnex::uitest::Find<QComboBox>(View(), CMachCfgModel::kIdType)->currentIndex(), 0);
    EXPECT_TRUE(answers.MessageTexts().empty());
}

TEST_F(ConfigEditorWindow, BackupPassesUnzipAndRestoreBringsADeletedSetBack)
{
    CConfigData other;
    other.ConfigFolder = CString(configs.string());
    other.Name = u"SPARE";
    ASSERT_TRUE(other.Save());
    ASSERT_NE(Open(), nullptr);
    const fs::path archive = dir.path() / "backup.zip";
    tarnex::ui::CMachCfg& page = View()->MachinePage();
    // Both choosers are replaced by functions that return the same path, so no file dialog opens.
    // They hold the path by reference, so it has to exist until the last click.
    page.ChooseBackupFile = [&](QWidget*, const CString&) { return CString(archive.string()); };
    page.ChooseRestoreFile = [&](QWidget*) { return CString(archive.string()); };
    tarnex::uitest::Click(Button(CMachCfgModel::kIdBackup));
    // A separate program tests the archive, so a fault shared by the backup and the restore would
    // not go unnoticed. The unzip command has to be installed where the test runs.
    const auto unzip = tarnex::test::RunProgram(QStringLiteral("unzip"),
                                                {QStringLiteral("-t"), QString::fromStdString(archive.string())});
    EXPECT_EQ(unzip.Exit, 0) << unzip.Output.toStdString();
    // Removed only after the backup, so the archive is the one place the set can come back from.
    fs::remove(configs / "SPARE.CFG");
    tarnex::uitest::Click(Button(CMachCfgModel::kIdRestore));
    EXPECT_TRUE(fs::exists(configs / "SPARE.CFG"));
    const std::vector<std::string> messages = answers.MessageTexts();
    ASSERT_EQ(messages.size(), 2u);
    // rfind with position 0 tests the start of the text alone, so the rest of the message may
    // vary.
    EXPECT_EQ(messages[0].rfind("Successfully backed up", 0), 0u) << messages[0];
    EXPECT_EQ(messages[1].rfind("Successfully restored", 0), 0u) << messages[1];
}

} // namespace

// The right button's menu of a process entry: the library (or, in mode 2, the process data), Copy
// and Delete of the entry, as the buttons beside the grid.
TEST_F(ConfigEditorWindow, AProcessEntrysMenuOpensCopiesAndDeletes)
{
    ASSERT_NE(Open(), nullptr);
    tarnex::ui::CProcParmCfg* page = nullptr;
    // The pages are opened one by one until the process page turns up among the view's children,
    // so the search does not depend on its place or on a widget existing before its tab is first
    // opened.
    for (int i = 0; i < View()->Host().PageCount() && !page; ++i) {
        ASSERT_TRUE(View()->Host().SetActivePage(i));
        // By dynamic_cast: the page has no meta-object of its own for findChild to tell it by.
        for (QWidget* child : View()->findChildren<QWidget*>())
            if (auto* found = dynamic_cast<tarnex::ui::CProcParmCfg*>(child))
                page = found;
    }
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(View()->Host().SetActivePage(View()->Host().PageIndex(page)));
    QTableWidget& grid = page->Grid();
    ASSERT_GT(grid.rowCount(), 0);
    const int rows = grid.rowCount();
    // The menu's actions work on the current row, so one is selected before the menu is made.
    grid.setCurrentCell(0, 0);
    // The test owns the menu and triggers its actions directly, without showing it.
    std::unique_ptr<QMenu> menu(page->MakeRowMenu());
    const QList<QAction*> actions = menu->actions();
    // Fatal, because the three actions are taken by index.
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Open Library File"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Copy Entry"));
    EXPECT_EQ(actions[2]->text(), QStringLiteral("Delete Entry"));
    actions[1]->trigger();
    EXPECT_EQ(grid.rowCount(), rows + 1);
    // Row 0 is made current again, as copying may have moved the selection, and a new menu is made
    // for it. Deleting one entry brings the count back to where it began.
    grid.setCurrentCell(0, 0);
    std::unique_ptr<QMenu> again(page->MakeRowMenu());
    again->actions()[2]->trigger();
    EXPECT_EQ(grid.rowCount(), rows);
}
