// The best nesting direction through the public header: with the per-sheet trials on, each sheet
// copy is nested in the direction whose trial used the material better, and nothing of the trials
// is reported.

#include "engine/api/zorafit.h"
#include "tests/engine/support/runCallbacks.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

namespace {

struct sheetSeen {
    int direction = 0;
    double partArea = 0.0, area = 0.0;
    int copies = 0;
};

struct runSeen {
    std::vector<int> messages;
    std::vector<sheetSeen> sheets;
    std::map<int, int> codes;
    bool stopInTrial = false; // the first report after the sheet start, a trial's, answers 0
};

runSeen* seen = nullptr;

int onError(int number, int, int, const char*)
{
    seen->messages.push_back(number);
    return 1;
}

int onProgress(int code, const char*)
{
    ++seen->codes[code];
    return seen->stopInTrial && seen->codes[3] > 0 ? 0 : 1;
}

// Long bars: 14 x 3.
int onPartGeometry(const char*, nestErrorCB)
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

int onSheetGeometry(const char*, nestErrorCB) { return 1; }

int onNestedSheet(int copies)
{
    sheetSeen s;
    s.copies = copies;
    char name[256];
    int number, rectangular, types, corner;
    double l, w, collar, cut, nl, nw;
    EXPECT_EQ(
        NInqNestedSheet(name, &number, &rectangular, &l, &w, &collar, &s.area, &types, &s.partArea, &cut, &nl, &nw), 1);
    EXPECT_EQ(NInqNestedSheetCornerDirn(&corner, &s.direction), 1);
    seen->sheets.push_back(s);
    return 1;
}

int onNestedOrder(int, int) { return 0; }

class NestBestDirection : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("ZORAFIT_MODE");
        seen = &run;
    }
    void TearDown() override { seen = nullptr; }

    // The job: bars on a short, wide strip, given direction X or Y; with trials or without.
    int nest(char direction, int best, bool stopInTrial = false)
    {
        run = runSeen{};
        run.stopInTrial = stopInTrial;
        EXPECT_EQ(NOpenZorafit(temp.path().c_str(), 1, onError), NRESULT_DONE);
        engineTest::installRunCallbacks(
            {onError, onProgress, onPartGeometry, onSheetGeometry, onNestedSheet, onNestedOrder});
        NStartSetParams();
        NSetResolution(0.25);
        NSetClearance(0.2);
        if (best) {
            EXPECT_EQ(NSetApplyBestNestingDirection(2), 1);
        }
        NEndSetParam();
        NStartNewPartList();
        EXPECT_EQ(NAddPartInfo("bar", 30, 30, 0, 0, 0, 90.0, 'N', 0, 2, 0, 0), 1);
        NEndNewPartList();
        EXPECT_EQ(NStartNestOrder(), 1);
        EXPECT_EQ(NAddSheetInfo("strip", 1, 1, 1, 40.0, 16.0, 0, 0, 0, 0, 0, 1, direction, 'N', 0, 0.0, 0, 0), 1);
        const int answer = NNestOrder();
        NCloseZorafit();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.path()))
            ADD_FAILURE() << "left behind: " << entry.path();
        return answer;
    }

    tarnex::test::TempFolder temp{"tarnex-best-direction"};
    runSeen run;
};

TEST_F(NestBestDirection, PerSheetTrialsKeepTheBetterDirection)
{
    double used[2] = {0.0, 0.0};
    for (int d = 0; d < 2; ++d) {
        EXPECT_EQ(nest(d == 0 ? 'X' : 'Y', 0), 1);
        ASSERT_EQ(run.sheets.size(), 1u);
        used[d] = run.sheets[0].partArea;
    }
    ASSERT_NE(used[0], used[1]) << "the job does not tell the directions apart";
    const int better = used[0] > used[1] ? 1 : 2;
    for (char given : {'X', 'Y'}) {
        EXPECT_EQ(nest(given, 1), 1);
        EXPECT_TRUE(run.messages.empty()) << run.messages.front();
        ASSERT_EQ(run.sheets.size(), 1u) << given; // the trials report no sheet
        EXPECT_EQ(run.sheets[0].direction, better) << given;
        EXPECT_DOUBLE_EQ(run.sheets[0].partArea, used[better - 1]) << given;
        EXPECT_EQ(run.codes[3], 1) << given;
    }
}

// A stop answered inside a trial stops the run: no sheet is reported, and the engine nests the
// job again after it.
TEST_F(NestBestDirection, StopInsideATrialEndsTheRunAndLeavesTheEngineUsable)
{
    EXPECT_EQ(nest('X', 1, true), -1);
    EXPECT_TRUE(run.sheets.empty());
    EXPECT_EQ(nest('X', 1), 1);
    EXPECT_EQ(run.sheets.size(), 1u);
}

} // namespace
