// Every editor of a file, opened from the main window on a sample, one value changed through its
// control and saved: what `tarnex-tool dump` says of the saved file differs from the sample in that
// value and in the values its page derives from it, nowhere else, in inches and in millimetres.

#include "tests/app/ui/MainWindowFixture.h"

#include "common/MachineKind.h"
#include "config/editor/MachCfgModel.h"
#include "config/ui/ConfigView.h"
#include "process/editor/ProcPrmPage.h"
#include "process/editor/RV70FormModel.h"
#include "process/editor/ui/ProcPrmFrame.h"
#include "process/editor/ui/ProcPrmPageWidget.h"
#include "process/editor/ui/RV70ProcPrmFrame.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QProcess>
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

enum class Editor { Library, RV70, Configuration };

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
    // A configuration: the sample saved with this machine type before it is opened.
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
        if (const size_t at = line.find(" = "); at != std::string::npos)
            values[line.substr(0, at)] = line.substr(at + 3);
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
        case Editor::Configuration:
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
        for (const char* name : {"Sample.CFG", "Sample.PART_PROPS.XML"})
            fs::copy_file(fs::path(TARNEX_ROOT_DIR) / "data" / "config" / name, folder / name);
        CConfigData made;
        made.ConfigFolder = Str(folder);
        EXPECT_TRUE(made.Load(u"Sample"));
        made.MachineType = row.MachineType;
        made.Name = CString::Formatted(u"Type%i", row.MachineType);
        EXPECT_TRUE(made.Save());
        file = folder / (made.Name.ToUtf8() + ".CFG");
        Config().ConfigFolder = Str(folder);
        const tarnex::CFileResult loaded = Config().Load(made.Name);
        // The older controls' parameter table (288) is not among the sample's files; the rest loads.
        EXPECT_TRUE(loaded || loaded.status == 288) << "status " << loaded.status;
        Frame().Action(CMainFrame::kIdConfiguration)->trigger();
        QMdiSubWindow* window = Frame().ConfigWindow();
        return window ? tarnex::uitest::Find<QLineEdit>(window->widget(), row.Control) : nullptr;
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
    if (row.Kind == Editor::Configuration) {
        control = OpenConfiguration(row, copy);
        before = Dumped(copy);
    } else {
        const fs::path sample = fs::path(TARNEX_ROOT_DIR) / row.Sample;
        copy = dir / sample.filename();
        fs::copy_file(sample, copy);
        before = Dumped(copy);
        control = OpenAndFind(row, copy);
    }
    ASSERT_FALSE(before.empty()) << "no dump of " << copy;
    ASSERT_NE(control, nullptr) << "no control " << row.Control;
    tarnex::uitest::TypeInto(control, QString::fromUtf8(row.Typed));
    QTest::keyClick(control, Qt::Key_Tab);
    if (row.Kind == Editor::Configuration)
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
    return rows;
}

INSTANTIATE_TEST_SUITE_P(EveryEditor, EditorRoundTrip, ::testing::ValuesIn(EveryRoundTrip()),
                         [](const ::testing::TestParamInfo<CRoundTrip>& info) {
                             std::string name;
                             for (const char c : info.param.Name)
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

} // namespace
