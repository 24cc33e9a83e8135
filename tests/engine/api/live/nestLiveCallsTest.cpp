// An order steered from inside its progress callback: a script of steps, each a progress code and
// the part being searched, with the inquiries it makes, the values it expects and the answer it
// gives; the layout shows each answer's effect. Calls outside their step are refused with their
// messages and change nothing.

#include "engine/api/zorafit.h"
#include "tests/engine/support/layoutCheckParts.h"
#include "tests/engine/support/runCallbacks.h"
#include "tests/engine/support/workFolderEmpty.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct placedCopy {
    std::string part;
    double angle, x, y, xll, yll;
};

struct step {
    int code;
    const char* part; // the part being searched at codes 13, 14, 16, 17 and 20; empty: any
    std::function<void()> act;
    bool done = false;
};

struct runRecord {
    std::vector<int> messages;
    std::vector<step> script;
    std::vector<int> codes;
    std::vector<placedCopy> live;   // read at code 1
    std::vector<placedCopy> layout; // read in the nested-sheet callback
    int sheets = 0;
    int answerAt = -1; // the progress callback answers 0 at this code
};

runRecord* record = nullptr;

int liveError(int number, int, int, const char*)
{
    record->messages.push_back(number);
    return 1;
}

std::string searched(int code)
{
    char name[256] = "";
    if (code == 13 || code == 14) {
        int index = 0, mirror = 0;
        double v[7];
        NInqNestedPartOrientation(name, &index, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &mirror);
    } else if (code == 16) {
        NInqPartNotNested(name);
    } else if (code == 17 || code == 20) {
        NInqPartBeingNested(name);
    }
    return name;
}

int liveProgress(int code, const char*)
{
    record->codes.push_back(code);
    if (code == record->answerAt) return 0;
    const std::size_t heard = record->messages.size();
    const std::string part = searched(code);
    EXPECT_EQ(record->messages.size(), heard) << "inquiry at code " << code;
    for (step& s : record->script) {
        if (s.done) continue;
        if (s.code == code && (!*s.part || part == s.part)) {
            s.done = true;
            s.act();
        }
        break; // the steps are met in their order
    }
    return 1;
}

int livePartGeometry(const char* name, nestErrorCB) { return engineTest::drawLayoutCheckPart(name); }

int liveSheetGeometry(const char*, nestErrorCB) { return 1; }

placedCopy instance(int type, int index)
{
    char name[256] = "";
    int count = 0, mirror = 0, id = 0;
    placedCopy c;
    double length, width;
    EXPECT_EQ(NInqNestedPartType(type, name, &count), 1);
    EXPECT_EQ(NInqNestedInstance(type, index, &c.xll, &c.yll, &c.x, &c.y, &length, &width, &c.angle, &mirror, &id), 1);
    c.part = name;
    return c;
}

int liveNestedSheet(int)
{
    ++record->sheets;
    char name[256];
    int number, rectangular, types = 0;
    double v[9];
    EXPECT_EQ(
        NInqNestedSheet(name, &number, &rectangular, &v[0], &v[1], &v[2], &v[3], &types, &v[4], &v[5], &v[6], &v[7]),
        1);
    for (int t = 1; t <= types; ++t) {
        char part[256];
        int count = 0;
        NInqNestedPartType(t, part, &count);
        for (int i = 1; i <= count; ++i) record->layout.push_back(instance(t, i));
    }
    return 1;
}

int liveNestedOrder(int, int) { return 0; }

class NestLiveCalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("ZORAFIT_MODE");
        record = &run;
        open();
    }
    void open()
    {
        ASSERT_EQ(NOpenZorafit(temp.path().c_str(), 1, liveError), NRESULT_DONE);
        engineTest::installRunCallbacks(
            {liveError, liveProgress, livePartGeometry, liveSheetGeometry, liveNestedSheet, liveNestedOrder});
        NStartSetParams();
        NSetResolution(0.25);
        NSetClearance(0.2);
        NSetCutterDiameter(0.1);
        NSetIfAllowUserPart(1);
        NEndSetParam();
        NStartNewPartList();
        // Nested in this order: the larger parts first.
        ASSERT_EQ(NAddPartInfo("plate", 2, 2, 0, 0, 0, 90.0, 'N', 3, 2, 0, 0), 1);
        ASSERT_EQ(NAddPartInfo("ring", 1, 1, 0, 0, 0, 90.0, 'N', 2, 2, 0, 0), 1);
        ASSERT_EQ(NAddPartInfo("wedge", 1, 1, 0, 0, 0, 90.0, 'N', 1, 2, 0, 0), 1);
        NEndNewPartList();
        ASSERT_EQ(NStartNestOrder(), 1);
        // Two of 40 x 20 from the lower left, nested along Y: the sheet frame is the caller's.
        ASSERT_EQ(NAddSheetInfo("sheet", 2, 1, 1, 40.0, 20.0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
    }
    void TearDown() override
    {
        NCloseZorafit();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.path()))
            ADD_FAILURE() << "left behind: " << entry.path();
        record = nullptr;
    }
    void writeLayout()
    {
        const char* out = std::getenv("TARNEX_NEST_LAYOUTS");
        if (!out) return;
        std::ofstream f(out, std::ios::app);
        f << "layout sheet rectangle 40 20 " << 2 * (0.1 + 0.1) << " " << 0.5 + 0.1 + 0.2 << "\n";
        for (const placedCopy& c : run.layout) f << c.part << " " << c.angle << " " << c.x << " " << c.y << "\n";
        f << "end\n";
    }
    // The messages heard since the last look.
    std::vector<int> heard()
    {
        std::vector<int> m;
        m.swap(run.messages);
        return m;
    }

    tarnex::test::TempFolder temp{"tarnex-live-run"};
    runRecord run;
};

using messages = std::vector<int>;

TEST_F(NestLiveCalls, SteeredRunShowsEveryAnswerInItsLayout)
{
    char name[256];
    int a = 0, b = 0;
    double angle = 0.0, x = 0.0, y = 0.0;
    double v[8];
    int orientation = -1, mirror = -1;
    double skipped = -1.0, placed = -1.0, best = -1.0;
    auto candidate = [&] {
        EXPECT_EQ(
            NInqNestedPartOrientation(name, &orientation, &angle, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &mirror),
            1);
    };
    run.script = {
        {11, "",
         [&] {
             EXPECT_EQ(NInqPartOrientationAnalysed(name, &angle), 1);
             EXPECT_FALSE(std::string(name).empty());
             EXPECT_EQ(std::fmod(angle, 90.0), 0.0);
         }},
        {3, "",
         [&] {
             int number, rect, types;
             double l, w, collar, area, part, cut, nl, nw;
             EXPECT_EQ(NInqCurrentSheet(name, &number, &rect, &l, &w, &collar, &area, &types, &part, &cut, &nl, &nw),
                       1);
             EXPECT_EQ(std::string(name), "sheet");
             EXPECT_EQ(rect, 1);
             EXPECT_EQ(l, 40.0);
             EXPECT_EQ(w, 20.0);
             EXPECT_EQ(types, 0);
             EXPECT_EQ(NInqCurrSheetRailDirection(&a), 1);
             EXPECT_EQ(a, 'X');
             // Not at a sheet start: no window, no request, no step inquiry.
             EXPECT_EQ(NSetCurrentSheetLocalArea(0, 0, 5, 5), 0);
             EXPECT_EQ(NCommitNestedOrientation(3, 0), 0);
             EXPECT_EQ(NInqPartBeingNested(name), -1);
             EXPECT_EQ(NInqLastNestedPart(&a, &b), 0);
             EXPECT_EQ(heard(), (messages{33, 31, 35}));
         }},
        {19, "",
         [&] {
             EXPECT_EQ(NInqNextPartType(name), 1);
             EXPECT_EQ(std::string(name), "plate");
             EXPECT_EQ(NSelectUserPart("nosuch"), 0);
             EXPECT_EQ(NSelectUserPart("WEDGE"), 1);
             EXPECT_EQ(NInqNextPartType(name), 1);
             EXPECT_EQ(std::string(name), "wedge");
             EXPECT_EQ(heard(), (messages{624}));
         }},
        {20, "wedge",
         [&] {
             EXPECT_EQ(NInqOrientationBeingTried(name, &angle), 1);
             EXPECT_EQ(std::string(name), "wedge");
             EXPECT_EQ(std::fmod(angle, 90.0), 0.0);
             skipped = angle;
             EXPECT_EQ(NInqNestedPartOrientation(name, &a, &x, &y, &v[0], &v[1], &v[2], &v[3], &v[4], &b), -1);
             EXPECT_EQ(NCommitNestedOrientation(0, 0), 0); // placing is for a found position
             EXPECT_EQ(NCommitNestedOrientation(6, 0), 1); // this orientation is left out
             EXPECT_EQ(heard(), (messages{35, 32}));
         }},
        {13, "wedge",
         [&] {
             candidate();
             EXPECT_NE(angle, skipped);
             placed = angle;
             EXPECT_EQ(NCommitNestedOrientation(5, 0), 1); // tried again
         }},
        {13, "wedge", [&] { EXPECT_EQ(NCommitNestedOrientation(0, 0), 1); }}, // placed at once
        {1, "",
         [&] {
             EXPECT_EQ(NInqLastNestedPart(&a, &b), 1);
             EXPECT_EQ(a, 1);
             EXPECT_EQ(b, 1);
             int count = 0;
             EXPECT_EQ(NInqLastNestedPartType(a, name, &count), 1);
             EXPECT_EQ(std::string(name), "wedge");
             EXPECT_EQ(count, 1);
             run.live.push_back(instance(a, b));
         }},
        {19, "",
         [&] {
             // The run's own choice comes back once the selection is nested.
             EXPECT_EQ(NInqNextPartType(name), 1);
             EXPECT_EQ(std::string(name), "plate");
         }},
        {14, "plate",
         [&] {
             EXPECT_EQ(NPlaceMyPart(20, 12, -360, 1), 0); // not a mirrored candidate
             EXPECT_EQ(NPlaceMyPart(20, 12, -360, 0), 1);
             EXPECT_EQ(heard(), (messages{639}));
         }},
        {1, "",
         [&] {
             EXPECT_EQ(NInqLastNestedPart(&a, &b), 1);
             EXPECT_EQ(a, 2);
             EXPECT_EQ(b, 1);
             run.live.push_back(instance(a, b));
         }},
        {20, "plate",
         [&] {
             EXPECT_EQ(NInqLastNestedPart(&a, &b), 1);
             EXPECT_EQ(a, 0);                                     // only while the copy is reported
             EXPECT_EQ(NSetCurrentSheetLocalArea(0, 0, 3, 3), 1); // too small for the plate
         }},
        {17, "plate", [] {}},
        {16, "plate",
         [&] {
             EXPECT_EQ(NCommitNestedOrientation(5, 0), 0);
             EXPECT_EQ(NSetCurrentSheetLocalArea(-5, 0, 40, 20), 1);
             EXPECT_EQ(NCommitNestedOrientation(2, -1), 1); // searched again in the new window
             EXPECT_EQ(heard(), (messages{32, 42}));
         }},
        {14, "plate",
         [&] {
             candidate();
             best = angle;
             EXPECT_EQ(NCommitNestedOrientation(1, orientation == 0 ? 1 : 0), 1); // another one that fits
         }},
        {1, "",
         [&] {
             EXPECT_EQ(NInqLastNestedPart(&a, &b), 1);
             run.live.push_back(instance(a, b));
         }},
        {19, "",
         [&] {
             EXPECT_EQ(NInqNextPartType(name), 1);
             EXPECT_EQ(std::string(name), "ring");
         }},
        {20, "ring", [] { EXPECT_EQ(NCommitNestedOrientation(3, 0), 1); }}, // the ring is left off this layout
        {19, "",
         [&] {
             // The pass goes on with the part after the ring.
             EXPECT_EQ(NInqNextPartType(name), 1);
             EXPECT_EQ(std::string(name), "wedge");
         }},
        {3, "", [] {}},
        {19, "",
         [&] {
             EXPECT_EQ(NInqNextPartType(name), 1);
             EXPECT_EQ(std::string(name), "plate");
             EXPECT_EQ(NSetStopNesting(1), 1);
         }},
    };
    EXPECT_EQ(NNestOrder(), 1);
    for (const step& s : run.script) EXPECT_TRUE(s.done) << "step at code " << s.code << " " << s.part;
    EXPECT_TRUE(run.messages.empty()) << run.messages.front();
    ASSERT_EQ(run.sheets, 1);
    ASSERT_EQ(run.live.size(), 3u);
    ASSERT_EQ(run.layout.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(run.live[i].part, run.layout[i].part);
        EXPECT_EQ(run.live[i].x, run.layout[i].x);
        EXPECT_EQ(run.live[i].y, run.layout[i].y);
    }
    // The wedge in the orientation after the one left out, the first plate where the caller put it, the second
    // plate turned as the caller chose rather than as the run would, no ring where it was skipped, and nothing
    // on the second sheet, stopped before its first part.
    EXPECT_EQ(run.layout[0].part, "wedge");
    EXPECT_EQ(run.layout[0].angle, placed);
    EXPECT_EQ(run.layout[1].part, "plate");
    EXPECT_NEAR(run.layout[1].xll, 20.0, 0.25);
    EXPECT_NEAR(run.layout[1].yll, 12.0, 0.25);
    EXPECT_EQ(run.layout[1].angle, 0.0);
    EXPECT_EQ(run.layout[2].part, "plate");
    EXPECT_NE(run.layout[2].angle, best);
    writeLayout();
}

TEST_F(NestLiveCalls, CallsOutsideTheirStepsAreRefusedAndChangeNothing)
{
    char name[256] = "unchanged";
    double d = -7.0;
    int i = -7, j = -7;
    struct refusal {
        const char* call;
        std::function<int()> make;
        int result;
        messages expected;
    };
    const std::vector<refusal> inOrder = {
        {"NCommitNestedOrientation", [] { return NCommitNestedOrientation(0, 0); }, 0, {31}},
        {"NPlaceMyPart", [] { return NPlaceMyPart(1, 1, 0, 0); }, 0, {38}},
        {"NSelectUserPart", [] { return NSelectUserPart("plate"); }, -1, {647}},
        {"NSetCurrentSheetLocalArea", [] { return NSetCurrentSheetLocalArea(0, 0, 1, 1); }, 0, {33}},
        {"NInqPartBeingNested", [&] { return NInqPartBeingNested(name); }, -1, {35}},
        {"NInqOrientationBeingTried", [&] { return NInqOrientationBeingTried(name, &d); }, -1, {35}},
        {"NInqNextPartType", [&] { return NInqNextPartType(name); }, -1, {35}},
        {"NInqPartNotNested", [&] { return NInqPartNotNested(name); }, -1, {35}},
        {"NInqLastNestedPart", [&] { return NInqLastNestedPart(&i, &j); }, 0, {}},
        {"NInqLastNestedPartType", [&] { return NInqLastNestedPartType(1, name, &i); }, 0, {16}},
        {"NGetUnTwistPtsFromTwistPts", [&] { return NGetUnTwistPtsFromTwistPts(1, 1, &d, &d); }, 0, {}},
    };
    for (const refusal& r : inOrder) {
        EXPECT_EQ(r.make(), r.result) << r.call;
        EXPECT_EQ(heard(), r.expected) << r.call;
    }
    EXPECT_EQ(std::string(name), "unchanged");
    EXPECT_EQ(d, -7.0);
    EXPECT_EQ(j, -7);

    // Without an order: every inquiry refuses with 16.
    NCloseZorafit();
    ASSERT_EQ(NOpenZorafit(temp.path().c_str(), 1, liveError), NRESULT_DONE);
    heard();
    EXPECT_EQ(NInqPartBeingNested(name), -1);
    EXPECT_EQ(NInqCurrentSheet(name, &i, &i, &d, &d, &d, &d, &i, &d, &d, &d, &d), -1);
    EXPECT_EQ(NInqLastNestedPart(&i, &j), -1);
    EXPECT_EQ(heard(), (messages{16, 16, 16}));
    // The unchecked form answers in any state.
    EXPECT_EQ(NInqCurrentSheetLocalAreaNoCheck(name, &i, &d, &d, &d, &d), 1);
    EXPECT_TRUE(heard().empty());
}

// A stop at each step leaves the engine usable: closed, opened and nested again, the job nests whole.
TEST_F(NestLiveCalls, StopAtEveryStepLeavesTheEngineUsable)
{
    // A part's preparation, a sheet start, a part choice, an orientation tried, found and chosen, a
    // placed copy.
    for (int code : {11, 3, 19, 20, 13, 14, 1}) {
        run.answerAt = code;
        run.codes.clear();
        run.layout.clear();
        EXPECT_EQ(NNestOrder(), -1) << code;
        EXPECT_EQ(run.codes.back(), code) << code;
        EXPECT_EQ(NInqLastNestedPart(nullptr, nullptr), 0) << code;
        char name[256];
        int i = 0;
        double d = 0.0;
        EXPECT_EQ(NInqCurrentSheet(name, &i, &i, &d, &d, &d, &d, &i, &d, &d, &d, &d), 1) << code;
        for (const auto& [part, most] : {std::pair{"plate", 2}, std::pair{"ring", 1}, std::pair{"wedge", 1}}) {
            int onLayout = 0, nested = 0;
            NInqPartNested(part, &onLayout, &nested);
            EXPECT_LE(nested, most) << code << " " << part;
        }
        // The stopped order has given up its sheets.
        heard();
        run.answerAt = -1;
        EXPECT_EQ(NNestOrder(), 0) << code;
        EXPECT_EQ(heard(), messages{507}) << code;
        // Opened, described and nested again: the whole job nests.
        NCloseZorafit();
        engineTest::expectWorkFolderEmpty(temp.path());
        open();
        run.answerAt = -1;
        run.layout.clear();
        run.sheets = 0;
        EXPECT_EQ(NNestOrder(), 1) << code;
        EXPECT_EQ(run.layout.size(), 4u) << code;
        NCloseZorafit();
        open();
    }
}

} // namespace
