#include "cad/ui/ExportDlg.h"
#include "part/PartFeature.h"
#include "partedit/editor/GeneralPanes.h"
#include "partedit/editor/ui/PartOutsideServices.h"
#include "platform/Path.h"
#include "tests/cad/ui/CadWindowFixture.h"
#include "tests/partedit/editor/ui/PartWindowFixture.h"

#include <QLineEdit>

#include <algorithm>
#include <regex>

using namespace partwindow_test;
using tarnex::partedit::CGeneralPane;

namespace {

// The window's part on the sample configuration's material, so that its process is found.
class PartOutsideCommandsTest : public PartWindowTest {
protected:
    // The base class has to go first, since the part file rewritten here is there once it has run.
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // before a test opens it.
    void SetUp() override
    {
        PartWindowTest::SetUp();
        std::string text = ReadAll(part);
        text = std::regex_replace(text, std::regex("Material=\"Mild Steel\""), "Material=\"MS 0.250\"");
        std::ofstream(part, std::ios::binary | std::ios::trunc) << text;
        saved_ = tarnex::partedit::PartOutsideServices().Opens;
        // The program goes under the name proposed, without the save dialog.
        savedChoose_ = tarnex::partedit::PartOutsideServices().ChooseProgramPath;
        tarnex::partedit::PartOutsideServices().ChooseProgramPath = {};
    }
    void TearDown() override
    {
        // The functions are shared by the whole process, and some tests install lambdas that refer
        // to their own local variables. Left in place, these would be called by a later test after
        // the variables are gone.
        tarnex::partedit::PartOutsideServices().Opens = saved_;
        tarnex::partedit::PartOutsideServices().ChooseProgramPath = savedChoose_;
        PartWindowTest::TearDown();
    }

    // The moves the plot of a program lists, as `tarnex-tool plot --moves` prints them.
    static std::string Moves(const fs::path& program)
    {
        // Runs the tool as a separate process and waits up to 60 seconds. If it fails to start or
        // to finish, the text may be empty or cut short, so callers should check that it holds
        // something.
        QProcess tool;
        tool.start(QStringLiteral(TARNEX_TOOL),
                   {QStringLiteral("plot"), QString::fromStdString(program.string()), QStringLiteral("--moves"),
                    QStringLiteral("--config"), QString::fromStdString((kData / "config" / "Sample.CFG").string())});
        tool.waitForFinished(60000);
        return tool.readAllStandardOutput().toStdString();
    }

    std::vector<std::string> Texts() const { return messages.MessageTexts(); }

    // The functions found at SetUp, held so that TearDown can put them back.
    std::function<bool(const CString&)> saved_;
    std::function<CString(QWidget*, const CString&)> savedChoose_;
};

} // namespace

TEST_F(PartOutsideCommandsTest, CreateNcWritesTheProgramTheToolWritesAndShowsIt)
{
    std::vector<CString> opened;
    // Says no to programs alone: the extension is compared with its dot, and any other file still
    // counts as one that can be opened.
    tarnex::partedit::PartOutsideServices().Opens = [](const CString& path) {
        return tarnex::ExtensionPart(path) != CString(u".cnc");
    };
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    const fs::path program = dir / "BRACKET.cnc";
    ASSERT_TRUE(frame->CommandAvailable(CGeneralPane::kCreateNc));
    frame->RunPaneCommand(CGeneralPane::kCreateNc);
    // On failure the last message shown to the user is printed, which usually tells why no program
    // was written.
    ASSERT_TRUE(fs::exists(program)) << (Texts().empty() ? "" : Texts().back());
    // Without a window for programs the user is told where it went.
    const std::vector<std::string> texts = Texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
        return t.find("written to " + program.string()) != std::string::npos;
    }));
    const std::string moves = Moves(program);
    // Two empty listings would also be equal, so the first one must hold a real cutting move
    // before it is compared with the tool's.
    EXPECT_NE(moves.find("STRAIGHT_FEED"), std::string::npos) << moves.substr(0, 300);

    // The tool writes the same program from the same part.
    const fs::path second = dir / "tool.cnc";
    QProcess tool;
    tool.start(QStringLiteral(TARNEX_TOOL),
               {QStringLiteral("nc"), QString::fromStdString(part.string()), QString::fromStdString(second.string()),
                QStringLiteral("--config"), QString::fromStdString((kData / "config" / "Sample.CFG").string())});
    tool.waitForFinished(60000);
    ASSERT_TRUE(fs::exists(second)) << tool.readAllStandardError().toStdString();
    // The moves are compared, not the files' bytes, so differences in the text that do not change
    // the path do not matter.
    EXPECT_EQ(Moves(second), moves);

    // With a window for programs the new program opens in it.
    tarnex::partedit::PartOutsideServices().Opens = [](const CString&) { return true; };
    // The opener notes the path and reports success; exactly one call is expected from the second
    // run, with the program's own path.
    Main().Files().RegisterOpener(133, [&opened](const CString& path) {
        opened.push_back(path);
        return true;
    });
    frame->RunPaneCommand(CGeneralPane::kCreateNc);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(fs::path(opened[0].ToUtf8()), program);
}

TEST_F(PartOutsideCommandsTest, CreateNcStopsWhenThePartCannotBeSavedAndKeepsItModified)
{
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    // Something that is no file now stands where the part was: the save cannot replace it.
    fs::remove(part);
    // A directory under the part's name makes the write fail whatever the user's file permissions
    // are.
    fs::create_directory(part);
    // Gives the command something to save. The save comes before the program, so when it fails
    // there must be no program file and the part must stay modified.
    frame->MarkModified();
    frame->RunPaneCommand(CGeneralPane::kCreateNc);
    EXPECT_FALSE(fs::exists(dir / "BRACKET.cnc"));
    EXPECT_TRUE(frame->PartDocument().IsModified());
    EXPECT_TRUE(frame->windowTitle().endsWith(QLatin1Char('*'))) << frame->windowTitle().toStdString();
    const std::vector<std::string> texts = Texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.find("error occurred writing to the part file") != std::string::npos;
    }));
}

TEST_F(PartOutsideCommandsTest, EmailAttachesThePartAndItsLeadsFromTheLeadFolderOnly)
{
    // Takes the place of the desktop's mail command and keeps the arguments it was called with.
    tarnex::test::CFakeProgram mail("xdg-email");
    const fs::path leads = dir / "leads";
    // Copied into the test's folder and named in the settings, so the lead files are found there
    // and nowhere else.
    fs::copy(kData / "leads", leads);
    objects.Settings().LeadInPath = CString(leads.string());
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    CPart& p = frame->PartDocument().Part();
    ASSERT_FALSE(p.Features.IsEmpty());
    CPartFeature& first = *p.Features.GetHead();
    first.Lead.CustomLeadIn = 1;
    // A path from another machine and in other letter case. Just the file name counts, looked up
    // in the lead folder, where it finds hook.ldn.
    first.Lead.LeadInName = u"C:\\Leads\\HOOK.LDN";
    first.Lead.CustomLeadOut = 1;
    // This name points out of the lead folder. It must not be attached, and the user must be told
    // its name.
    first.Lead.LeadOutName = u"../tail.ldt";
    ASSERT_TRUE(frame->RunCommand(tarnex::kIdEmailFile));
    // Each attachment follows its "--attach"; the mail program's order is its own.
    const std::vector<std::string> args = mail.Arguments();
    std::vector<std::string> attached;
    // Arguments come in pairs, the option and then a path, so the step is two; i + 1 keeps the
    // last read inside the list.
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        EXPECT_EQ(args[i], "--attach");
        // Both sides are brought to canonical form, so a symbolic link in the temporary folder's
        // path does not make equal files look different.
        attached.push_back(fs::weakly_canonical(args[i + 1]).string());
    }
    std::sort(attached.begin(), attached.end());
    std::vector<std::string> want = {fs::weakly_canonical(part).string(),
                                     fs::weakly_canonical(leads / "hook.ldn").string()};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(attached, want);
    const std::vector<std::string> texts = Texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find("../tail.ldt") != std::string::npos; }));
}

TEST_F(PartOutsideCommandsTest, ExportWritesTheDrawingNamedInTheDialog)
{
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    tarnex::uitest::CModalDriver driver;
    // Copied out inside the callback, as the dialog may be gone when the title is checked.
    QString title;
    driver.Expect<tarnex::cad::ui::CExportDlg>(
        [&](tarnex::cad::ui::CExportDlg* d) {
            title = d->windowTitle();
            // The name is given without an extension; the dialog has to add it, which is why
            // drawing.dxf is looked for below.
            tarnex::uitest::ChooseFiles(d, QString::fromStdString(dir.path().string()), {QStringLiteral("drawing")});
        },
        "the export dialog");
    ASSERT_TRUE(frame->RunCommand(CPartFrame::kIdExportCadFile));
    EXPECT_TRUE(driver.WaitUntilMet());
    EXPECT_EQ(title, QStringLiteral("Export Drawing Name"));
    const fs::path drawing = dir / "drawing.dxf";
    ASSERT_TRUE(fs::exists(drawing));
    const std::string dump = Dump(drawing);
    EXPECT_NE(dump.find("OUTLINE"), std::string::npos) << dump.substr(0, 300);
}

TEST(ExportDlg, ANameWithoutExtensionGetsTheChosenTypes)
{
    using tarnex::cad::ui::CExportDlg;
    // The second type gives .dxf or .dwg depending on the last argument. An extension already
    // typed is kept in its own letter case, and a dot in a folder name, as in /a.b/part, is not
    // taken for one.
    EXPECT_EQ(CExportDlg::WithExtension(u"/a/part", 1, false), CString(u"/a/part.dxf"));
    EXPECT_EQ(CExportDlg::WithExtension(u"/a/part", 2, false), CString(u"/a/part.dxf"));
    EXPECT_EQ(CExportDlg::WithExtension(u"/a/part", 2, true), CString(u"/a/part.dwg"));
    EXPECT_EQ(CExportDlg::WithExtension(u"/a.b/part.DXF", 1, false), CString(u"/a.b/part.DXF"));
    EXPECT_EQ(CExportDlg::WithExtension(u"/a.b/part", 1, false), CString(u"/a.b/part.dxf"));
}

TEST_F(PartOutsideCommandsTest, ReconvertIsOfferedOnlyForANewerDrawingThatOpensAndSaysWhyNot)
{
    const fs::path drawing = dir / "bracket.dxf";
    // Written just now, so the file's time is close to the present; the cases below set the part's
    // recorded date before or after it.
    std::ofstream(drawing) << "0\nEOF\n";
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    CPart& p = frame->PartDocument().Part();
    struct Case {
        const char* name;
        CString cadFile;
        CTime date;
        bool opens;
        const char* reason; // empty: offered
    };
    const CTime now = CTime::GetCurrentTime();
    const CTime longAgo(0);
    // Apart from the missing file, the drawing is the same one. An hour (3600 seconds) ahead makes
    // it older than the recorded date; time 0 makes it newer. The last two cases differ in the
    // opens flag alone, so that flag must decide between them.
    const Case cases[] = {
        {"missing", CString((dir / "gone.dxf").string()), longAgo, true, "is not there"},
        {"older", CString(drawing.string()), CTime(now.GetTime() + 3600), true, "has not changed"},
        {"no window", CString(drawing.string()), longAgo, false, "do not open"},
        {"newer", CString(drawing.string()), longAgo, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.CadFile = c.cadFile;
        p.CadDate = c.date;
        // Refers to the case of this round, so it is set anew each time round the loop.
        tarnex::partedit::PartOutsideServices().Opens = [&c](const CString&) { return c.opens; };
        CString reason;
        EXPECT_EQ(frame->CanReconvert(&reason), *c.reason == 0);
        EXPECT_NE(reason.ToUtf8().find(c.reason), std::string::npos) << reason.ToUtf8();
    }
}
