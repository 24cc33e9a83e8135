/*
 * Checks splitting a contour in two at a narrow place, where a bridge no longer than the given
 * distance joins two points of the outline. The cases cover a split at existing corners, shapes
 * that must come back unchanged, and an hourglass. Results are judged by closed loops and enclosed
 * areas.
 */
#include "engine/geometry/contour/contourList.h"

#include "tests/engine/geometry/contour/contourFixtures.h"

#include <gtest/gtest.h>

using namespace zorafit;

namespace {

// Two 10 by 10 squares joined by a corridor from x = 10 to 12 and y = 3 to 7, so the corridor is 4
// high and the whole area is 100 + 8 + 100 = 208.
contourList dumbbell()
{
    return contourTest::polygon(
        {{0, 0}, {10, 0}, {10, 3}, {12, 3}, {12, 0}, {22, 0}, {22, 10}, {12, 10}, {12, 7}, {10, 7}, {10, 10}, {0, 10}});
}

} // namespace

TEST(contourSplitAtNeck, DumbbellSplitsAcrossTheCorridorMouth)
{
    contourList shape = dumbbell();
    contourList first, second;
    int count = 0;
    // The distance equals the corridor height, so the limit is inclusive; 3.999 in the next test
    // finds nothing.
    ASSERT_EQ(shape.splitAtNeck(4.0, count, first, second), 1);
    EXPECT_EQ(count, 1);
    // A successful split empties the source, so a caller needing the original must copy it first.
    EXPECT_EQ(shape.count(), 0);
    EXPECT_TRUE(contourTest::closedHeadToTail(first));
    EXPECT_TRUE(contourTest::closedHeadToTail(second));
    EXPECT_NEAR(contourTest::area(first), 100.0, 1e-9) << "the left square closed by the bridge";
    EXPECT_NEAR(contourTest::area(second), 108.0, 1e-9) << "the corridor and the right square";
    // The bridge (10,3) -> (10,7) ends first; second ends with the line back.
    EXPECT_TRUE(contourPointsEqual(geomEntityStart(*first.tail()->entity()), {10, 3}));
    EXPECT_TRUE(contourPointsEqual(geomEntityEnd(*first.tail()->entity()), {10, 7}));
    EXPECT_TRUE(contourPointsEqual(geomEntityStart(*second.tail()->entity()), {10, 7}));
    EXPECT_EQ(first.count() + second.count(), 14) << "twelve sides and the bridge both ways, none split";
}

TEST(contourSplitAtNeck, NoBridgeLeavesTheContourAlone)
{
    struct neckCase {
        const char* name;
        contourList shape;
        double d;
    };
    contourList round;
    round.appendCopy(engineTest::circle(0, 0, 1));
    neckCase cases[] = {
        {"corridor wider than d", dumbbell(), 3.999},
        {"plain rectangle", contourTest::rectangle(0, 0, 10, 2), 2.0},
        {"circle", std::move(round), 5.0},
    };
    // A refusal has to leave the source usable: same number of entities, same area, and nothing
    // put into the two outputs.
    for (neckCase& c : cases) {
        int before = c.shape.count();
        double area = contourTest::area(c.shape);
        contourList first, second;
        int count = 0;
        EXPECT_EQ(c.shape.splitAtNeck(c.d, count, first, second), 0) << c.name;
        EXPECT_EQ(count, 0) << c.name;
        EXPECT_EQ(c.shape.count(), before) << c.name;
        EXPECT_NEAR(contourTest::area(c.shape), area, 1e-12) << c.name;
        EXPECT_EQ(first.count(), 0) << c.name;
    }
}

TEST(contourSplitAtNeck, ABridgeIntoTheMiddleOfAnEntitySplitsIt)
{
    // An hourglass of lines whose waist is crossed by a horizontal bridge ending inside a side.
    contourList shape = contourTest::polygon(
        {{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 5}, {6, 5}, {6, 9}, {0, 9}, {0, 5}, {1, 5}, {1, 4}, {0, 4}});
    contourList first, second;
    int count = 0;
    ASSERT_EQ(shape.splitAtNeck(3.0, count, first, second), 1);
    EXPECT_TRUE(contourTest::closedHeadToTail(first));
    EXPECT_TRUE(contourTest::closedHeadToTail(second));
    // Built afresh because the split empties its source. The bridge runs once each way and cancels
    // out, so the two areas must add up to 24 + 3 + 24 = 51.
    contourList original = contourTest::polygon(
        {{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 5}, {6, 5}, {6, 9}, {0, 9}, {0, 5}, {1, 5}, {1, 4}, {0, 4}});
    EXPECT_NEAR(contourTest::area(first) + contourTest::area(second), contourTest::area(original), 1e-9);
}
