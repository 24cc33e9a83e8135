// The written program timed for real by the plot of the NC interpreter.
#include "nc/writer/NcPlotRunTimes.h"

#include "NcWriterFixture.h"
#include "config/InstallConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

using nctest::Sample;

namespace {

// The plot reads the configuration the program answers to, whose machine has the micro-weld
// option the sample's slot needs.
struct InstalledConfig {
    explicit InstalledConfig(CConfigData& config)
    {
        config.MicroWeld = 1;
        InstallTheConfig(&config);
    }
    ~InstalledConfig() { InstallTheConfig(nullptr); }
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
    ASSERT_EQ(s.Write("timed.cnc"), 318) << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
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

TEST(PlotRunTimes, PerSheetProgramsGetTheirTimeComment)
{
    Sample s(5);
    InstalledConfig installed(s.config);
    CString error;
    ASSERT_TRUE(s.SaveLibraries("", error)) << error.ToUtf8(); // beside the program, where the plot looks
    s.writerServices.RunTimes = &tarnex::nc::NcPlotRunTimeReader();
    s.config.OneFilePerSheet = 1;
    s.config.SheetSubprograms = 1;
    ASSERT_EQ(s.Write("sheets.cnc"), 318);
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
    ASSERT_EQ(s.Write("untimed.cnc"), 318);
    EXPECT_DOUBLE_EQ(layout.RunTime, 12);
    ASSERT_FALSE(s.interaction.messages.empty());
    EXPECT_NE(s.interaction.messages[0].ToUtf8().find("An error occurred calculating the estimated run times"),
              std::string::npos)
        << s.interaction.messages[0].ToUtf8();
}

} // namespace
