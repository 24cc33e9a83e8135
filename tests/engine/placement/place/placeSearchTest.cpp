// The row searches and the orientation search with its progress protocol.

#include "engine/placement/place/placeSearch.h"

#include <random>

#include "engine/profiles/cellmap/cellMapFit.h"
#include "tests/engine/placement/place/placeTestSupport.h"

using namespace zorafit;
using placeTest::block;
using placeTest::picture;

namespace {

TEST(CmapFindFitInRowsOrdered, FindsWhatThePlainFitFindsAndRemembersTheFailingRow)
{
    std::mt19937 random{7};
    for (int trial = 0; trial < 300; ++trial) {
        int rows = 6, columns = 12;
        cellMapTest::dense free(rows, std::vector<bool>(columns));
        for (auto& row : free)
            for (std::size_t c = 0; c < row.size(); ++c) row[c] = random() % 5 != 0;
        int pr = 1 + int(random() % 3), pc = 1 + int(random() % 4);
        cellMapTest::dense cells(pr, std::vector<bool>(pc));
        for (auto& row : cells)
            for (std::size_t c = 0; c < row.size(); ++c) row[c] = random() % 3 != 0;
        cells[0][0] = true;
        cellMapPtr sheet = cellMapTest::mapOf(free, columns);
        cellMapPtr part = cellMapTest::mapOf(cells, pc);
        std::vector<std::uint16_t> order = cmapBuildRowOrder(*part);
        for (int r = 1; r + pr - 1 <= rows; ++r) {
            int plain = 0, ordered = 0, memory = 0;
            int a = cmapFindFitInRows(*sheet, *part, order.data(), r, 1, columns, 3, &plain);
            int b = cmapFindFitInRowsOrdered(*sheet, *part, order.data(), &memory, r, 1, columns, 3, rows, &ordered);
            ASSERT_EQ(a, b) << trial << " " << r;
            if (a) {
                EXPECT_EQ(plain, ordered) << trial << " " << r;
            }
            // With the remembered row the answer is the same.
            int again = 0;
            int c = cmapFindFitInRowsOrdered(*sheet, *part, order.data(), &memory, r, 1, columns, 3, rows, &again);
            ASSERT_EQ(a, c) << trial << " " << r;
            if (a) {
                EXPECT_EQ(plain, again);
            }
        }
    }
    // A part that would reach beyond the last row fails.
    cellMapPtr sheet = cmapCreate(4, 4, 30, 900);
    cellMapPtr part = cmapCreate(2, 2, 30, 900);
    int memory = 0, column = 0;
    EXPECT_EQ(cmapFindFitInRowsOrdered(*sheet, *part, nullptr, &memory, 3, 1, 4, 0, 4, &column), 1);
    EXPECT_EQ(cmapFindFitInRowsOrdered(*sheet, *part, nullptr, &memory, 3, 1, 4, 0, 3, &column), 0);
}

class PlaceSearch : public placeTest::fixture {};

TEST_F(PlaceSearch, FitTypeOneTakesTheLowestRowAndKeepsTheEarlierOfEqualColumns)
{
    // Rows from the bottom; the first two rows are open only on the right.
    makeSheet(picture({"......####", "......####", "##########", "##########"}));
    params.nestExtent = 4;
    // Both orientations fit first on row 1 at column 7; the earlier (lower centroid) is kept.
    std::size_t part = addPart("p", {{block(2, 2), 90.0, 0.5}, {block(2, 2), 0.0, 0.7}, {block(1, 10), 180.0, 0.1}}, 1);
    parts[part].fitType = 1;
    EXPECT_EQ(place(part), 1);
    std::vector<partPosnOnSheet> at = positionsOf("p");
    ASSERT_EQ(at.size(), 1u);
    // The one-row map at 180 fits only on row 3: fit type 1 takes the lower row 1.
    EXPECT_EQ(at[0].angle, 90.0);
    EXPECT_DOUBLE_EQ(at[0].x, 6.0);
    EXPECT_DOUBLE_EQ(at[0].y, 0.0);
}

TEST_F(PlaceSearch, FitTypeTwoKeepsTheEarlierOfEqualScores)
{
    struct testCase {
        const char* what;
        int goodRowBound; // 1: no placement counts as good, the top rows decide
        int secondRows;
        double secondCentroid;
        double expectedAngle;
    };
    const testCase cases[] = {
        {"centroid scores equal within 1e-6", 0, 2, 1.0 + 5e-7, 0.0},
        {"a lower centroid wins", 0, 2, 0.5, 90.0},
        {"equal top rows without a good placement", 1, 2, 1.5, 0.0},
        {"without a good placement the lower top row wins", 1, 1, 1.5, 90.0},
    };
    params.disablePreCheck = 1; // the scores decide, not the pruning
    for (const testCase& c : cases) {
        result = placeSheetResult{};
        makeSheet(10, 10);
        params.nestExtent = 10;
        params.goodRowBound = c.goodRowBound;
        std::string name = std::string("p") + std::to_string(parts.size());
        std::size_t part =
            addPart(name, {{block(2, 2), 0.0, 1.0}, {block(c.secondRows, 2), 90.0, c.secondCentroid}}, 1);
        EXPECT_EQ(place(part), 1) << c.what;
        std::vector<partPosnOnSheet> at = positionsOf(name);
        ASSERT_EQ(at.size(), 1u) << c.what;
        EXPECT_EQ(at[0].angle, c.expectedAngle) << c.what;
    }
}

TEST_F(PlaceSearch, TurboModeBacksOffToTheFirstFittingRow)
{
    // The part first fits three rows above its start row.
    params.nestExtent = 12;
    for (int turbo : {0, 1}) {
        result = placeSheetResult{};
        makeSheet(
            picture({"....", "....", "....", "####", "####", "####", "####", "####", "####", "####", "####", "####"}));
        params.turbo = turbo;
        std::string name = "t" + std::to_string(turbo);
        std::size_t part = addPart(name, {{block(1, 4), 0.0}}, 1);
        EXPECT_EQ(place(part), 1);
        std::vector<partPosnOnSheet> at = positionsOf(name);
        ASSERT_EQ(at.size(), 1u);
        EXPECT_DOUBLE_EQ(at[0].y, 3.0) << "turbo " << turbo;
    }
}

TEST_F(PlaceSearch, APartInAHoleOnlyAtTheSameCellOfTheSheet)
{
    struct testCase {
        const char* what;
        std::vector<std::string> sheetFree; // rows from the bottom
        double expectedX;
        double expectedY;
    };
    const testCase cases[] = {
        // The hole region (rows 4-5, columns 4-6) is free on the sheet: the copy goes in.
        {"hole free on the sheet", {"######", "######", "######", "######", "######"}, 3.0, 3.0},
        // Cell (4, 4) is taken on the sheet, where the part would fit in the hole map at column
        // 4 but on the sheet only from column 5: the copy goes to the sheet's own lowest place.
        {"hole cell taken on the sheet", {"######", "######", "######", "###.##", "######"}, 0.0, 0.0},
    };
    for (const testCase& c : cases) {
        result = placeSheetResult{};
        makeSheet(picture(c.sheetFree));
        params.nestExtent = 5;
        params.partInPart = 1;
        angularCmap holes;
        holes.cmap = cellMapHolder(cellMapTest::mapOf(picture({"......", "......", "......", "...###", "...###"}), 6));
        worker.partInPartMap = &holes;
        std::string name = "h" + std::to_string(parts.size());
        std::size_t part = addPart(name, {{block(2, 2), 0.0}}, 1);
        addPart(name, {{block(2, 2), 0.0}}, 1, ".php");
        parts.pop_back();
        EXPECT_EQ(place(part), 1) << c.what;
        std::vector<partPosnOnSheet> at = positionsOf(name);
        ASSERT_EQ(at.size(), 1u) << c.what;
        EXPECT_DOUBLE_EQ(at[0].x, c.expectedX) << c.what;
        EXPECT_DOUBLE_EQ(at[0].y, c.expectedY) << c.what;
        worker.partInPartMap = nullptr;
    }
}

// ---- The progress protocol, walked by a callback that answers from a script.

struct scriptedAnswer {
    int state;
    int answer;       // written as the caller's answer
    int returnValue;  // what the callback returns
    int committed;    // >= 0: the index committed with the answer
    int localArea[4]; // set with the answer when its last row is above 0
    double manual[3]; // x, y, angle given with the answer when manual[2] >= 0
};

placeWorker* scriptedWorker = nullptr;
std::vector<scriptedAnswer> script;
std::vector<int> statesSeen;

int scriptedProgress(int state, const char*)
{
    if (state == 0 || state == 1) return 1; // the nest-size progress of a stored copy
    statesSeen.push_back(state);
    placeInteraction& talk = scriptedWorker->interaction;
    EXPECT_EQ(talk.state, state);
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i].state != state) continue;
        scriptedAnswer a = script[i];
        script.erase(script.begin() + long(i));
        talk.answer = a.answer;
        if (a.committed >= 0) talk.committedIndex = a.committed;
        if (a.localArea[2] > 0) {
            for (int k = 0; k < 4; ++k) talk.localArea[k] = std::uint16_t(a.localArea[k]);
            talk.localAreaChanged = 1;
        }
        if (a.manual[2] >= 0) {
            talk.manualGiven = 1;
            talk.manualX = a.manual[0];
            talk.manualY = a.manual[1];
            talk.manualAngle = a.manual[2];
        }
        return a.returnValue;
    }
    return 1;
}

class PlaceProtocol : public placeTest::fixture {
protected:
    PlaceProtocol()
    {
        scriptedWorker = &worker;
        engine.callbacks.progress = scriptedProgress;
        params.interactive = 1;
        params.disablePreCheck = 1; // every orientation is scanned, so each raises its own state
        statesSeen.clear();
        script.clear();
    }
    ~PlaceProtocol() override { scriptedWorker = nullptr; }
};

#define NO_AREA                                                                                                        \
    {                                                                                                                  \
        0, 0, 0, 0                                                                                                     \
    }
#define NO_MANUAL                                                                                                      \
    {                                                                                                                  \
        0.0, 0.0, -1.0                                                                                                 \
    }

TEST_F(PlaceProtocol, StatesAndAnswersOfTheSearch)
{
    struct testCase {
        const char* what;
        std::vector<scriptedAnswer> answers;
        std::vector<int> states;
        int placed;
        double angle; // of the placed copy
        double x;
        double y;
        int givenUp;
    };
    // Rows from the bottom: both maps fit at (1, 1); the 0-degree one has the lower centroid.
    const std::vector<std::string> sheetPicture = {"######", "######", "######", "###.##"};
    const testCase cases[] = {
        {"no answers: the best", {}, {20, 13, 20, 13, 14}, 1, 0.0, 0.0, 0.0, 0},
        {"3 in 20 gives the part up", {{20, 3, 1, -1, NO_AREA, NO_MANUAL}}, {20}, 0, 0, 0, 0, 1},
        {"6 in 20 skips an orientation", {{20, 6, 1, -1, NO_AREA, NO_MANUAL}}, {20, 20, 13, 14}, 1, 90.0, 0.0, 0.0, 0},
        {"0 in 13 takes it at once", {{13, 0, 1, -1, NO_AREA, NO_MANUAL}}, {20, 13}, 1, 0.0, 0.0, 0.0, 0},
        {"5 in 13 searches it again",
         {{13, 5, 1, -1, NO_AREA, NO_MANUAL}},
         {20, 13, 20, 13, 20, 13, 14},
         1,
         0.0,
         0.0,
         0.0,
         0},
        {"3 in 13 refuses", {{13, 3, 1, -1, NO_AREA, NO_MANUAL}}, {20, 13}, 0, 0, 0, 0, 0},
        {"1 in 14 takes the committed one",
         {{14, 1, 1, 1, NO_AREA, NO_MANUAL}},
         {20, 13, 20, 13, 14},
         1,
         90.0,
         0.0,
         0.0,
         0},
        {"3 in 14 refuses", {{14, 3, 1, -1, NO_AREA, NO_MANUAL}}, {20, 13, 20, 13, 14}, 0, 0, 0, 0, 0},
        {"2 in 14 searches everything again",
         {{14, 2, 1, -1, NO_AREA, NO_MANUAL}},
         {20, 13, 20, 13, 14, 20, 13, 20, 13, 14},
         1,
         0.0,
         0.0,
         0.0,
         0},
        {"a stop in 20 places nothing", {{20, 4, 0, -1, NO_AREA, NO_MANUAL}}, {20}, 0, 0, 0, 0, 0},
        {"a manual position in 14",
         {{14, 4, 1, -1, NO_AREA, {2.0, 1.0, 0.0}}},
         {20, 13, 20, 13, 14},
         1,
         0.0,
         2.0,
         1.0,
         0},
    };
    for (const testCase& c : cases) {
        result = placeSheetResult{};
        makeSheet(picture(sheetPicture));
        params.nestExtent = 4;
        script = c.answers;
        statesSeen.clear();
        std::string name = "s" + std::to_string(parts.size());
        std::size_t part = addPart(name, {{block(2, 3), 0.0, 1.0}, {block(3, 2), 90.0, 1.5}}, 1);
        place(part);
        EXPECT_EQ(statesSeen, c.states) << c.what;
        std::vector<partPosnOnSheet> at = positionsOf(name);
        ASSERT_EQ(int(at.size()), c.placed) << c.what;
        if (c.placed) {
            EXPECT_EQ(at[0].angle, c.angle) << c.what;
            EXPECT_DOUBLE_EQ(at[0].x, c.x) << c.what;
            EXPECT_DOUBLE_EQ(at[0].y, c.y) << c.what;
        }
        EXPECT_EQ(parts[part].orientationFound, c.givenUp) << c.what;
        EXPECT_EQ(worker.interaction.state, placeStateAnswered) << c.what;
        worker.stopRequested = 0;
        engine.callbacks.stopRequested = 0;
    }
}

TEST_F(PlaceProtocol, NothingFitsRaisesSixteenOnceAndALocalAreaSearchesAgain)
{
    // The bottom rows are full; the local area opens the row range of the free top rows.
    makeSheet(picture({"....", "....", "####", "####"}));
    params.nestExtent = 0; // the first copy's row limit is row 1
    std::size_t part = addPart("p", {{block(2, 2), 0.0}}, 1);
    // The start row (1) fits nothing up to the row limit (1): state 17, then 16.
    script = {{16, 2, 1, -1, {3, 1, 4, 4}, NO_MANUAL}};
    EXPECT_EQ(place(part), 1);
    EXPECT_EQ(statesSeen, (std::vector<int>{20, 17, 16, 20, 13, 14}));
    std::vector<partPosnOnSheet> at = positionsOf("p");
    ASSERT_EQ(at.size(), 1u);
    EXPECT_DOUBLE_EQ(at[0].y, 2.0);

    // Without an answer the part is not placed and 16 came once.
    result = placeSheetResult{};
    makeSheet(picture({"....", "....", "####", "####"}));
    params.nestExtent = 0;
    statesSeen.clear();
    std::size_t other = addPart("q", {{block(2, 2), 0.0}}, 1);
    EXPECT_EQ(place(other), 0);
    EXPECT_EQ(std::count(statesSeen.begin(), statesSeen.end(), 16), 1);
}

TEST_F(PlaceProtocol, AManualPositionThatMatchesNothingKeepsTheCurrentOrientationAtItsOwnCell)
{
    // The 0-degree map is the best, at (row 1, column 4); the 90-degree one fits at (1, 1).
    makeSheet(picture({"######", "######", "######", "##.###"}));
    params.nestExtent = 4;
    std::size_t part = addPart("m", {{block(1, 3), 0.0, 0.5}, {block(3, 2), 90.0, 1.5}}, 1);
    // At the second orientation's 13 the caller gives an angle no orientation has.
    script = {{13, 4, 1, -1, NO_AREA, NO_MANUAL}, {13, 4, 1, -1, NO_AREA, {9.0, 9.0, 45.0}}};
    EXPECT_EQ(place(part), 1);
    std::vector<partPosnOnSheet> at = positionsOf("m");
    ASSERT_EQ(at.size(), 1u);
    // The 90-degree map at its own cell, not at the cell found for the 0-degree map.
    EXPECT_EQ(at[0].angle, 90.0);
    EXPECT_DOUBLE_EQ(at[0].x, 0.0);
    EXPECT_DOUBLE_EQ(at[0].y, 0.0);
}

TEST_F(PlaceProtocol, AStopDuringACopyPlacesNoFurtherCopy)
{
    makeSheet(10, 10);
    params.interactive = 0;
    engine.callbacks.progress = [](int state, const char*) { return state == 1 ? 0 : 1; };
    std::size_t part = addPart("p", {{block(2, 2), 0.0}}, 5);
    place(part);
    EXPECT_EQ(positionsOf("p").size(), 1u);
    EXPECT_EQ(worker.stopRequested, 1);
}

} // namespace
