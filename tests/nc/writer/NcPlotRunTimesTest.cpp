// The written program timed for real by the plot of the NC interpreter.
#include "nc/writer/NcPlotRunTimes.h"

#include "NcWriterFixture.h"
#include "nc/interpreter/plot/GlobalInterpreter.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

using nctest::Sample;

namespace {

// The plot runs on the configuration the program gives its interpreter, whose machine has the
// micro-weld option the sample's slot needs.
struct InstalledConfig {
    explicit InstalledConfig(CConfigData& config)
    {
        config.MicroWeld = 1;
        tarnex::nc::GlobalInterpreter().SetConfig(&config);
    }
    ~InstalledConfig() { tarnex::nc::GlobalInterpreter().SetConfig(nullptr); }
};

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PlotRunTimes, EachLayoutTakesItsSheetOfThePlot)
{
    Sample s(5);
    InstalledConfig installed(s.config);
    CString error;
    ASSERT_TRUE(s.SaveLibraries("", error)) << error.ToUtf8(); // beside the program, where the plot looks
    s.writerServices.RunTimes = &tarnex::nc::NcPlotRunTimeReader();
    s.config.PartSubprograms = 0; // parts inline, each under its name
    s.AddSecondLayout();
    ASSERT_EQ(s.Write("timed.cnc"), tarnex::kStatusSuccess)
        << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
    EXPECT_TRUE(s.interaction.messages.empty()) << s.interaction.messages[0].ToUtf8();
    const CNestLayout& first = *s.nest->LayoutList.GetHead();
    const CNestLayout& second = *s.nest->LayoutList.GetTail();
    // The second sheet holds one plate: its outline (32), hole (9.4), slot (11), mark (1.5) and
    // their leads; the first holds three plates and the tab besides the cutoff.
    EXPECT_GT(second.CutDistance, 50);
    EXPECT_LT(second.CutDistance, 60);
    EXPECT_GT(first.CutDistance, 3 * second.CutDistance);
    for (const CNestLayout* layout : {&first, &second}) {
        EXPECT_GT(layout->RapidDistance, 0);
        EXPECT_GT(layout->RunTime, layout->CutDistance / 200 * 60) << "no faster than the cut feed";
    }
    // The parts the program names take their times from the plot.
    for (const CString& path : {s.platePath, s.tabPath}) {
        const CPart* part = s.nest->FindPart(path);
        ASSERT_TRUE(part);
        EXPECT_GT(part->RunTime, 0) << path.ToUtf8();
    }
    std::vector<CString> libraries = s.nest->NCProgramList;
    std::sort(libraries.begin(), libraries.end());
    EXPECT_EQ(libraries, (std::vector<CString>{u"MS-1", u"MS-2", u"MS-3", u"WELD-1"}));
}

// The parts take their times from the name comments the plot meets, inline or opening a part
// subprogram, which every call then times; a report with run times asks for the comments even
// when the program's part names are off. A part etched then cut in one subprogram takes both runs.
TEST(PlotRunTimes, PartsTakeTheirTimesInlineAndAsSubprograms)
{
    struct Case {
        const char* what;
        int subprograms, partNames, reportStyle, reportRunTimes, pvc;
        bool timed;
    } cases[] = {
        {"inline, part names", 0, 1, 0, 0, 0, true},
        {"subprograms, part names", 1, 1, 0, 0, 0, true},
        {"subprograms, CSV report", 1, 0, 3, 0, 0, true},
        {"inline, text report with run times", 0, 0, 1, 1, 0, true},
        {"subprograms, text report without run times", 1, 0, 1, 0, 0, false},
        {"subprograms etched then cut", 1, 1, 0, 0, 1, true},
    };
    double plainPlate = 0;
    for (const Case& c : cases) {
        Sample s(5);
        InstalledConfig installed(s.config);
        CString error;
        ASSERT_TRUE(s.SaveLibraries("", error)) << error.ToUtf8();
        s.writerServices.RunTimes = &tarnex::nc::NcPlotRunTimeReader();
        s.config.PartSubprograms = c.subprograms;
        s.config.CommentPartNames = c.partNames;
        s.config.ReportStyle = c.reportStyle;
        s.config.ReportRunTimes = c.reportRunTimes;
        if (c.pvc) {
            s.nest->NestParms->PvcEtch = 1;
            s.nest->NestParms->PvcProc = 1;
        }
        ASSERT_EQ(s.Write("parts.cnc"), tarnex::kStatusSuccess) << c.what;
        EXPECT_TRUE(s.interaction.messages.empty()) << c.what << ": " << s.interaction.messages[0].ToUtf8();
        for (const CString& path : {s.platePath, s.tabPath}) {
            const CPart* part = s.nest->FindPart(path);
            ASSERT_TRUE(part);
            EXPECT_EQ(part->RunTime > 0, c.timed) << c.what << ": " << path.ToUtf8();
        }
        const double plate = s.nest->FindPart(s.platePath)->RunTime;
        if (c.subprograms && !c.pvc && c.partNames)
            plainPlate = plate;
        if (c.pvc) {
            EXPECT_GT(plate, 1.5 * plainPlate) << "the etching run and the cutting run";
        }
    }
}

TEST(PlotRunTimes, PerSheetProgramsGetTheirTimeComment)
{
    Sample s(5);
    InstalledConfig installed(s.config);
    CString error;
    ASSERT_TRUE(s.SaveLibraries("", error)) << error.ToUtf8(); // beside the program, where the plot looks
    s.writerServices.RunTimes = &tarnex::nc::NcPlotRunTimeReader();
    s.config.OneFilePerSheet = 1;
    s.config.SheetSubprograms = 1;
    ASSERT_EQ(s.Write("sheets.cnc"), tarnex::kStatusSuccess);
    const CNestLayout& layout = *s.nest->LayoutList.GetHead();
    ASSERT_EQ(layout.ProgramPaths.size(), 1u);
    EXPECT_GT(layout.RunTime, 1);
    const std::string comment = "( " + CCncWriter::FormatRunTime(layout.RunTime).ToUtf8() + " )\r\n";
    EXPECT_NE(ReadText(layout.ProgramPaths[0].ToUtf8()).find(comment), std::string::npos) << comment;
}

TEST(PlotRunTimes, AProgramThePlotCannotFinishKeepsTheOldTimesAndSaysSo)
{
    // Without its libraries the plot stops at the first process selection.
    Sample s(5);
    InstalledConfig installed(s.config);
    s.writerServices.RunTimes = &tarnex::nc::NcPlotRunTimeReader();
    s.config.OneFilePerSheet = 1;
    s.config.SheetSubprograms = 1;
    CNestLayout& layout = *s.nest->LayoutList.GetHead();
    layout.RunTime = 12;
    ASSERT_EQ(s.Write("untimed.cnc"), tarnex::kStatusSuccess);
    EXPECT_DOUBLE_EQ(layout.RunTime, 12);
    ASSERT_FALSE(s.interaction.messages.empty());
    EXPECT_NE(s.interaction.messages[0].ToUtf8().find("An error occurred calculating the estimated run times"),
              std::string::npos)
        << s.interaction.messages[0].ToUtf8();
}

} // namespace
