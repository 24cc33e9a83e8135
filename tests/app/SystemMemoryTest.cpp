/*
 * Feeds ParseMemInfo text laid out like /proc/meminfo and checks the four figures it returns, then
 * reads the running machine once through ReadSystemMemory.
 */
#include "app/SystemMemory.h"

#include <gtest/gtest.h>

namespace {

using tarnex::app::ParseMemInfo;

TEST(SystemMemory, TheFourFiguresComeFromMemInfo)
{
    const auto m = ParseMemInfo("MemTotal:       16303444 kB\n"
                                "MemFree:         1203456 kB\n"
                                "MemAvailable:    9876543 kB\n"
                                "CommitLimit:    24455164 kB\n"
                                "Committed_AS:   14455100 kB\n");
    EXPECT_EQ(m.PhysicalTotal, 16303444);
    EXPECT_EQ(m.PhysicalAvailable, 9876543);
    EXPECT_EQ(m.VirtualTotal, 24455164);
    // What is left of the commit limit: 24455164 - 14455100 = 10000064 kB.
    EXPECT_EQ(m.VirtualAvailable, 24455164 - 14455100);
}

TEST(SystemMemory, OvercommitShowsNothingAvailableAndMissingFieldsShowZero)
{
    const auto over = ParseMemInfo("CommitLimit: 100 kB\nCommitted_AS: 250 kB\nMemTotalX: 5 kB\n");
    EXPECT_EQ(over.VirtualTotal, 100);
    // 100 - 250 would be -150, so the figure stops at zero.
    EXPECT_EQ(over.VirtualAvailable, 0);
    EXPECT_EQ(over.PhysicalTotal, 0); // "MemTotalX" is another field
    const auto junk = ParseMemInfo("MemTotal: lots\nMemAvailable:\n");
    EXPECT_EQ(junk.PhysicalTotal, 0);
    EXPECT_EQ(junk.PhysicalAvailable, 0);
    // The real machine's figure is unknown here, so only its sign is checked.
    EXPECT_GT(tarnex::app::ReadSystemMemory().PhysicalTotal, 0);
}

} // namespace
