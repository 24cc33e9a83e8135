#include "ReportFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

using reporttest::Quoted;
using reporttest::RunCommand;
using reporttest::Sample;

// Many parts and one sheet with many instance lists: the part blocks go on over three more pages
// (8 on the first, then 10 a page) and the first sheet's table over two.
void AddManyParts(Sample& s, int parts, int lists)
{
    for (int i = 0; i < parts; ++i)
        s.AddPart(CString::Formatted(u"/jobs/extra-%02i.prt", i), 1, 0, CString(), 1, 1, 1);
    CNestLayout& first = *s.nest->LayoutList.GetHead();
    for (int i = 0; i < lists; ++i)
        Sample::Place(first, CString::Formatted(u"/jobs/extra-%02i.prt", i % parts), CString(), 1);
}

// True when some pixel of the page below its header and inside its frame is dark (PGM from pdftoppm).
bool InkBelowHeader(const std::string& pgm, double dpi)
{
    std::ifstream in(pgm, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxv = 0;
    in >> magic >> w >> h >> maxv;
    in.get();
    std::string pixels(size_t(w) * h, '\0');
    in.read(pixels.data(), std::streamsize(pixels.size()));
    const double px = dpi / 72;
    for (int y = int(70 * px); y < h - int(25 * px); ++y)
        for (int x = int(25 * px); x < w - int(25 * px); ++x)
            if ((unsigned char)pixels[size_t(y) * w + x] < 128)
                return true;
    return false;
}

TEST(PdfReport, ManyPartsAndListsGiveTheirPagesAndEveryValue)
{
    Sample s;
    AddManyParts(s, 30, 60);
    s.config.ReportStyle = 4;
    CNestReport(s.services).WriteReports(*s.nest, s.Path("job1.cnc"));
    ASSERT_EQ(s.nest->Report, s.Path("job1.report.pdf"));
    const std::string file = Quoted(s.nest->Report.ToUtf8());
    EXPECT_EQ(RunCommand("qpdf --check " + file + " >/dev/null 2>&1 && echo ok"), "ok\n");
    // 35 part blocks: 1 + 3 pages; sheet 1: 2 pages; sheets 2 - 4: 1 page. The layout numbered 4
    // gets none.
    const std::string info = RunCommand("pdfinfo " + file);
    const size_t pagesAt = info.find("Pages:");
    ASSERT_NE(pagesAt, std::string::npos) << info;
    EXPECT_EQ(std::stoi(info.substr(pagesAt + 6)), 7) << info;
    EXPECT_NE(info.find("Author:          KORVANE Ondrel"), std::string::npos) << info;
    EXPECT_NE(info.find("Producer:        KORVANE ZARERAZADUDO"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           job1"), std::string::npos) << info;

    const std::string text = RunCommand("pdftotext -layout -enc UTF-8 " + file + " -");
    for (const char* value : {"Production Report:",
                              "Page: 7",
                              "March 07, 2026",
                              "02:05:09 PM",
                              "Sample Laser",
                              "MS 0.125",
                              "MS-1.lib, MS-2.lib, MS-3.lib, MS-4.lib, MS-5.lib, MS-6.lib",
                              "Total Sheets:",
                              "00:57:37",
                              "110.00 lb.",
                              "Part Summary",
                              "96.000 in. x 48.000 in.",
                              "Remnant \"R,7\"",
                              "/jobs/Tr\xc3\xa4ger.prt",
                              "/jobs/plate,a.prt",
                              "/jobs/say \"hi\".prt",
                              "1 min. 35 sec.",
                              "6 min. 22 sec. (",
                              "(4 required, 0 filler)",
                              "20.00 lb. (",
                              "10.000 in. x 6.000 in.",
                              "Deburr:",
                              "both sides",
                              "Not calculated",
                              "Sheet 1",
                              "Sheet 2 - 4",
                              "61.25 %",
                              "123.5 in.",
                              "456.8 in.",
                              "00:05:01",
                              "/jobs/extra-29.prt"})
        EXPECT_NE(text.find(value), std::string::npos) << value;
    // The 100-character name is cut to fit its cell, its end kept.
    EXPECT_NE(text.find("...LLLL"), std::string::npos);

    const std::filesystem::path pages = s.folder / "page";
    RunCommand("pdftoppm -r 36 -gray " + file + " " + Quoted(pages.string()));
    int rendered = 0;
    for (const auto& entry : std::filesystem::directory_iterator(s.folder.path()))
        if (entry.path().extension() == ".pgm") {
            ++rendered;
            EXPECT_TRUE(InkBelowHeader(entry.path().string(), 36)) << entry.path();
        }
    EXPECT_EQ(rendered, 7);
}

// The PDF, read back by pdftotext after qpdf checked it, shows what the text report of the same
// nest shows: the totals, each part's quantities, and each sheet's heading and layout number in
// the program's order.
TEST(PdfReport, ShowsWhatTheTextReportShows)
{
    Sample s;
    // The program cuts the second layout first: its sheets are 1 - 3, the first layout's sheet 4.
    s.nest->LayoutList.GetHead()->Num = 2;
    s.nest->LayoutList.GetAt(s.nest->LayoutList.FindIndex(1))->Num = 1;
    s.config.ReportStyle = 1;
    CNestReport(s.services).WriteReports(*s.nest, s.Path("job1.cnc"));
    const std::string text = s.Read(s.Path("job1.rpt"));
    ASSERT_FALSE(text.empty());
    s.config.ReportStyle = 4;
    CNestReport(s.services).WriteReports(*s.nest, s.Path("job1.cnc"));
    const std::string file = Quoted(s.Path("job1.report.pdf").ToUtf8());
    ASSERT_EQ(RunCommand("qpdf --check " + file + " >/dev/null 2>&1 && echo ok"), "ok\n");
    const std::string pdf = RunCommand("pdftotext -layout " + file + " -");

    // The numbers each match of `pattern` captures, as one entry "n,n,...", in order.
    const auto numbers = [](const std::string& in, const char* pattern) {
        std::vector<std::string> out;
        const std::regex re(pattern);
        for (auto it = std::sregex_iterator(in.begin(), in.end(), re); it != std::sregex_iterator(); ++it) {
            std::string entry;
            for (size_t g = 1; g < it->size(); ++g)
                if ((*it)[g].matched)
                    entry += std::to_string(std::stoi((*it)[g].str())) + ",";
            out.push_back(entry);
        }
        return out;
    };
    struct Case {
        const char* text; // a value as the text report writes it
        const char* pdf;  // the same value as the PDF shows it
    };
    const Case cases[] = {
        {R"(Total Sheets: (\d+))", R"(Total Sheets:\s+(\d+))"},
        {R"(Total Estimated Run Time: (\d+) hr\. (\d+) min\. (\d+) sec\.)",
         R"(Total Run Time:\s+(\d\d):(\d\d):(\d\d))"},
        // A part's line of the part totals: total, minimum and filler quantities. The part that is
        // not loaded (the one short of its quantity) has no block in the PDF.
        {R"(\n.{50} (\d+) +(\d+) +(\d+) *\r)", R"(Total Qty:\s+(\d+)\s+\((\d+) required, (\d+) filler\))"},
        {R"(=  Sheets? (\d+)(?: - (\d+))? )", R"(\n\s*Sheet (\d+)(?: - (\d+))?\n)"},
        {R"(Layout Number: (\d+))", R"(Layout Number:\s+(\d+))"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> wanted = numbers(text, c.text);
        EXPECT_FALSE(wanted.empty()) << c.text;
        EXPECT_EQ(numbers(pdf, c.pdf), wanted) << c.text;
    }
}

TEST(PdfReport, AFileThatCannotBeSavedAsksAndCancelsHeadless)
{
    Sample s;
    s.config.ReportStyle = 4;
    s.config.ReportFixedFolder = 1;
    s.config.ReportFolder = s.Path("no/such/folder");
    CNestReport(s.services).WriteReports(*s.nest, s.Path("job1.cnc"));
    EXPECT_TRUE(s.nest->Report.IsEmpty());
    EXPECT_FALSE(tarnex::FileExists(s.Path("no/such/folder/job1.report.pdf")));
}

TEST(PdfReport, ALogoThatIsNoPngGivesAReportWithoutLogo)
{
    Sample s;
    s.config.ReportStyle = 4;
    s.config.ConfigFolder = CString(s.folder.path().string());
    {
        std::ofstream bad(s.folder / "LOGO.PNG");
        bad << "not a picture";
    }
    CNestReport(s.services).WriteReports(*s.nest, s.Path("job1.cnc"));
    ASSERT_EQ(s.nest->Report, s.Path("job1.report.pdf"));
    EXPECT_TRUE(s.interaction.messages.empty());
    EXPECT_EQ(RunCommand("qpdf --check " + Quoted(s.nest->Report.ToUtf8()) + " >/dev/null 2>&1 && echo ok"), "ok\n");
}

} // namespace
