// Every editor of a file, opened from the main window on a sample, one value changed through its
// control and saved: what `tarnex-tool dump` says of the saved file differs from the sample in that
// value and in the values its page derives from it, nowhere else, in inches and in millimetres.

#include "tests/app/ui/MainWindowFixture.h"

#include "process/editor/ProcPrmPage.h"
#include "process/editor/RV70FormModel.h"
#include "process/editor/ui/ProcPrmFrame.h"
#include "process/editor/ui/ProcPrmPageWidget.h"
#include "process/editor/ui/RV70ProcPrmFrame.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using tarnex::app::CMainFrame;
using tarnex::process::ProcPage;

enum class Editor { Library, RV70 };

struct CRoundTrip {
    const char* Name;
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
        }
        return tarnex::uitest::Find<QLineEdit>(window, row.Control);
    }
};

TEST_P(EditorRoundTrip, ChangesOnlyTheEditedValueAndWhatItsPageDerives)
{
    const CRoundTrip& row = GetParam();
    const fs::path sample = fs::path(TARNEX_ROOT_DIR) / row.Sample;
    const fs::path copy = dir / sample.filename();
    fs::copy_file(sample, copy);
    const auto before = Dumped(copy);
    ASSERT_FALSE(before.empty()) << "no dump of " << sample;
    Frame().resize(1280, 800);
    Frame().Action(row.Metric ? CMainFrame::kIdMetric : CMainFrame::kIdEnglish)->trigger();

    QLineEdit* control = OpenAndFind(row, copy);
    ASSERT_NE(control, nullptr) << "no control " << row.Control;
    tarnex::uitest::TypeInto(control, QString::fromUtf8(row.Typed));
    QTest::keyClick(control, Qt::Key_Tab);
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

INSTANTIATE_TEST_SUITE_P(EveryEditor, EditorRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<CRoundTrip>& info) {
                             std::string name;
                             for (const char* c = info.param.Name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

} // namespace
