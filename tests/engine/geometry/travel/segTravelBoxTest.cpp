/*
 * Checks the box arithmetic behind sliding travel, using literal boxes with no drawings or
 * entities involved. Distances collect in a travelRange whose slots run negX, posX, negY, posY; a
 * default range is unlimited, -U in the negative slots and U in the positive ones. The gap, start
 * and tighten helpers write into a range the caller owns, so the tests look at the slots that must
 * stay as they were as well as those that change.
 */
#include "engine/geometry/travel/segTravelBox.h"

#include <gtest/gtest.h>

#include "tests/engine/geometry/travel/travelFixtures.h"

#include <climits>
#include <cmath>

using namespace zorafit;
using travelTest::U;

namespace {

struct gapCase {
    const char* what;
    geomBox moving;
    geomBox fixed;
    int direction;
    // A 1 does not imply a written slot: the box on the right returns 1 towards negative x and
    // still leaves the range unlimited.
    int result;
    travelRange expected;
};

} // namespace

TEST(TravelBox, GapInDirectionWritesOnlyTheSlotOfTheDirection)
{
    const geomBox m{10, 10, 20, 20};
    // A gap is the fixed side minus the facing side of m: 4 - 10 = -6 to the left, 25 - 20 = 5 to
    // the right. In the second case the boxes overlap by 5e-7, which must come out as 0 and not as
    // a positive value in a negative slot.
    const gapCase cases[] = {
        {"touching across the axis does not block", m, {0, 20, 5, 30}, travelTowardsNegX, 0, {}},
        {"touching at the left side", m, {0, 12, 10.0000005, 18}, travelTowardsNegX, 1, {0, U, -U, U}},
        {"a gap to the left", m, {0, 12, 4, 18}, travelTowardsNegX, 1, {-6, U, -U, U}},
        {"a box on the right blocks nothing to the left", m, {25, 12, 30, 18}, travelTowardsNegX, 1, {}},
        {"a gap to the right", m, {25, 12, 30, 18}, travelTowardsPosX, 1, {-U, 5, -U, U}},
        {"a gap below", m, {12, 0, 18, 7}, travelTowardsNegY, 1, {-U, U, -3, U}},
        {"a gap above", m, {12, 21, 18, 27}, travelTowardsPosY, 1, {-U, U, -U, 1}},
        {"x ranges only touching do not block down", m, {20, 0, 30, 7}, travelTowardsNegY, 0, {}},
        {"all four sides, one applies", m, {12, 0, 18, 7}, travelAllSides, 1, {-U, U, -3, U}},
        {"an unknown code", m, {0, 12, 4, 18}, 7, 0, {}},
    };
    for (const gapCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh range per case keeps one case's gap from showing up in the next.
        travelRange r;
        EXPECT_EQ(geomBoxGapInDirection(c.moving, c.fixed, c.direction, r), c.result);
        EXPECT_DOUBLE_EQ(r.negX, c.expected.negX);
        EXPECT_DOUBLE_EQ(r.posX, c.expected.posX);
        EXPECT_DOUBLE_EQ(r.negY, c.expected.negY);
        EXPECT_DOUBLE_EQ(r.posY, c.expected.posY);
    }
}

TEST(TravelBox, GrowSideAndTighten)
{
    geomBox b{1, 2, 3, 4};
    geomBox out;
    geomGrowBoxSide(b, 0, travelAllSides, out);
    EXPECT_EQ(out.xmin, 1);
    EXPECT_EQ(out.ymax, 4);
    geomGrowBoxSide(b, 5, travelTowardsPosX, b); // in place
    EXPECT_EQ(b.xmin, 1);
    EXPECT_EQ(b.ymin, 2);
    EXPECT_EQ(b.xmax, 8);
    EXPECT_EQ(b.ymax, 4);
    geomGrowBoxSide(b, 5, travelTowardsNegY, b);
    EXPECT_EQ(b.ymin, -3);
    geomBox untouched{9, 9, 9, 9};
    // Direction 0 selects no side, and then the output does not even receive a copy of b.
    geomGrowBoxSide(b, 5, 0, untouched);
    EXPECT_EQ(untouched.xmin, 9);

    travelRange target{-2, 3, -4, 5};
    segTravelTighten(travelRange{}, target);
    EXPECT_EQ(target.negX, -2);
    EXPECT_EQ(target.posY, 5);
    // Negative slots keep the larger value and positive slots the smaller, so -2 yields to -1
    // while 3 survives 7.
    segTravelTighten(travelRange{-1, 7, -0.5, 2}, target);
    EXPECT_EQ(target.negX, -1);
    EXPECT_EQ(target.posX, 3);
    EXPECT_EQ(target.negY, -0.5);
    EXPECT_EQ(target.posY, 2);
}

TEST(TravelBox, TolerantRoundingAndOverlapTests)
{
    // The tolerance lies between 5e-7 and 1e-5: 2.0000005 still rounds up to 2, but 2.00001 goes
    // to 3.
    const struct {
        double x;
        int ceil;
        int floor;
    } rounding[] = {{2.0000005, 2, 2}, {1.9999995, 2, 2}, {2.00001, 3, 2},     {3.0000004, 3, 3},
                    {2.9999996, 3, 3}, {-1.5, -1, -2},    {-2.0000005, -2, -2}};
    for (const auto& c : rounding) {
        EXPECT_EQ(ceilTolerant(c.x), c.ceil) << c.x;
        EXPECT_EQ(floorTolerant(c.x), c.floor) << c.x;
    }
    // Far-off and damaged values stay in the int32 range.
    EXPECT_EQ(ceilTolerant(1e300), INT32_MAX);
    EXPECT_EQ(floorTolerant(-1e300), INT32_MIN);
    EXPECT_EQ(floorTolerant(std::nan("")), 0);
    EXPECT_EQ(boxInteriorsOverlap({0, 0, 1, 1}, {1, 0, 2, 1}), 0);
    // An overlap 5e-7 deep counts as touching; one of 1e-5 on the next line is real.
    EXPECT_EQ(boxInteriorsOverlap({0, 0, 1, 1}, {0.9999995, 0, 2, 1}), 0);
    EXPECT_EQ(boxInteriorsOverlap({0, 0, 1, 1}, {0.99999, 0, 2, 1}), 1);
    // Unlike the interior test, this one accepts a single shared corner.
    EXPECT_EQ(boxesOverlap({0, 0, 1, 1}, {1, 1, 2, 2}), 1);
    EXPECT_EQ(boxesOverlap({0, 0, 1, 1}, {2, 0, 3, 1}), 0);
}

TEST(TravelBox, LoopBoxStartBoundsOnlyClearSides)
{
    travelRange r;
    segLoopBoxTravelStart({2, 2, 3, 3}, {0, 0, 10, 10}, r); // inside: unlimited everywhere
    EXPECT_EQ(r.negX, -U);
    EXPECT_EQ(r.posX, U);
    EXPECT_EQ(r.negY, -U);
    EXPECT_EQ(r.posY, U);

    segLoopBoxTravelStart({20, 0, 25, 5}, {0, 0, 10, 5}, r); // 10 right of the fixed box
    EXPECT_EQ(r.negX, -20);                                  // F.xmin - M.xmin, not the gap
    EXPECT_EQ(r.posX, U);
    EXPECT_EQ(r.negY, -U);

    segLoopBoxTravelStart({0, 20, 5, 25}, {0, 0, 5, 10}, r); // above
    EXPECT_EQ(r.negY, -20);
    segLoopBoxTravelStart({0, 0, 5, 5}, {0, 5.00005, 5, 10}, r); // clear by less than 1e-4
    EXPECT_EQ(r.posY, U);
}
