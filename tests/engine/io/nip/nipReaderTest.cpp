// A job file read into its four records: the groups found in their order, SETTINGS typed, and
// the messages of a read that failed.

#include "engine/io/nip/nipDump.h"
#include "engine/io/nip/nipReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace zorafit;

namespace {

// Builds job texts by joining the group constants below, reads them, and checks the records, the
// fault and the reported messages. Most tests parse into a NipReader of their own. The file test
// instead uses the free functions, which share one current job: nipReadFile fills it,
// nipGetSettings points into it and nipRelease drops it. Failure messages pass through the record
// callback into a shared list, which has to be emptied before each report whose messages are
// counted.
const char* settingsGroup = "(SETTINGS\n(NEST_TYPE STRIP)\n(LANGUAGE)\n(DIRECTORIES\n(DATA d)\n(OUTPUT_DATA both)\n)\n"
                            "(FILES\n(MESSAGE m.msg)\n(OUTPUT\n(FORMAT)\n(RESULT r.nop)\n)\n)\n)\n";
const char* parametersGroup = "(PARAMETERS\n(RESOLUTION 1)\n)\n";
const char* partListGroup = "(PARTLIST\n(PART\n(NAME a)\n)\n)\n";
const char* sheetListGroup = "(SHEETLIST\n(SHEET\n(NAME s)\n)\n)\n";

struct reported {
    int number;
    std::string text;
};
// Shared by the tests here because the callback carries no context of its own; entries stay until
// a test clears them.
std::vector<reported> reports;

// Matches the callback that nipReportReadFailure expects. The text is copied into a string, so it
// can be checked after the report has returned.
int record(int number, int severity, int, const char* text)
{
    EXPECT_EQ(severity, 3);
    reports.push_back({number, text});
    return 0;
}

TEST(NipReader, SettingsBecomeTheirRecords)
{
    NipReader reader;
    reader.parse(std::string(settingsGroup) + parametersGroup + partListGroup + sheetListGroup);
    ASSERT_TRUE(reader.complete());
    const NipSettingsSection& s = *reader.settings();
    EXPECT_EQ(s.nestType, "STRIP");
    // An entry without a value gives empty text, while a key that is absent leaves "$", as the
    // error field below shows.
    EXPECT_EQ(s.language, "");
    ASSERT_TRUE(s.directories);
    EXPECT_EQ(s.directories->data, "both"); // DATA is tested before OUTPUT, and the later entry wins
    EXPECT_EQ(s.directories->output, "$");
    EXPECT_EQ(s.directories->temporary, "$");
    ASSERT_TRUE(s.files && s.files->output);
    EXPECT_EQ(s.files->message, "m.msg");
    EXPECT_EQ(s.files->output->format, "");
    EXPECT_EQ(s.files->output->result, "r.nop");
    EXPECT_EQ(s.files->output->error, "$");

    // An empty DIRECTORIES group, or an entry of that name, gives the record with nothing given;
    // a FILE group is no FILES group.
    reader.parse(std::string("(SETTINGS\n(DIRECTORIES)\n(directories_lower x)\n(FILE\n(MESSAGE x)\n)\n)\n") +
                 parametersGroup + partListGroup + sheetListGroup);
    ASSERT_TRUE(reader.settings());
    ASSERT_TRUE(reader.settings()->directories);
    EXPECT_EQ(reader.settings()->directories->data, "$");
    // The same reader held a FILES record after the first parse, so this also shows that a new
    // parse drops the old records.
    EXPECT_FALSE(reader.settings()->files);
    EXPECT_EQ(reader.settings()->nestType, "$");
}

TEST(NipReader, GroupsMustStandInOrderAndHoldEntries)
{
    // The search for each group goes on from the one found before it. With SHEETLIST ahead of
    // PARTLIST, PARTLIST is still found by passing over SHEETLIST, and then no SHEETLIST is left
    // after it, hence noSheetList.
    struct orderCase {
        const char* what;
        std::string text;
        nipReadFault fault;
    };
    const std::string good = std::string(settingsGroup) + parametersGroup + partListGroup + sheetListGroup;
    const orderCase cases[] = {
        {"the four in order", good, nipReadFault::none},
        {"an extra PART group between",
         std::string(settingsGroup) + parametersGroup + "(PART\n(NAME x)\n)\n" + partListGroup + sheetListGroup,
         nipReadFault::none},
        {"SHEETLIST before PARTLIST", std::string(settingsGroup) + parametersGroup + sheetListGroup + partListGroup,
         nipReadFault::noSheetList},
        {"no SETTINGS", std::string(parametersGroup) + partListGroup + sheetListGroup, nipReadFault::noSettings},
        {"an empty PARAMETERS", std::string(settingsGroup) + "(PARAMETERS\n)\n" + partListGroup + sheetListGroup,
         nipReadFault::noParameters},
        {"PARTLIST missing", std::string(settingsGroup) + parametersGroup + sheetListGroup, nipReadFault::noPartList},
        {"an empty SHEETLIST still reads",
         std::string(settingsGroup) + parametersGroup + partListGroup + "(SHEETLIST\n)\n", nipReadFault::none},
    };
    for (const orderCase& c : cases) {
        NipReader reader;
        reader.parse(c.text);
        EXPECT_EQ(reader.fault(), c.fault) << c.what;
        // complete() has to agree with the fault in both directions: true for none and false for
        // each other value.
        EXPECT_EQ(reader.complete(), c.fault == nipReadFault::none) << c.what;
    }
}

TEST(NipReader, FilesReadInARowAndFailuresReported)
{
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "nip-reader";
    std::filesystem::create_directories(dir);
    const std::string first = (dir / "first.nip").string();
    const std::string second = (dir / "second.nip").string();
    const std::string broken = (dir / "broken.nip").string();
    // The unnamed stream is closed at the end of the statement, so the file is fully written
    // before it is read.
    std::ofstream(first) << settingsGroup << parametersGroup << partListGroup << sheetListGroup;
    std::ofstream(second) << "(SETTINGS\n(NEST_TYPE SHEAR)\n)\n" << parametersGroup << partListGroup << sheetListGroup;
    std::ofstream(broken) << settingsGroup << "\n\n(PARAMETERS\n(RESOLUTION " << std::string(1100, '1') << ")\n)\n";

    ASSERT_EQ(nipReadFile(first), 1);
    NipSettingsSection* settings = nullptr;
    nipGetSettings(settings);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->nestType, "STRIP");
    EXPECT_EQ(nipRelease(), 0);
    // After a release the getter must overwrite the caller's pointer with null; the pointer
    // fetched before is not to be used any more.
    nipGetSettings(settings);
    EXPECT_EQ(settings, nullptr);
    ASSERT_EQ(nipReadFile(second), 1);
    nipGetSettings(settings);
    EXPECT_EQ(settings->nestType, "SHEAR");
    // The first job had a DIRECTORIES group and this one has none, so nothing of the first may
    // remain.
    EXPECT_FALSE(settings->directories);
    nipRelease();

    reports.clear();
    EXPECT_EQ(nipReadFile((dir / "absent.nip").string()), 0);
    nipReportReadFailure("absent.nip", nipReader(), record);
    // A file that cannot be opened gives a single message, whereas the failures inside a text
    // below give two, with the detail in the second.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 201);
    EXPECT_EQ(reports[0].text, "File : absent.nip. Error reading NIP file.");

    reports.clear();
    EXPECT_EQ(nipReadFile(broken), 0);
    nipReportReadFailure("broken.nip", nipReader(), record);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].number, 201);
    EXPECT_NE(reports[1].text.find("Line : 19."), std::string::npos) << reports[1].text;
    nipRelease();

    reports.clear();
    NipReader outOfOrder;
    outOfOrder.parse(std::string(settingsGroup) + parametersGroup + sheetListGroup + partListGroup);
    nipReportReadFailure("job.nip", outOfOrder, record);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].number, 223);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the message and leaves the line number open.
    EXPECT_EQ(reports[1].text.rfind("File : job.nip, Line : ", 0), 0u);
}

// A number no field can hold is refused naming the entry, where atoi and atof would make it 0;
// text and numbers the field holds read as they always did.
TEST(NipReader, NumbersNoFieldHoldsAreRefused)
{
    // The accepted rows mark the edges: -2147483648 is the lowest 32-bit integer and 1e300 still
    // fits a double, while 99999999999 and 1e999 are beyond their types.
    const struct {
        const char* part; // entries of the one PART group
        const char* bad;  // the message's words, or null when the job reads
    } cases[] = {
        {"(PRIORITY 99999999999)", "PRIORITY = 99999999999"},
        {"(PRIORITY nan)", "PRIORITY = nan"},
        {"(ANGLE_LIST 0,inf,90)", "ANGLE_LIST = 0,inf,90"},
        {"(ANGLE_LIST 0,1e999)", "ANGLE_LIST = 0,1e999"},
        {"(PRIORITY -2147483648)", nullptr},
        {"(PRIORITY high)", nullptr},
        {"(ANGLE_LIST 0,1e300)", nullptr},
    };
    for (const auto& c : cases) {
        NipReader reader;
        reader.parse(std::string(settingsGroup) + parametersGroup + "(PARTLIST\n(PART\n(NAME a)\n" + c.part +
                     "\n)\n)\n" + sheetListGroup);
        EXPECT_EQ(reader.complete(), c.bad == nullptr) << c.part;
        // A job that reads has no message to compare, and building the expected text from a null
        // pointer would be undefined.
        if (!c.bad) continue;
        EXPECT_EQ(reader.fault(), nipReadFault::badNumber) << c.part;
        reports.clear();
        nipReportReadFailure("job.nip", reader, record);
        ASSERT_EQ(reports.size(), 2u) << c.part;
        // For an angle list the message quotes the whole value, such as 0,inf,90, and not just the
        // number that failed.
        EXPECT_EQ(reports[1].text, std::string("File : job.nip. ") + c.bad + " is not a number the field holds.");
    }
}

TEST(NipReader, DumpShowsTreeAndRecords)
{
    NipReader reader;
    reader.parse(std::string("(SETTINGS\n(NEST_TYPE NORMAL)\n)\n") + parametersGroup + partListGroup + sheetListGroup);
    const std::string records = nipDumpRecords(reader);
    // The record dump also lists fields the job never gave: LANGUAGE shows as "$" here, and
    // TOT_PART_LIST_SIZE shows its start value of 1000 below.
    EXPECT_EQ(records.rfind("settings.NEST_TYPE = NORMAL\nsettings.LANGUAGE = $\nparameters.RESOLUTION = 1\n", 0), 0u);
    EXPECT_NE(records.find("parameters.TOT_PART_LIST_SIZE = 1000\n"), std::string::npos);
    EXPECT_NE(records.find("part.1.NAME = a\n"), std::string::npos) << records;
    // The tree dump holds only what the text contains, so PARAMETERS follows NEST_TYPE directly
    // with no LANGUAGE line between.
    EXPECT_EQ(nipDumpTree(reader.root()).rfind("group SETTINGS\n  entry NEST_TYPE = NORMAL\ngroup PARAMETERS\n", 0),
              0u);
}

} // namespace
