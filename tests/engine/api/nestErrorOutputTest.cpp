/*
 * Runs the default error handler and the error log against real files and compares the text they
 * leave. The fixture opens nest.err in the result folder, then its tests report either straight to
 * the handler or through an engine call made in the wrong state. The plain tests put an engine of
 * their own in scope to check where a log is opened, what missing folders become and which hook is
 * installed. Folders must be set before a log with a bare name can be opened.
 */
#include "engine/api/zorafit.h"

#include "tests/engine/support/engineTestFixture.h"
#include "tests/support/TempFolder.h"

#include <filesystem>

namespace fs = std::filesystem;

class DefaultErrorHandlerTest : public engineTest::fixture {
protected:
    void SetUp() override
    {
        nestSetDirectories(folder.c_str(), folder.c_str(), folder.c_str());
        ASSERT_EQ(nestErrorLogOpen("nest.err"), 1);
    }
    std::string errorFile() const { return engineTest::readFile(folder / "nest.err"); }
};

// The handler takes number, severity, output mode and text. Severities 1 and 2 both get the
// WARNING prefix; the mode decides whether a line is written, and the result is 1 even when none
// is.
TEST_F(DefaultErrorHandlerTest, WarningsOfModes2And3AreWrittenAndMode1IsNot)
{
    EXPECT_EQ(nestDefaultErrorHandler(609, 2, 3, "Part : P. Can not get the part drawing."), 1);
    EXPECT_EQ(nestDefaultErrorHandler(303, 1, 2, "Can not create the API dump output file."), 1);
    EXPECT_EQ(nestDefaultErrorHandler(8001, 1, 1, "not written"), 1);
    EXPECT_EQ(errorFile(), "( WARNING ) Part : P. Can not get the part drawing.\n"
                           "( WARNING ) Can not create the API dump output file.\n");
}

TEST_F(DefaultErrorHandlerTest, LongTextsAreCutTo511Characters)
{
    std::string text(600, 'x');
    nestDefaultErrorHandler(1, 1, 3, text.c_str());
    // The cut applies to the text alone: 600 characters lose 89, and the prefix and newline come
    // on top of the 511.
    EXPECT_EQ(errorFile(), "( WARNING ) " + std::string(511, 'x') + "\n");
}

TEST_F(DefaultErrorHandlerTest, FatalReportOutsideACallClosesTheEngineAndTheErrorFile)
{
    ASSERT_EQ(NOpenZorafit(folder.c_str(), 0, nestDefaultErrorHandler), NRESULT_DONE);
    // Severity 3 returns 0, and with no API call in progress the engine is already closed when the
    // handler returns.
    EXPECT_EQ(nestDefaultErrorHandler(2, 3, 3, "Array limit has been exceeded. Please check the current data."), 0);
    EXPECT_EQ(engine.state, zorafit::nestStateClosed);
    EXPECT_EQ(engine.errorOutput.file, nullptr);
    EXPECT_EQ(errorFile(), "( FATAL ERROR ) Array limit has been exceeded. Please check the current data.\n");
}

TEST_F(DefaultErrorHandlerTest, WrongStateCallThroughTheDefaultHandlerClosesTheEngineAfterItReturns)
{
    ASSERT_EQ(NOpenZorafit(folder.c_str(), 0, nestDefaultErrorHandler), NRESULT_DONE);
    // This call reports while it is still running, so the close has to wait in closePending until
    // the call is done.
    EXPECT_EQ(NEndSettingCallBacks(), NRESULT_ERROR);
    EXPECT_EQ(engine.state, zorafit::nestStateClosed);
    EXPECT_FALSE(engine.closePending);
    EXPECT_EQ(errorFile(), "") << "output mode 1 writes nothing";
    EXPECT_EQ(NOpenZorafit(folder.c_str(), 0, nestDefaultErrorHandler), NRESULT_DONE)
        << "the engine can be opened again";
    NCloseZorafit();
}

TEST(ErrorLogOpen, BareNameGoesToTheResultFolderAndAPathIsUsedAsItStands)
{
    // A fresh engine has no folders, which the first refusal below depends on.
    zorafit::nestEngine engine;
    zorafit::nestEngineScope scope(engine);
    tarnex::test::TempFolder temp("tarnex-errlog");
    const fs::path& folder = temp.path();
    EXPECT_EQ(nestErrorLogOpen("nest.err"), 0) << "no result folder and no open engine: nowhere to put it";
    nestSetDirectories(".", folder.c_str(), ".");
    EXPECT_EQ(nestErrorLogOpen("nest.err"), 1);
    EXPECT_TRUE(fs::exists(folder / "nest.err"));
    fs::create_directory(folder / "sub");
    std::string path = (folder / "sub" / "own.err").string();
    EXPECT_EQ(nestErrorLogOpen(path.c_str()), 1);
    EXPECT_TRUE(fs::exists(path));
    nestErrorLogClose();
}

TEST(ErrorLogOpen, MissingFoldersBecomeTheCurrentFolderAndAreReportedThroughTheHook)
{
    zorafit::nestEngine engine;
    zorafit::nestEngineScope scope(engine);
    engineTest::reports().clear();
    nestSetErrorHandler(engineTest::recordError, 0);
    // Each null folder becomes "." and raises one report, the result folder's first.
    nestSetDirectories("data", nullptr, nullptr);
    EXPECT_EQ(engine.errorOutput.dataFolder, "data");
    EXPECT_EQ(engine.errorOutput.resultFolder, ".");
    EXPECT_EQ(engine.errorOutput.tempFolder, ".");
    ASSERT_EQ(engineTest::reports().size(), 2u);
    EXPECT_EQ(engineTest::reports()[0].number, 5004);
    EXPECT_EQ(engineTest::reports()[0].severity, 2);
    EXPECT_EQ(engineTest::reports()[0].text, "Invalid result directory.");
    EXPECT_EQ(engineTest::reports()[1].number, 5003);
    // Mode 0 installed the given function above and mode 1 below installs the default handler
    // despite the null pointer.
    nestSetErrorHandler(nullptr, 5);
    EXPECT_EQ(engine.errorOutput.hook, &engineTest::recordError) << "other modes change nothing";
    nestSetErrorHandler(nullptr, 1);
    EXPECT_EQ(engine.errorOutput.hook, &nestDefaultErrorHandler);
}
