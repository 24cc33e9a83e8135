/*
 * Opens text and XML reports in the main window and checks how they are shown, edited, saved,
 * mailed, printed, closed and sized. Text tests start with OpenText, which copies the sample into
 * the test's own folder so that saving leaves the test data alone, and edit through TypeAt. They
 * then compare the window title, where a star marks unsaved changes, with the raw bytes on disk.
 * Replies to questions go into the base fixture's `answers` before the call that asks them, and
 * mail is recorded in the fixture's `mail`.
 */
#include "app/ui/ReportViewers.h"

#include "platform/FileIO.h"
#include "platform/ui/DesktopServices.h"
#include "tests/app/ui/MainWindowFixture.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ShellCommand.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tarnex::app::CHtmlReportFrame;
using tarnex::app::CMainFrame;
using tarnex::app::CReportFrame;

const fs::path kReports = fs::path(TARNEX_TEST_DATA) / "reports";
// The style sheets come from data/reports, two levels above the test data, while the sample
// reports come from the test data itself.
const fs::path kSheets = fs::path(TARNEX_TEST_DATA) / ".." / ".." / "data" / "reports";

// Reads the file raw, so that tests can compare encodings and line ends. A failed read is recorded
// against the path but does not stop the test; the caller goes on with whatever `bytes` then
// holds.
std::string Bytes(const fs::path& path)
{
    std::string bytes;
    EXPECT_EQ(tarnex::ReadFileBytes(path.string(), bytes), tarnex::ReadResult::ok) << path;
    return bytes;
}

class ReportWindowsTest : public tarnex::test::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The frame gets the address of the fixture's member, so what it sends lands in mail.sent.
        // The base SetUp has to run first, as the frame comes from the base.
        Frame().SetMailService(&mail);
    }

    // The report copied into the test's folder, with `more` after its last line, and opened.
    CReportFrame* OpenText(const std::string& more = {})
    {
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before it is opened below. Binary mode keeps the sample's bytes and the caller's "\r\n"
        // as they are.
        std::ofstream(report, std::ios::binary) << Bytes(kReports / "sample.rpt") << more;
        EXPECT_TRUE(Frame().OpenDocumentFile(Str(report)));
        // Null when the active window is not a text report, which is why callers assert on the
        // result before they use it.
        return dynamic_cast<CReportFrame*>(Frame().ActiveFrame());
    }
    // Types at the start of the line, as the user does.
    static void TypeAt(CReportFrame& frame, int line, const QString& text)
    {
        QPlainTextEdit* view = frame.View();
        QTextCursor cursor(view->document()->findBlockByNumber(line));
        view->setTextCursor(cursor);
        view->setFocus();
        // Key by key, with the character each key gives, as a keyboard of any layout types it.
        for (const QChar ch : text) {
            // The view takes the character from the event's text, as the key code says nothing.
            // sendEvent delivers before it returns, so the event can live on the stack.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(view, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(view, &release);
        }
    }
    // Does nothing unless TARNEX_SCREENSHOTS is set, and a picture that cannot be saved does not
    // fail the test.
    void Shoot(QWidget& window, const char* name)
    {
        if (const char* shots = std::getenv("TARNEX_SCREENSHOTS")) {
            fs::create_directories(fs::path(shots) / "app");
            window.grab().save(QString::fromStdString((fs::path(shots) / "app" / name).string()));
        }
    }

    // Records each call as one entry holding its list of files, so that a test can tell one
    // message with two files from two messages. It reports success each time.
    struct Mail : tarnex::ui::IMailService {
        bool SendFiles(const std::vector<CString>& paths) override
        {
            sent.push_back(paths);
            return true;
        }
        std::vector<std::vector<CString>> sent;
    } mail;
    // Initialised while the fixture is constructed, before SetUp runs, so the base has to have set
    // `dir` by then.
    fs::path report = dir / "job1.rpt";
};

TEST_F(ReportWindowsTest, ATextReportIsEditedAndSavedInItsOwnEncoding)
{
    CReportFrame* frame = OpenText();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("job1.rpt"));
    EXPECT_TRUE(QFontInfo(frame->View()->font()).fixedPitch());
    EXPECT_TRUE(frame->View()->toPlainText().contains(QStringLiteral("Tr\u00e4ger.prt")));
    EXPECT_TRUE(Enabled(CMainFrame::kIdSave));
    EXPECT_TRUE(Enabled(CMainFrame::kIdPrint));

    // The ü goes in front of "Program Name" on the third line; the byte search after the save
    // looks for it there.
    TypeAt(*frame, 2, QStringLiteral("\u00fc"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("job1.rpt*"));
    EXPECT_TRUE(Enabled(CMainFrame::kIdUndo));
    ASSERT_TRUE(Frame().RunCommand(CMainFrame::kIdSave));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("job1.rpt"));
    const std::string bytes = Bytes(report);
    // In Windows-1252 ü is the single byte FC. The line ends on both sides show that "\r\n" also
    // survived the edit and the save. The escape stops at the P, which is no hex digit.
    EXPECT_NE(bytes.find("\r\n\xFCProgram Name: TEMP/job1.cnc\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("Tr\xE4ger"), std::string::npos);
    // UTF-8 would write ä as C3 A4 and ü as C3 BC, so a file without C3 was not converted.
    EXPECT_EQ(bytes.find('\xC3'), std::string::npos);
    Shoot(*frame, "report-offscreen.png");
    EXPECT_TRUE(answers.Messages().empty());
}

// Omega has no code in Windows-1252, so the save asks first. No leaves the file, the star and the
// unsaved text as they were; yes stores the report as UTF-8.
TEST_F(ReportWindowsTest, ACharacterWindows1252LacksIsKeptOnlyAsUtf8)
{
    CReportFrame* frame = OpenText();
    ASSERT_NE(frame, nullptr);
    const std::string before = Bytes(report);
    TypeAt(*frame, 2, QStringLiteral("\u03a9"));
    answers.AnswerYesNo(false);
    EXPECT_FALSE(frame->SaveDocument());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("job1.rpt*"));
    EXPECT_EQ(Bytes(report), before);
    ASSERT_EQ(answers.MessageTexts().size(), 1u);
    EXPECT_NE(answers.MessageTexts()[0].find("Windows-1252 cannot store"), std::string::npos);

    answers.AnswerYesNo(true);
    EXPECT_TRUE(frame->SaveDocument());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("job1.rpt"));
    // U+03A9 is the two bytes CE A9 in UTF-8.
    EXPECT_NE(Bytes(report).find("\xCE\xA9Program Name"), std::string::npos);
}

TEST_F(ReportWindowsTest, EmailOffersToSaveFirstThenSendsTheReport)
{
    CReportFrame* frame = OpenText();
    ASSERT_NE(frame, nullptr);
    TypeAt(*frame, 0, QStringLiteral("x"));
    // This yes is for the question whether to save. The clean title and the leading x on disk then
    // show that the edit was stored, not just mailed around.
    answers.AnswerYesNo(true);
    ASSERT_TRUE(Frame().RunCommand(CMainFrame::kIdEmail));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("job1.rpt"));
    EXPECT_EQ(Bytes(report).substr(0, 1), "x");
    ASSERT_FALSE(answers.Questions().empty());
    EXPECT_NE(answers.Questions()[0].Find(CString(u"Save changes to job1.rpt?")), -1) << answers.Questions()[0];
    ASSERT_EQ(mail.sent.size(), 1u);
    EXPECT_EQ(mail.sent[0], std::vector<CString>{Str(report)});
}

TEST_F(ReportWindowsTest, APrintedReportShowsItsPathPagesAndLinesCutAt199)
{
    // The line has 199 + 51 = 250 characters. The tildes stand only past the cut, so finding one
    // in the PDF means the line was not cut; this works as long as the sample holds no tilde.
    CReportFrame* frame = OpenText(std::string(199, 'A') + std::string(51, '~') + "\r\n");
    ASSERT_NE(frame, nullptr);
    Config().RememberPrintOrientation = 1;
    // Starts from portrait, so that the 1 found after printing can only come from the print.
    Settings().ReportLandscape = 0;
    const std::string pdf = (dir / "report.pdf").string();
    QPrinter& printer = Frame().Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    // Turned to landscape, wide enough for a line of 199 characters of 10 points.
    printer.setPageSize(QPageSize(QSizeF(11, 24), QPageSize::Inch));
    // Landscape makes the 24-inch side the width: 24 x 72 = 1728 points before margins, or about
    // 8.7 points for each of the 199 characters.
    printer.setPageOrientation(QPageLayout::Landscape);
    ASSERT_TRUE(frame->PrintTo(printer));
    // "ok" is echoed only when qpdf ends with status 0; otherwise the output is empty and the
    // comparison fails.
    EXPECT_EQ(tarnex::test::RunCommand("qpdf --check '" + pdf + "' >/dev/null 2>&1 && echo ok"), "ok\n");
    // The text is extracted as UTF-8, so the ä that is one byte in the report file is looked for
    // as C3 A4.
    const std::string text = tarnex::test::RunCommand("pdftotext -layout -enc UTF-8 '" + pdf + "' -");
    EXPECT_NE(text.find(report.string()), std::string::npos) << text;
    EXPECT_NE(text.find("Page 1"), std::string::npos);
    EXPECT_NE(text.find("PRODUCTION REPORT"), std::string::npos);
    EXPECT_NE(text.find("Tr\xC3\xA4ger.prt"), std::string::npos);
    EXPECT_NE(text.find(std::string(199, 'A')), std::string::npos);
    EXPECT_EQ(text.find('~'), std::string::npos);

    // The orientation it printed in is the next report's.
    EXPECT_EQ(Settings().ReportLandscape, 1);
    // Portrait is set by hand first, so the landscape seen after PreparePrint must come from the
    // remembered setting.
    Frame().SetPrintLandscape(false);
    Frame().PreparePrint(tarnex::ui::PrintKind::report);
    EXPECT_TRUE(Frame().IsPrintLandscape());
    // Without the preference the printer keeps what it has.
    Config().RememberPrintOrientation = 0;
    // ReportLandscape still says landscape here, yet portrait has to stay because the preference
    // is off.
    Frame().SetPrintLandscape(false);
    Frame().PreparePrint(tarnex::ui::PrintKind::report);
    EXPECT_FALSE(Frame().IsPrintLandscape());
}

TEST_F(ReportWindowsTest, AnXmlReportShowsThroughItsOwnStyleSheetAndIsNeverSaved)
{
    fs::create_directories(dir / "styles");
    fs::copy_file(kReports / "sample.report.xml", dir / "sample.report.xml");
    // The sheet is looked for in a styles folder beside the report, so it is copied there and not
    // next to the XML file.
    fs::copy_file(kSheets / "NestReport.xsl", dir / "styles" / "NestReport.xsl");
    ASSERT_TRUE(Frame().OpenDocumentFile(Str(dir / "sample.report.xml")));
    auto* frame = dynamic_cast<CHtmlReportFrame*>(Frame().ActiveFrame());
    ASSERT_NE(frame, nullptr);
    const QString shown = frame->View()->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Production Report"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("MS 0.125")));
    // A table cell in the document shows that the sheet's layout arrived, which the plain text
    // alone would not tell.
    EXPECT_TRUE(frame->View()->document()->toHtml().contains(QStringLiteral("<td")));
    EXPECT_FALSE(Enabled(CMainFrame::kIdSave));
    EXPECT_FALSE(Enabled(CMainFrame::kIdSaveAs));
    EXPECT_TRUE(Enabled(CMainFrame::kIdPrint));
    frame->resize(frame->DefaultSize());
    Shoot(*frame, "xml-report-offscreen.png");
}

// Only the XML is copied, so the sheet lookup fails. The window still opens, with the reason first
// and the raw XML after it.
TEST_F(ReportWindowsTest, AnXmlReportWithoutItsSheetShowsItsXmlAndWhy)
{
    fs::copy_file(kReports / "sample.report.xml", dir / "sample.report.xml");
    ASSERT_TRUE(Frame().OpenDocumentFile(Str(dir / "sample.report.xml")));
    auto* frame = dynamic_cast<CHtmlReportFrame*>(Frame().ActiveFrame());
    ASSERT_NE(frame, nullptr);
    const QString shown = frame->View()->toPlainText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("The report's style sheet \"styles/NestReport.xsl\" was not found.")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("<RawSheet name=\"96.000 in. x 48.000 in.\"")));
}

// The reports written after an NC program close before they are written and open again after.
TEST_F(ReportWindowsTest, AWrittenReportOpensAgainInItsWindow)
{
    ASSERT_NE(OpenText(), nullptr);
    tarnex::app::CHostReportDocuments documents(Frame());
    // No window shows other.rpt, so there is nothing to close and the answer is false; the open
    // report must not be touched.
    EXPECT_FALSE(documents.CloseDocument(Str(dir / "other.rpt")));
    EXPECT_TRUE(documents.CloseDocument(Str(report)));
    // Runs the event loop for a moment, so that a close finished by posted events is done before
    // the lookup.
    QTest::qWait(10);
    EXPECT_EQ(Frame().FindDocument(Str(report)), nullptr);
    documents.OpenDocument(Str(report));
    EXPECT_NE(Frame().FindDocument(Str(report)), nullptr);
    EXPECT_NE(dynamic_cast<CReportFrame*>(Frame().ActiveFrame()), nullptr);
}

// A first report window fits the document area, whatever the size of the main window.
TEST_F(ReportWindowsTest, AReportWindowsFirstSizeFitsTheDocumentArea)
{
    fs::create_directories(dir / "styles");
    fs::copy_file(kReports / "sample.report.xml", dir / "sample.report.xml");
    fs::copy_file(kSheets / "NestReport.xsl", dir / "styles" / "NestReport.xsl");
    CReportFrame* text = OpenText();
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(Frame().OpenDocumentFile(Str(dir / "sample.report.xml")));
    auto* xml = dynamic_cast<CHtmlReportFrame*>(Frame().ActiveFrame());
    ASSERT_NE(xml, nullptr);
    auto* area = Frame().findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    struct Case {
        QSize window;
        bool roomy;
    };
    for (const Case c : {Case{{1400, 1000}, true}, Case{{640, 480}, false}}) {
        Frame().resize(c.window);
        // The new size has to reach the document area's layout before its viewport is measured.
        QApplication::processEvents();
        const QSize room = area->viewport()->size();
        // Each window is paired with the size it asks for when there is room.
        for (const auto& [frame, size] : {std::pair<tarnex::ui::CDocFrame*, QSize>{text, QSize(720, 540)},
                                          std::pair<tarnex::ui::CDocFrame*, QSize>{xml, QSize(600, 500)}}) {
            if (c.roomy) {
                EXPECT_EQ(frame->DefaultSize(), size);
            } else {
                // Makes sure the small window really is too narrow; otherwise the next check would
                // pass without any cutting. boundedTo takes the smaller width and the smaller
                // height: 720 x 540 in a room of 500 x 300 gives 500 x 300.
                EXPECT_LT(room.width(), size.width());
                EXPECT_EQ(frame->DefaultSize(), size.boundedTo(room));
            }
        }
    }
}

} // namespace
