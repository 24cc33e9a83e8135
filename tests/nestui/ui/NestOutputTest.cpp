#include "nc/editor/ColorNCDoc.h"
#include "nc/ui/CncSave.h"
#include "nestui/ui/AlignHolesFrame.h"
#include "nestui/ui/NestOutput.h"
#include "part/PartConstants.h"
#include "tests/nestui/ui/NestWindowFixture.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QAction>
#include <QMenuBar>
#include <QCheckBox>
#include <QDir>
#include <QTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

using namespace tarnex::nestui::ui;
using tarnex::uitest::CModalDriver;
namespace fs = std::filesystem;

class NestOutput : public tarnex::test::NestWindowFixture {
protected:
    // A fake desktop program that writes its arguments, one a line, to `<name>.args`.
    void FakeProgram(const std::string& name)
    {
        fs::create_directories(dir / "bin");
        const fs::path script = dir / "bin" / name;
        // Written aside and renamed, so a test that waits for the file never reads it half written.
        const std::string args = (dir / (name + ".args")).string();
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << args << ".part'\nmv '"
                              << args << ".part' '" << args << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        const std::string path = (dir / "bin").string() + ":" + std::getenv("PATH");
        setenv("PATH", path.c_str(), 1);
    }
    std::string Slurp(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool AnyMessageHolds(const std::string& part) const
    {
        const std::vector<std::string> texts = answers.MessageTexts();
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find(part) != std::string::npos; });
    }
    std::string oldPath = std::getenv("PATH");
    void TearDown() override
    {
        setenv("PATH", oldPath.c_str(), 1);
        NestWindowFixture::TearDown();
    }
};

TEST_F(NestOutput, CreateNcWritesTheCheckedLayoutsAndOpensTheProgram)
{
    CNestFrame* frame = Open(data / "nests" / "sample.nst");
    ASSERT_NE(frame, nullptr);
    frame->OnCreateNest();
    CNest& nest = frame->NestDocument().Nest();
    ASSERT_EQ(nest.NestValid, 1);
    // Three layouts: the nested one and two copies of it.
    ASSERT_FALSE(nest.LayoutList.IsEmpty());
    while (nest.LayoutList.GetCount() < 3)
        nest.LayoutList.AddTail(nest.LayoutList.GetHead()->Snapshot());
    nest.NumberLayouts();
    const int layouts = nest.LayoutList.GetCount();
    ASSERT_TRUE(frame->Button(CNestFrame::kCreateNc)->isEnabled());

    CModalDriver driver;
    int listed = 0, checked = 0;
    bool stayedOpen = false;
    driver.Expect<tarnex::nc::ui::CCncSave>(
        [&](tarnex::nc::ui::CCncSave* d) {
            auto* list = d->findChild<QListWidget*>(QStringLiteral("id3198"));
            listed = list->count();
            for (int i = 0; i < list->count(); ++i)
                checked += list->item(i)->checkState() == Qt::Checked;
            EXPECT_EQ(list->item(0)->text(), QStringLiteral("Layout 1"));
            // Controls that number their own programs show no numbers.
            auto* number = d->findChild<QLineEdit*>(QStringLiteral("id3200"));
            if (!number->isHidden()) {
                number->setText(QStringLiteral("0"));
                d->accept();
                stayedOpen = d->isVisible();
                number->setText(QStringLiteral("5"));
            }
            list->item(1)->setCheckState(Qt::Unchecked);
            d->findChild<QCheckBox*>(QStringLiteral("id3247"))->setChecked(true);
            tarnex::uitest::ChooseFiles(d, QString::fromStdString(dir.path().string()), {"job.cnc"});
        },
        "the NC save dialog");
    frame->Output().CreateNc();
    ASSERT_TRUE(driver.WaitUntilMet());
    EXPECT_EQ(listed, layouts);
    EXPECT_EQ(checked, layouts);
    if (tarnex::nc::CCncSaveModel::ShowsNumbers(Config())) {
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(AnyMessageHolds("Enter an integer between 1 and 99."));
        EXPECT_EQ(Settings().NcProgramNumber, 5);
    }
    EXPECT_EQ(Settings().OpenNcFile, 1);
    ASSERT_TRUE(fs::exists(dir / "job.cnc")) << (answers.MessageTexts().empty() ? "" : answers.MessageTexts().back());
    // The unchecked layout is left out of this program and stays in the nest.
    for (const CNestLayout* l : nest.LayoutList)
        EXPECT_EQ(l->IsValid, 1);
    const tarnex::test::CProgramRun plot = tarnex::test::RunProgram(
        QStringLiteral(TARNEX_TOOL),
        {QStringLiteral("plot"), QString::fromStdString((dir / "job.cnc").string()), QStringLiteral("--config"),
         QString::fromStdString((dir / "config" / "Sample.CFG").string())});
    // The sheet a last pallet change opens holds no moves.
    int sheets = 0;
    for (const QString& line : plot.Output.split(QLatin1Char('\n')))
        sheets += line.startsWith(QStringLiteral("  moves = ")) && line != QStringLiteral("  moves = 0");
    EXPECT_EQ(sheets, layouts - 1) << plot.Output.toStdString();
    auto* program = dynamic_cast<tarnex::nc::CColorNCDoc*>(Frame().FindDocument(Str(dir / "job.cnc")));
    ASSERT_NE(program, nullptr);

    // Written again over an open program with edits: asked first, and No writes nothing.
    program->SetModified(true);
    const auto written = fs::last_write_time(dir / "job.cnc");
    answers.AnswerYesNo(false);
    driver.Expect<tarnex::nc::ui::CCncSave>(
        [&](tarnex::nc::ui::CCncSave* d) {
            tarnex::uitest::ChooseFiles(d, QString::fromStdString(dir.path().string()), {"job.cnc"});
        },
        "the NC save dialog again");
    driver.Expect<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, "replace the file");
    frame->Output().CreateNc();
    ASSERT_TRUE(driver.WaitUntilMet());
    ASSERT_FALSE(answers.Questions().empty());
    EXPECT_NE(answers.Questions().back().Find(u"not saved"), -1);
    EXPECT_EQ(fs::last_write_time(dir / "job.cnc"), written);
    EXPECT_EQ(Frame().FindDocument(Str(dir / "job.cnc")), program);
    program->SetModified(false);

    // The report: a text report opens in its window, a PDF goes to the desktop's viewer.
    if (!nest.Report.IsEmpty()) {
        frame->Output().ViewReport();
        EXPECT_NE(Frame().FindDocument(nest.Report), nullptr);
    }
    FakeProgram("xdg-open");
    nest.Report = Str(dir / "job.report.PDF");
    std::ofstream(dir / "job.report.PDF") << "%PDF-1.4";
    frame->Output().ViewReport();
    ASSERT_TRUE(tarnex::uitest::WaitFor([&] { return fs::exists(dir / "xdg-open.args"); }));
    EXPECT_EQ(Slurp(dir / "xdg-open.args"), (dir / "job.report.PDF").string() + "\n");

    // The nest and its files zipped; e-mailed with one attachment per file.
    ASSERT_TRUE(frame->Output().ZipTo(Str(dir / "job.zzz")));
    if (std::system("command -v unzip >/dev/null") == 0) {
        EXPECT_EQ(std::system(("unzip -tq '" + (dir / "job.zzz").string() + "' >/dev/null").c_str()), 0);
    }
    FakeProgram("xdg-email");
    frame->NestDocument().SetModified(false);
    frame->Email();
    ASSERT_TRUE(tarnex::uitest::WaitFor([&] { return fs::exists(dir / "xdg-email.args"); }));
    const std::string mail = Slurp(dir / "xdg-email.args");
    size_t attaches = 0;
    for (size_t at = mail.find("--attach\n"); at != std::string::npos; at = mail.find("--attach\n", at + 1))
        ++attaches;
    EXPECT_EQ(attaches, frame->NestDocument().MailFiles().size()) << mail;
    EXPECT_NE(mail.find((dir / "job.cnc").string()), std::string::npos);
}

// Create NC prepares the program before it writes a line: a question of the preparation refused
// leaves the program already at the chosen path as it was, and no writing starts.
TEST_F(NestOutput, CreateNcAsksEveryQuestionBeforeItWrites)
{
    CNestFrame* frame = Open(data / "nests" / "sample.nst");
    ASSERT_NE(frame, nullptr);
    frame->OnCreateNest();
    CNest& nest = frame->NestDocument().Nest();
    ASSERT_EQ(nest.NestValid, 1);
    // Slug cuts in a process that has no library for the material: one is asked for.
    nest.NestParms->SlugCutParms.Status = 1;
    nest.NestParms->SlugCutParms.ParallelX = 1;
    nest.NestParms->SlugCutParms.Process = tarnex::part::kProcessSlotCount - 1;
    std::ofstream(dir / "slug.cnc") << "the last program";
    answers.AnswerChoice(-1);
    CModalDriver driver;
    driver.Expect<tarnex::nc::ui::CCncSave>(
        [&](tarnex::nc::ui::CCncSave* d) {
            tarnex::uitest::ChooseFiles(d, QString::fromStdString(dir.path().string()), {"slug.cnc"});
        },
        "the NC save dialog");
    driver.Expect<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, "replace the file");
    const size_t asked = answers.Questions().size(), shown = answers.Progress().size();
    frame->Output().CreateNc();
    ASSERT_TRUE(driver.WaitUntilMet());
    EXPECT_EQ(answers.PendingAnswers(), 0u);
    EXPECT_EQ(answers.Questions().size(), asked + 1);
    EXPECT_EQ(Slurp(dir / "slug.cnc"), "the last program");
    const std::vector<CString> progress(answers.Progress().begin() + std::ptrdiff_t(shown), answers.Progress().end());
    EXPECT_EQ(std::count(progress.begin(), progress.end(), CString(u"Generating NC Code")), 0);
    EXPECT_EQ(nest.NCName, CString());
}

} // namespace

namespace {

// The hole window as the NC writer opens it: the other windows disabled while it waits, typed
// values out of the table's range refused, OK hands back the values, Cancel stops.
TEST_F(NestOutput, TheHoleWindowWaitsForOkOrCancel)
{
    CNestFrame* frame = Open(data / "nests" / "sample.nst");
    ASSERT_NE(frame, nullptr);
    frame->OnCreateNest();
    CNest& nest = frame->NestDocument().Nest();
    ASSERT_FALSE(nest.LayoutList.IsEmpty());
    auto* alignment = dynamic_cast<CWindowedHoleAlignment*>(NestOutputServices().HoleAlignment);
    ASSERT_NE(alignment, nullptr);
    float hole1[3] = {10, 10, 0.5f}, hole2[3] = {20, 10, 0.5f};
    bool othersDisabled = false, refused = false;
    // The main window's menus shown, by title.
    const auto shownMenus = [this] {
        QStringList titles;
        for (QAction* menu : Frame().menuBar()->actions())
            if (menu->isVisible())
                titles << menu->text();
        return titles;
    };
    QStringList menusWhileOpen;
    QTimer::singleShot(0, frame, [&] {
        CAlignHolesFrame* w = alignment->Current();
        ASSERT_NE(w, nullptr);
        othersDisabled = !frame->isEnabled() && w->isEnabled();
        menusWhileOpen = shownMenus();
        // The working folder is the repository's here; the picture goes beside the test.
        const fs::path shots = oldCwd / "screenshots";
        fs::create_directories(shots);
        w->resize(900, 600);
        w->AlignView()->ZoomExtents();
        w->grab().save(QString::fromStdString((shots / "hole-alignment.png").string()));
        auto* x = w->findChild<QLineEdit*>(QStringLiteral("id1010"));
        x->setText(QStringLiteral("100000"));
        const size_t before = answers.Messages().size();
        w->OnOK();
        refused = answers.Messages().size() > before;
        x->setText(QStringLiteral("12.5"));
        w->OnOK();
    });
    ASSERT_TRUE(alignment->AlignHoles(nest, *nest.LayoutList.GetHead(), hole1, hole2));
    EXPECT_TRUE(othersDisabled);
    EXPECT_EQ(menusWhileOpen, (QStringList{QStringLiteral("&View"), QStringLiteral("&Help")}));
    for (const char* title : {"&File", "&Edit", "&Options", "&Window"})
        EXPECT_TRUE(shownMenus().contains(QString::fromLatin1(title))) << title;
    EXPECT_TRUE(refused);
    EXPECT_FLOAT_EQ(hole1[0], 12.5f);
    EXPECT_FLOAT_EQ(Config().RefHole1[0], 12.5f);
    EXPECT_TRUE(frame->isEnabled());

    QTimer::singleShot(0, frame, [&] { alignment->Current()->OnCancel(); });
    EXPECT_FALSE(alignment->AlignHoles(nest, *nest.LayoutList.GetHead(), hole1, hole2));
    EXPECT_FLOAT_EQ(hole1[0], 12.5f);
}

} // namespace
