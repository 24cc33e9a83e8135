/*
 * Checks how far one box or contour set may slide along an axis before it meets another. The box
 * test covers the coarse limits, the next one asks whether such limits can still tighten a known
 * range, and the last measures real outlines, with and without the class filter. Negative and
 * positive limits are kept apart, and U marks a side with no limit.
 */
#include "engine/geometry/travel/exactTravelRange.h"

#include <gtest/gtest.h>

#include "tests/engine/geometry/travel/travelFixtures.h"

using namespace zorafit;
using travelTest::setOf;
using travelTest::square;
using travelTest::U;

namespace {

// neg and pos are the expected limits on the axis under test; overlap is set when the extents
// already overlap along it.
struct limitCase {
    const char* what;
    nestBox moving;
    nestBox fixed;
    int axis;
    int result;
    int overlap;
    double neg;
    double pos;
};

} // namespace

TEST(ExactTravelRange, BoxLimits)
{
    const nestBox a{10, 10, 20, 20};
    // Ahead: 25 - 20 = 5. Behind: 4 - 10 = -6. When one box contains the other, the limits are the
    // moves that clear it, such as 0 - 20 = -20 and 40 - 10 = 30. A partial overlap uses the joint
    // length, 10 to 25, so 15 each way.
    const limitCase cases[] = {
        {"ahead along x", a, {25, 12, 30, 18}, travelRangeAxisX, 1, 0, -U, 5},
        {"behind along x", a, {0, 12, 4, 18}, travelRangeAxisX, 1, 0, -6, U},
        {"ahead along y", a, {12, 26, 18, 30}, travelRangeAxisY, 1, 0, -U, 6},
        {"across extents overlapping by less than 1e-4", a, {25, 19.99995, 30, 30}, travelRangeAxisX, 0, 0, -U, U},
        {"equal across extents overlap", a, {25, 10, 30, 20}, travelRangeAxisX, 1, 0, -U, 5},
        {"inside the fixed box: clear either way", a, {0, 0, 40, 40}, travelRangeAxisX, 1, 1, -20, 30},
        {"around the fixed box", a, {12, 12, 14, 14}, travelRangeAxisX, 1, 1, -8, 4},
        {"overlapping along x, apart across", a, {15, 30, 25, 40}, travelRangeAxisX, 0, 1, -U, U},
        {"overlapping both ways: the union span", a, {15, 15, 25, 25}, travelRangeAxisX, 1, 1, -15, 15},
        {"an unknown axis", a, {25, 12, 30, 18}, 2, 0, 0, -U, U},
    };
    for (const limitCase& c : cases) {
        SCOPED_TRACE(c.what);
        travelRange r;
        int overlap = 0;
        EXPECT_EQ(boxTravelLimits(c.moving, c.fixed, c.axis, r, overlap), c.result);
        EXPECT_EQ(overlap, c.overlap);
        EXPECT_DOUBLE_EQ(c.axis == travelRangeAxisY ? r.negY : r.negX, c.neg);
        EXPECT_DOUBLE_EQ(c.axis == travelRangeAxisY ? r.posY : r.posX, c.pos);
    }
    double span = 0;
    EXPECT_EQ(boxUnionSpan(a, {25, 0, 30, 5}, travelRangeAxisX, span), 1);
    EXPECT_EQ(span, 20);
    EXPECT_EQ(boxUnionSpan(a, {25, 0, 30, 5}, travelRangeAxisY, span), 1);
    EXPECT_EQ(span, 20);
    EXPECT_EQ(boxUnionSpan(a, {25, 0, 30, 5}, 3, span), 0);
}

TEST(ExactTravelRange, WorthChecking)
{
    const travelRange current{-5, 5, -5, 5};
    EXPECT_EQ(travelRangeWorthChecking(travelRange{}, current), 0);
    EXPECT_EQ(travelRangeWorthChecking(travelRange{-6, 7, -8, 9}, current), 0);
    // Only the positive x limit, 4 against 5, is tighter than the current range, and one such side
    // is enough.
    EXPECT_EQ(travelRangeWorthChecking(travelRange{-6, 4, -8, 9}, current), 1);
    EXPECT_EQ(travelRangeWorthChecking(travelRange{-4, 7, -8, 9}, current), 1);
    EXPECT_EQ(travelRangeWorthChecking(travelRange{-5.00005, 5, -5, 5}, current), 1);
}

TEST(ExactTravelRange, SetsAndFilters)
{
    const contourSet fixed = setOf({square(0, 0, 10)});
    contourSet moving = setOf({square(20, 2, 5), square(21, 3, 1)});
    travelRange r;
    EXPECT_EQ(contourSetTravelRange(moving, fixed, travelTowardsNegX, r, {}, {}), 1);
    EXPECT_NEAR(r.negX, -10, 1e-12);

    // Sets that cannot meet along the direction leave the range unlimited.
    const contourSet high = setOf({square(20, 30, 5)});
    // At y from 30 to 35 this square passes above the fixed one. The earlier -10 is gone because
    // the call resets the range.
    EXPECT_EQ(contourSetTravelRange(high, fixed, travelTowardsNegX, r, {}, {}), 0);
    EXPECT_EQ(r.negX, -U);

    // With the filter, part-distance type 1 skips the pairs of class 0 with class 0, and class 5
    // pairs with nothing.
    EXPECT_EQ(contourSetTravelRange(moving, fixed, travelTowardsNegX, r, {1, 1}, {}), 0);
    EXPECT_EQ(r.negX, -U);
    EXPECT_EQ(contourSetTravelRange(moving, fixed, travelTowardsNegX, r, {1, 0}, {}), 1);
    // Class 5 pairs with nothing: only the moving hole meets the fixed square.
    moving.profiles[0]->subType = 5;
    EXPECT_EQ(contourSetTravelRange(moving, fixed, travelTowardsNegX, r, {1, 0}, {}), 1);
    // The hole's left side at 21 meets the fixed square's right side at 10, a move of 11.
    EXPECT_NEAR(r.negX, -11, 1e-12);
}
