// The batch runner's view of a job file: the kind its extension names, the job's name, and the
// four folder lines of a parameter job's header.

#include "engine/io/nip/nipBatchJob.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace zorafit;

namespace {

TEST(NipBatchJob, ExtensionNamesTheKind)
{
    const struct {
        const char* path;
        nipJobKind kind;
    } cases[] = {
        {"jobs/sample.nip", nipJobKind::nestInput},
        {"JOBS/SAMPLE.NIP", nipJobKind::nestInput},
        {"a.b/job.Prm", nipJobKind::parameters},
        {"job.txt", nipJobKind::wrongExtension},
        {"job.nip.txt", nipJobKind::wrongExtension},
        {"job.nipx", nipJobKind::wrongExtension},
        // A dot in a folder's name is no extension.
        {"jobs.nip/sample", nipJobKind::noExtension},
        {"..\\jobs\\sample", nipJobKind::noExtension},
        {"../jobs/sample.nip", nipJobKind::nestInput},
        {"jobs/sample", nipJobKind::noExtension},
        {"", nipJobKind::noExtension},
    };
    for (const auto& c : cases) EXPECT_EQ(nipJobKindOf(c.path), c.kind) << c.path;
}

TEST(NipBatchJob, JobNameDropsFolderAndExtension)
{
    EXPECT_EQ(nipJobName("/work/jobs/Sample.nip"), "Sample");
    EXPECT_EQ(nipJobName("C:\\jobs\\plate.PRM"), "plate");
    EXPECT_EQ(nipJobName("x.nip"), "x");
    EXPECT_EQ(nipJobName("jobs/.nip"), "");
    EXPECT_EQ(nipJobName(std::string(2000, 'a') + ".nip").size(), 1023u);
}

class PrmHeader : public ::testing::Test {
protected:
    // A name of this case and process: cases run side by side share the temporary folder.
    std::filesystem::path file = std::filesystem::path(::testing::TempDir()) /
                                 (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                                  std::to_string(::getpid()) + ".prm");
    void TearDown() override { std::filesystem::remove(file); }
    void write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    static std::string twelveLines() { return "PARAMETER JOB\n" + std::string(11, '\n'); }
};

TEST_F(PrmHeader, FourWordsAfterTwelveLines)
{
    write(twelveLines() + "data  trailing words\n\ttmp\nout\r\nerrors.log\nrest of the job\n");
    prmJobHeader header;
    ASSERT_EQ(prmReadHeader(file.string(), header), 1);
    EXPECT_EQ(header.dataDirectory, "data");
    EXPECT_EQ(header.temporaryDirectory, "tmp");
    EXPECT_EQ(header.resultDirectory, "out");
    EXPECT_EQ(header.errorFile, "errors.log");
}

TEST_F(PrmHeader, MissingFileLineOrWordIsRefused)
{
    const std::string cases[] = {
        twelveLines() + "data\ntmp\nout\n",         // fifteen lines
        twelveLines() + "data\ntmp\n   \nerrors\n", // a blank line does not borrow the next word
        std::string(5, '\n'),                       // too short to reach the folders
    };
    for (const std::string& text : cases) {
        write(text);
        prmJobHeader header;
        EXPECT_EQ(prmReadHeader(file.string(), header), 0) << text;
    }
    prmJobHeader header;
    EXPECT_EQ(prmReadHeader((file.parent_path() / "no-such.prm").string(), header), 0);
}

} // namespace
