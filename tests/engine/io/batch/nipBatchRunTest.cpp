// The batch run of the sample job on the engine: a full run, a run stopped from its status as
// closing the window stops it, and jobs it refuses before nesting.

#include "engine/io/batch/nipBatchRun.h"
#include "engine/api/zorafit.h"
#include "engine/io/batch/nipEngineCalls.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace zorafit;

namespace {

namespace fs = std::filesystem;

std::vector<std::string> messages;
std::vector<std::string> boxes;
int statusCalls = 0;
int stopAfter = 0;

int record(int number, int severity, int, const char* text)
{
    messages.push_back(std::to_string(number) + " " + std::to_string(severity) + " " + (text ? text : ""));
    return severity == 3 ? 0 : 1;
}

std::vector<std::string> statusTexts;

void status(const char* text, int, int, int, int)
{
    statusTexts.push_back(text);
    if (++statusCalls == stopAfter) nipBatchStop();
}

void box(const char* text) { boxes.push_back(text); }

// The sample's group and cluster entries: both take their members' copies from the same parts.
const char* const kitEntry = "\t(PART\n\t\t(NAME kit)\n\t\t(GROUP 1)\n\t\t(MINIMUM 1)\n\t\t(MAXIMUM 1)\n\t)\n";
const char* const pairEntry = "\t(PART\n\t\t(NAME pair.cls)\n\t\t(MINIMUM 2)\n\t\t(MAXIMUM 2)\n\t\t(STEP_ANGLE "
                              "90)\n\t\t(CLUSTER\n\t\t\t(TYPE 4)\n\t\t)\n\t)\n";

class NipBatchRun : public ::testing::Test {
protected:
    // A folder of each test's own, so runs of the suite side by side cannot meet in it.
    tarnex::test::TempFolder temp{"nip-batch"};
    // Upper case in the path: the job's names are lower-cased, its files must still be found.
    fs::path folder = temp / "Job";
    nipBatchRunner runner{record, status, box};
    int sheets = -1;

    void SetUp() override
    {
        messages.clear();
        boxes.clear();
        statusCalls = 0;
        statusTexts.clear();
        stopAfter = 0;
        fs::copy(fs::path(TARNEX_TEST_DATA) / "../../data/jobs", folder, fs::copy_options::recursive);
    }
    std::string job() const { return (folder / "sample.nip").string(); }
    void edit(const std::string& from, const std::string& to)
    {
        std::ifstream in(job());
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        s.replace(s.find(from), from.size(), to);
        std::ofstream(job()) << s;
    }
    std::string resultText() const
    {
        std::ifstream in(folder / "out/sample.nop");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool workFolderLeft() const
    {
        for (const auto& entry : fs::directory_iterator(folder / "tmp"))
            if (entry.is_directory()) return true;
        return false;
    }
};

TEST_F(NipBatchRun, SampleJobWritesItsResult)
{
    EXPECT_EQ(nipBatchRunJobFile(job(), runner, sheets), 1);
    EXPECT_EQ(sheets, 2);
    EXPECT_TRUE(fs::file_size(folder / "out/sample.nop") > 0);
    EXPECT_GT(statusCalls, 0);
    EXPECT_FALSE(workFolderLeft());
}

TEST_F(NipBatchRun, StopEndsTheRunWithMessage24)
{
    stopAfter = 5;
    EXPECT_EQ(nipBatchRunJobFile(job(), runner, sheets), 0);
    EXPECT_EQ(sheets, 0);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "24 2 Program Terminated By The User.");
    EXPECT_FALSE(workFolderLeft());
}

TEST_F(NipBatchRun, RefusedBeforeNesting)
{
    EXPECT_EQ(nipBatchRunJobFile((folder / "sample.txt").string(), runner, sheets), 0);
    EXPECT_EQ(nipBatchRunJobFile((folder / "sample").string(), runner, sheets), 0);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Incorrect File Extension", "No Extension in the Input File"}));

    EXPECT_FALSE(workFolderLeft());
}

// The copies of the part entries whose name ends in the given one, in the layouts and in the summary.
std::pair<int, int> instancesOf(const std::string& result, const std::string& name)
{
    std::istringstream lines(result);
    std::pair<int, int> counts{0, 0};
    bool inSummary = false, named = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("(SUMMARY", 0) == 0) inSummary = true;
        const std::size_t at = line.find("(NAME\t\t");
        if (at != std::string::npos) named = line.ends_with(name + ")");
        const std::size_t count = line.find("(INSTANCES\t\t");
        if (named && count != std::string::npos) {
            (inSummary ? counts.second : counts.first) += std::stoi(line.substr(count + 12));
            named = false;
        }
    }
    return counts;
}

// A user cluster takes its copies from its member's quantity, and its copies reach the layouts as
// the members they place.
TEST_F(NipBatchRun, UserClusterIsNestedAsItsMembers)
{
    edit(kitEntry, ""); // the kit would take brackets from the cluster
    edit(pairEntry, "");
    std::ofstream(folder / "parts/duo.cls") << "1\nbracket.prf 2\n 0 0 0 0\n 80 0 0 0\n0\n";
    edit(")\n(SHEETLIST", "\t(PART\n\t\t(NAME duo.cls)\n\t\t(MINIMUM 2)\n\t\t(MAXIMUM 2)\n\t\t(STEP_ANGLE "
                          "90)\n\t\t(CLUSTER\n\t\t\t(TYPE 4)\n\t\t)\n\t)\n)\n(SHEETLIST");
    nipSetReportHandler(record); // an unread cluster file is told as 202
    EXPECT_EQ(nipBatchRunJobFile(job(), runner, sheets), 1);
    nipSetReportHandler(nullptr);
    for (const std::string& m : messages) EXPECT_EQ(m.rfind("7009 ", 0), 0u) << m;
    const std::string result = resultText();
    EXPECT_EQ(instancesOf(result, "/bracket.prf"), std::make_pair(5, 5));
    EXPECT_EQ(instancesOf(result, "duo.cls"), std::make_pair(0, 2));
    EXPECT_FALSE(workFolderLeft());
}

// The sample's group file is read and its kit nested. A member whose flag is 0 is nested only
// inside its group, so its own quantity beyond the kit's copies stays unnested; a flagged member is
// also nested on its own, up to its quantity (one plate of eight never fits the two sheets).
TEST_F(NipBatchRun, GroupMembersAreNestedOnTheirOwnOnlyWhenFlagged)
{
    struct Case {
        const char* members;
        int brackets, plates;
    };
    edit(pairEntry, ""); // the pair would take plates from the kit
    for (const Case& c :
         {Case{"2\nbracket.prf 2 1\nplate.dxf 1 1\n", 5, 7}, Case{"2\nbracket.prf 2 0\nplate.dxf 1 0\n", 2, 1},
          Case{"2\nbracket.prf 2 1\nplate.dxf 1 0\n", 5, 1}}) {
        SCOPED_TRACE(c.members);
        std::ofstream(folder / "parts/kit.grp") << c.members;
        messages.clear();
        nipSetReportHandler(record);
        EXPECT_EQ(nipBatchRunJobFile(job(), runner, sheets), 1);
        nipSetReportHandler(nullptr);
        for (const std::string& m : messages) EXPECT_EQ(m.rfind("202 ", 0), std::string::npos) << m;
        const std::string result = resultText();
        EXPECT_EQ(instancesOf(result, "kit").second, 1);
        EXPECT_EQ(instancesOf(result, "/bracket.prf"), std::make_pair(c.brackets, c.brackets));
        EXPECT_EQ(instancesOf(result, "/plate.dxf"), std::make_pair(c.plates, c.plates));
    }
}

// The job's message file is read in the job's language and its texts fill the progress reports; a
// parameter job run afterwards, whose header names no message file, reads that file again.
TEST_F(NipBatchRun, MessageFileInTheJobsLanguageAlsoServesAParameterJob)
{
    const auto messageFile = [&](const std::string& french) {
        std::ofstream(folder / "job.msg") << "(MESSAGE (IDENTIFIER 6005) (TYPE 0)\n"
                                             "  (ENGLISH Part : '%s'. Looking at it.)\n"
                                             "  (FRENCH "
                                          << french << "))\n";
    };
    messageFile("Piece : '%s'. Analyse.");
    edit("(LANGUAGE ENGLISH)", "(LANGUAGE FRENCH)");
    edit("(FILES\n", "(FILES\n\t\t(MESSAGE job.msg)\n");
    EXPECT_EQ(nipBatchRunJobFile(job(), runner, sheets), 1);
    EXPECT_TRUE(std::any_of(statusTexts.begin(), statusTexts.end(), [](const std::string& t) {
        return t.starts_with("Piece : '") && t.ends_with("bracket.prf'. Analyse.");
    }));

    messageFile("Piece : '%s'. Analyse encore.");
    std::ofstream prm(folder / "job.prm");
    for (int line = 0; line < 12; ++line) prm << "header\n";
    prm << (folder / "parts").string() << "\n"
        << (folder / "tmp").string() << "\n"
        << (folder / "out").string() << "\nerrors.log\n";
    prm.close();
    nipBatchRunJobFile((folder / "job.prm").string(), runner, sheets);
    int type = -1;
    char text[NMESSAGE_TEXT_SIZE] = {};
    NInqMessage(6005, &type, text);
    EXPECT_STREQ(text, "Piece : '%s'. Analyse encore.");
    EXPECT_FALSE(workFolderLeft());
}

// A grid job gives the lattice of its part instead of layouts; a part without a drawing gives none.
TEST_F(NipBatchRun, GridJobWritesTheLatticeOrNothing)
{
    edit("(RESOLUTION 0.5)",
         "(RESOLUTION 0.5)\n\t(PARALLELOGRAM_PARAMS\n\t\t(PRLGM_PART_NAME bracket.prf)\n\t\t(PRLGM_SEP_DIST 2)\n\t)");
    EXPECT_EQ(nipBatchRunJobFile(job(), runner, sheets), 1);
    const std::string result = resultText();
    EXPECT_EQ(
        result.find("(PARALLELOGRAM_PARAMETERS\n\t(SEPARATION_DISTANCE\t\t\t2.00000 )\n\t(RESOLUTION\t\t\t0.50000 )"),
        0u);
    EXPECT_NE(result.find("(SECOND_ANGLE\t\t\t180.00000 )"), std::string::npos);
    EXPECT_EQ(result.find("(LAYOUT"), std::string::npos);
    EXPECT_FALSE(workFolderLeft());

    fs::remove(folder / "out/sample.nop");
    std::ofstream(folder / "parts/broken.prf") << "no geometry here\n";
    edit("bracket.prf)\n\t\t(PRLGM", "broken.prf)\n\t\t(PRLGM");
    messages.clear();
    EXPECT_EQ(nipBatchRunJobFile(job(), runner, sheets), 0);
    EXPECT_FALSE(messages.empty());
    EXPECT_FALSE(fs::exists(folder / "out/sample.nop"));
    EXPECT_FALSE(workFolderLeft());
}

} // namespace
