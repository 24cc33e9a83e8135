// The committed jobs: written back and read again they stay byte for byte, and every truncation
// of one reads without harm.

#include "engine/io/nip/nipDump.h"
#include "engine/io/nip/nipReader.h"
#include "tests/engine/io/nip/nipTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace zorafit;

namespace {

using nipTest::fileText;
using nipTest::jobs;

TEST(NipFiles, ReadWriteReadWriteIsStable)
{
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(jobs)) {
        if (entry.path().extension() != ".nip") continue;
        ++seen;
        Section first;
        ASSERT_TRUE(first.parse(fileText(entry.path())).ok()) << entry.path();
        const std::string once = nipWriteTree(first);
        Section second;
        ASSERT_TRUE(second.parse(once).ok());
        const std::string twice = nipWriteTree(second);
        Section third;
        ASSERT_TRUE(third.parse(twice).ok());
        EXPECT_EQ(nipWriteTree(third), twice) << entry.path();
        EXPECT_EQ(nipDumpTree(second), nipDumpTree(first)) << entry.path();
    }
    EXPECT_GT(seen, 0);
}

TEST(NipFiles, TheTrickyJobReadsAsItsQuirksSay)
{
    NipReader reader;
    reader.parse(fileText(jobs / "tricky.nip"));
    // SETTINGS on one line is not closed there: the entries of PARAMETERS and of the extra PART
    // become its own, so no PARAMETERS group follows it.
    EXPECT_EQ(reader.fault(), nipReadFault::noParameters);
    ASSERT_TRUE(reader.settings());
    EXPECT_EQ(reader.settings()->nestType, "$"); // nest_type in lower case is no key
    EXPECT_EQ(nipDumpTree(reader.root()),
              "group SETTINGS\n  entry nest_type = NORMAL\n  entry RESOLUTION = 1\n  entry NAME = extra\n"
              "group PARTLIST\n  group PART\n    entry NAME = ab\n    entry X = 1\n"
              "group SHEETLIST\n  group SHEET\n    group SHEET_SHEAR_PARAMS\n      group SHEET_SHEAR_PARAMS\n"
              "        entry T = 1\n");
}

TEST(NipFiles, EveryTruncationOfTheSampleReadsWithoutHarm)
{
    const std::string text = fileText(jobs / "sample.nip");
    ASSERT_FALSE(text.empty());
    {
        NipReader whole;
        whole.parse(text);
        ASSERT_TRUE(whole.complete());
    }
    for (std::size_t n = 0; n < text.size(); ++n) {
        NipReader reader;
        reader.parse(std::string_view(text).substr(0, n));
        EXPECT_TRUE(reader.syntax().ok()) << n;
        // Cut before the sheet list's name, the job is never complete.
        if (n < text.find("(SHEETLIST")) {
            EXPECT_FALSE(reader.complete()) << n;
        }
        (void)nipDumpRecords(reader);
    }
}

} // namespace
