/*
 * Checks text reports from bytes to paper and XML reports from file to page. A text report is
 * decoded into text plus a form holding its encoding, byte order mark and line ends, and the same
 * form drives encoding on save. Printing first plans the lines of each page, then cuts long lines.
 * An XML report names a style sheet, which is resolved to a local file and run through xsltproc;
 * when that fails, the page holds the reason and the raw XML.
 */
#include "app/ReportDocuments.h"

#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/StatusCodes.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ShellCommand.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tarnex::app::CReportPrintPlan;
using tarnex::app::CReportTextForm;
using Charset = CReportTextForm::Charset;

const fs::path kReports = fs::path(TARNEX_TEST_DATA) / "reports";
const fs::path kStyles = fs::path(TARNEX_TEST_DATA) / ".." / ".." / "data" / "reports";

// The check does not stop the test, because a helper that returns a value cannot use ASSERT. After
// a failed read the caller goes on with whatever the string holds.
std::string Bytes(const fs::path& path)
{
    std::string bytes;
    EXPECT_EQ(tarnex::ReadFileBytes(path.string(), bytes), tarnex::ReadResult::ok) << path;
    return bytes;
}

// Binary mode keeps the line ends exactly as given. The temporary stream closes at the end of the
// statement, so the file can be read or run straight afterwards.
void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

CString Str(const fs::path& path) { return CString(path.string()); }

TEST(ReportText, ValidUtf8IsReadAsUtf8AndEverythingElseAsWindows1252)
{
    struct Case {
        std::string bytes;
        const char16_t* text;
        Charset encoding;
        bool bom;
        bool crlf;
    };
    // In the first case E4 is followed by a plain letter, which UTF-8 does not allow, so the byte
    // is read as Windows-1252. CR CR LF, CR LF and a lone CR each become one newline. CrLf is
    // false only where the file has bare LF ends; a text with no line ends at all counts as CR LF.
    const Case cases[] = {
        {"Tr\xE4ger\r\r\nx\r\n", u"Tr\u00e4ger\nx\n", Charset::windows1252, false, true},
        {"Tr\xC3\xA4ger\nx", u"Tr\u00e4ger\nx", Charset::utf8, false, false},
        {"\xEF\xBB\xBF\xE2\x82\xAC 5\r\n", u"\u20ac 5\n", Charset::utf8, true, true},
        // Plain ASCII stays the program's 8-bit encoding.
        {"plain\n", u"plain\n", Charset::windows1252, false, false},
        // One stray byte makes the whole file Windows-1252.
        {"\xC3\xA4 \x80", u"\u00c3\u00a4 \u20ac", Charset::windows1252, false, true},
        {"a\rb\r\nc", u"a\nb\nc", Charset::windows1252, false, true},
        {"", u"", Charset::windows1252, false, true},
    };
    for (const Case& c : cases) {
        CReportTextForm form;
        const QString text = tarnex::app::DecodeReportText(c.bytes, form);
        EXPECT_EQ(text, QString::fromStdU16String(c.text)) << c.bytes;
        EXPECT_EQ(form.Encoding, c.encoding) << c.bytes;
        EXPECT_EQ(form.ByteOrderMark, c.bom) << c.bytes;
        EXPECT_EQ(form.CrLf, c.crlf) << c.bytes;
    }
    // Only the file's own mark is taken off: a second one is text, and saves as it was read.
    CReportTextForm form;
    const std::string twoMarks = "\xEF\xBB\xBF\xEF\xBB\xBFx";
    const QString text = tarnex::app::DecodeReportText(twoMarks, form);
    EXPECT_EQ(text, QString(QChar(0xFEFF)) + QLatin1Char('x'));
    EXPECT_TRUE(form.ByteOrderMark);
    // The form puts back the file's own mark and the text's U+FEFF encodes to the second, so all
    // seven bytes return. The lossy result may be left out by passing null.
    EXPECT_EQ(tarnex::app::EncodeReportText(text, form, nullptr), twoMarks);
}

TEST(ReportText, ASavedReportKeepsItsEncodingAndLineEnds)
{
    const std::string original = Bytes(kReports / "sample.rpt");
    CReportTextForm form;
    const QString text = tarnex::app::DecodeReportText(original, form);
    ASSERT_EQ(form.Encoding, Charset::windows1252);
    ASSERT_TRUE(text.contains(QStringLiteral("Tr\u00e4ger.prt")));
    // Starts as true so that the check for false proves the call has set it.
    bool lossy = true;
    const std::string saved = tarnex::app::EncodeReportText(text, form, &lossy);
    EXPECT_FALSE(lossy);
    // The text-mode CR CR LF line ends come back as CR LF; every other byte is the file's.
    std::string expected;
    for (size_t i = 0; i < original.size(); ++i) {
        // At CR CR LF the first CR is skipped and the second appended, and the next round appends
        // the LF. Any other byte is copied unchanged.
        if (original.compare(i, 3, "\r\r\n") == 0)
            ++i;
        expected += original[i];
    }
    EXPECT_EQ(saved, expected);
    EXPECT_NE(saved.find("Tr\xE4ger"), std::string::npos);

    // The mark and the line ends are set the opposite way in each form, so neither can be taken
    // from the other.
    for (const CReportTextForm& utf8 :
         {CReportTextForm{Charset::utf8, true, false}, CReportTextForm{Charset::utf8, false, true}}) {
        const std::string bytes = tarnex::app::EncodeReportText(QStringLiteral("\u03a9\n"), utf8, &lossy);
        EXPECT_FALSE(lossy);
        EXPECT_EQ(bytes,
                  std::string(utf8.ByteOrderMark ? "\xEF\xBB\xBF" : "") + "\xCE\xA9" + (utf8.CrLf ? "\r\n" : "\n"));
    }
    // The default form is Windows-1252, which has no omega: it turns into a question mark and sets
    // lossy, while the a-umlaut still fits in the single byte E4.
    EXPECT_EQ(tarnex::app::EncodeReportText(QStringLiteral("\u03a9 \u00e4"), CReportTextForm{}, &lossy), "? \xE4");
    EXPECT_TRUE(lossy);
}

// Answers each yes-or-no question as told and keeps the questions.
class CAnswering : public tarnex::CHeadlessInteraction {
public:
    bool AskYesNo(const CString& question, bool) override
    {
        asked.push_back(question);
        return answer;
    }
    bool answer = false;
    std::vector<CString> asked;
};

// Loads a copy of the sample report for each test, so saving never touches the sample itself.
class TextReportDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        tarnex::test::EnsureGuiApplication();
        fs::copy_file(kReports / "sample.rpt", path);
        ASSERT_EQ(document.Load(Str(path)), tarnex::kStatusSuccess);
    }
    // Inserts at the start of a line, counted from 0. It edits the text document directly, so the
    // report has to notice the change by itself.
    void Type(const QString& text, int line)
    {
        QTextCursor cursor(document.Text().findBlockByNumber(line));
        cursor.insertText(text);
    }

    // The order of these members matters: path is built from folder, and document takes the
    // address of answers. Members are destroyed in reverse, so answers outlives the document that
    // asks through it.
    tarnex::test::TempFolder folder{"text-report"};
    fs::path path = folder / "job1.rpt";
    CAnswering answers;
    tarnex::app::CTextReportDocument document{&answers};
};

TEST_F(TextReportDocument, AnEditMarksItAndASaveKeepsWindows1252)
{
    EXPECT_FALSE(document.IsModified());
    int told = 0;
    // The returned subscription is kept in a variable for the rest of the test. The listener
    // refers to told, which is declared first and so outlives it.
    tarnex::CDocSubscription listening = document.Listen([&](const tarnex::CDocChange&) { ++told; });
    Type(QStringLiteral("\u00fc"), 2);
    EXPECT_TRUE(document.IsModified());
    EXPECT_GT(told, 0);
    ASSERT_EQ(document.Save(Str(path)), tarnex::kStatusSuccess);
    EXPECT_FALSE(document.IsModified());
    EXPECT_TRUE(answers.asked.empty());
    const std::string bytes = Bytes(path);
    // Three bytes before the name, CR, LF and the typed FC, plus the 12 of "Program Name" make 15.
    // This shows the letter was stored as one byte at the start of its line.
    EXPECT_EQ(bytes.substr(bytes.find("Program Name") - 3, 15), "\r\n\xFC"
                                                                "Program Name");
    EXPECT_NE(bytes.find("Tr\xE4ger"), std::string::npos);
    // C3 would be the first byte of either umlaut in UTF-8, so its absence shows that no part of
    // the file changed encoding.
    EXPECT_EQ(bytes.find("\xC3"), std::string::npos);
}

// Saving through the ANSI code page used to drop a character that it lacks; now the user is asked.
TEST_F(TextReportDocument, ACharacterWindows1252LacksAsksToSaveAsUtf8)
{
    const std::string before = Bytes(path);
    Type(QStringLiteral("\u03a9"), 2);
    answers.answer = false;
    // Answering no leaves everything as it was: the file keeps its bytes and the document stays
    // modified, so the edit can still be saved later.
    EXPECT_EQ(document.Save(Str(path)), tarnex::app::CTextReportDocument::kStatusNotSavedEncoding);
    EXPECT_EQ(answers.asked.size(), 1u);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(Bytes(path), before);

    answers.answer = true;
    ASSERT_EQ(document.Save(Str(path)), tarnex::kStatusSuccess);
    EXPECT_FALSE(document.IsModified());
    // Answering yes changes the form as well as the file, and the whole text is encoded again: the
    // old one-byte E4 becomes C3 A4.
    EXPECT_EQ(document.Form().Encoding, Charset::utf8);
    const std::string after = Bytes(path);
    EXPECT_NE(after.find("\xCE\xA9Program Name"), std::string::npos);
    EXPECT_NE(after.find("Tr\xC3\xA4ger"), std::string::npos);

    tarnex::app::CTextReportDocument again;
    ASSERT_EQ(again.Load(Str(path)), tarnex::kStatusSuccess);
    EXPECT_EQ(again.PlainText(), document.PlainText());
    EXPECT_EQ(again.Form().Encoding, Charset::utf8);
}

TEST_F(TextReportDocument, ItsPrintPlanCountsItsLines)
{
    const int lines = document.LineCount();
    EXPECT_EQ(lines, 98);
    // Seven line heights are kept back from the page: 570 / 10 - 7 = 50 lines, so 98 lines need 2
    // pages.
    const CReportPrintPlan plan = document.PrintPlan(570, 10);
    EXPECT_EQ(plan.LinesPerPage, 50);
    EXPECT_EQ(plan.PageCount, 2);
}

TEST(ReportPrintPlan, EveryPageHoldsALineAndEveryReportAPage)
{
    struct Case {
        int lines, height, lineHeight;
        int perPage, pages;
    };
    // With a height of 170 and lines of 10, 17 - 7 leaves 10 lines a page, so 11 lines need 2
    // pages and 101 need 11. No lines still give one page. A line height of 0 counts as 1, which
    // avoids dividing by zero: 100 - 7 = 93.
    for (const Case& c : {Case{1, 170, 10, 10, 1}, Case{0, 170, 10, 10, 1}, Case{10, 170, 10, 10, 1},
                          Case{11, 170, 10, 10, 2}, Case{101, 170, 10, 10, 11},
                          // A page too small for its header and footer prints a line a page.
                          Case{3, 50, 10, 1, 3}, Case{3, 0, 10, 1, 3}, Case{2, 100, 0, 93, 1}}) {
        const CReportPrintPlan plan = tarnex::app::PlanReportPrint(c.lines, c.height, c.lineHeight);
        EXPECT_EQ(plan.LinesPerPage, c.perPage) << c.lines << " lines on " << c.height;
        EXPECT_EQ(plan.PageCount, c.pages) << c.lines << " lines on " << c.height;
        EXPECT_EQ(plan.EndLine(plan.PageCount), c.lines);
        EXPECT_EQ(plan.FirstLine(1), 0);
    }
    const CReportPrintPlan plan = tarnex::app::PlanReportPrint(25, 170, 10);
    EXPECT_EQ(plan.FirstLine(3), 20);
    EXPECT_EQ(plan.EndLine(2), 20);
    EXPECT_EQ(plan.EndLine(3), 25);
}

TEST(ReportPrintPlan, ALongLineIsPrintedCutAt199Characters)
{
    const QString line = QString(199, QLatin1Char('a')) + QString(51, QLatin1Char('b'));
    EXPECT_EQ(tarnex::app::PrintedReportLine(line), QString(199, QLatin1Char('a')));
    EXPECT_EQ(tarnex::app::PrintedReportLine(QStringLiteral("short")), QStringLiteral("short"));
    // A character outside the basic plane is never split.
    const QString wide = QString(198, QLatin1Char('a')) + QStringLiteral("\U0001F600");
    // The emoji takes two UTF-16 units, the 199th and 200th. Cutting at 199 would leave half of
    // it, so the cut moves back to 198.
    EXPECT_EQ(tarnex::app::PrintedReportLine(wide), QString(198, QLatin1Char('a')));
}

class ReportPrint : public ::testing::Test {
protected:
    void SetUp() override { tarnex::test::EnsureGuiApplication(); }

    // The report printed as a PDF file, read back by pdftotext.
    std::string Print(const QString& text, int* pages)
    {
        const std::string pdf = (folder / "report.pdf").string();
        {
            // The inner block destroys the writer before qpdf opens the file, so the PDF is
            // complete by then.
            QPdfWriter writer(QString::fromStdString(pdf));
            writer.setResolution(600);
            // Wide enough for 199 characters of 10 points.
            writer.setPageSize(QPageSize(QSizeF(24, 11), QPageSize::Inch));
            EXPECT_TRUE(tarnex::app::PrintReportText(writer, text, CString(u"/jobs/job1.rpt"),
                                                     QStringLiteral("Sat Mar 14 14:05:09 2026"),
                                                     QStringLiteral("DejaVu Sans Mono")));
        }
        // The shell prints ok only when qpdf exits with success, so a damaged PDF gives an empty
        // string here.
        EXPECT_EQ(tarnex::test::RunCommand("qpdf --check '" + pdf + "' >/dev/null 2>&1 && echo ok"), "ok\n");
        *pages = std::stoi(tarnex::test::RunCommand("qpdf --show-npages '" + pdf + "'"));
        // The -layout option keeps each printed line together, and the closing dash sends the text
        // to standard output.
        return tarnex::test::RunCommand("pdftotext -layout -enc UTF-8 '" + pdf + "' -");
    }

    tarnex::test::TempFolder folder{"report-print"};
};

TEST_F(ReportPrint, AnEmptyReportPrintsOnePageWithItsPathAndFooter)
{
    int pages = 0;
    const std::string text = Print(QString(), &pages);
    EXPECT_EQ(pages, 1);
    EXPECT_NE(text.find("/jobs/job1.rpt"), std::string::npos) << text;
    EXPECT_NE(text.find("Page 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Sat Mar 14 14:05:09 2026"), std::string::npos) << text;
}

TEST_F(ReportPrint, LinesGoOnAsManyPagesAsTheyNeedCutAt199Characters)
{
    // The first line is 250 characters long and the cut falls exactly between A and Z. No other
    // printed text holds a capital Z, so finding one would mean the cut failed.
    QString report = QString(199, QLatin1Char('A')) + QString(51, QLatin1Char('Z')) + QLatin1Char('\n');
    for (int i = 1; i <= 150; ++i)
        report += QStringLiteral("line %1 Tr\u00e4ger\n").arg(i);
    int pages = 0;
    const std::string text = Print(report, &pages);
    // An 11-inch page is 792 points high, so at 10 points a line it holds fewer than 80 lines, and
    // this report has over 150.
    EXPECT_GE(pages, 2);
    EXPECT_NE(text.find(std::string(199, 'A')), std::string::npos) << text;
    EXPECT_EQ(text.find('Z'), std::string::npos);
    EXPECT_NE(text.find("line 150 Tr\xC3\xA4ger"), std::string::npos);
    EXPECT_NE(text.find("Page " + std::to_string(pages)), std::string::npos);
    EXPECT_EQ(text.find("Page " + std::to_string(pages + 1)), std::string::npos);
}

TEST(StyleSheetHref, TheFirstXsltInstructionNamesTheSheet)
{
    struct Case {
        const char* xml;
        const char16_t* href;
    };
    // The instruction may follow the XML declaration, use either kind of quotes and list its
    // attributes in any order. Entities in the name are decoded, so a&amp;b.xsl gives a&b.xsl. A
    // text/css instruction is passed over for the next one, and one that never closes gives an
    // empty name.
    for (const Case& c : {
             Case{"<?xml version=\"1.0\" ?>\r\n<?xml-stylesheet type=\"text/xsl\" href=\"styles/NestReport.xsl\"?><R/>",
                  u"styles/NestReport.xsl"},
             Case{"<?xml-stylesheet href='a&amp;b.xsl' type='text/xsl'?><R/>", u"a&b.xsl"},
             Case{"<?xml-stylesheet type=\"text/css\" href=\"look.css\"?><?xml-stylesheet href=\"t.xsl\"?>", u"t.xsl"},
             Case{"<?xml version=\"1.0\"?><R/>", u""},
             Case{"<?xml-stylesheet href=\"open", u""},
         })
        EXPECT_EQ(tarnex::app::StyleSheetHref(c.xml), CString(c.href)) << c.xml;
}

TEST(StyleSheet, OnlyALocalFileIsASheet)
{
    tarnex::test::TempFolder folder("style-sheet");
    fs::create_directories(folder / "Styles");
    Write(folder / "Styles" / "Report.xsl", "<x/>");
    const CString root = Str(folder.path());
    const CString sheet = Str(folder / "Styles" / "Report.xsl");
    struct Case {
        CString href;
        CString found;
        const char16_t* why;
    };
    // A relative name is looked up from the given root, with backslashes taken as slashes and case
    // ignored; the path returned has the spelling on disk. A folder is not accepted as a sheet.
    const Case cases[] = {
        {CString(u"Styles/Report.xsl"), sheet, u""},
        {CString(u"styles\\report.XSL"), sheet, u""},
        {sheet, sheet, u""},
        {CString(u"file://") + sheet, sheet, u""},
        {CString(u"http://example.com/Report.xsl"), CString(), u"is not a local file."},
        {CString(u"Styles/Other.xsl"), CString(), u"was not found."},
        {CString(u"Styles"), CString(), u"was not found."},
        {CString(), CString(), u"The report names no style sheet."},
    };
    for (const Case& c : cases) {
        CString why;
        EXPECT_EQ(tarnex::app::ResolveStyleSheet(c.href, root, why), c.found) << c.href;
        // An empty expected reason marks the rows that must succeed, where why has to stay empty.
        if (*c.why) {
            EXPECT_NE(why.Find(CString(c.why)), -1) << c.href << ": " << why;
        } else {
            EXPECT_TRUE(why.IsEmpty()) << c.href << ": " << why;
        }
    }
}

class XmlReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(folder / "styles");
        fs::copy_file(kReports / "sample.report.xml", folder / "sample.report.xml");
    }
    CString Report() const { return Str(folder / "sample.report.xml"); }
    // Points the report at another sheet and, if given text, writes that sheet too; href must then
    // be a relative path into a folder that exists. It starts from the sample each time, so calls
    // in a loop do not build on each other. If the sample lacked the old name, replace would
    // throw.
    void WithSheet(const std::string& href, const std::string& sheetText = {})
    {
        std::string xml = Bytes(kReports / "sample.report.xml");
        const std::string named = "styles/NestReport.xsl";
        xml.replace(xml.find(named), named.size(), href);
        Write(folder / "sample.report.xml", xml);
        if (!sheetText.empty())
            Write(folder / href, sheetText);
    }

    tarnex::test::TempFolder folder{"xml-report"};
};

TEST_F(XmlReport, TheReportsOwnSheetMakesItsPage)
{
    fs::copy_file(kStyles / "NestReport.xsl", folder / "styles" / "NestReport.xsl");
    const tarnex::app::CXmlReportPage page = tarnex::app::TransformXmlReport(Report());
    EXPECT_TRUE(page.Html) << page.Why;
    EXPECT_TRUE(page.Why.IsEmpty());
    EXPECT_TRUE(page.Text.contains(QStringLiteral("<td>MS 0.125</td>"))) << page.Text.toStdString();
    EXPECT_FALSE(page.Text.contains(QStringLiteral("<CNCReport")));
}

TEST_F(XmlReport, WithoutItsSheetTheXmlShowsUnderALineSayingWhy)
{
    struct Case {
        std::string href;
        const char* why;
    };
    for (const Case& c : {Case{"styles/NestReport.xsl", "\"styles/NestReport.xsl\" was not found."},
                          Case{"https://example.com/NestReport.xsl", "is not a local file."}}) {
        WithSheet(c.href);
        const tarnex::app::CXmlReportPage page = tarnex::app::TransformXmlReport(Report());
        EXPECT_FALSE(page.Html);
        EXPECT_NE(page.Why.ToUtf8().find(c.why), std::string::npos) << page.Why;
        // The text is the reason, a blank line and then the report's XML, so the reader still gets
        // the data.
        EXPECT_TRUE(page.Text.startsWith(QString::fromStdU16String(page.Why.Str()) + QStringLiteral("\n\n")));
        EXPECT_TRUE(page.Text.contains(QStringLiteral("<CNCReport ProgramName=\"TEMP/job1.cnc\"")));
    }
}

TEST_F(XmlReport, TheSheetCannotWriteFiles)
{
    const std::string writing = "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
                                "xmlns:exsl=\"http://exslt.org/common\" extension-element-prefixes=\"exsl\">"
                                "<xsl:template match=\"/\"><exsl:document href=\"" +
                                (folder / "written").string() +
                                "\"><x/></exsl:document><p>done</p></xsl:template></xsl:stylesheet>";
    // The sheet uses the EXSLT document element to ask for a file beside the report. Only the
    // absence of that file is checked, not the page that comes back.
    WithSheet("styles/writing.xsl", writing);
    tarnex::app::TransformXmlReport(Report());
    EXPECT_FALSE(fs::exists(folder / "written"));
}

// A stand-in for xsltproc that writes down its arguments, one a line, and answers a page.
TEST_F(XmlReport, XsltprocGetsTheSheetAndReportAsArgumentsWithoutNetworkOrWriting)
{
    // The folder's name would run a command if a shell expanded it, so it shows whether the paths
    // reach the program as plain arguments.
    const fs::path odd = folder / "$(touch pwned)";
    fs::create_directories(odd / "styles");
    fs::copy_file(kReports / "sample.report.xml", odd / "r.xml");
    Write(odd / "styles" / "NestReport.xsl", "<x/>");
    const fs::path fake = folder / "xsltproc";
    Write(fake, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >\"" + (folder / "args").string() +
                    "\"\nprintf '<html><body><td>page</td></body></html>'\n");
    // The script has to be executable, or the program could not be started and the page would hold
    // only the reason.
    fs::permissions(fake, fs::perms::owner_all);
    const tarnex::app::CXmlReportPage page =
        tarnex::app::TransformXmlReport(Str(odd / "r.xml"), QString::fromStdString(fake.string()));
    EXPECT_TRUE(page.Html) << page.Why;
    EXPECT_TRUE(page.Text.contains(QStringLiteral("<td>page</td>")));
    // The options come before the sheet and the report, one argument each. The sheet's relative
    // name is resolved from the report's own folder, not from the working directory.
    EXPECT_EQ(Bytes(folder / "args"), "--nonet\n--nowrite\n--nomkdir\n" + (odd / "styles" / "NestReport.xsl").string() +
                                          "\n" + (odd / "r.xml").string() + "\n");
    // The command would have made its file in the working directory of the process, so the likely
    // places are all checked.
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(folder / "pwned"));
    EXPECT_FALSE(fs::exists(odd / "pwned"));
}

TEST_F(XmlReport, AMissingXsltprocIsNamed)
{
    // The sheet is put in place so that the missing program is the only thing that can fail.
    fs::copy_file(kStyles / "NestReport.xsl", folder / "styles" / "NestReport.xsl");
    const tarnex::app::CXmlReportPage page =
        tarnex::app::TransformXmlReport(Report(), QStringLiteral("/nonexistent/xsltproc"));
    EXPECT_FALSE(page.Html);
    EXPECT_NE(page.Why.Find(CString(u"install the package xsltproc")), -1) << page.Why;
    EXPECT_TRUE(page.Text.contains(QStringLiteral("<CNCReport")));
}

} // namespace
