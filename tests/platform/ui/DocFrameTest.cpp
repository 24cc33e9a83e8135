#include "platform/ui/DocFrame.h"

#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/StatusCodes.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/platform/ui/TestDocumentHost.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace tarnex;
using namespace tarnex::ui;
namespace fs = std::filesystem;

namespace {

// Questions answered from a queue (Cancel when it runs dry), each question and message kept.
class CQueuedAnswers : public CHeadlessInteraction {
public:
    std::deque<Answer> answers;
    std::vector<std::string> asked;
    std::vector<std::string> shown;
    Answer AskYesNoCancel(const CString& question, Answer) override
    {
        asked.push_back(question.ToUtf8());
        if (answers.empty())
            return Answer::cancel;
        const Answer next = answers.front();
        answers.pop_front();
        return next;
    }
    void ShowMessage(const CString& text, MessageKind) override { shown.push_back(text.ToUtf8()); }
};

class CTextDoc : public CDocumentBase {
public:
    CTextDoc() : CDocumentBase(194) {}
    std::string Text;
    void Type(const std::string& more)
    {
        Text += more;
        Change(1);
    }

protected:
    int ReadBytes(const std::string& bytes) override
    {
        Text = bytes;
        return kStatusSuccess;
    }
    int WriteBytes(std::string& bytes) const override
    {
        bytes = Text;
        return kStatusSuccess;
    }
};

// A view that answers Zoom In itself.
class CTextView : public QWidget, public ICommandTarget {
public:
    CTextView()
    {
        table.Add(kIdViewZoomIn, CString(u"Zoom In"), "zoom-in", [this] { ran.push_back("view zoom"); });
    }
    CCommandTable& Commands() override { return table; }
    CCommandTable table;
    std::vector<std::string> ran;
};

// A frame whose Save As answers from a list instead of a dialog, and that prints its text.
class CTextFrame : public CDocFrame {
public:
    CTextFrame(CTextDoc& doc, IDocumentHost& host) : CDocFrame(doc, host), doc_(doc)
    {
        view = new CTextView;
        SetView(view, view);
        commands_.Add(kIdViewZoomIn, CString(u"Zoom In"), "zoom-in", [this] { view->ran.push_back("frame zoom"); });
        commands_.Add(kIdViewZoomOut, CString(u"Zoom Out"), "zoom-out", [this] { view->ran.push_back("frame out"); });
    }
    std::optional<ui::PrintKind> PrintKind() const override { return ui::PrintKind::report; }
    bool CanPrint() const override { return printable; }
    bool PrintTo(QPrinter& printer) override
    {
        QPainter painter;
        if (!painter.begin(&printer))
            return false;
        painter.drawText(QPointF(100, 100), QString::fromStdString(doc_.Text));
        ++printed;
        return true;
    }

    CTextView* view = nullptr;
    std::deque<CString> savePaths;
    std::vector<CString> suggested;
    bool printable = true;
    int printed = 0;

protected:
    CString ChooseSavePath(const CString& suggestion) override
    {
        suggested.push_back(suggestion);
        if (savePaths.empty())
            return {};
        const CString next = savePaths.front();
        savePaths.pop_front();
        return next;
    }

private:
    CTextDoc& doc_;
};

std::string Slurp(const fs::path& path)
{
    std::string bytes;
    return ReadFileBytes(path.string(), bytes) == ReadResult::ok ? bytes : std::string("<missing>");
}

class DocFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tarnex::ui::test::EnsureApplication();
        area.resize(800, 600);
        area.show();
    }
    // A document of the file, with its frame in the area.
    CTextFrame* Open(const std::string& name, const std::string& text)
    {
        std::ofstream(dir / name) << text;
        doc = std::make_unique<CTextDoc>();
        EXPECT_EQ(doc->Load(CString((dir / name).string())), kStatusSuccess);
        return Show();
    }
    CTextFrame* Show()
    {
        auto* frame = new CTextFrame(*doc, host);
        area.addSubWindow(frame);
        frame->show();
        return frame;
    }

    // The application first: the area below is a widget.
    bool application = (tarnex::ui::test::EnsureApplication(), true);
    tarnex::test::TempFolder dir{"tarnex-docframe"};
    CQueuedAnswers answers;
    tarnex::ui::test::CTestDocumentHost host{answers};
    QMdiArea area;
    std::unique_ptr<CTextDoc> doc;
};

} // namespace

TEST_F(DocFrameTest, TheTitleCarriesAStarWhileTheDocumentIsModified)
{
    QPointer<CTextFrame> frame = Open("plate.rpt", "x");
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("plate.rpt"));
    doc->Type("y");
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("plate.rpt*"));
    EXPECT_TRUE(frame->RunCommand(kIdFileSave));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("plate.rpt"));
    EXPECT_EQ(Slurp(dir / "plate.rpt"), "xy");
    EXPECT_TRUE(answers.asked.empty());
    delete frame;
}

// Close of a modified document: Yes saves and closes, No closes and leaves the file, Cancel keeps
// the window and the "*". A Yes whose Save As is cancelled keeps the window too.
TEST_F(DocFrameTest, ClosingAModifiedDocumentAsksToSaveIt)
{
    struct Case {
        Answer answer;
        bool saved;
        bool closed;
    };
    for (const Case& c :
         {Case{Answer::yes, true, true}, Case{Answer::no, false, true}, Case{Answer::cancel, false, false}}) {
        QPointer<CTextFrame> frame = Open("a.rpt", "old");
        doc->Type(" new");
        answers.answers = {c.answer};
        answers.asked.clear();
        frame->RunCommand(kIdFileClose);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(answers.asked, std::vector<std::string>{"Save changes to a.rpt?"}) << int(c.answer);
        EXPECT_EQ(Slurp(dir / "a.rpt"), c.saved ? "old new" : "old") << int(c.answer);
        EXPECT_EQ(frame.isNull(), c.closed) << int(c.answer);
        if (frame) {
            EXPECT_EQ(frame->windowTitle(), QStringLiteral("a.rpt*"));
            EXPECT_FALSE(frame->IsClosing());
            delete frame;
        }
    }

    // A document without a file: Yes goes through Save As, which is cancelled.
    doc = std::make_unique<CTextDoc>();
    doc->SetTitle(CString(u"Report1"));
    QPointer<CTextFrame> unsaved = Show();
    doc->Type("text");
    answers.answers = {Answer::yes};
    EXPECT_FALSE(unsaved->close());
    EXPECT_FALSE(unsaved.isNull());
    EXPECT_EQ(unsaved->windowTitle(), QStringLiteral("Report1*"));
    delete unsaved;
}

// Save without a path is Save As: the kind's extension goes onto a bare name and the folder
// chosen is stored; the suggested name is the title with the extension.
TEST_F(DocFrameTest, SaveWithoutAPathSavesAsWithTheKindsExtensionAndFolder)
{
    doc = std::make_unique<CTextDoc>();
    doc->SetTitle(CString(u"Report1"));
    CTextFrame* frame = Show();
    CString storedFolder;
    frame->SetSaveAs({CString(u"Report (*.rpt)"), CString(u".rpt"), [] { return CString(); },
                      [&](const CString& folder) { storedFolder = folder; }});
    doc->Type("lines");
    frame->savePaths = {CString((dir / "first").string())};
    EXPECT_TRUE(frame->RunCommand(kIdFileSave));
    EXPECT_EQ(frame->suggested, std::vector<CString>{CString(u"Report1.rpt")});
    EXPECT_EQ(Slurp(dir / "first.rpt"), "lines");
    EXPECT_EQ(doc->Path(), CString((dir / "first.rpt").string()));
    EXPECT_EQ(storedFolder, CString(dir.path().string()));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("first.rpt"));

    // Save As a name that has an extension of its own keeps it; Cancel changes nothing.
    frame->savePaths = {CString((dir / "second.txt").string())};
    EXPECT_TRUE(frame->RunCommand(kIdFileSaveAs));
    EXPECT_EQ(Slurp(dir / "second.txt"), "lines");
    EXPECT_FALSE(frame->SaveDocumentAs());
    EXPECT_EQ(doc->Path(), CString((dir / "second.txt").string()));

    // A save that fails says so with the path and keeps the "*".
    fs::create_directory(dir / "taken.rpt");
    doc->Type("!");
    frame->savePaths = {CString((dir / "taken.rpt").string())};
    EXPECT_FALSE(frame->SaveDocumentAs());
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_NE(answers.shown[0].find((dir / "taken.rpt").string()), std::string::npos) << answers.shown[0];
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("second.txt*"));
    delete frame;
}

TEST_F(DocFrameTest, EmailSendsTheSavedFileAfterTheSaveQuestion)
{
    CTextFrame* frame = Open("mail.rpt", "a");
    const CString path((dir / "mail.rpt").string());
    EXPECT_TRUE(frame->RunCommand(kIdEmailFile));
    EXPECT_TRUE(answers.asked.empty()) << "an unmodified document is not asked for";
    doc->Type("b");
    answers.answers = {Answer::cancel, Answer::no, Answer::yes};
    frame->Email();
    frame->Email();
    EXPECT_EQ(Slurp(dir / "mail.rpt"), "a") << "No sends the file as it is on disk";
    frame->Email();
    EXPECT_EQ(Slurp(dir / "mail.rpt"), "ab");
    EXPECT_EQ(host.mailed, (std::vector<std::vector<CString>>{{path}, {path}, {path}}));
    delete frame;

    // Never saved: Yes goes to Save As; cancelled, nothing is sent.
    host.mailed.clear();
    doc = std::make_unique<CTextDoc>();
    frame = Show();
    doc->Type("c");
    answers.answers = {Answer::yes, Answer::no};
    frame->Email();
    frame->Email();
    EXPECT_TRUE(host.mailed.empty());
    delete frame;
}

// An id that the view and the frame both answer goes to the view; one only the frame answers
// goes to the frame; one nobody answers runs nothing.
TEST_F(DocFrameTest, CommandsGoToTheViewThenTheDocumentThenTheFrame)
{
    CTextFrame* frame = Open("route.rpt", "");
    EXPECT_TRUE(frame->RunCommand(kIdViewZoomIn));
    EXPECT_TRUE(frame->RunCommand(kIdViewZoomOut));
    EXPECT_FALSE(frame->RunCommand(kIdEditUndo));
    EXPECT_EQ(frame->view->ran, (std::vector<std::string>{"view zoom", "frame out"}));
    const std::vector<ICommandTarget*> chain = frame->CommandChain();
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[1], static_cast<ICommandTarget*>(doc.get()));
    // Print is enabled as the frame says.
    frame->printable = false;
    EXPECT_FALSE(frame->RunCommand(kIdFilePrint));
    delete frame;
}

// Print sets the kind's orientation again before Qt's dialog; printing goes into PrintTo on the
// host's printer, which pdftotext reads back.
TEST_F(DocFrameTest, PrintGoesThroughTheHostsPrinterIntoPrintTo)
{
    CTextFrame* frame = Open("print.rpt", "Sheet 1 of 3");
    QTimer::singleShot(50, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    frame->RunCommand(kIdFilePrint);
    EXPECT_EQ(host.prepared, std::vector<PrintKind>{PrintKind::report});
    EXPECT_EQ(frame->printed, 0) << "a cancelled print prints nothing";

    const std::string pdf = (dir / "print.pdf").string();
    host.Printer().setOutputFormat(QPrinter::PdfFormat);
    host.Printer().setOutputFileName(QString::fromStdString(pdf));
    ASSERT_TRUE(frame->PrintTo(host.Printer()));
    if (QProcess::execute(QStringLiteral("sh"),
                          {QStringLiteral("-c"), QStringLiteral("command -v pdftotext >/dev/null")}) != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QString::fromStdString(pdf), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(10000));
    EXPECT_NE(text.readAllStandardOutput().indexOf("Sheet 1 of 3"), -1);
    delete frame;
}

// A new window of a kind starts at the size the last one of its kind had.
TEST_F(DocFrameTest, TheSizeIsKeptPerKind)
{
    CTextFrame* first = Open("one.rpt", "");
    first->resize(333, 222);
    delete first;
    CTextFrame* second = Open("two.rpt", "");
    EXPECT_EQ(second->InitialSize(), QSize(333, 222));
    delete second;
}
