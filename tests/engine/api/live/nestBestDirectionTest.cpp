// The best nesting direction through the public header: with the per-sheet trials on, each sheet
// copy is nested in the direction whose trial used the material better; with the whole-order
// trials the order is nested both ways and the better way's layouts are replayed. Nothing of the
// trials is reported.

#include "engine/api/zorafit.h"
#include "tests/engine/support/runCallbacks.h"
#include "tests/engine/support/workFolderEmpty.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

struct sheetSeen {
    int direction = 0;
    double partArea = 0.0, area = 0.0;
    int copies = 0;
};

// Where a run's callback answers 0.
enum class stopAt { none, inTrial, replayStart, replayPlaced, replaySheet };

struct runSeen {
    std::vector<int> messages;
    std::vector<sheetSeen> sheets;
    std::map<int, int> codes;
    std::string events;              // the codes but 0, "S<copies>" per nested sheet, "O<layouts>,<copies>"
    std::vector<std::string> placed; // at each code 1: the last nested part's indices
    stopAt stop = stopAt::none;
};

runSeen* directionSeen = nullptr;

int directionError(int number, int, int, const char*)
{
    directionSeen->messages.push_back(number);
    return 1;
}

int directionProgress(int code, const char*)
{
    ++directionSeen->codes[code];
    if (code != 0) directionSeen->events += std::to_string(code) + " ";
    if (code == 1) {
        int type = 0, instance = 0;
        EXPECT_EQ(NInqLastNestedPart(&type, &instance), 1);
        directionSeen->placed.push_back(std::to_string(type) + "." + std::to_string(instance));
    }
    switch (directionSeen->stop) {
    case stopAt::inTrial: // the first report after the sheet start, a trial's in either mode
        return directionSeen->codes[3] + directionSeen->codes[0] > 1 ? 0 : 1;
    case stopAt::replayStart:
        return code == 3 ? 0 : 1;
    case stopAt::replayPlaced:
        return code == 1 ? 0 : 1;
    default:
        return 1;
    }
}

// Long bars: 14 x 3.
int directionPartGeometry(const char*, nestErrorCB)
{
    NDwgGeomStart();
    NDwgProfsStart(0);
    NDwgClosedProfStart(1);
    NDwgAddLine(0, 0, 14, 0);
    NDwgAddLine(14, 0, 14, 3);
    NDwgAddLine(14, 3, 0, 3);
    NDwgAddLine(0, 3, 0, 0);
    NDwgClosedProfEnd();
    NDwgProfsEnd();
    NDwgGeomEnd();
    return 1;
}

int directionSheetGeometry(const char*, nestErrorCB) { return 1; }

int directionNestedSheet(int copies)
{
    sheetSeen s;
    s.copies = copies;
    char name[256];
    int number, rectangular, types, corner;
    double l, w, collar, cut, nl, nw;
    EXPECT_EQ(
        NInqNestedSheet(name, &number, &rectangular, &l, &w, &collar, &s.area, &types, &s.partArea, &cut, &nl, &nw), 1);
    EXPECT_EQ(NInqNestedSheetCornerDirn(&corner, &s.direction), 1);
    directionSeen->sheets.push_back(s);
    directionSeen->events += "S" + std::to_string(copies) + " ";
    return directionSeen->stop == stopAt::replaySheet ? 0 : 1;
}

int directionNestedOrder(int layouts, int copies)
{
    directionSeen->events += "O" + std::to_string(layouts) + "," + std::to_string(copies) + " ";
    return 0;
}

// A job: the bars of a quantity on copies of a sheet.
struct job {
    int bars = 30;
    double length = 40.0, width = 16.0;
    int copies = 1;
};

class NestBestDirection : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("ZORAFIT_MODE");
        directionSeen = &run;
    }
    void TearDown() override { directionSeen = nullptr; }

    // The job (by default bars on a short, wide strip), given direction X or Y; best is the
    // best-direction mode (0 none, 1 whole order, 2 per sheet copy).
    int nest(char direction, int best, stopAt stop = stopAt::none, const job& j = job{})
    {
        run = runSeen{};
        run.stop = stop;
        EXPECT_EQ(engineTest::openForRun(temp.path().c_str(),
                                         {directionError, directionProgress, directionPartGeometry,
                                          directionSheetGeometry, directionNestedSheet, directionNestedOrder}),
                  NRESULT_DONE);
        NStartSetParams();
        NSetResolution(0.25);
        NSetClearance(0.2);
        if (best) {
            EXPECT_EQ(NSetApplyBestNestingDirection(best), 1);
        }
        NEndSetParam();
        NStartNewPartList();
        EXPECT_EQ(NAddPartInfo("bar", j.bars, j.bars, 0, 0, 0, 90.0, 'N', 0, 2, 0, 0), 1);
        NEndNewPartList();
        EXPECT_EQ(NStartNestOrder(), 1);
        EXPECT_EQ(
            NAddSheetInfo("strip", j.copies, 1, 1, j.length, j.width, 0, 0, 0, 0, 0, 1, direction, 'N', 0, 0.0, 0, 0),
            1);
        const int answer = NNestOrder();
        if (answer == 1) {
            char name[256];
            EXPECT_EQ(NInqSheetTotalNested(name, &sheetsNested), 1);
            EXPECT_EQ(NInqPartNested(name, &barsNested), 1);
        }
        // Stopped or not, no more bars than asked for.
        int onLayout = 0, total = 0;
        NInqPartNested("bar", &onLayout, &total);
        EXPECT_LE(total, j.bars);
        NCloseZorafit();
        engineTest::expectWorkFolderEmpty(temp.path());
        return answer;
    }

    tarnex::test::TempFolder temp{"tarnex-best-direction"};
    runSeen run;
    int sheetsNested = -1, barsNested = -1; // after a run that returned 1
};

TEST_F(NestBestDirection, BothModesKeepTheBetterDirection)
{
    double used[2] = {0.0, 0.0};
    for (int d = 0; d < 2; ++d) {
        EXPECT_EQ(nest(d == 0 ? 'X' : 'Y', 0), 1);
        ASSERT_EQ(run.sheets.size(), 1u);
        used[d] = run.sheets[0].partArea;
    }
    ASSERT_NE(used[0], used[1]) << "the job does not tell the directions apart";
    const int better = used[0] > used[1] ? 1 : 2;
    for (int mode : {1, 2})
        for (char given : {'X', 'Y'}) {
            EXPECT_EQ(nest(given, mode), 1);
            EXPECT_TRUE(run.messages.empty()) << run.messages.front();
            ASSERT_EQ(run.sheets.size(), 1u) << mode << given; // the trials report no sheet
            EXPECT_EQ(run.sheets[0].direction, better) << mode << given;
            EXPECT_DOUBLE_EQ(run.sheets[0].partArea, used[better - 1]) << mode << given;
            EXPECT_EQ(run.codes[3], 1) << mode << given;
        }
}

// Three bars on two copies of a sheet that takes two: layouts of 2 and 1 instances, replayed as
// if just nested, each read through the inquiries; the order's totals are the replay's.
TEST_F(NestBestDirection, WholeOrderReplaysTheStoredLayoutsInOrder)
{
    const job small{3, 15.0, 7.0, 2};
    EXPECT_EQ(nest('X', 1, stopAt::none, small), 1);
    EXPECT_TRUE(run.messages.empty()) << run.messages.front();
    const std::size_t start = run.events.find("3 ");
    ASSERT_NE(start, std::string::npos) << run.events;
    EXPECT_EQ(run.events.substr(start), "3 1 1 S1 3 1 S1 O2,2 ");
    EXPECT_EQ(run.placed, (std::vector<std::string>{"1.1", "1.2", "1.1"}));
    ASSERT_EQ(run.sheets.size(), 2u);
    EXPECT_DOUBLE_EQ(run.sheets[0].partArea, 2 * run.sheets[1].partArea);
    EXPECT_EQ(sheetsNested, 2);
    EXPECT_EQ(barsNested, 3);
}

// A stop in a trial stops the run (-1, nothing reported); a stop in the replay ends the replay
// without the nested-order callback and the run answers 1. Each time the job nests again.
TEST_F(NestBestDirection, StopsInTrialsAndReplayLeaveTheEngineUsable)
{
    const job small{3, 15.0, 7.0, 2};
    struct row {
        int mode;
        stopAt stop;
        int answer;
        std::string tail; // the events from the first sheet start
    };
    const row rows[] = {
        {2, stopAt::inTrial, -1, ""},
        {1, stopAt::inTrial, -1, ""},
        {1, stopAt::replayStart, 1, "3 "},
        {1, stopAt::replayPlaced, 1, "3 1 "},
        {1, stopAt::replaySheet, 1, "3 1 1 S1 "},
    };
    for (const row& r : rows) {
        EXPECT_EQ(nest('X', r.mode, r.stop, small), r.answer) << r.mode << " " << static_cast<int>(r.stop);
        const std::size_t start = run.events.find("3 ");
        EXPECT_EQ(start == std::string::npos ? std::string() : run.events.substr(start), r.tail) << run.events;
        EXPECT_EQ(nest('X', r.mode, stopAt::none, small), 1);
        EXPECT_EQ(run.sheets.size(), 2u);
    }
}

} // namespace
