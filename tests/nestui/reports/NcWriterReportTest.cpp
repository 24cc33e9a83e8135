#include "../../nc/writer/NcWriterFixture.h"

#include "nestui/reports/NestReport.h"
#include "nestui/reports/ReportServices.h"
#include "platform/FileIO.h"
#include "platform/Path.h"
#include "nc/interpreter/NcStatus.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

// The NC writer writes the report of its sample nest in the configured style through the report
// writer registered with it.
TEST(NcWriterReports, TheWriterWritesTheConfiguredReport)
{
    struct Case {
        int style;
        const char* file;
    };
    for (const Case& c : {Case{1, "job1.rpt"}, Case{2, "job1.report.xml"}, Case{3, "job1.csv"}}) {
        nctest::Sample s(2);
        s.config.ReportStyle = c.style;
        s.config.ReportPartQuantities = 1;
        tarnex::reports::CNestReportServices services;
        services.Config = &s.config;
        services.Settings = &s.settings;
        services.Interaction = &s.interaction;
        CNestReport report(services);
        s.reports = &report;
        ASSERT_EQ(s.Write("job1.cnc"), tarnex::kStatusSuccess);
        EXPECT_EQ(s.nest->Report, CString(s.Path(c.file)));
        std::string bytes;
        ASSERT_EQ(tarnex::ReadFileBytes(s.Path(c.file), bytes), tarnex::ReadResult::ok);
        EXPECT_NE(bytes.find("plate.prt"), std::string::npos) << c.file;
    }
}

// A program the writer wrote is timed by the plot to its end, through the process libraries its
// G89 blocks name (the micro-weld library among them) in the configuration's library folder;
// each part gets its time, written inline or as a subprogram.
TEST(NcWriterReports, TheWrittenProgramIsTimedToItsEnd)
{
    for (const int subprograms : {0, 1}) {
        nctest::Sample s(5);
        s.config.MicroWeld = 1;
        s.config.PartSubprograms = subprograms;
        s.config.ReportStyle = 3; // the CSV report asks for the run times, and so for the part names
        s.config.CommentPartNames = 0;
        s.config.LibraryPath = CString(s.Path("libraries"));
        CString error;
        ASSERT_TRUE(s.SaveLibraries("libraries", error)) << error.ToUtf8();
        ASSERT_EQ(s.Write("timed.cnc"), tarnex::kStatusSuccess);
        tarnex::reports::CPlotPartRunTimes times(s.config);
        EXPECT_EQ(times.ReadProgram(CString(s.Path("timed.cnc"))), tarnex::nc::kEndOfProgram) << subprograms;
        for (const CPart* part : s.nest->LoadedParts)
            EXPECT_GT(times.RunTimePerPart(*part), 0.0) << subprograms << " " << part->FileName.ToUtf8();
    }
}

std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, p))
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// The PDF written after the program shows the layout as the nest model draws it.
TEST(NcWriterReports, ThePdfShowsTheLayoutPicture)
{
    nctest::Sample s(5);
    ASSERT_EQ(s.nest->PrepareSheets(), tarnex::kStatusSuccess);
    s.config.ReportStyle = 4;
    const tarnex::reports::CLayoutPictures pictures;
    tarnex::reports::CNestReportServices services;
    services.Config = &s.config;
    services.Settings = &s.settings;
    services.Interaction = &s.interaction;
    services.LayoutPictures = &pictures;
    CNestReport report(services);
    s.reports = &report;
    ASSERT_EQ(s.Write("job1.cnc"), tarnex::kStatusSuccess);
    // Two part pictures on the first page, then the layout: 800 pixels wide, half as high as its
    // 48 by 24 sheet.
    const std::string images = Output("pdfimages -list '" + s.nest->Report.ToUtf8() + "'");
    EXPECT_NE(images.find(" image     800   400 "), std::string::npos) << images;
}

} // namespace

namespace {

std::string RunTool(const std::string& args)
{
    std::string out;
    const std::string command = std::string(TARNEX_TOOL) + " " + args + " 2>&1";
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, p))
            out.append(buffer, n);
        out += "[exit " + std::to_string(WEXITSTATUS(pclose(p))) + "]";
    }
    return out;
}

// The tool writes all four reports of a stored nest beside the program, and fails with 2.
TEST(ReportTool, WritesEveryStyleOfAStoredNest)
{
    nctest::Sample s(2);
    s.nest->LayoutList.GetHead()->RunTime = 125;
    s.nest->LayoutList.GetHead()->RapidDistance = 40;
    ASSERT_EQ(s.nest->Save(CString(s.Path("job1.nst"))), tarnex::kStatusSuccess);
    const std::string nst = "'" + s.Path("job1.nst") + "'", cnc = "'" + s.Path("job1.cnc") + "'";
    struct Case {
        const char* style;
        const char* file;
        const char* holds;
    };
    for (const Case& c :
         {Case{"text", "job1.rpt", "Program Name: "}, Case{"csv", "job1.csv", "Program Name,"},
          Case{"xml", "job1.report.xml", "RunTime=\"00:02:05\""}, Case{"pdf", "job1.report.pdf", "%PDF-"}}) {
        EXPECT_EQ(RunTool("report " + nst + " " + cnc + " --style " + c.style), s.Path(c.file) + "\n[exit 0]");
        std::string bytes;
        ASSERT_EQ(tarnex::ReadFileBytes(s.Path(c.file), bytes), tarnex::ReadResult::ok) << c.file;
        EXPECT_NE(bytes.find(c.holds), std::string::npos) << c.file;
    }
    EXPECT_NE(RunTool("report '" + s.Path("none.nst") + "' " + cnc).find("[exit 2]"), std::string::npos);
    EXPECT_NE(RunTool("report " + nst + " " + cnc + " --style fancy").find("[exit 1]"), std::string::npos);
}

} // namespace
