#include "ReportFixture.h"

#include "nestui/reports/ReportServices.h"
#include "part/Part.h"
#include "platform/FileIO.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The times are matched on the file name without folder, extension or case; a program that
// cannot be read or does not end leaves every part untimed.
TEST(PlotPartRunTimes, TimesByFileNameAndNoneWithoutAWholeRun)
{
    tarnex::test::TempFolder folder{"tarnex-runtimes"};
    struct Case {
        const char* program; // none: no file
        double seconds;
    };
    const Case cases[] = {
        {"(PART: C:\\parts\\PLATE)\nG04 P1000\n(PART END)\n(PART: c:\\PARTS\\plate)\nG04 P3000\n(PART END)\nM30\n",
         2.0},
        {"(PART: other)\nG04 P1000\n(PART END)\nM30\n", 0.0},
        {"(PART: plate)\nG04 P1000\n(PART END)\nG04 X\nM30\n", 0.0},
        {nullptr, 0.0},
    };
    CPart plate;
    plate.FileName = u"/jobs/plate.prt";
    const CConfigData config;
    for (const Case& c : cases) {
        const std::string path = (folder / "main.cnc").string();
        std::filesystem::remove(path);
        if (c.program) {
            ASSERT_TRUE(tarnex::AtomicSaveFile(path, c.program));
        }
        tarnex::reports::CPlotPartRunTimes times(config);
        times.ReadProgram(CString(path));
        EXPECT_NEAR(times.RunTimePerPart(plate), c.seconds, 1e-9) << (c.program ? c.program : "no file");
    }
}

// The text report written for a program shows each part's time as the plot of that program
// measures it.
TEST(PlotPartRunTimes, TheReportShowsThePlottedTimes)
{
    reporttest::Sample s;
    ASSERT_TRUE(tarnex::AtomicSaveFile(s.Path("job1.cnc").ToUtf8(),
                                       "(PART: C:\\jobs\\Tr\xC3\xA4ger)\nG04 P65000\n(PART END)\nM30\n"));
    tarnex::reports::CPlotPartRunTimes times(s.config);
    s.services.RunTimes = &times;
    CNestReport(s.services).WriteReports(*s.nest, s.Path("job1.cnc"));
    std::string bytes;
    ASSERT_EQ(tarnex::ReadFileBytes(s.Path("job1.rpt").ToUtf8(), bytes), tarnex::ReadResult::ok);
    EXPECT_NE(bytes.find("Estimated Run Time per Part: 1 min. 5 sec."), std::string::npos) << bytes;
}

} // namespace
