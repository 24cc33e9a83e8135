#include "ReportFixture.h"

#include "nestui/reports/ReportServices.h"
#include "part/Part.h"
#include "platform/FileIO.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>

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

// The report opens in the desktop's viewer with its path as one argument: blanks, quotes and
// shell syntax in the name reach xdg-open as they stand and run nothing; a relative name is made
// absolute, so a leading dash is no option.
TEST(OpenWithShell, PassesThePathAsOneArgumentWithoutAShell)
{
    tarnex::test::TempFolder folder{"tarnex-open"};
    const std::filesystem::path bin = folder / "bin", log = folder / "args.txt";
    std::filesystem::create_directory(bin);
    {
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << log.string() << "'\n";
    }
    ::chmod((bin / "xdg-open").c_str(), 0755);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
    const std::filesystem::path odd = folder / "job 1; touch pwned $(touch pwned2) 'q'.report.pdf";
    const std::string cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(folder.path());
    EXPECT_TRUE(tarnex::reports::OpenWithShell(CString(odd.string())));
    tarnex::reports::CDesktopReportDocuments documents;
    EXPECT_FALSE(documents.CloseDocument(CString(u"-x.pdf")));
    documents.OpenExternal(CString(u"-x.pdf"));
    std::filesystem::current_path(cwd);
    ::setenv("PATH", savedPath.c_str(), 1);
    std::string lines;
    for (int i = 0; i < 100; ++i) {
        std::ifstream in(log);
        lines.assign(std::istreambuf_iterator<char>(in), {});
        if (std::count(lines.begin(), lines.end(), '\n') >= 2)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_NE(lines.find("1|" + odd.string() + "\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("1|" + (folder / "-x.pdf").string() + "\n"), std::string::npos) << lines;
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned2"));
}

} // namespace
