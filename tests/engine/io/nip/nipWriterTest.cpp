// Jobs written from their records: the layout's rules for what is written, reals kept exactly,
// and every committed job stable and unchanged through a write-back.

#include "engine/io/nip/nipDump.h"
#include "engine/io/nip/nipFields.h"
#include "engine/io/nip/nipReader.h"
#include "engine/io/nip/nipWriter.h"
#include "tests/engine/io/nip/nipTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace zorafit;

namespace {

using nipTest::fileText;
using nipTest::jobs;

// Writes job records back to files and checks the text. scratch gives a test its own folder and
// removes it at the end, writtenBack turns a reader's records into text through a file in it, and
// job builds a small job around the keys a row wants to try. Rows then look for text that must or
// must not be there, while the committed jobs go through repeated reading and writing. The last
// test uses the calls that work on one job shared by the process.
struct scratch {
    // The test's name keeps the folders of different tests apart. It is known only while a test
    // runs, so a scratch has to be made inside a test's body.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("nip-writer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                    "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    scratch() { std::filesystem::create_directories(folder); }
    ~scratch() { std::filesystem::remove_all(folder); }
};

// The text the reader's records write back as.
std::string writtenBack(const NipReader& reader, const std::filesystem::path& path)
{
    EXPECT_EQ(reader.writeBack(path.string()), 1);
    return fileText(path);
}

std::string job(const std::string& parameters, const std::string& part, const std::string& sheet)
{
    // Each group that holds keys has one entry of its own, since a group without entries would
    // read as an entry. Added keys must end in a line feed to keep the closing parentheses on
    // their own lines.
    return "(SETTINGS\n(NEST_TYPE NORMAL)\n)\n(PARAMETERS\n(SEQUENCE SIZE)\n" + parameters +
           ")\n(PARTLIST\n(PART\n(NAME p)\n" + part + ")\n)\n(SHEETLIST\n(SHEET\n(NAME s)\n" + sheet + ")\n)\n";
}

TEST(NipWriter, RealsAsGeneralNotationKeptExactly)
{
    // Digits are added only as far as the value needs them: six significant digits would turn
    // 3048.125 into 3048.12 and 1234567 into 1.23457e+06, while 0.1 stays short. The sign of a
    // negative zero is kept.
    const std::pair<double, const char*> rows[] = {
        {0.1, "0.1"},           {1e6, "1e+06"},       {1e-5, "1e-05"},
        {2.5, "2.5"},           {100, "100"},         {-9999, "-9999"},
        {3048.125, "3048.125"}, {1234567, "1234567"}, {0.1 + 0.2, "0.30000000000000004"},
        {1.5e300, "1.5e+300"},  {-0.0, "-0"},
    };
    for (const auto& [value, text] : rows) EXPECT_EQ(nipRealText(value), text) << text;
}

TEST(NipWriter, LinesWrittenOrLeftOut)
{
    struct row {
        const char* what;
        std::string text;
        const char* present; // empty when nothing need be there
        const char* absent;
    };
    // The tabs in the expected text fix the depth as well as the key. A minimum of 0 is written
    // but -3 is not, and a collar flag without its group leaves out the flag too. The strip method
    // picks the angle key: METHOD3 writes ORIENTN_ANGLE_INCR, while a strip naming no method
    // writes ROTATION_ANGLE and drops the increment it was given. The tab after ROTATION_ANGLE
    // keeps the search from matching a longer key.
    const row rows[] = {
        {"a local area of one point", job("", "", "(LOCAL\n(XMIN 0)\n(XMAX 0)\n(YMIN 0)\n(YMAX 0)\n)\n"), "", "LOCAL"},
        {"a local area", job("", "", "(LOCAL\n(XMAX 5)\n)\n"), "\t\t\t\t(XMAX\t5)\n", ""},
        {"a collar group beside its flag",
         job("", "", "(IF_NONUNIFORM_COLLAR 1)\n(NONUNIFORM_COLLAR\n(COLLAR_LEFT 2)\n)\n"),
         "\t\t\t(NONUNIFORM_COLLAR\n\t\t\t\t(COLLAR_LEFT\t2)\n", ""},
        {"a collar flag without its group", job("", "", "(IF_NONUNIFORM_COLLAR 1)\n"), "", "COLLAR"},
        {"a minimum of 0 and a profile type of 0", job("", "(MINIMUM 0)\n(PROFILE_TYPE 0)\n", ""),
         "\t\t\t(MINIMUM\t\t\t0)\n", ""},
        {"a negative minimum", job("", "(MINIMUM -3)\n", ""), "", "MINIMUM"},
        {"an angle list", job("", "(ANGLE_LIST 0,90,180)\n", ""), "\t\t\t(ANGLE_LIST\t\t\t0,90,180)\n", ""},
        {"a back-track other than 90", job("(OPTIMIZER\n(OPTIMIZER_BKTRACK 1)\n(OPTIMIZER_BKTRACK_HT 4)\n)\n", "", ""),
         "\t\t(OPTIMIZER\n", "BKTRACK"},
        {"a strip of method 3", job("(STRIP_PARAMS\n(STRIP_METHOD METHOD3)\n(ORIENTN_ANGLE_INCR 5)\n)\n", "", ""),
         "\t\t\t(ORIENTN_ANGLE_INCR\t5)\n", "ROTATION_ANGLE\t"},
        {"a strip of method 1", job("(STRIP_PARAMS\n(ORIENTN_ANGLE_INCR 5)\n)\n", "", ""),
         "\t\t\t(ROTATION_ANGLE\t\t-9999)\n", "ORIENTN"},
        {"a cutting sequence", job("(CUTTING_SEQUENCE\n(CUTTING_CORNER LR)\n)\n", "", ""),
         "\t\t\t(CUTTING_CORNER\t\t\t LR )\n", "THERMAL"},
    };
    scratch dir;
    for (const row& r : rows) {
        NipReader reader;
        reader.parse(r.text);
        ASSERT_TRUE(reader.complete()) << r.what;
        const std::string out = writtenBack(reader, dir.folder / "out.nip");
        if (*r.present) {
            EXPECT_NE(out.find(r.present), std::string::npos) << r.what << "\n" << out;
        }
        // An empty pattern is found at position 0 of any text, so this check has to be skipped for
        // it.
        if (*r.absent) {
            EXPECT_EQ(out.find(r.absent), std::string::npos) << r.what << "\n" << out;
        }
    }
}

TEST(NipWriter, SettingsWithFilesButNoOutputStayBalanced)
{
    NipReader reader;
    reader.parse("(SETTINGS\n(FILES\n(MESSAGE m.txt)\n)\n)\n");
    scratch dir;
    NipWriter writer;
    // The writer is driven directly here because the text holds settings alone and not a whole
    // job.
    ASSERT_TRUE(writer.open((dir.folder / "s.nip").string()));
    writer.writeSettings(reader.settings());
    // The file is closed before it is read, so that its text is all there.
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(fileText(dir.folder / "s.nip"), "\t(SETTINGS\n\t\t(FILES\n\t\t\t(MESSAGE\tm.txt)\n\t\t)\n\t)\n");
}

// Every field the job's application uses comes back as it was read: the records print the same,
// for the test jobs and the sample job.
TEST(NipWriter, CommittedJobsComeBackTheSame)
{
    scratch dir;
    int seen = 0;
    std::vector<std::filesystem::path> committed;
    for (const auto& folder : {jobs, jobs / "../../../data/jobs"})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".nip") committed.push_back(entry.path());
    for (const std::filesystem::path& path : committed) {
        NipReader first;
        first.parse(fileText(path));
        // Jobs that do not read as complete are passed over; seen makes sure that at least one was
        // compared.
        if (!first.complete()) continue;
        ++seen;
        const std::string once = writtenBack(first, dir.folder / "once.nip");
        NipReader second;
        second.parse(once);
        ASSERT_TRUE(second.complete()) << path << "\n" << once;
        const std::string twice = writtenBack(second, dir.folder / "twice.nip");
        NipReader third;
        third.parse(twice);
        // The text must be stable from the second writing on, while the records must already agree
        // between the first reading and the second. A change of layout in the first writing is
        // therefore allowed, but a lost field is not.
        EXPECT_EQ(writtenBack(third, dir.folder / "thrice.nip"), twice) << path;
        EXPECT_EQ(nipDumpRecords(second), nipDumpRecords(first)) << path;
    }
    EXPECT_GT(seen, 0);
}

TEST(NipWriter, WriteFileSaysWhenNothingWasWritten)
{
    scratch dir;
    // nipWriteFile takes no job: it writes the one nipReadFile loaded, which stays until
    // nipRelease. Reading answers 1 on success, writing 0 on success and -1 on failure.
    ASSERT_EQ(nipReadFile((jobs / "sample.nip").string()), 1);
    EXPECT_EQ(nipWriteFile((dir.folder / "out.nip").string()), 0);
    EXPECT_EQ(nipWriteFile((dir.folder / "no-such-folder" / "out.nip").string()), -1);
    EXPECT_EQ(nipWriteFile(""), -1);
    EXPECT_FALSE(std::filesystem::exists(dir.folder / "no-such-folder"));
    nipRelease();
}

} // namespace
