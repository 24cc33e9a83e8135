#include "engine/geometry/contour/contourBoolean.h"

#include "engine/geometry/primitives/geomMeasure.h"
#include "tests/engine/geometry/contour/contourFixtures.h"

#include <gtest/gtest.h>

using namespace zorafit;
using engineTest::line;

namespace {

double closedArea(std::vector<contourList>& regions, int count)
{
    double total = 0.0;
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(contourTest::closedHeadToTail(regions[static_cast<std::size_t>(i)])) << "region " << i;
        total += contourTest::area(regions[static_cast<std::size_t>(i)]);
    }
    return total;
}

} // namespace

TEST(contourBooleans, TwoSquaresOverlappingInAStrip)
{
    contourList a = contourTest::rectangle(0, 0, 1, 1);
    contourList b = contourTest::rectangle(0.5, 0, 1.5, 1);
    std::vector<contourList> regions;
    int count = 0;
    ASSERT_EQ(contourIntersect(a, b, regions, count), 1);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(closedArea(regions, count), 0.5, 1e-12);

    ASSERT_EQ(contourDifference(a, b, regions, count), 1);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(closedArea(regions, count), 0.5, 1e-12);
    geomBox box;
    contourExtents(regions[0], box);
    EXPECT_NEAR(box.xmax, 0.5, 1e-12);

    contourList outer;
    std::vector<contourList> holes;
    int holeCount = 9;
    ASSERT_EQ(contourUnion(a, b, outer, holes, holeCount), 1);
    EXPECT_EQ(holeCount, 0);
    EXPECT_NEAR(contourTest::area(outer), 1.5, 1e-12);
    EXPECT_EQ(a.count(), 4) << "A is not changed";
    EXPECT_EQ(b.count(), 4) << "B is not changed";
}

TEST(contourBooleans, ABarCutByAComb)
{
    // Three teeth run through the bar from below it to above it: the bar is cut twelve times and
    // split into more pieces for its size than the comb, so the comb's pieces are kept or dropped
    // first; the bar's must still be.
    contourList bar = contourTest::rectangle(0, 0, 10, 1);
    contourList comb = contourTest::polygon({{0.5, -1},
                                             {9.5, -1},
                                             {9.5, 2},
                                             {8.5, 2},
                                             {8.5, -0.5},
                                             {5.5, -0.5},
                                             {5.5, 2},
                                             {4.5, 2},
                                             {4.5, -0.5},
                                             {1.5, -0.5},
                                             {1.5, 2},
                                             {0.5, 2}});
    std::vector<contourList> regions;
    int count = 0;
    ASSERT_EQ(contourIntersect(bar, comb, regions, count), 1);
    ASSERT_EQ(count, 3) << "the teeth within the bar";
    EXPECT_NEAR(closedArea(regions, count), 3.0, 1e-12);
    ASSERT_EQ(contourDifference(bar, comb, regions, count), 1);
    ASSERT_EQ(count, 4) << "the bar beside and between the teeth";
    EXPECT_NEAR(closedArea(regions, count), 7.0, 1e-12);
    contourList outer;
    std::vector<contourList> holes;
    int holeCount = 0;
    ASSERT_EQ(contourUnion(bar, comb, outer, holes, holeCount), 1);
    ASSERT_EQ(holeCount, 2) << "between the comb's back and the bar";
    EXPECT_NEAR(closedArea(holes, holeCount), 2 * 3 * 0.5, 1e-12);
    EXPECT_NEAR(contourTest::area(outer), 9 * 0.5 + 3 * 2.5 + 10 - 3 + 2 * 3 * 0.5, 1e-12) << "holes and all";
}

TEST(contourBooleans, ContoursThatDoNotCross)
{
    contourList a = contourTest::rectangle(0, 0, 1, 1);
    contourList apart = contourTest::rectangle(3, 0, 4, 1);
    contourList inner = contourTest::rectangle(0.25, 0.25, 0.75, 0.75);
    contourList empty;
    for (const contourList* b : {&apart, &inner, &empty}) {
        std::vector<contourList> regions;
        int count = 0;
        EXPECT_EQ(contourIntersect(a, *b, regions, count), 0);
        EXPECT_EQ(contourDifference(a, *b, regions, count), 0);
        contourList outer;
        std::vector<contourList> holes;
        EXPECT_EQ(contourUnion(a, *b, outer, holes, count), 0);
        EXPECT_EQ(count, 0);
    }
}

TEST(contourUnion, UWithABarEnclosesOneHole)
{
    contourList u = contourTest::polygon({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
    contourList bar = contourTest::rectangle(-0.5, 2.5, 3.5, 3.5);
    contourList outer;
    std::vector<contourList> holes;
    int holeCount = 0;
    ASSERT_EQ(contourUnion(u, bar, outer, holes, holeCount), 1);
    ASSERT_EQ(holeCount, 1);
    EXPECT_NEAR(contourTest::area(holes[0]), 1.5, 1e-12) << "the opening (1,1)-(2,2.5), turned counter-clockwise";
    EXPECT_NEAR(contourTest::area(outer), 7.0 + 4.0 - 1.0 + 1.5, 1e-12) << "U, bar, their overlap, the hole";
    EXPECT_TRUE(contourTest::closedHeadToTail(outer));
    EXPECT_TRUE(contourTest::closedHeadToTail(holes[0]));
}

TEST(contourBoxWasteRegions, LShapeLeavesTheMissingQuarter)
{
    auto l = contourTest::polygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}).toEntityList();
    std::vector<std::unique_ptr<profileEntityList>> waste;
    int count = 0;
    ASSERT_EQ(contourBoxWasteRegions({0, 0, 2, 2}, *l, waste, count), 1);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(waste[0]->count, 4);
    EXPECT_NEAR(geomProfileArea(*waste[0], 1), 1.0, 1e-12);
    // Traced along the box's right and top halves, then back along the profile's inner sides.
    EXPECT_TRUE(contourPointsEqual(waste[0]->at(0)->lineStart(), {2, 1}));
    EXPECT_TRUE(contourPointsEqual(waste[0]->at(2)->lineStart(), {1, 2}));

    auto rect = contourTest::rectangle(0, 0, 3, 2).toEntityList();
    EXPECT_EQ(contourBoxWasteRegions({0, 0, 3, 2}, *rect, waste, count), 0) << "the profile fills its box";
    profileEntityList empty(100, 15000);
    EXPECT_EQ(contourBoxWasteRegions({0, 0, 3, 2}, empty, waste, count), 0);
}

TEST(contourIntersectEntityLists, WrapsTheContourIntersection)
{
    auto a = contourTest::rectangle(0, 0, 2, 2).toEntityList();
    auto b = contourTest::rectangle(1, 1, 3, 3).toEntityList();
    std::vector<std::unique_ptr<profileEntityList>> out;
    int count = 0;
    ASSERT_EQ(contourIntersectEntityLists(*a, *b, out, count), 1);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(geomProfileArea(*out[0], 1), 1.0, 1e-12);
}

TEST(contourShiftedToOrigin, MovesACopy)
{
    contourList square = contourTest::rectangle(5, 5, 6, 6);
    auto moved = contourShiftedToOrigin(square, {5, 5});
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(contourTest::samePoints(contourTest::starts(*moved), {{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_TRUE(contourPointsEqual(geomEntityStart(*square.entityAt(0)), {5, 5}));
}
