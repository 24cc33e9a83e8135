#include "engine/api/run/guillotineCut.h"

#include <gtest/gtest.h>

using namespace zorafit;

TEST(guillotineCutLineInit, KeepsEndsAndMakesLongNegativeLengthsPositive)
{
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
    EXPECT_EQ(list.lines[199], nullptr);
}
