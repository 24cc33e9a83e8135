#include "../../nc/writer/NcWriterFixture.h"

#include "nc/writer/NcPreparedProgram.h"
#include "nc/writer/NcStoreResult.h"
#include "nest/LayoutChoice.h"
#include "nestui/reports/NestReport.h"
#include "nestui/reports/ReportModel.h"
#include "nestui/reports/ReportServices.h"
#include "platform/FileIO.h"
#include "platform/Path.h"
#include "nc/interpreter/NcProgramText.h"
#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/plot/PlotDoc.h"
#include "nc/interpreter/plot/PlotParser.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// The report numbers the sheets as the program cuts them: with a sheet order of the configuration
// that is not the layouts', "Sheet 1" is the layout the program cuts first, and its distances and
// time are those the plot (our interpreter) reads for the program's first sheet.
TEST(NcWriterReports, SheetsAreTheProgramsInItsOrder)
{
    struct Case {
        int custom, criterion, decreasing;
        std::vector<int> layouts; // the report's sheets by layout position
    };
    for (const Case& c : {Case{1, 0, 0, {2, 1}}, Case{1, 1, 0, {2, 1}}, Case{1, 2, 1, {2, 1}}, Case{0, 0, 0, {1, 2}},
                          Case{1, 0, 1, {1, 2}}}) {
        const std::string row = std::to_string(c.custom) + std::to_string(c.criterion) + std::to_string(c.decreasing);
        nctest::Sample s(5);
        s.AddSecondLayout(); // one plate, where the first layout holds three plates and a tab
        s.config.MicroWeld = 1;
        s.config.LibraryPath = CString(s.Path("libraries"));
        CString error;
        ASSERT_TRUE(s.SaveLibraries("libraries", error)) << error.ToUtf8();
        const std::pair<double, double> areas[] = {{182, 48 * 24}, {60, 48 * 24}};
        int at = 0;
        for (CNestLayout* l : s.nest->LayoutList) {
            l->PartArea = areas[at].first;
            l->SheetArea = areas[at++].second;
            l->Utilization = l->PartArea / l->SheetArea * 100;
        }
        s.config.CustomSheetOrder = c.custom;
        s.config.SheetOrderCriterion = c.criterion;
        s.config.SheetOrderDecreasing = c.decreasing;
        s.config.ReportStyle = 2;
        tarnex::reports::CPlotPartRunTimes times(s.config);
        tarnex::reports::CNestReportServices services;
        services.Config = &s.config;
        services.Settings = &s.settings;
        services.Interaction = &s.interaction;
        services.RunTimes = &times;
        CNestReport report(services);
        s.reports = &report;
        ASSERT_EQ(s.Write("order.cnc"), tarnex::kStatusSuccess) << row;

        CNcProgramList programs;
        ASSERT_EQ(programs.LoadMain(CString(s.Path("order.cnc"))), tarnex::nc::kOk);
        tarnex::nc::CPlotParser parser;
        parser.SetConfig(&s.config);
        tarnex::nc::CPlotDoc plot;
        ASSERT_EQ(parser.RunProgram(programs, plot, false, {}, true), tarnex::nc::kEndOfProgram) << row;

        const tarnex::reports::CReportModel model = tarnex::reports::BuildReportModel(
            *s.nest, tarnex::reports::WrittenProgram(s.result), {&s.config, &s.settings, &times, {}});
        std::vector<int> layouts;
        for (const tarnex::reports::CReportLayout& sheet : model.Sheets)
            layouts.push_back(sheet.Position);
        EXPECT_EQ(layouts, c.layouts) << row;
        ASSERT_GE(plot.sheets.size(), model.Sheets.size()) << row;
        for (size_t k = 0; k < model.Sheets.size(); ++k) {
            const tarnex::reports::CReportLayout& sheet = model.Sheets[k];
            const tarnex::nc::CSheetData& cut = *plot.sheets[k];
            EXPECT_EQ(sheet.First, int(k) + 1) << row;
            EXPECT_NEAR(sheet.RapidDistance, cut.rapidDistance, 1e-9) << row << " sheet " << k + 1;
            EXPECT_NEAR(sheet.CutDistance, cut.contourDistance, 1e-9) << row << " sheet " << k + 1;
            EXPECT_NEAR(sheet.RunTime, cut.totalTime, 1e-9) << row << " sheet " << k + 1;
            // The plot's sheet cuts the parts the report lists on it: every placed part's corner
            // lies within what the beam cut there.
            double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
            for (const auto& m : cut.moves) {
                const int kind = m->Kind();
                if (kind == 2 || kind == 4 || kind == 6 || kind == 8 || kind == 10) {
                    minX = std::min(minX, double(m->x1)), maxX = std::max(maxX, double(m->x1));
                    minY = std::min(minY, double(m->y1)), maxY = std::max(maxY, double(m->y1));
                }
            }
            for (const CInstanceList* list : sheet.Layout->InstanceLists)
                for (const CPartInstance* inst : list->Instances) {
                    EXPECT_TRUE(inst->XLoc > minX - 0.5 && inst->XLoc < maxX + 0.5 && inst->YLoc > minY - 0.5 &&
                                inst->YLoc < maxY + 0.5)
                        << row << " sheet " << k + 1 << ": a part at (" << inst->XLoc << ", " << inst->YLoc
                        << ") the plot's sheet does not cut";
                }
        }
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

// A program of the layouts chosen for it, whatever their own use flags: its report, written from
// the stored result and read by xmllint, covers the layouts written, in the program's order, and
// the layouts keep their flags.
TEST(NcWriterReports, TheReportCoversTheLayoutsTheProgramWrote)
{
    if (std::system("command -v xmllint >/dev/null") != 0)
        GTEST_SKIP() << "xmllint is not installed";
    struct Case {
        std::vector<int> chosen; // by layout position
        int firstValid;          // the first layout's own use flag
        const char* sheets;      // the report's sheets, by layout
        const char* total;       // its total of sheets
    };
    // The sample's configuration cuts the layout of fewer parts first.
    for (const Case& c : {Case{{1, 2}, 1, "2 1 ", "2"}, Case{{2}, 1, "2 ", "1"}, Case{{1}, 1, "1 ", "1"},
                          Case{{1, 2}, 0, "2 1 ", "2"}}) {
        const std::string row = std::string(c.sheets) + "/" + std::to_string(c.firstValid);
        nctest::Sample s(5);
        s.AddSecondLayout();
        s.nest->LayoutList.GetHead()->IsValid = c.firstValid;
        s.config.ReportStyle = 2;
        tarnex::reports::CNestReportServices services;
        services.Config = &s.config;
        services.Settings = &s.settings;
        services.Interaction = &s.interaction;
        CNestReport report(services);
        CCncWriter writer(s.writerServices);
        writer.Reset();
        ASSERT_EQ(s.nest->SequenceForNcProgram(), tarnex::kStatusSuccess);
        tarnex::nc::CNcPreparedProgram prepared;
        ASSERT_EQ(writer.PrepareNestProgram(s.nest->FilePath, *s.nest, 0, CString(s.Path("chosen.cnc")),
                                            tarnex::nest::CLayoutChoice::At(*s.nest, c.chosen), prepared),
                  tarnex::kStatusSuccess)
            << row;
        ASSERT_EQ(writer.WriteNestProgram(prepared, s.result), tarnex::kStatusSuccess) << row;
        tarnex::nc::StoreNcProgramResult(*s.nest, s.result, &report);
        ASSERT_EQ(s.nest->Report, CString(s.Path("chosen.report.xml"))) << row;
        const std::string xml = "'" + s.Path("chosen.report.xml") + "'";
        EXPECT_EQ(Output("xmllint --xpath 'string(/CNCReport/@TotalSheets)' " + xml), c.total + std::string("\n"))
            << row;
        std::string sheets;
        for (const char* n : {"1", "2", "3"}) {
            const std::string layout =
                Output(std::string("xmllint --xpath 'string(/CNCReport/CutSheets/Sheet[") + n + "]/@Layout)' " + xml);
            if (layout != "\n")
                sheets += layout.substr(0, layout.size() - 1) + " ";
        }
        EXPECT_EQ(sheets, c.sheets) << row;
        EXPECT_EQ(s.nest->LayoutList.GetHead()->IsValid, c.firstValid) << row;
        EXPECT_EQ(s.nest->LayoutList.GetTail()->IsValid, 1) << row;
    }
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
