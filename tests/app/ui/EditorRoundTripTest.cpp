// Every editor of a file, opened from the main window on a sample, one value changed through its
// control and saved: what `tarnex-tool dump` says of the saved file differs from the sample in that
// value and in the values its page derives from it, nowhere else, in inches and in millimetres.

#include "tests/app/ui/MainWindowFixture.h"

#include "cad/CadConvertPages.h"
#include "common/MachineKind.h"
#include "config/DefaultSheets.h"
#include "config/DefaultSheetsModel.h"
#include "config/editor/MachCfgModel.h"
#include "config/editor/ProcParmCfgModel.h"
#include "config/ui/ConfigView.h"
#include "config/ui/DefPartPropsDlg.h"
#include "config/ui/DefaultSheets.h"
#include "config/ui/ProcParmCfgPage.h"
#include "partedit/leads/ui/LeadInBar.h"
#include "partedit/leads/ui/LeadInFrame.h"
#include "partedit/leads/ui/LeadWindow.h"
#include "process/editor/ParmEditModel.h"
#include "process/editor/ProcPrmPage.h"
#include "process/editor/RV70FormModel.h"
#include "process/editor/ui/ProcPrmFrame.h"
#include "process/editor/ui/ParmEditDlg.h"
#include "process/editor/ui/PartPropsGrid.h"
#include "process/editor/ui/ProcPrmPageWidget.h"
#include "process/editor/ui/RV70ProcPrmFrame.h"
#include "process/records/ParmTableFile.h"
#include "platform/StatusCodes.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QProcess>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tarnex::app::CMainFrame;
using tarnex::process::ProcPage;

// The configuration's own pages, and the dialogs its process page opens on the files beside it: the
// default part properties, the default sheets and the older controls' X-code sets.
enum class Editor { Library, RV70, Lead, Configuration, PartProperties, DefaultSheets, XCodeSet };

struct CRoundTrip {
    std::string Name;
    Editor Kind;
    // The sample, from the top of the source tree.
    const char* Sample;
    bool Metric;
    // The library page that holds the control (libraries only).
    ProcPage Page;
    int Control;
    const char* Typed;
    // The dump's keys that change: the edited value and what its page derives from it.
    std::set<std::string> Changes;
    // A configuration: the sample saved with this machine type before it is opened (none: as it is).
    int MachineType = -1;
};

void PrintTo(const CRoundTrip& row, std::ostream* out) { *out << row.Name; }

// The dump of a file as its lines "key = value", by key.
std::map<std::string, std::string> Dumped(const fs::path& file)
{
    QProcess tool;
    tool.start(QStringLiteral(TARNEX_TOOL), {QStringLiteral("dump"), QString::fromStdString(file.string())});
    tool.waitForFinished(30000);
    std::map<std::string, std::string> values;
    std::istringstream in(tool.readAllStandardOutput().toStdString());
    std::string line;
    while (std::getline(in, line))
        if (const size_t at = line.find(" = "); at != std::string::npos) {
            const std::string key = line.substr(0, at), value = line.substr(at + 3);
            // A parameter table's second header line is the time of its last save, which every
            // save writes: a save a minute after the copy was made changes it.
            if (const auto kind = values.find("kind");
                key == "header.1" && kind != values.end() && kind->second == "parameter table")
                continue;
            // A set's slots one by one, so that a change is told from a drift in another slot.
            if (key.ends_with(".values")) {
                std::istringstream listed(value);
                std::string slot;
                for (int i = 0; listed >> slot; ++i)
                    values[key + "[" + std::to_string(i) + "]"] = slot;
            } else {
                values[key] = value;
            }
        }
    return values;
}

// The keys whose values differ, with both values for the message.
std::set<std::string> Differences(const std::map<std::string, std::string>& a,
                                  const std::map<std::string, std::string>& b, std::string& said)
{
    std::set<std::string> keys;
    std::map<std::string, std::string> all = a;
    all.insert(b.begin(), b.end());
    for (const auto& [key, unused] : all) {
        const auto x = a.find(key), y = b.find(key);
        const std::string before = x == a.end() ? "<none>" : x->second, after = y == b.end() ? "<none>" : y->second;
        if (before != after) {
            keys.insert(key);
            said += "  " + key + ": " + before + " -> " + after + "\n";
        }
    }
    return keys;
}

class EditorRoundTrip : public tarnex::test::MainWindowFixture, public ::testing::WithParamInterface<CRoundTrip> {
protected:
    void TearDown() override
    {
        for (tarnex::ui::CDocFrame* f : Frame().Frames())
            f->CloseWithoutAsking();
        QApplication::processEvents();
        MainWindowFixture::TearDown();
    }

    // Opens the copy as File Open does and answers the editor's control that the row names.
    QLineEdit* OpenAndFind(const CRoundTrip& row, const fs::path& copy)
    {
        EXPECT_TRUE(Frame().OpenDocumentFile(Str(copy)));
        QWidget* window = nullptr;
        switch (row.Kind) {
        case Editor::Library:
            if (auto* frame = tarnex::process::ui::LastProcPrmWindow()) {
                EXPECT_TRUE(frame->SelectPage(row.Page));
                window = frame->PageWidget(row.Page);
            }
            break;
        case Editor::RV70:
            window = tarnex::process::ui::LastRV70Window();
            break;
        case Editor::Lead:
            if (auto* frame = tarnex::partedit::LastLeadWindow())
                window = &frame->Bar();
            break;
        default:
            break;
        }
        return tarnex::uitest::Find<QLineEdit>(window, row.Control);
    }

    // The sample configuration made one of the row's machine type, in a folder of the test's own,
    // loaded as the current one and opened in the configuration window on its machine page.
    QLineEdit* OpenConfiguration(const CRoundTrip& row, fs::path& file)
    {
        const fs::path folder = dir / "configs";
        fs::create_directories(folder);
        for (const char* name : {"Sample.CFG", "Sample.PART_PROPS.XML", "parmtable.dat"})
            fs::copy_file(fs::path(TARNEX_ROOT_DIR) / "data" / "config" / name, folder / name);
        fs::copy_file(fs::path(TARNEX_ROOT_DIR) / "data" / "samples" / "DefaultSheetList.xml",
                      folder / "DefaultSheetList.xml");
        CString name = u"Sample";
        if (row.MachineType >= 0) {
            CConfigData made;
            made.ConfigFolder = Str(folder);
            EXPECT_TRUE(made.Load(u"Sample"));
            made.MachineType = row.MachineType;
            made.Name = CString::Formatted(u"Type%i", row.MachineType);
            // The X-code sets: the table beside the configuration, every entry on the first set.
            if (row.Kind == Editor::XCodeSet) {
                // The sample's sets hold no thickness, which the editor refuses to keep: 0.125 in.
                CParmTableFile table;
                EXPECT_EQ(table.Read(Str(folder / "parmtable.dat")), tarnex::kStatusSuccess);
                table.values[1][4] = 1250;
                EXPECT_EQ(table.Write(Str(folder / "parmtable.dat")), tarnex::kStatusSuccess);
                made.LibraryPath = Str(folder / "parmtable.dat");
                for (CProcParmEntry* entry : made.ProcessEntries)
                    entry->XCode = 1;
            }
            EXPECT_TRUE(made.Save());
            name = made.Name;
        }
        file = folder / (name.ToUtf8() + ".CFG");
        Config().ConfigFolder = Str(folder);
        const tarnex::CFileResult loaded = Config().Load(name);
        // The older controls' parameter table (288) is not among the sample's files; the rest loads.
        EXPECT_TRUE(loaded || (loaded.status == 288 && row.Kind != Editor::XCodeSet)) << "status " << loaded.status;
        Frame().Action(CMainFrame::kIdConfiguration)->trigger();
        QMdiSubWindow* window = Frame().ConfigWindow();
        return window ? tarnex::uitest::Find<QLineEdit>(window->widget(), row.Control) : nullptr;
    }

    // The configuration's process page, shown.
    tarnex::ui::CProcParmCfg* ProcessPage()
    {
        auto* view = dynamic_cast<tarnex::ui::CConfigView*>(Frame().ConfigWindow()->widget());
        if (!view)
            return nullptr;
        for (int i = 0; i < view->Host().PageCount(); ++i) {
            if (!view->Host().SetActivePage(i))
                return nullptr;
            // By dynamic_cast: the page has no meta-object of its own for findChild to tell it by.
            for (QWidget* child : view->findChildren<QWidget*>())
                if (auto* page = dynamic_cast<tarnex::ui::CProcParmCfg*>(child))
                    return view->Host().SetActivePage(view->Host().PageIndex(page)) ? page : nullptr;
        }
        return nullptr;
    }

    // Types the row's value into its control in the dialog the process page opens, and confirms
    // every dialog on the way with OK.
    void EditThroughTheProcessPage(const CRoundTrip& row)
    {
        tarnex::ui::CProcParmCfg* page = ProcessPage();
        ASSERT_NE(page, nullptr);
        const auto type = [&](QWidget* in) {
            QLineEdit* control = tarnex::uitest::Find<QLineEdit>(in, row.Control);
            ASSERT_NE(control, nullptr) << "no control " << row.Control;
            tarnex::uitest::TypeInto(control, QString::fromUtf8(row.Typed));
            QTest::keyClick(control, Qt::Key_Tab);
        };
        const auto ok = [](QWidget* d) { tarnex::uitest::Click(tarnex::uitest::Find(d, tarnex::ui::kIdOk)); };
        tarnex::uitest::CModalDriver driver;
        int button = 0;
        switch (row.Kind) {
        case Editor::PartProperties:
            button = tarnex::config::CProcParmCfgModel::kIdDefaultProps;
            driver.Expect<tarnex::process::ui::CPartPropsGrid>(
                [&](tarnex::process::ui::CPartPropsGrid* grid) {
                    emit grid->Table()->verticalHeader()->sectionClicked(0);
                    grid->accept();
                },
                "the default part parameters");
            driver.Expect<tarnex::ui::CDefPartPropsDlg>(
                [&](tarnex::ui::CDefPartPropsDlg* d) {
                    type(d->Pages()->Page(0));
                    ok(d);
                },
                "the first entry's default part properties");
            break;
        case Editor::DefaultSheets:
            button = tarnex::config::CProcParmCfgModel::kIdDefaultSheets;
            driver.Expect<tarnex::ui::CDefaultSheets>(
                [&](tarnex::ui::CDefaultSheets* d) {
                    tarnex::uitest::Find<QListWidget>(d, tarnex::ui::CDefaultSheets::kSheets)->setCurrentRow(0);
                    tarnex::uitest::Click(tarnex::uitest::Find(d, tarnex::ui::CDefaultSheets::kEdit));
                    ok(d);
                },
                "the default sheets");
            driver.Expect<tarnex::ui::CNewDefaultSheet>(
                [&](tarnex::ui::CNewDefaultSheet* d) {
                    type(d);
                    ok(d);
                },
                "the first default sheet");
            break;
        case Editor::XCodeSet:
            button = tarnex::config::CProcParmCfgModel::kIdEditLibrary;
            page->Grid().setCurrentCell(0, 0);
            driver.Expect<tarnex::process::ui::CParmEditDlg>(
                [&](tarnex::process::ui::CParmEditDlg* d) {
                    type(d);
                    ok(d);
                },
                "the first entry's X-code set");
            break;
        default:
            FAIL() << "no dialog of the process page";
        }
        tarnex::uitest::Click(tarnex::uitest::Find(page, button));
        EXPECT_TRUE(driver.WaitUntilMet(15000));
    }
};

TEST_P(EditorRoundTrip, ChangesOnlyTheEditedValueAndWhatItsPageDerives)
{
    const CRoundTrip& row = GetParam();
    Frame().resize(1280, 800);
    Frame().Action(row.Metric ? CMainFrame::kIdMetric : CMainFrame::kIdEnglish)->trigger();
    fs::path copy;
    std::map<std::string, std::string> before;
    QLineEdit* control = nullptr;
    const bool nested =
        row.Kind == Editor::PartProperties || row.Kind == Editor::DefaultSheets || row.Kind == Editor::XCodeSet;
    if (row.Kind == Editor::Configuration || nested) {
        control = OpenConfiguration(row, copy);
        // A dialog of the process page edits the file beside the configuration.
        if (nested)
            copy = copy.parent_path() / row.Sample;
        before = Dumped(copy);
    } else {
        const fs::path sample = fs::path(TARNEX_ROOT_DIR) / row.Sample;
        copy = dir / sample.filename();
        fs::copy_file(sample, copy);
        before = Dumped(copy);
        control = OpenAndFind(row, copy);
    }
    ASSERT_FALSE(before.empty()) << "no dump of " << copy;
    if (nested) {
        ASSERT_NO_FATAL_FAILURE(EditThroughTheProcessPage(row));
    } else {
        ASSERT_NE(control, nullptr) << "no control " << row.Control;
        tarnex::uitest::TypeInto(control, QString::fromUtf8(row.Typed));
        QTest::keyClick(control, Qt::Key_Tab);
    }
    // The default sheets are written by their own OK; the configuration has nothing to apply.
    if (row.Kind == Editor::DefaultSheets)
        EXPECT_FALSE(
            tarnex::uitest::Find(Frame().ConfigWindow()->widget(), tarnex::ui::CConfigView::kIdApply)->isEnabled());
    else if (row.Kind == Editor::Configuration || nested)
        tarnex::uitest::Click(
            tarnex::uitest::Find<QPushButton>(Frame().ConfigWindow()->widget(), tarnex::ui::CConfigView::kIdApply));
    else
        Frame().Action(CMainFrame::kIdSave)->trigger();
    EXPECT_TRUE(answers.MessageTexts().empty()) << answers.MessageTexts().front();

    std::string said;
    EXPECT_EQ(Differences(before, Dumped(copy), said), row.Changes) << row.Name << ", what changed:\n" << said;
}

const CRoundTrip kRoundTrips[] = {
    {"library, inches",
     Editor::Library,
     "data/config/lib/fiber.lib",
     false,
     ProcPage::Cut,
     8004,
     "200",
     {"cutFeedrate", "dpcFeedrate"}},
    {"library, millimetres",
     Editor::Library,
     "data/config/lib/fiber.lib",
     true,
     ProcPage::Cut,
     8004,
     "5080",
     {"cutFeedrate", "dpcFeedrate"}},
    {"XML library, inches",
     Editor::Library,
     "tests/data/process/xml-form.lib",
     false,
     ProcPage::Cut,
     8004,
     "200",
     {"cutFeedrate", "dpcFeedrate"}},
    {"XML library, millimetres",
     Editor::Library,
     "tests/data/process/xml-form.lib",
     true,
     ProcPage::Cut,
     8004,
     "5080",
     {"cutFeedrate", "dpcFeedrate"}},
    {"RV70 library, inches",
     Editor::RV70,
     "tests/data/process/rv70-beam-in-range.libx",
     false,
     ProcPage::Cut,
     tarnex::process::CRV70FormModel::kFeed,
     "100",
     {"cutFeedrate"}},
    {"RV70 library, millimetres",
     Editor::RV70,
     "tests/data/process/rv70-beam-in-range.libx",
     true,
     ProcPage::Cut,
     tarnex::process::CRV70FormModel::kFeed,
     "2540",
     {"cutFeedrate"}},
    {"custom lead, inches",
     Editor::Lead,
     "data/leads/tail.ldt",
     false,
     ProcPage::Cut,
     tarnex::partedit::CLeadInBar::kLength,
     "0.06",
     {"segment.0.length", "path.element.0"}},
    {"custom lead, millimetres",
     Editor::Lead,
     "data/leads/tail.ldt",
     true,
     ProcPage::Cut,
     tarnex::partedit::CLeadInBar::kLength,
     "1.524",
     {"segment.0.length", "path.element.0"}},
};

// The libraries' rows, then a configuration of every machine type, its travel limit retyped on the
// machine page and applied, in both units (in millimetres the Preferences page's hole area drifted
// through the square of the factor).
std::vector<CRoundTrip> EveryRoundTrip()
{
    std::vector<CRoundTrip> rows(std::begin(kRoundTrips), std::end(kRoundTrips));
    for (int type = 0; type < tarnex::kMachineTypeCount; ++type)
        for (const bool metric : {false, true})
            rows.push_back({"configuration type " + std::to_string(type) + (metric ? ", millimetres" : ", inches"),
                            Editor::Configuration,
                            "data/config/Sample.CFG",
                            metric,
                            ProcPage::Cut,
                            tarnex::config::CMachCfgModel::kIdMaxX,
                            metric ? "2540" : "100",
                            {"TravelMaxX"},
                            type});
    for (const bool metric : {false, true}) {
        const std::string unit = metric ? ", millimetres" : ", inches";
        rows.push_back({"default part properties" + unit,
                        Editor::PartProperties,
                        "Sample.PART_PROPS.XML",
                        metric,
                        ProcPage::Cut,
                        tarnex::cad::CGeneralPageModel::kArcTolerance,
                        metric ? "0.1016" : "0.004",
                        {"PartProps[5].ArcTolerance"}});
        rows.push_back({"default sheets" + unit,
                        Editor::DefaultSheets,
                        "DefaultSheetList.xml",
                        metric,
                        ProcPage::Cut,
                        CNewDefaultSheetModel::kLength,
                        metric ? "2438.4" : "96",
                        {"Sheet[1].Length"}});
        // An RV-10 control's first set, its cut feedrate retyped.
        rows.push_back({"X-code set" + unit,
                        Editor::XCodeSet,
                        "parmtable.dat",
                        metric,
                        ProcPage::Cut,
                        tarnex::process::CParmEditModel::kFeed,
                        metric ? "4445" : "175",
                        {"set.001.values[1]"},
                        1});
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(EveryEditor, EditorRoundTrip, ::testing::ValuesIn(EveryRoundTrip()),
                         [](const ::testing::TestParamInfo<CRoundTrip>& instance) {
                             std::string name;
                             for (const char c : instance.param.Name)
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

} // namespace
