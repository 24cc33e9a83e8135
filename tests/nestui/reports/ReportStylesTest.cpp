// The four report styles of one nest, each read by an outside reader, carry the same numbers.
#include "ReportFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using reporttest::Sample;

std::string RunCommand(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, p))
            out.append(buffer, n);
        if (pclose(p) != 0)
            out += "\n[failed]";
    }
    return out;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

TEST(ReportStyles, EveryStyleOfOneNestCarriesTheSameNumbers)
{
    Sample s;
    // Every item the text and CSV reports can list, so that each style shows what the others do.
    s.config.ReportAllUtilization = 0;
    std::string files;
    for (int style : {1, 3, 2, 4}) {
        s.config.ReportStyle = style;
        CNestReport report(s.services);
        report.WriteReports(*s.nest, s.Path("job1.cnc"));
        ASSERT_FALSE(s.nest->Report.IsEmpty()) << style;
        files += " " + Quoted(s.nest->Report.ToUtf8());
    }
    const std::string script = std::string(TARNEX_SOURCE_TESTS) + "/check_styles.py";
    EXPECT_EQ(RunCommand("python3 " + Quoted(script) + files + " 2>&1"), "");
}

} // namespace
