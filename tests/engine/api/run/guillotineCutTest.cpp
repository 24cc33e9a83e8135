/*
 * Checks the cut list that guillotine nesting works on: setting up lines, growing and resetting
 * the list, laying the border, and copying accepted cuts to a second list for inquiry. A list must
 * be initialised before lines are appended, and the border takes its first four entries. List
 * positions count from 0, while the inquiry counts cuts from 1. The inquiry tests need the error
 * callback in place, since a refused number is also reported.
 */
#include "engine/api/run/guillotineCut.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;

TEST(guillotineCutLineInit, KeepsEndsAndMakesLongNegativeLengthsPositive)
{
    // Only a clearly negative length changes sign: -5 becomes 5, while -0.00005 is kept as it is.
    const std::pair<double, double> lengths[] = {{-5.0, 5.0}, {-0.00005, -0.00005}, {3.0, 3.0}};
    for (auto [given, stored] : lengths) {
        guillotineCutLine line;
        guillotineCutLineInit(line, 1, 2, 3, 4, given, guillotineAlongY, 1, 0);
        EXPECT_EQ(line.length, stored) << given;
        EXPECT_EQ(line.orientation, guillotineAlongY);
        EXPECT_EQ(line.cutFlag, 1);
        EXPECT_EQ(line.kind, 4);
        EXPECT_EQ(line.state, 0);
        EXPECT_EQ(line.initial[0], 1.0);
        EXPECT_EQ(line.initial[3], 4.0);
    }
}

TEST(guillotineCheckerInit, SideLinesAreEmptyAndOptionsSet)
{
    guillotineChecker checker;
    // Stale values are put in first, so the checks below show that the init overwrites them.
    checker.sides[2].cutFlag = 1;
    checker.block[7] = 9;
    checker.firstOption = 0;
    guillotineCheckerInit(checker);
    for (const guillotineCutLine& side : checker.sides) {
        EXPECT_EQ(side.kind, 4);
        EXPECT_EQ(side.cutFlag, 0);
        EXPECT_EQ(side.length, 0.0);
    }
    EXPECT_EQ(checker.block[7], 0);
    EXPECT_EQ(checker.firstOption, 1);
    EXPECT_EQ(checker.secondOption, 2);
}

TEST(guillotineCutListInit, RoomFor200)
{
    guillotineCutList list;
    list.count = 5;
    guillotineCutListInit(list);
    EXPECT_EQ(list.capacity, 200);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.lines.size(), 200u);
    // The slots exist from the start but hold null until a line is appended.
    EXPECT_EQ(list.lines[199], nullptr);
}

TEST(guillotineCutList, GrowsByHalfItsRoomRoundedUpAndResetsTo200)
{
    guillotineCutList list;
    guillotineCutListInit(list);
    guillotineCutLine line;
    const std::pair<int, int> roomAfter[] = {{200, 200}, {201, 300}, {301, 450}, {451, 675}, {676, 1013}};
    int appended = 0;
    for (auto [count, room] : roomAfter) {
        while (appended < count) {
            guillotineCutLineInit(line, appended, 0, appended, 1, 1, guillotineAlongY, 1, 0);
            guillotineCutAppend(list, line);
            ++appended;
        }
        EXPECT_EQ(list.capacity, room) << count;
    }
    EXPECT_EQ(guillotineCutCount(list), 676);
    ASSERT_NE(guillotineCutAt(list, 675), nullptr);
    EXPECT_EQ(guillotineCutAt(list, 675)->x0, 675.0);
    // The bound is the count, not the room: 676 is refused although there is room for 1013.
    EXPECT_EQ(guillotineCutAt(list, 676), nullptr);
    guillotineCutReset(list);
    EXPECT_EQ(guillotineCutCount(list), 0);
    EXPECT_EQ(list.capacity, 200);
}

TEST(guillotineCutList, BorderLinesLieAFullKerfOutsideTheSheet)
{
    guillotineCutList list;
    guillotineCutListInit(list);
    // The lines lie twice the last argument outside the sheet: with 0.5 the left one is at -1 and
    // the right one at 101, so the long lines measure 100 + 2 = 102.
    guillotineSetBorder(list, 0, 0, 100, 50, 0.5);
    ASSERT_EQ(guillotineCutCount(list), 4);
    struct row {
        double x0, y0, x1, y1, length;
        int orientation;
    };
    // This order is fixed: bottom, top, left, right. The upright lines run from y 51 down to -1,
    // yet their length is stored as positive 52.
    const row expected[] = {{-1, -1, 101, -1, 102, guillotineAlongX},
                            {-1, 51, 101, 51, 102, guillotineAlongX},
                            {-1, 51, -1, -1, 52, guillotineAlongY},
                            {101, 51, 101, -1, 52, guillotineAlongY}};
    for (int i = 0; i < 4; ++i) {
        const guillotineCutLine& l = *guillotineCutAt(list, i);
        EXPECT_EQ(l.x0, expected[i].x0) << i;
        EXPECT_EQ(l.y0, expected[i].y0) << i;
        EXPECT_EQ(l.x1, expected[i].x1) << i;
        EXPECT_EQ(l.y1, expected[i].y1) << i;
        EXPECT_EQ(l.length, expected[i].length) << i;
        EXPECT_EQ(l.orientation, expected[i].orientation) << i;
        EXPECT_EQ(l.cutFlag, 1) << i;
        EXPECT_EQ(l.state, 0) << i;
    }
}

class GuillotineInquiry : public engineTest::fixture {
protected:
    void SetUp() override { engine.callbacks.error = engineTest::recordError; }
};

TEST_F(GuillotineInquiry, AcceptedCutsAreReadFromOneAndOutsideNumbersRefused)
{
    guillotineCutList working;
    guillotineCutListInit(working);
    guillotineSetBorder(working, 0, 0, 100, 50, 0.5);
    guillotineCutLine cut;
    guillotineCutLineInit(cut, 0, 20, 100, 20, 100, guillotineAlongX, 1, 0);
    // The init leaves the state at 0, so it is set by hand. Of the border lines at 0 and the two
    // cuts at 1 and 2, only the cut at 1 is taken over.
    cut.state = 1;
    guillotineCutAppend(working, cut);
    guillotineCutLineInit(cut, 30, 0, 30, 20, 20, guillotineAlongY, 1, 0);
    cut.state = 2;
    guillotineCutAppend(working, cut);
    guillotineCutList accepted;
    guillotineCutListInit(accepted);
    guillotineAcceptCuts(working, accepted);
    ASSERT_EQ(guillotineCutCount(accepted), 1);

    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    EXPECT_EQ(guillotineInqCut(&accepted, 1, &x1, &y1, &x2, &y2), 1);
    EXPECT_EQ(y1, 20.0);
    EXPECT_EQ(x2, 100.0);
    // With one accepted cut, 0 and 2 are the nearest numbers outside the valid range on either
    // side.
    for (int n : {0, 2}) {
        // Cleared on each pass, so that the single report counted below belongs to this call.
        engineTest::reports().clear();
        EXPECT_EQ(guillotineInqCut(&accepted, n, &x1, &y1, &x2, &y2), 0) << n;
        ASSERT_EQ(engineTest::reports().size(), 1u);
        EXPECT_EQ(engineTest::reports()[0].number, 1026);
        EXPECT_EQ(engineTest::reports()[0].text, "Incorrect Guillotine Cut Number :" + std::to_string(n));
    }
    EXPECT_EQ(guillotineInqCut(nullptr, 1, &x1, &y1, &x2, &y2), 0);
}
