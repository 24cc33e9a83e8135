/*
 * Checks that the journal writes only while it is switched on, that create replaces the file and
 * later entries are appended, and that a dump file's name is built from a local time.
 */
#include "engine/base/nestJournal.h"

#include "tests/engine/support/engineTestFixture.h"

class nestJournalTest : public engineTest::fixture {};

TEST_F(nestJournalTest, WritesOnlyWhileOnAndStartsFilesAnew)
{
    zorafit::nestJournal journal;
    journal.path = (folder / "j.log").string();
    journal.call(2, "\nNNestOrder();");
    EXPECT_FALSE(std::filesystem::exists(journal.path)) << "off: nothing is written";
    journal.on = 1;
    ASSERT_TRUE(journal.create("first;"));
    // The state number gets a line of its own before the text. Entries bring their own leading
    // newline, so the file has none at its end.
    journal.call(6, "\nNSetClearance(%lf);", 0.25);
    journal.line("\nNStartSettingCallBacks();");
    EXPECT_EQ(engineTest::readFile(journal.path),
              "first;\nState: 6\nNSetClearance(0.250000);\nNStartSettingCallBacks();");
    ASSERT_TRUE(journal.create("again;"));
    EXPECT_EQ(engineTest::readFile(journal.path), "again;");
    journal.path = (folder / "missing" / "j.log").string();
    EXPECT_FALSE(journal.create("x"));
    journal.line("skipped without a report");
}

TEST(nestJournalFileName, MonthDayYearAndTimeWithHyphens)
{
    std::tm when{};
    when.tm_year = 2026 - 1900;
    // Months count from 0, so 11 gives Dec. The day is not padded, but the time is: 14:03:09
    // becomes 14-03-09.
    when.tm_mon = 11;
    when.tm_mday = 5;
    when.tm_hour = 14;
    when.tm_min = 3;
    when.tm_sec = 9;
    when.tm_isdst = -1;
    EXPECT_EQ(zorafit::nestJournal::fileName(std::mktime(&when)), "napidump_Dec52026_14-03-09.log");
}
