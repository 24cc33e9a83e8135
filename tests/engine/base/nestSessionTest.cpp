/*
 * Covers the start of a session and its small helpers: switches taken from the environment, the
 * work folder and file names in it, angle wrapping, drawing owner names and the file wrappers.
 * Most helpers read or change the shared engine object, so the tests set its fields first and then
 * look at the result. Opening files through the wrappers also leaves a list of the files that were
 * created.
 */
#include "engine/base/nestSession.h"

#include "engine/base/nestEngine.h"
#include "tests/engine/support/engineTestFixture.h"

#include <cstdlib>
#include <filesystem>

using namespace zorafit;
namespace fs = std::filesystem;

class nestSessionTest : public engineTest::fixture {};

TEST_F(nestSessionTest, SwitchesFollowTheEnvironmentAtEveryInit)
{
    struct switchCase {
        const char* mode;  // null: unset
        const char* timer; // null: unset
        int journalBefore;
        int timerBefore;
        int journalAfter;
        int timerAfter;
    };
    // An unset variable turns its switch off and the exact upper-case word turns it on. Anything
    // else, such as lower case or a trailing space, leaves the switch as it was, which is why the
    // lower-case words are tried from both states.
    const switchCase cases[] = {
        {nullptr, nullptr, 1, 1, 0, 0}, {"JOURNAL", "ON", 0, 0, 1, 1},   {"journal", "on", 1, 1, 1, 1},
        {"journal", "on", 0, 0, 0, 0},  {"JOURNAL ", "ON ", 0, 1, 0, 1},
    };
    for (const switchCase& c : cases) {
        // The variable is replaced or removed in each pass, or the value from the previous case
        // would still apply.
        c.mode ? setenv("ZORAFIT_MODE", c.mode, 1) : unsetenv("ZORAFIT_MODE");
        c.timer ? setenv("ZORAFIT_TIMER", c.timer, 1) : unsetenv("ZORAFIT_TIMER");
        engine.journal.on = c.journalBefore;
        engine.timerSwitch = c.timerBefore;
        nestSessionInit(engine, folder.string());
        EXPECT_EQ(engine.journal.on, c.journalAfter) << (c.mode ? c.mode : "unset");
        EXPECT_EQ(engine.timerSwitch, c.timerAfter) << (c.timer ? c.timer : "unset");
    }
}

TEST_F(nestSessionTest, InitKeepsTheFolderAndResetsTheTracker)
{
    // The counter and the flag are made non-zero first, so that the zeros below prove a reset.
    engine.tracker.countAllocation();
    engine.partPlacedFlag = 1;
    nestSessionInit(engine, "/work/here");
    EXPECT_EQ(engine.workFolder, "/work/here");
    EXPECT_EQ(engine.tracker.allocations(), 0);
    EXPECT_EQ(engine.partPlacedFlag, 0);
}

TEST(nestWrapAngle360, BringsAnglesIntoZeroTo360)
{
    // Both ends of the range occur: 720 ends at 360, but -720 ends at 0. Other angles move by
    // whole turns, so 725 gives 5 and -30 gives 330.
    const std::pair<double, double> cases[] = {
        {720.0, 360.0}, {725.0, 5.0}, {-30.0, 330.0}, {-720.0, 0.0},  {360.0, 360.0},
        {0.0, 0.0},     {720.5, 0.5}, {-360.0, 0.0},  {359.0, 359.0}, {-0.5, 359.5},
    };
    for (auto [in, out] : cases) {
        double angle = in;
        nestWrapAngle360(angle);
        EXPECT_DOUBLE_EQ(angle, out) << in;
    }
}

TEST_F(nestSessionTest, WorkFileNamesJoinTheWorkFolder)
{
    engine.workFolder = "/w";
    EXPECT_EQ(nestWorkFileName(engine, "B", ".prf", 3), "/w/B3.prf");
    // A null extension and a negative number are both left out of the name.
    EXPECT_EQ(nestWorkFileName(engine, "B", nullptr, -1), "/w/B");
    EXPECT_EQ(nestWorkPath(engine, "ORDER.DAT"), "/w/ORDER.DAT");
}

TEST_F(nestSessionTest, DrawingOwnerNameFollowsTheOwnerKind)
{
    engine.currentPartName = "Bracket";
    engine.currentSheetName = "Sheet1";
    const std::pair<int, const char*> cases[] = {{2, "Bracket"}, {1, "Sheet1"}, {0, "Unknown"}, {7, "Unknown"}};
    for (auto [kind, name] : cases) {
        engine.dwgOwnerKind = kind;
        nestSetDrawingOwnerName(engine);
        EXPECT_EQ(engine.dwgOwnerName, name) << kind;
    }
}

TEST_F(nestSessionTest, FileWrappersRememberOnlyFilesTheyCreate)
{
    std::string existing = (folder / "old.txt").string();
    std::string fresh = (folder / "new.txt").string();
    {
        // Made with plain fopen, so the engine does not learn of this file and it already exists
        // when the wrapper opens it.
        std::FILE* f = std::fopen(existing.c_str(), "w");
        std::fclose(f);
    }
    EXPECT_EQ(nestPathExists(existing), 0);
    EXPECT_EQ(nestPathExists(fresh), -1);
    {
        // Both handles close at the end of this block, so the written value is in the file before
        // it is opened again for reading.
        nestFile a = nestFileOpen(engine, existing, "a");
        nestFile b = nestFileOpen(engine, fresh, "wb");
        ASSERT_TRUE(a && b);
        int value = 42;
        EXPECT_EQ(nestFwrite(&value, sizeof value, 1, b.get()), 1u);
    }
    // Opening old.txt to append created nothing, so only new.txt is listed.
    EXPECT_EQ(engine.filesMade, std::vector<std::string>{fresh});
    nestFile r = nestFileOpen(engine, fresh, "rb");
    int back = 0;
    EXPECT_EQ(nestFread(&back, sizeof back, 1, r.get()), 1u);
    EXPECT_EQ(back, 42);
    EXPECT_EQ(nestFileOpen(engine, (folder / "none" / "x").string(), "r"), nullptr);
    EXPECT_EQ(nestMkdir((folder / "made").string()), 0);
    // The folder exists by now, so making it again fails.
    EXPECT_NE(nestMkdir((folder / "made").string()), 0);
}
