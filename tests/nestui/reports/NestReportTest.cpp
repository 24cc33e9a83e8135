/*
 * Writes reports of the fixture's Sample nest in text, CSV, XML and PDF style and checks them
 * against golden files, lines spelled out by hand and outside readers such as Python, xmllint and
 * xsltproc. Most tests go through Write, which sets style and unit, runs CNestReport and reads
 * back the file that nest->Report names. That name also tells the outcome: it is filled when a
 * report was written and empty when none was. Reports contain the Sample's folder, so it is
 * replaced before contents are compared with a golden file or with another Sample's report.
 */
#include "ReportFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <locale>

namespace {

using reporttest::Quoted;
using reporttest::RunCommand;
using reporttest::Sample;

std::string Golden(const std::string& name) { return std::string(TARNEX_TEST_DATA) + "/reports/" + name; }

// With TARNEX_REGENERATE_REPORTS set the golden file is written instead of compared. The test's
// folder reads "TEMP" in the golden files.
std::string WithoutFolder(std::string bytes, const std::string& folder)
{
    // The search goes on from the replaced spot, so "/tmp/ab/job1.cnc" with the folder "/tmp/ab"
    // becomes "TEMP/job1.cnc" and the scan resumes at "TEMP". The folder must not be empty: an
    // empty string is found at each position and the loop would not end.
    for (size_t at = bytes.find(folder); at != std::string::npos; at = bytes.find(folder, at))
        bytes.replace(at, folder.size(), "TEMP");
    return bytes;
}

// The ASSERT macros return from this helper only, so the calling test goes on with its later
// checks after a failure here.
void ExpectGolden(std::string bytes, const std::string& name, const std::string& folder)
{
    // Done before the branch, so that a regenerated golden file holds no path of the run that made
    // it.
    bytes = WithoutFolder(bytes, folder);
    if (std::getenv("TARNEX_REGENERATE_REPORTS")) {
        ASSERT_TRUE(tarnex::AtomicSaveFile(Golden(name), bytes));
        return;
    }
    std::string golden;
    ASSERT_EQ(tarnex::ReadFileBytes(Golden(name), golden), tarnex::ReadResult::ok) << name;
    EXPECT_EQ(bytes, golden) << "differs from " << Golden(name);
}

// Changes the Sample it is given: style, unit and nest->Report stay set afterwards, so a test can
// check the name or write again with the same nest. Styles are 1 for text, 2 for XML, 3 for CSV
// and 4 for PDF.
std::string Write(Sample& s, int style, bool inches, const std::string& name)
{
    s.config.ReportStyle = style;
    s.services.Inches = inches;
    CNestReport report(s.services);
    report.WriteReports(*s.nest, s.Path(name + ".cnc"));
    return s.Read(s.nest->Report);
}

// A comma-decimal number format for the whole process and the C library.
class CommaDecimals : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The escape is the character with value 3, a group size of three digits, and not the digit
    // '3'. With this facet a stream prints 1234567.5 in fixed notation with one decimal as
    // 1.234.567,5.
    std::string do_grouping() const override { return "\3"; }
};

// Switches both number formats a report could pick up, that of the C library (printf and its kin)
// and that of C++ streams, for as long as the object lives.
struct GermanLocale {
    // Initialised before the constructor body runs, so it holds the global locale from before the
    // switch.
    std::locale before = std::locale();
    GermanLocale()
    {
        std::setlocale(LC_ALL, "de_DE.UTF-8");
        // The new locale owns the facet and deletes it with the last locale that refers to it, so
        // there is no delete here. Being built from a facet, the locale has no name of its own and
        // reports "*".
        std::locale::global(std::locale(std::locale(), new CommaDecimals));
    }
    ~GermanLocale()
    {
        // The C++ locale goes back first, since setting a named global locale also sets the C one;
        // the setlocale call after it then decides what the C library is left with.
        std::locale::global(before);
        std::setlocale(LC_ALL, "C");
    }
};

TEST(NestReport, TextAndCsvMatchTheirGoldenFilesUnderEveryLocale)
{
    struct Case {
        int style;
        bool inches;
        const char* golden;
    };
    for (const Case& c : {Case{1, true, "sample.rpt"}, Case{1, false, "sample-mm.rpt"}, Case{3, true, "sample.csv"},
                          Case{3, false, "sample-mm.csv"}}) {
        SCOPED_TRACE(c.golden);
        Sample s;
        // Written before the locale changes, as the reference for the second run.
        const std::string plain = Write(s, c.style, c.inches, "job1");
        ExpectGolden(plain, c.golden, s.folder.path().string());
        // Lives to the end of the loop body, so the next case writes its reference under the
        // restored locale again.
        GermanLocale german;
        // Either half will do. Where de_DE.UTF-8 is not installed, setlocale changes nothing, but
        // the C++ locale is still in place and its name "*" differs from "C".
        ASSERT_EQ(std::string(std::localeconv()->decimal_point) == "," || std::locale().name() != "C", true);
        Sample again;
        // The two Samples write to different folders, so both texts have theirs replaced before
        // they are compared.
        EXPECT_EQ(WithoutFolder(Write(again, c.style, c.inches, "job1"), again.folder.path().string()),
                  WithoutFolder(plain, s.folder.path().string()));
    }
}

// Lines of the text report by their formats, written out here by hand.
TEST(NestReport, TextLinesFollowTheirFormats)
{
    Sample s;
    const std::string text = Write(s, 1, true, "job1");
    const std::string dir = s.folder.path().string();
    // Line ends are part of the format: most lines end in \r\r\n, while some, such as the nest
    // name, end in \r\n. The "ä" is the single byte E4, not UTF-8. Three copies starting at sheet
    // 2 are headed "Sheets 2 - 4", as 2 + 3 - 1 = 4.
    const std::string expected[] = {
        "                  PRODUCTION REPORT\r\r\n\r\r\n",
        "Program Name: " + dir + "/job1.cnc\r\r\n",
        "Creation Date: Saturday, March 07, 2026, 02:05:09 PM\r\r\n",
        "Nest Name: job1\r\nConfiguration File: Sample Laser\r\r\n",
        "Process Library Files: MS-1.lib, MS-2.lib, MS-3.lib, MS-4.lib\r\r\n    MS-5.lib, MS-6.lib\r\r\n",
        "Total Sheets: 5\r\r\n",
        // Two lines of 48 characters, then the last 4 with the quantities.
        "/jobs/LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL  \r\r\n"
        "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL  \r\r\n"
        "tail                                               1      1        0      \r\r\n",
        "/jobs/Tr\xe4ger.prt                                   4      4        0      \r\r\n  Order: A-7\r\r\n",
        "/jobs/missing.prt                                  0      1        0       [-1]\r\r\n/jobs/plate",
        "\r\r\n\r\r\n\r\r\n===============================  Sheet 1  =================================\r\r\n",
        "=============================  Sheets 2 - 4 ===============================\r\r\n",
        "  Subroutine: 12\r\r\n",
        "  Deburr: both sides\r\r\n",
        "   unlabelled note\r\r\n",
        "Copies: 3                                                Layout Number: 2\r\r\n",
        "Rapid Distance: 246.9 in.                     Contouring Distance: 913.6 in.\r\r\n",
        "Sign here ____\r\r\n",
        "Clamp Zones   Min X        Min Y        Max X         MaxY\r\r\n",
        "            10.000 in.    0.000 in.   14.500 in.    2.000 in.\r\r\n",
        "\r\r\n****************  User Comments ****************\r\r\nChecked by:\r\r\nShift: night\r\r\n",
    };
    for (const std::string& line : expected)
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // The sections stop at the missing number 3: the layout numbered 4 gets none.
    EXPECT_EQ(text.find("Sheet 5"), std::string::npos);
    // The first and last place found being equal means that the remnant's line does not appear
    // twice.
    EXPECT_EQ(text.find("Remnant \"R,7\""), text.rfind("Remnant \"R,7\""));
    EXPECT_EQ(s.nest->Report, s.Path("job1.rpt"));
}

// Fills up with spaces to the width but never cuts, as the larger of the two sizes is taken:
// "/jobs/missing.prt" has 17 characters and gets 33 spaces for a width of 50.
std::string Padded(std::string text, size_t width)
{
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

TEST(NestReport, CsvFieldsAreQuotedWithTheirQuotesDoubled)
{
    struct Case {
        const char16_t* text;
        const char16_t* field;
    };
    // A comma or a quote puts the field in quotes, and each inner quote is doubled: x,"y" grows
    // from 5 to 9 characters, two for the outer quotes and two for the doubling. An empty text
    // stays empty, without quotes.
    for (const Case& c :
         {Case{u"plain", u"plain"}, Case{u"a,b", u"\"a,b\""}, Case{u"say \"hi\"", u"\"say \"\"hi\"\"\""},
          Case{u"x,\"y\"", u"\"x,\"\"y\"\"\""}, Case{u"", u""}})
        EXPECT_EQ(tarnex::reports::QuoteCsvField(c.text), CString(c.field)) << CString(c.text).ToUtf8();

    Sample s;
    const std::string csv = Write(s, 3, true, "job1");
    // Part names are quoted first and padded to 50 afterwards, so the spaces follow the closing
    // quote: "/jobs/plate,a.prt" takes 19 characters with its quotes, then 31 spaces.
    for (const std::string& line : {
             std::string("Creation Date,\"Saturday, March 07, 2026, 02:05:09 PM\"\r\n"),
             std::string(
                 "Process Library Files,\"MS-1.lib, MS-2.lib, MS-3.lib, MS-4.lib\r\n    MS-5.lib, MS-6.lib\"\r\n"),
             Padded("\"/jobs/plate,a.prt\"", 50) + ",2,2,1\r\n",
             Padded("\"/jobs/say \"\"hi\"\".prt\"", 50) + ",4,3,0\r\n",
             Padded("/jobs/missing.prt", 50) + ",0,1,0,[-1]\r\n",
             // Three copies: the heading and the name share one line.
             std::string("\r\n,Sheet 2 - 4,Name,96.000 in. x 48.000 in."),
             std::string("Clamp Zones, Min X,Min Y,Max X,MaxY\r\n 10.000 in.,  0.000 in., 14.500 in.,  2.000 in.\r\n"),
         })
        EXPECT_NE(csv.find(line), std::string::npos) << line;
    // Unlike the text style, the CSV has no doubled carriage return.
    EXPECT_EQ(csv.find("\r\r\n"), std::string::npos);
    EXPECT_EQ(s.nest->Report, s.Path("job1.csv"));
}

TEST(NestReport, StyleGatingAndHiddenRuns)
{
    struct Case {
        const char* what;
        int style;
        bool hidden;
        bool onlySheetList;
        bool written;
    };
    for (const Case& c : {Case{"style 0", 0, false, false, false}, Case{"hidden run", 1, true, false, false},
                          Case{"text, sheet list only", 1, false, true, false},
                          Case{"csv, sheet list only", 3, false, true, false}, Case{"text", 1, false, false, true}}) {
        SCOPED_TRACE(c.what);
        Sample s;
        // An earlier report open in the program is closed and the name emptied in every case.
        s.nest->Report = s.Path("old.rpt");
        // Differs from nest->Report in case only, and still has to be found as the open document.
        s.documents.open.push_back(s.Path("OLD.RPT"));
        s.nest->SilentRun = c.hidden;
        // With these options off, the text and CSV styles have nothing to add to the sheet list,
        // and no file is written although a style is set.
        if (c.onlySheetList) {
            s.config.ReportClampZones = s.config.ReportPartQuantities = 0;
            s.config.ReportUserLineOn[0] = s.config.ReportUserLineOn[2] = s.config.ReportSheetLineOn[1] = 0;
        }
        s.config.ReportStyle = c.style;
        CNestReport(s.services).WriteReports(*s.nest, s.Path("job1.cnc"));
        EXPECT_EQ(s.documents.closed.size(), 1u);
        EXPECT_EQ(!s.nest->Report.IsEmpty(), c.written);
        // The closed document is opened again on the new file.
        EXPECT_EQ(s.documents.reopened.size(), c.written ? 1u : 0u);
        EXPECT_EQ(tarnex::FileExists(s.Path(c.style == 3 ? "job1.csv" : "job1.rpt")), c.written);
    }
}

TEST(NestReport, ReportFileNames)
{
    struct Case {
        const char16_t* program;
        bool fixed;
        const char16_t* name;
    };
    // Only a dot in the last path component, and not at its start, begins an extension:
    // "nest.a.cnc" loses just ".cnc", while ".cnc" counts as a whole name and gets ".rpt" added.
    // With a fixed folder the program's own folder is dropped and only its file name is kept.
    for (const Case& c :
         {Case{u"/nc/job1.cnc", false, u"/nc/job1.rpt"},
          // A dot in a folder name is no extension.
          Case{u"jobs/v1.2/nest", false, u"jobs/v1.2/nest.rpt"}, Case{u"nest.a.cnc", false, u"nest.a.rpt"},
          Case{u"/nc/.cnc", false, u"/nc/.cnc.rpt"}, Case{u"/nc/job1.cnc", true, u"/reports/job1.rpt"},
          Case{u"jobs/v1.2/nest", true, u"/reports/nest.rpt"}})
        EXPECT_EQ(tarnex::reports::ReportFileName(c.program, c.fixed, u"/reports", u".rpt"), CString(c.name))
            << CString(c.program).ToUtf8();
}

TEST(NestReport, AFileThatCannotBeWrittenIsReportedAndLeavesNoName)
{
    for (int style : {1, 3}) {
        Sample s;
        s.config.ReportFixedFolder = 1;
        // This folder does not exist, so the report file cannot be created.
        s.config.ReportFolder = s.Path("no/such/folder");
        s.config.ReportStyle = style;
        CNestReport(s.services).WriteReports(*s.nest, s.Path("job1.cnc"));
        // An ASSERT, because the next check reads messages[0].
        ASSERT_EQ(s.interaction.messages.size(), 1u);
        const CString ext = style == 1 ? CString(u".rpt") : CString(u".csv");
        EXPECT_EQ(s.interaction.messages[0],
                  CString(u"Error: Error creating report file [") + s.Path("no/such/folder/job1") + ext + u"].");
        EXPECT_TRUE(s.nest->Report.IsEmpty());
    }
}

TEST(NestReport, ExtraTimeIsSpreadOnlyWhenEveryNestedPartHasItsTime)
{
    Sample s;
    // GetExtraTimePerPart is called directly here, without WriteReports, so the test builds the
    // summary itself.
    s.nest->BuildSummary();
    CNestReport report(s.services);
    // Nested: 4 x 95.4 + 2 x 30 + 4 x 12 + 1 x 20 = 509.6 seconds over 11 parts.
    EXPECT_NEAR(report.GetExtraTimePerPart(*s.nest, 619.6), 10.0, 1e-9);
    // 400 is less than the 509.6 seconds the parts need; the result is zero and not a negative
    // share.
    EXPECT_EQ(report.GetExtraTimePerPart(*s.nest, 400), 0.0);
    // With one part's time unknown the remainder cannot be told, so even 5000 seconds give zero,
    // where the full set of times would give (5000 - 509.6) / 11, about 408.
    s.runTimes.times.erase(reporttest::kQuote.Str());
    EXPECT_EQ(report.GetExtraTimePerPart(*s.nest, 5000), 0.0);
}

} // namespace

namespace {

TEST(NestReport, CsvReadsBackThroughPythonsCsvModule)
{
    Sample s;
    Write(s, 3, true, "job1");
    // The script gets the report and then one name=numbers argument for each expected part.
    // Silence means success; stderr is captured too, so a Python traceback fails the comparison
    // with "".
    const std::string script = std::string(TARNEX_SOURCE_TESTS) + "/check_csv.py";
    // The names as the report holds them: cut to their last 48 characters.
    const std::string args = " '/jobs/plate,a.prt=2,2,1' '/jobs/say \"hi\".prt=4,3,0' '/jobs/Tr\xc3\xa4ger.prt=4,4,0'"
                             " '..." +
                             std::string(41, 'L') + "tail=1,1,0' '/jobs/missing.prt=0,1,0'";
    EXPECT_EQ(RunCommand("python3 " + Quoted(script) + " " + Quoted(s.nest->Report.ToUtf8()) + args + " 2>&1"), "");
}

TEST(NestReport, XmlIsWellFormedAsciiAndRendersThroughItsStyleSheet)
{
    Sample s;
    s.config.ReportStyleSheet = u"NestReport.xsl";
    // A relative folder for the golden comparison, so that the file does not depend on where the
    // sources lie. The real folder is set below, because xsltproc has to open the style sheet.
    s.config.StyleSheetPath = u"styles";
    ExpectGolden(Write(s, 2, false, "job1"), "sample.report.xml", s.folder.path().string());
    EXPECT_EQ(s.nest->Report, s.Path("job1.report.xml"));
    s.config.StyleSheetPath = CString(std::string(TARNEX_DATA_REPORTS));
    const std::string xml = Write(s, 2, false, "job1");
    // "ä" as a character reference; nothing outside ASCII.
    EXPECT_NE(xml.find("Tr&#228;ger.prt"), std::string::npos);
    // Read as unsigned char, since a plain char may be signed and a byte such as E4 would then be
    // negative and pass the check.
    for (unsigned char ch : xml)
        ASSERT_LT(ch, 0x80);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the file begins with this text.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" ?>\r\n<?xml-stylesheet type=\"text/xsl\" href=\"" +
                            std::string(TARNEX_DATA_REPORTS) + "/NestReport.xsl\"?><CNCReport ",
                        0),
              0u);
    // Millimetre display leaves the XML in inches.
    EXPECT_NE(xml.find("RapidDistance=\"123.5\""), std::string::npos);
    const std::string file = Quoted(s.nest->Report.ToUtf8());
    EXPECT_EQ(RunCommand("xmllint --noout " + file + " 2>&1"), "");
    // Without a style sheet argument xsltproc follows the instruction inside the XML; the second
    // call names the shipped sheet outright. Equal output shows that the written href leads to
    // that sheet.
    const std::string html = RunCommand("xsltproc " + file + " 2>&1");
    const std::string shipped =
        RunCommand("xsltproc " + Quoted(std::string(TARNEX_DATA_REPORTS) + "/NestReport.xsl") + " " + file + " 2>&1");
    EXPECT_EQ(html, shipped);
    for (const char* name :
         {"/jobs/plate,a.prt", "/jobs/say \"hi\".prt", "/jobs/Tr\xc3\xa4ger.prt", "/jobs/missing.prt", "LLLLtail"})
        EXPECT_NE(html.find(name), std::string::npos) << name;
    EXPECT_EQ(html.find("[failed]"), std::string::npos) << html;

    // "None" (any case) or no name: no instruction.
    for (const char16_t* none : {u"NONE", u""}) {
        // A fresh Sample, so the style sheet path set above plays no part.
        Sample t;
        t.config.ReportStyleSheet = none;
        EXPECT_EQ(Write(t, 2, true, "job1").find("xml-stylesheet"), std::string::npos);
    }
}

// The four styles of one nest, each read by an outside reader, carry the same numbers.
TEST(ReportStyles, EveryStyleOfOneNestCarriesTheSameNumbers)
{
    Sample s;
    // The configured kind of utilization alone, which every style shows.
    s.config.ReportAllUtilization = 0;
    std::string files;
    // One Sample serves all four styles, so differences can only come from the writers. The file
    // names have different extensions and do not overwrite each other; the script receives them in
    // this order: text, CSV, XML, PDF.
    for (int style : {1, 3, 2, 4}) {
        s.config.ReportStyle = style;
        CNestReport report(s.services);
        report.WriteReports(*s.nest, s.Path("job1.cnc"));
        ASSERT_FALSE(s.nest->Report.IsEmpty()) << style;
        files += " " + Quoted(s.nest->Report.ToUtf8());
    }
    const std::string script = std::string(TARNEX_SOURCE_TESTS) + "/check_styles.py";
    // Here too, empty output is the pass, and anything the script prints appears in the failure
    // message.
    EXPECT_EQ(RunCommand("python3 " + Quoted(script) + files + " 2>&1"), "");
}

} // namespace
