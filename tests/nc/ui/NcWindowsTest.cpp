#include "config/LaserReg.h"
#include "nc/editor/ColorNCDoc.h"
#include "nc/editor/NcEditorPlot.h"
#include "nc/editor/NcLineColours.h"
#include "nc/editor/PlotPaneModel.h"
#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/plot/PlotDoc.h"
#include "nc/ui/ColorNCView.h"
#include "nc/ui/NcWindows.h"
#include "nc/ui/PlotFrame.h"
#include "nc/ui/TimeDetailsDlg.h"
#include "platform/StringTable.h"
#include "platform/ui/Colours.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/QtText.h"
#include "tests/app/ui/MainWindowFixture.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <QGridLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace tarnex::nc::ui;
namespace fs = std::filesystem;

constexpr const char* kTwoSheets =
    "G20 G90\r\nN10 G00 X1 Y1\r\nG01 X5 Y1 F100\r\nM50\r\nG00 X2 Y2\r\nG01 X2 Y8\r\nM30\r\n";

std::string Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

class NcWindows : public tarnex::test::MainWindowFixture {
protected:
    template <class F> F* Active() { return dynamic_cast<F*>(Frame().ActiveFrame()); }
    CColorNCView* EditorView()
    {
        auto* frame = Active<tarnex::ui::CChildFrame>();
        return frame ? dynamic_cast<CColorNCView*>(frame->View()) : nullptr;
    }
    QString Text(QWidget* in, int id)
    {
        auto* w = in->findChild<QWidget*>(QStringLiteral("id%1").arg(id));
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->text();
        if (auto* b = qobject_cast<QPushButton*>(w))
            return b->text();
        return {};
    }
};

TEST_F(NcWindows, AProgramOpensColouredAndPlotsSheetBySheet)
{
    Write(dir / "job.cnc", kTwoSheets);
    ASSERT_TRUE(Frame().OpenDocumentFile(Str(dir / "job.cnc")));
    CColorNCView* view = EditorView();
    ASSERT_NE(view, nullptr);
    view->resize(400, 300);
    view->grab();
    ASSERT_GT(view->ColouredLines(), 0);
    // "N10" as a line number, "G00" as a G code.
    const QTextBlock line = view->document()->findBlockByNumber(1);
    const auto formats = line.layout()->formats();
    ASSERT_GE(formats.size(), 2);
    EXPECT_EQ(formats[0].format.foreground().color(), view->Colour(tarnex::nc::kNcLineNumber));
    EXPECT_EQ(formats[1].start, 4);
    EXPECT_EQ(formats[1].format.foreground().color(), view->Colour(tarnex::nc::kNcGCode));
    EXPECT_NE(view->Colour(tarnex::nc::kNcLineNumber), view->Colour(tarnex::nc::kNcGCode));

    QDir().mkpath(QStringLiteral("screenshots"));
    Active<tarnex::ui::CChildFrame>()->grab().save(QStringLiteral("screenshots/nc-editor.png"));
    EXPECT_EQ(Frame().Action(kIdPlotNc)->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    ASSERT_TRUE(Enabled(kIdPlotNc));
    ASSERT_TRUE(Frame().RunCommand(kIdPlotNc));
    auto* plot = Active<CPlotFrame>();
    ASSERT_NE(plot, nullptr);
    // Exit still ends the program while a plot window is the active one.
    EXPECT_TRUE(Enabled(tarnex::app::CMainFrame::kIdExit));
    EXPECT_EQ(Text(plot, 7089).trimmed(), QStringLiteral("1"));
    EXPECT_EQ(Text(plot, 7088).trimmed(), QStringLiteral("2"));
    EXPECT_EQ(Text(plot, 7079).trimmed(), QStringLiteral("1.4"));
    plot->Next();
    EXPECT_EQ(Text(plot, 7089).trimmed(), QStringLiteral("2"));
    EXPECT_EQ(Text(plot, 7081).trimmed(), QStringLiteral("6.0"));
    plot->Next();
    EXPECT_EQ(Text(plot, 7089).trimmed(), QStringLiteral("1"));
    plot->Prev();
    EXPECT_EQ(Text(plot, 7089).trimmed(), QStringLiteral("2"));
    plot->resize(900, 640);
    plot->PlotView()->ZoomExtents();
    plot->grab().save(QStringLiteral("screenshots/nc-plot.png"));
    plot->SetInchUnits(false);
    EXPECT_EQ(Text(plot, 7080), QStringLiteral("mm."));
    EXPECT_EQ(Text(plot, 7081).trimmed(), QStringLiteral("152"));

    tarnex::uitest::CModalDriver driver;
    int rows = 0;
    driver.Expect<CTimeDetailsDlg>(
        [&](CTimeDetailsDlg* d) {
            rows = d->findChild<QGridLayout*>()->rowCount();
            EXPECT_FALSE(Text(d, 7133).isEmpty());
            d->grab().save(QStringLiteral("screenshots/nc-plot-details.png"));
            d->accept();
        },
        "details");
    plot->ShowDetails();
    ASSERT_TRUE(driver.WaitUntilMet());
    EXPECT_EQ(rows, 13);

    // The current sheet as a drawing, in millimetres as the window shows them.
    ASSERT_TRUE(plot->ExportCad(Str(dir / "x.dxf")));
    const std::string dxf = Slurp(dir / "x.dxf");
    EXPECT_NE(dxf.find("203.2"), std::string::npos);

    // The orientation printed with is the plots' next one.
    Config().RememberPrintOrientation = 1;
    Frame().SetPrintLandscape(true);
    Frame().PrintDone(tarnex::ui::PrintKind::plot);
    Frame().SetPrintLandscape(false);
    Frame().PreparePrint(tarnex::ui::PrintKind::plot);
    EXPECT_TRUE(Frame().IsPrintLandscape());
    // File Print reaches the frame's printout, not the view's bare picture.
    for (tarnex::ICommandTarget* target : plot->CommandChain())
        if (target->Commands().Has(tarnex::ui::kIdFilePrint)) {
            EXPECT_EQ(target, static_cast<tarnex::ICommandTarget*>(plot));
            break;
        }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((dir / "plot.pdf").string()));
    ASSERT_TRUE(plot->PrintTo(printer));
    if (!Shell("command -v pdftotext").empty()) {
        // The page's text with each run of blanks as one: the PDF keeps positions, not blanks.
        std::string text;
        for (char c : Shell("pdftotext '" + (dir / "plot.pdf").string() + "' -"))
            if (!(c == ' ' && !text.empty() && text.back() == ' '))
                text += c;
        EXPECT_NE(text.find("Rapid Distance:"), std::string::npos);
        EXPECT_NE(text.find("Sheet: 1 of 2"), std::string::npos) << text;
        EXPECT_NE(text.find("Sheet: 2 of 2"), std::string::npos);
        EXPECT_NE(text.find("Configuration: Sample"), std::string::npos);
    }
    if (!Shell("command -v qpdf").empty()) {
        EXPECT_EQ(std::system(("qpdf --check '" + (dir / "plot.pdf").string() + "' >/dev/null").c_str()), 0);
    }
}

// With "Print parameter libraries" on, the library the sheets name prints after them, once however
// many sheets name it.
TEST_F(NcWindows, ThePrintoutAddsEachLibraryOnceAfterTheSheets)
{
    if (Shell("command -v pdftotext").empty())
        GTEST_SKIP() << "pdftotext missing";
    // The pages of the program's plot printed, as text; pages end with a form feed.
    const auto printed = [&](const char* name, const std::string& secondSheet, bool libraries) {
        Write(dir / name, "G20 G90\r\nG89 P fiber.lib\r\nG00 X1 Y1\r\nG01 X5 Y1 F100\r\nM50\r\n" + secondSheet +
                              "G00 X2 Y2\r\nG01 X2 Y8\r\nM30\r\n");
        EXPECT_TRUE(Frame().OpenDocumentFile(Str(dir / name)));
        EXPECT_TRUE(Frame().RunCommand(kIdPlotNc));
        auto* plot = Active<CPlotFrame>();
        if (!plot)
            return std::string();
        EXPECT_EQ(plot->PlotDocument().Plot().sheets.size(), 2u);
        CPlotFrame::PrintLibraries() = libraries;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString((dir / "libs.pdf").string()));
        EXPECT_TRUE(plot->PrintTo(printer));
        CPlotFrame::PrintLibraries() = false;
        return Shell("pdftotext '" + (dir / "libs.pdf").string() + "' -");
    };
    const auto pages = [](const std::string& text) { return std::count(text.begin(), text.end(), '\f'); };
    EXPECT_EQ(pages(printed("plain.cnc", "G89 P FIBER.LIB\r\n", false)), 2);
    const std::string both = printed("both.cnc", "G89 P FIBER.LIB\r\n", true);
    const std::string first = printed("first.cnc", "", true);
    EXPECT_GT(pages(both), 2);
    EXPECT_EQ(pages(both), pages(first));
    // The second sheet's page is the last with a sheet header; the library follows it.
    const size_t afterSheets = both.find('\f', both.rfind("Sheet:"));
    ASSERT_NE(afterSheets, std::string::npos);
    EXPECT_NE(both.find("fiber.lib", afterSheets), std::string::npos) << both.substr(afterSheets);
}

// A long plot shows its progress; Stop opens no plot window.
TEST_F(NcWindows, StopOpensNoPlot)
{
    std::string program = "G20 G90\r\n";
    for (int i = 0; i < 10000; ++i)
        program += i % 2 ? "G00 X1 Y1\r\n" : "G00 X2 Y2\r\n";
    Write(dir / "long.cnc", program + "M30\r\n");
    ASSERT_TRUE(Frame().OpenDocumentFile(Str(dir / "long.cnc")));
    answers.RequestStop();
    ASSERT_TRUE(Frame().RunCommand(kIdPlotNc));
    EXPECT_EQ(Active<CPlotFrame>(), nullptr);
    ASSERT_FALSE(answers.Progress().empty());
    EXPECT_EQ(answers.Progress()[0], CString(u"Plotting long.cnc"));
    EXPECT_TRUE(answers.Messages().empty());
}

// A long program shows its first screens at once and takes the rest between events, read-only
// meanwhile; saving, a command or going to a line takes the rest first, and the whole program is
// then in the editor, unmodified, with nothing to undo.
TEST_F(NcWindows, ALongProgramOpensInPiecesAndWhatNeedsItAllWaitsForTheRest)
{
    std::string program;
    constexpr int kLines = 25003;
    for (int i = 0; i < kLines; ++i)
        program += "N" + std::to_string(i) + " G01 X" + std::to_string(i % 97) + " Y1\r\n";
    const QString whole = QString::fromStdString(program).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    enum class Then { events, save, command, goToLine };
    for (const Then then : {Then::events, Then::save, Then::command, Then::goToLine}) {
        SCOPED_TRACE(int(then));
        const fs::path file = dir / ("long" + std::to_string(int(then)) + ".cnc");
        Write(file, program);
        ASSERT_TRUE(Frame().OpenDocumentFile(Str(file)));
        auto* frame = Active<tarnex::ui::CChildFrame>();
        CColorNCView* view = EditorView();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->Loading());
        EXPECT_LT(view->document()->blockCount(), kLines);
        EXPECT_TRUE(view->isReadOnly());
        switch (then) {
        case Then::events:
            for (int i = 0; i < 100 && view->Loading(); ++i)
                QApplication::processEvents();
            break;
        case Then::save:
            EXPECT_TRUE(frame->SaveDocument());
            EXPECT_EQ(Slurp(file), program);
            break;
        case Then::command:
            // Find Next finds a line of the rest.
            view->FindSettings().What = CString::FromUtf8("N" + std::to_string(kLines - 1) + " ");
            ASSERT_TRUE(Frame().RunCommand(tarnex::kIdEditRepeat));
            EXPECT_EQ(view->textCursor().blockNumber(), kLines - 1);
            break;
        case Then::goToLine:
            view->GoToLine(kLines - 2);
            EXPECT_EQ(view->textCursor().blockNumber(), kLines - 2);
            break;
        }
        EXPECT_FALSE(view->Loading());
        EXPECT_EQ(view->toPlainText(), whole);
        EXPECT_FALSE(view->isReadOnly());
        EXPECT_FALSE(view->document()->isUndoAvailable());
        EXPECT_FALSE(frame->Document().IsModified());
        EXPECT_TRUE(frame->close());
    }
}

TEST_F(NcWindows, ANeverSavedProgramAsksBeforeItPlots)
{
    ASSERT_TRUE(Frame().Files().New(tarnex::nc::kNcProgramTemplateId));
    CColorNCView* view = EditorView();
    ASSERT_NE(view, nullptr);
    view->setPlainText(QStringLiteral("G00 X1 Y1\nM30\n"));
    answers.AnswerYesNo(false);
    const size_t frames = Frame().Frames().size();
    ASSERT_TRUE(Frame().RunCommand(kIdPlotNc));
    ASSERT_FALSE(answers.Questions().empty());
    EXPECT_EQ(answers.Questions().back(), CString(tarnex::StringTableText(tarnex::nc::kAskSaveBeforePlot)));
    EXPECT_EQ(Frame().Frames().size(), frames);
    EXPECT_EQ(Active<CPlotFrame>(), nullptr);
}

// An interpreter error in a called program opens that program with the caret on the failing line.
// An error opens the program it is in at its line, and over it the plot of the moves read before
// it, which says where it stopped and marks the point the program had reached; the message names
// the line.
TEST_F(NcWindows, AnErrorInASubprogramOpensItAtItsLine)
{
    Write(dir / "100", "G01 X1 Y0 F100\nG01 X1 Y1\nG00 X3 Y3\nG01 X4 Y3\nG01 X2 Y0\nG74 X1\nM99\n");
    Write(dir / "main.cnc", "G20 G90\nM98 P100\nM30\n");
    ASSERT_TRUE(Frame().OpenDocumentFile(Str(dir / "main.cnc")));
    ASSERT_TRUE(Frame().RunCommand(kIdPlotNc));
    ASSERT_EQ(answers.Messages().size(), 1u);
    EXPECT_GE(answers.Messages()[0].Text.Find(u"Line 6 of 100: G74 X1"), 0) << answers.Messages()[0].Text.ToUtf8();
    CPlotFrame* plot = Active<CPlotFrame>();
    ASSERT_NE(plot, nullptr);
    EXPECT_FALSE(plot->PlotDocument().Plot().sheets[0]->moves.empty());
    auto* note = plot->findChild<QLabel*>(QStringLiteral("cutShort"));
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isHidden());
    EXPECT_TRUE(note->text().contains(QStringLiteral("Line 6 of 100: G74 X1"))) << note->text().toStdString();
    plot->resize(900, 640);
    QApplication::processEvents();
    plot->grab().save(QStringLiteral("screenshots/nc-plot-stopped.png"));
    // The program behind it, at the line.
    ASSERT_TRUE(Frame().OpenDocumentFile(Str(dir / "100")));
    CColorNCView* view = EditorView();
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<tarnex::nc::CColorNCDoc*>(&Active<tarnex::ui::CChildFrame>()->Document());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Path(), Str(dir / "100"));
    EXPECT_EQ(view->textCursor().blockNumber(), 5);
}

// A program from another shop selects libraries this configuration has not: the plot opens with
// every move, and its note names them.
TEST_F(NcWindows, AProgramFromAnotherShopPlotsWithoutItsLibraries)
{
    Write(dir / "shop.cnc", "G20 G90\nG89 P MS-3\nG00 X1 Y1\nG84\nG01 X5 Y1 F100\nX5 Y4\nX1 Y4\nX1 Y1\nM35\n"
                            "G89 P WELD-1\nG00 X6 Y1\nG84\nG01 X8 Y1\nG03 X8 Y3 I0 J1\nM35\nM30\n");
    ASSERT_TRUE(Frame().OpenDocumentFile(Str(dir / "shop.cnc")));
    ASSERT_TRUE(Frame().RunCommand(kIdPlotNc));
    EXPECT_TRUE(answers.Messages().empty());
    CPlotFrame* plot = Active<CPlotFrame>();
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->PlotDocument().Plot().sheets[0]->moves.size(), 8u);
    auto* note = plot->findChild<QLabel*>(QStringLiteral("cutShort"));
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isHidden());
    EXPECT_TRUE(note->text().contains(QStringLiteral("MS-3, WELD-1"))) << note->text().toStdString();
    plot->resize(900, 640);
    QApplication::processEvents();
    plot->grab().save(QStringLiteral("screenshots/nc-plot-without-libraries.png"));
}

TEST_F(NcWindows, SavingKeepsTheFilesBytesAndSaysWhenItFails)
{
    const std::string original = "O1000 (\xB0 PLATE)\r\nG00 X1\r\nM30\r\n";
    Write(dir / "keep.cnc", original);
    ASSERT_TRUE(Frame().OpenDocumentFile(Str(dir / "keep.cnc")));
    auto* frame = Active<tarnex::ui::CChildFrame>();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->SaveDocument());
    EXPECT_EQ(Slurp(dir / "keep.cnc"), original);
    CColorNCView* view = EditorView();
    QTextCursor cursor(view->document()->findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral(" Y2"));
    EXPECT_TRUE(frame->Document().IsModified());
    EXPECT_TRUE(frame->windowTitle().contains(QLatin1Char('*')));
    EXPECT_TRUE(frame->SaveDocument());
    EXPECT_EQ(Slurp(dir / "keep.cnc"), "O1000 (\xB0 PLATE)\r\nG00 X1 Y2\r\nM30\r\n");
    EXPECT_FALSE(frame->windowTitle().contains(QLatin1Char('*')));

    // Into a folder that cannot be written: a message, and the window stays modified. Root writes
    // into any folder, so there the folder gives way to a file of its name.
    fs::create_directory(dir / "locked");
    Write(dir / "locked" / "p.cnc", original);
    ASSERT_TRUE(Frame().OpenDocumentFile(Str(dir / "locked" / "p.cnc")));
    auto* locked = Active<tarnex::ui::CChildFrame>();
    QTextCursor edit(EditorView()->document());
    edit.insertText(QStringLiteral("%\n"));
    const bool root = geteuid() == 0;
    if (root) {
        fs::remove_all(dir / "locked");
        Write(dir / "locked", "");
    } else {
        fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    }
    const size_t before = answers.Messages().size();
    const bool saved = locked->SaveDocument();
    if (!root) {
        fs::permissions(dir / "locked", fs::perms::owner_all);
        EXPECT_EQ(Slurp(dir / "locked" / "p.cnc"), original);
    }
    EXPECT_FALSE(saved);
    EXPECT_GT(answers.Messages().size(), before);
    EXPECT_TRUE(locked->windowTitle().contains(QLatin1Char('*')));
    EXPECT_TRUE(locked->Document().IsModified());
}

} // namespace

namespace {

// An `xdg-email` first on PATH that writes each argument it gets on a line of a file.
class FakeMail {
public:
    explicit FakeMail(const fs::path& folder) : bin_(folder / "bin"), oldPath_(qgetenv("PATH"))
    {
        fs::create_directories(bin_);
        const fs::path script = bin_ / "xdg-email";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << Calls().string()
                              << "'; done\n";
        fs::permissions(script, fs::perms::owner_all);
        qputenv("PATH", QByteArray::fromStdString(bin_.string()) + ":" + oldPath_);
    }
    ~FakeMail() { qputenv("PATH", oldPath_); }
    FakeMail(const FakeMail&) = delete;
    FakeMail& operator=(const FakeMail&) = delete;
    fs::path Calls() const { return bin_ / "calls"; }

private:
    fs::path bin_;
    QByteArray oldPath_;
};

} // namespace

// E-mail of a program asks to save its changes first: a never-saved program answered No has no
// file to attach and sends nothing; a saved one answered Yes is saved and attached once.
TEST_F(NcWindows, EmailAsksToSaveFirstAndAttachesTheProgram)
{
    FakeMail mail(dir.path());
    ASSERT_TRUE(Frame().Files().New(tarnex::nc::kNcProgramTemplateId));
    ASSERT_NE(EditorView(), nullptr);
    EditorView()->insertPlainText(QStringLiteral("G00 X1 Y1\nM30\n"));
    answers.AnswerYesNo(false);
    const size_t asked = answers.Questions().size();
    ASSERT_TRUE(Frame().RunCommand(tarnex::kIdEmailFile));
    ASSERT_GT(answers.Questions().size(), asked);
    EXPECT_EQ(answers.Questions().back().Left(13), CString(u"Save changes "));
    EXPECT_FALSE(fs::exists(mail.Calls())) << "nothing was sent";

    Write(dir / "mail.cnc", kTwoSheets);
    ASSERT_TRUE(Frame().OpenDocumentFile(Str(dir / "mail.cnc")));
    ASSERT_NE(EditorView(), nullptr);
    EditorView()->appendPlainText(QStringLiteral("(EDITED)"));
    answers.AnswerYesNo(true);
    ASSERT_TRUE(Frame().RunCommand(tarnex::kIdEmailFile));
    EXPECT_NE(Slurp(dir / "mail.cnc").find("(EDITED)"), std::string::npos) << "saved before it is sent";
    const std::string calls = Slurp(mail.Calls());
    size_t attaches = 0;
    for (size_t at = calls.find("--attach"); at != std::string::npos; at = calls.find("--attach", at + 1))
        ++attaches;
    EXPECT_EQ(attaches, 1u) << calls;
    EXPECT_NE(calls.find("mail.cnc"), std::string::npos) << calls;
}

namespace {

// A drop of a file's address on the program's view, as a file manager makes it.
void DropFile(QWidget* target, const fs::path& file)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// A program with the kerf's compensation, plotted without it: the window shows its moves first and
// no figure until it has run the program with the compensation, after its first paint or when the
// details or the printout need them; then they are those of the plot that takes them at once.
TEST_F(NcWindows, ThePlotShowsItsMovesFirstAndItsFiguresOnceTaken)
{
    Config().MachineType = 12;
    Config().PlotIgnoresCutterComp = 1;
    Write(dir / "job.cnc", "G20 G90\r\nG89 D1 Q1000 T1000 K0.02\r\nG00 X0 Y0\r\nG41\r\nG84\r\nG01 X2 Y0 F100\r\n"
                           "G03 X2 Y2 I0 J1\r\nG40\r\nM35\r\nG00 X5 Y5\r\nM30\r\n");
    std::unique_ptr<tarnex::nc::CPlotDoc> atOnce;
    tarnex::nc::CNcPlotError error;
    ASSERT_EQ(tarnex::nc::CNcEditorPlot::Run(Str(dir / "job.cnc"), atOnce, error), tarnex::nc::kEndOfProgram);
    enum class Then { paint, details, print };
    for (const Then then : {Then::paint, Then::details, Then::print}) {
        SCOPED_TRACE(int(then));
        ASSERT_TRUE(Frame().OpenDocumentFile(Str(dir / "job.cnc")));
        ASSERT_TRUE(Frame().RunCommand(kIdPlotNc));
        auto* plot = Active<CPlotFrame>();
        ASSERT_NE(plot, nullptr);
        ASSERT_TRUE(plot->PlotDocument().Plot().FiguresPending());
        EXPECT_EQ(Text(plot, tarnex::nc::CPlotPaneModel::kContourValue), QString());
        EXPECT_EQ(Text(plot, CPlotFrame::kIdDetails), QString());
        tarnex::uitest::CModalDriver driver;
        switch (then) {
        case Then::paint:
            plot->PlotView()->grab();
            QApplication::processEvents();
            break;
        case Then::details:
            driver.Expect<CTimeDetailsDlg>([](CTimeDetailsDlg* d) { d->accept(); }, "details");
            plot->ShowDetails();
            ASSERT_TRUE(driver.WaitUntilMet());
            break;
        case Then::print: {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString((dir / "plot.pdf").string()));
            ASSERT_TRUE(plot->PrintTo(printer));
            break;
        }
        }
        EXPECT_FALSE(plot->PlotDocument().Plot().FiguresPending());
        const tarnex::nc::CPlotPaneModel expected(*atOnce);
        const bool inch = plot->InchUnits();
        EXPECT_EQ(Text(plot, tarnex::nc::CPlotPaneModel::kRapidValue), tarnex::Q(expected.RapidText(inch)));
        EXPECT_EQ(Text(plot, tarnex::nc::CPlotPaneModel::kContourValue), tarnex::Q(expected.ContourText(inch)));
        EXPECT_EQ(Text(plot, CPlotFrame::kIdDetails), tarnex::Q(expected.DetailsCaption()));
        EXPECT_FALSE(expected.ContourText(inch).IsEmpty());
        EXPECT_TRUE(plot->close());
    }
}

} // namespace

// A part dropped on the editor opens in its own window; the program takes no file address, so
// there is nothing to undo and nothing to save.
TEST_F(NcWindows, ADroppedFileOpensAndLeavesTheProgramAsItWas)
{
    Write(dir / "job.cnc", kTwoSheets);
    Write(dir / "other.cnc", "G20\r\nM30\r\n");
    ASSERT_TRUE(Frame().OpenDocumentFile(Str(dir / "job.cnc")));
    CColorNCView* view = EditorView();
    ASSERT_NE(view, nullptr);
    const QString before = view->toPlainText();
    DropFile(view->viewport(), dir / "other.cnc");
    QApplication::processEvents();
    EXPECT_NE(Frame().FindDocument(Str(dir / "other.cnc")), nullptr);
    auto* job = dynamic_cast<tarnex::nc::CColorNCDoc*>(Frame().FindDocument(Str(dir / "job.cnc")));
    ASSERT_NE(job, nullptr);
    EXPECT_FALSE(job->IsModified());
    EXPECT_EQ(view->toPlainText(), before);
    EXPECT_FALSE(view->document()->isUndoAvailable());
}

// The Edit menu follows the editor: Undo once something was typed, Cut and Copy with a
// selection, Paste with text on the clipboard; each runs on the program.
TEST_F(NcWindows, TheEditMenuFollowsTheEditor)
{
    Write(dir / "job.cnc", kTwoSheets);
    ASSERT_TRUE(Frame().OpenDocumentFile(Str(dir / "job.cnc")));
    CColorNCView* view = EditorView();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    EXPECT_FALSE(Enabled(tarnex::app::CMainFrame::kIdUndo));
    EXPECT_FALSE(Enabled(tarnex::app::CMainFrame::kIdCopy));
    EXPECT_FALSE(Enabled(tarnex::app::CMainFrame::kIdCut));
    view->moveCursor(QTextCursor::Start);
    view->moveCursor(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    ASSERT_EQ(view->textCursor().selectedText(), QStringLiteral("G20 G90"));
    EXPECT_TRUE(Enabled(tarnex::app::CMainFrame::kIdCopy));
    EXPECT_TRUE(Enabled(tarnex::app::CMainFrame::kIdCut));
    Frame().Action(tarnex::app::CMainFrame::kIdCut)->trigger();
    EXPECT_TRUE(view->toPlainText().startsWith(QStringLiteral("\nN10")));
    EXPECT_TRUE(Enabled(tarnex::app::CMainFrame::kIdUndo));
    EXPECT_TRUE(Enabled(tarnex::app::CMainFrame::kIdPaste));
    Frame().Action(tarnex::app::CMainFrame::kIdUndo)->trigger();
    EXPECT_TRUE(view->toPlainText().startsWith(QStringLiteral("G20 G90\nN10")));
}

// Find selects each G01 in turn, Find Next goes on round the end, a text that is nowhere is said;
// Replace All changes every one in a single step of Undo.
TEST_F(NcWindows, FindFindNextAndReplaceWorkOnTheProgram)
{
    Write(dir / "job.cnc", kTwoSheets);
    ASSERT_TRUE(Frame().OpenDocumentFile(Str(dir / "job.cnc")));
    CColorNCView* view = EditorView();
    ASSERT_NE(view, nullptr);
    const auto lineOf = [view] { return view->textCursor().blockNumber(); };
    using tarnex::ui::CFindReplaceDlg;
    {
        tarnex::uitest::CModalDriver driver;
        driver.Expect<CFindReplaceDlg>(
            [&](CFindReplaceDlg* d) {
                tarnex::uitest::TypeInto(tarnex::uitest::Find(d, CFindReplaceDlg::kIdFindWhat), QStringLiteral("g01"));
                tarnex::uitest::Click(tarnex::uitest::Find(d, CFindReplaceDlg::kIdFindNext));
                EXPECT_EQ(view->textCursor().selectedText(), QStringLiteral("G01"));
                EXPECT_EQ(lineOf(), 2);
                d->reject();
            },
            "Find");
        Frame().Action(tarnex::app::CMainFrame::kIdFind)->trigger();
        ASSERT_TRUE(driver.WaitUntilMet());
    }
    Frame().Action(tarnex::app::CMainFrame::kIdFindNext)->trigger();
    EXPECT_EQ(lineOf(), 5);
    Frame().Action(tarnex::app::CMainFrame::kIdFindNext)->trigger();
    EXPECT_EQ(lineOf(), 2);
    EXPECT_TRUE(answers.MessageTexts().empty());

    const QString before = view->toPlainText();
    {
        tarnex::uitest::CModalDriver driver;
        driver.Expect<CFindReplaceDlg>(
            [&](CFindReplaceDlg* d) {
                tarnex::uitest::TypeInto(tarnex::uitest::Find(d, CFindReplaceDlg::kIdFindWhat), QStringLiteral("G01"));
                tarnex::uitest::TypeInto(tarnex::uitest::Find(d, CFindReplaceDlg::kIdReplaceWith),
                                         QStringLiteral("G1"));
                tarnex::uitest::Click(tarnex::uitest::Find(d, CFindReplaceDlg::kIdReplaceAll));
                tarnex::uitest::Click(tarnex::uitest::Find(d, CFindReplaceDlg::kIdFindNext));
                d->reject();
            },
            "Replace");
        Frame().Action(tarnex::app::CMainFrame::kIdReplace)->trigger();
        ASSERT_TRUE(driver.WaitUntilMet());
    }
    EXPECT_FALSE(view->toPlainText().contains(QStringLiteral("G01")));
    EXPECT_EQ(view->toPlainText().count(QStringLiteral("G1 X")), 2);
    ASSERT_EQ(answers.MessageTexts().size(), 1u);
    EXPECT_EQ(answers.MessageTexts()[0], "Cannot find \"G01\".");
    Frame().Action(tarnex::app::CMainFrame::kIdUndo)->trigger();
    EXPECT_EQ(view->toPlainText(), before);
}

// The editor opens wide enough for a program's lines, inside the document area.
TEST_F(NcWindows, TheEditorOpensWideInsideTheDocumentArea)
{
    Frame().resize(1280, 800);
    Write(dir / "job.cnc", kTwoSheets);
    ASSERT_TRUE(Frame().OpenDocumentFile(Str(dir / "job.cnc")));
    auto* frame = Active<tarnex::ui::CChildFrame>();
    ASSERT_NE(frame, nullptr);
    EXPECT_GE(frame->width(), 600);
    EXPECT_GE(frame->height(), 400);
    ASSERT_NE(frame->mdiArea(), nullptr);
    EXPECT_TRUE(frame->mdiArea()->viewport()->rect().contains(frame->geometry()));
}

// The plot shows the sheet the program names around its moves, and a sheet the program does not
// name is not made up.
TEST_F(NcWindows, ThePlotDrawsTheSheetTheProgramNames)
{
    Write(dir / "job.cnc", "G20 G90\r\n( Sheet name = 12.000 in. x 10.000 in. )\r\nM50\r\nG00 X2 Y2\r\n"
                           "G01 X8 Y2 F100\r\nG01 X8 Y7\r\nM50\r\nG00 X3 Y3\r\nG01 X5 Y3\r\nM30\r\n");
    ASSERT_TRUE(Frame().OpenDocumentFile(Str(dir / "job.cnc")));
    ASSERT_TRUE(Frame().RunCommand(kIdPlotNc));
    auto* plot = Active<CPlotFrame>();
    ASSERT_NE(plot, nullptr);
    plot->resize(900, 640);
    plot->show();
    CPlotView& view = *plot->PlotView();
    view.ZoomExtents();
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    view.GetOrigin(minX, minY);
    view.GetFarCorner(maxX, maxY);
    EXPECT_DOUBLE_EQ(minX, 0);
    EXPECT_DOUBLE_EQ(minY, 0);
    EXPECT_DOUBLE_EQ(maxX, 12);
    EXPECT_DOUBLE_EQ(maxY, 10);
    // Whether the colour shows at the model point, to a pixel either way.
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    {
        QPainter painter(&image);
        view.Render(painter, image.rect());
    }
    const auto shows = [&](double x, double y, const QColor& colour) {
        const QPoint at = view.ToDevice(view.Mapping().ToLogical(x, y)).toPoint();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.rect().contains(at + QPoint(dx, dy)) && QColor(image.pixel(at + QPoint(dx, dy))) == colour)
                    return true;
        return false;
    };
    // The middle of the sheet's top and right edges, where no move runs, and its middle.
    const QColor outline = tarnex::ui::ToQColor(Settings().GetColor(u"NC File Plot", CString(), 1));
    ASSERT_NE(outline, tarnex::ui::ToQColor(view.GetBackColor()));
    EXPECT_TRUE(shows(6, 10, outline));
    EXPECT_TRUE(shows(12, 5, outline));
    EXPECT_FALSE(shows(6, 5, outline));
    QDir().mkpath(QStringLiteral("screenshots"));
    plot->grab().save(QStringLiteral("screenshots/nc-plot-sheet.png"));
    // The second sheet names none: its moves alone.
    plot->Next();
    view.GetFarCorner(maxX, maxY);
    EXPECT_LT(maxY, 9);
}
