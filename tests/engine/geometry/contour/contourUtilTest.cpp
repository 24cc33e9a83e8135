/*
 * Checks the small helpers that other contour code relies on: directed angles, signed area and
 * orientation, comparison of entities, and midpoints. The sign convention ties several of them
 * together, because a counter-clockwise contour has a negative area, and orienting or normalizing
 * a contour means bringing it to that sign. Two kinds of equality are kept apart: one compares
 * geometry within a tolerance and ignores direction, the other compares whole records bit by bit.
 */
#include "engine/geometry/contour/contourUtil.h"

#include <cmath>
#include <limits>

#include "engine/geometry/primitives/geomTolerance.h"
#include "tests/engine/geometry/contour/contourFixtures.h"

#include <gtest/gtest.h>

using namespace zorafit;
using engineTest::arc;
using engineTest::circle;
using engineTest::line;

TEST(geomDirectedAngleRad, TurningSensesAndRounding)
{
    struct angleCase {
        Dpoint2 u, v;
        int direction;
        double expected;
    };
    // Direction 1 measures counter-clockwise from u to v, -1 clockwise, and 0 takes the smaller
    // angle. From (1,0) to (0,-1) that gives 270, 90 and 90 degrees. Equal vectors give 0, except
    // clockwise, where the answer is a full turn.
    const angleCase cases[] = {
        {{1, 0}, {1, 0}, 1, 0.0},
        {{1, 0}, {1, 0}, -1, geomTwoPi},
        {{1, 0}, {1, 0}, 0, 0.0},
        {{1, 0}, {0, -1}, 1, 3 * geomPi / 2},
        {{1, 0}, {0, -1}, -1, geomPi / 2},
        {{1, 0}, {0, -1}, 0, geomPi / 2},
        {{1, 0}, {-1, 0}, 1, geomPi},
        {{1, 0}, {-1, 0}, -1, geomPi},
        {{1.0000000000000002, 0}, {1, 0}, 1, 0.0}, // a dot product just above 1
    };
    for (const angleCase& c : cases)
        EXPECT_NEAR(geomDirectedAngleRad(c.u, c.v, c.direction), c.expected, 1e-12)
            << c.v.x << "," << c.v.y << " direction " << c.direction;
}

TEST(contourSignedArea, NegativeCounterClockwiseAndTheCircleCountsSo)
{
    contourList square = contourTest::rectangle(0, 0, 1, 1);
    EXPECT_DOUBLE_EQ(contourSignedArea(square), -1.0);
    contourList clockwise = contourTest::polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    EXPECT_DOUBLE_EQ(contourSignedArea(clockwise), 1.0);
    contourList round;
    round.appendCopy(circle(3, 3, 1));
    // A full circle has no corners to set its sense, yet it must carry the same sign as a
    // counter-clockwise contour: radius 1 gives minus pi.
    EXPECT_DOUBLE_EQ(contourSignedArea(round), -geomPi);
    EXPECT_EQ(round.next(), round.entityAt(0)) << "the sum leaves the cursor rewound";

    auto list = square.toEntityList();
    EXPECT_DOUBLE_EQ(contourEntityListSignedArea(*list), -1.0);
    // The return value tells whether the list was turned round: 0 for one already
    // counter-clockwise, 1 for the clockwise one, whose area goes from 1 to -1.
    EXPECT_EQ(contourOrientProfile(*list), 0);
    auto reversed = clockwise.toEntityList();
    EXPECT_EQ(contourOrientProfile(*reversed), 1);
    EXPECT_DOUBLE_EQ(contourEntityListSignedArea(*reversed), -1.0);
}

TEST(contourNormalize, ReversesOnlyClockwiseAndTurnsBackwardEntities)
{
    contourList square = contourTest::rectangle(0, 0, 1, 1);
    contourNormalize(square);
    EXPECT_TRUE(contourTest::samePoints(contourTest::starts(square), {{0, 0}, {1, 0}, {1, 1}, {0, 1}}));

    contourList clockwise = contourTest::polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    contourNormalize(clockwise);
    // Reversal flips each side and the order of the sides together, so the contour still begins at
    // (0,0) but now goes to (1,0) first.
    EXPECT_TRUE(contourTest::samePoints(contourTest::starts(clockwise), {{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_LT(contourSignedArea(clockwise), 0.0);

    // The second line runs backwards: reversed in its place, the contour then closes.
    contourList backward;
    backward.appendCopy(line(0, 0, 1, 0));
    backward.appendCopy(line(1, 1, 1, 0));
    backward.appendCopy(line(1, 1, 0, 1));
    backward.appendCopy(line(0, 1, 0, 0));
    contourNormalize(backward);
    EXPECT_TRUE(contourTest::closedHeadToTail(backward));
    EXPECT_TRUE(contourPointsEqual(geomEntityStart(*backward.entityAt(1)), {1, 0}));

    contourList round;
    round.appendCopy(circle(0, 0, 1));
    // A lone circle has nothing to reverse or join, and must come through as one entity.
    contourNormalize(round);
    EXPECT_EQ(round.count(), 1);
}

TEST(contourEntitiesEqual, KindsAndTheCoarseLineMatch)
{
    // The last argument selects the coarse match for lines: ends 0.0005 apart agree with 1 and
    // differ with 0. Direction doesn't matter in either mode, so swapped ends still match.
    EXPECT_EQ(contourEntitiesEqual(line(0, 0, 1, 0), line(0.0005, 0, 1, 0.0005), 1), 1);
    EXPECT_EQ(contourEntitiesEqual(line(0, 0, 1, 0), line(1, 0.0005, 0.0005, 0), 1), 1);
    EXPECT_EQ(contourEntitiesEqual(line(0, 0, 1, 0), line(0.0005, 0, 1, 0), 0), 0);
    EXPECT_EQ(contourEntitiesEqual(line(0, 0, 1, 0), line(1, 0, 0, 0), 0), 1);
    // The line joins the same two end points as the quarter arc, but entities of different kinds
    // are never equal here.
    EXPECT_EQ(contourEntitiesEqual(line(1, 0, 0, 1), arc(0, 0, 1, 0, 90), 1), 0);
    // Circles are looser than lines: a radius off by 0.0005 matches even with the argument at 0.
    EXPECT_EQ(contourEntitiesEqual(circle(0, 0, 1), circle(0, 0, 1.0005), 0), 1);
    EXPECT_EQ(contourEntitiesEqual(arc(0, 0, 1, 0, 90), arc(0, 0, 1, 90, -90), 0), 1);
}

TEST(contourSameRecord, EveryFieldToTheBit)
{
    const profileEntity base = arc(1, 2, 3, 45, 90);
    EXPECT_EQ(contourSameRecord(base, base), 1);
    profileEntity notANumber = base;
    notANumber.dwellX = std::numeric_limits<double>::quiet_NaN();
    // NaN is unequal to itself under ==, so a comparison field by field with that operator would
    // fail here.
    EXPECT_EQ(contourSameRecord(notANumber, notANumber), 1) << "the same bits, though not equal as reals";
    struct row {
        const char* what;
        void (*change)(profileEntity&);
    };
    // Each row changes a single field, so a field left out of the comparison shows up under its
    // own name. The last row needs a look at the bits, as 0.0 and -0.0 are equal under ==.
    const row rows[] = {
        {"kind", [](profileEntity& e) { e.kind = entityLine; }},
        {"unbounded", [](profileEntity& e) { e.unbounded = 1; }},
        {"twist flag", [](profileEntity& e) { e.twistFlag = 1; }},
        {"dwell flag", [](profileEntity& e) { e.dwellFlag = 1; }},
        {"second pierce value", [](profileEntity& e) { e.cpgSecond = 2.0; }},
        {"first pierce value", [](profileEntity& e) { e.cpgFirst = 2.0; }},
        {"centre x by one step", [](profileEntity& e) { e.geometry[0] = std::nextafter(e.geometry[0], 9.0); }},
        {"centre y", [](profileEntity& e) { e.geometry[1] = 2.5; }},
        {"radius", [](profileEntity& e) { e.geometry[2] = 3.5; }},
        {"start angle", [](profileEntity& e) { e.geometry[3] = 46; }},
        {"sweep", [](profileEntity& e) { e.geometry[4] = -90; }},
        {"dwell x", [](profileEntity& e) { e.dwellX = 1; }},
        {"dwell y", [](profileEntity& e) { e.dwellY = 1; }},
        {"twist x", [](profileEntity& e) { e.twistX = 1; }},
        {"twist y", [](profileEntity& e) { e.twistY = 1; }},
        {"twist value", [](profileEntity& e) { e.twistValue = 1; }},
        {"dwell value", [](profileEntity& e) { e.dwellValue = 1; }},
        {"a zero of the other sign", [](profileEntity& e) { e.dwellValue = -0.0; }},
    };
    for (const row& r : rows) {
        profileEntity changed = base;
        r.change(changed);
        EXPECT_EQ(contourSameRecord(base, changed), 0) << r.what;
        // The comparison must be symmetric, so the changed record is also tried as the first
        // argument.
        EXPECT_EQ(contourSameRecord(changed, base), 0) << r.what;
    }
}

TEST(contourEntityMidPoint, LinesAndArcsInTheirOwnSense)
{
    Dpoint2 m{9, 9};
    EXPECT_EQ(contourEntityMidPoint(line(0, 0, 2, 4), m), 1);
    EXPECT_TRUE(contourPointsEqual(m, {1, 2}));
    // The midpoint follows the sweep: half of -90 degrees from 0 is -45, which lies below the x
    // axis.
    EXPECT_EQ(contourEntityMidPoint(arc(0, 0, 1, 0, -90), m), 1);
    EXPECT_TRUE(contourPointsEqual(m, {std::sqrt(0.5), -std::sqrt(0.5)}));
    EXPECT_EQ(contourEntityMidPoint(arc(0, 0, 1, 0, 180), m), 1);
    EXPECT_TRUE(contourPointsEqual(m, {0, 1}));
    Dpoint2 untouched{5, 5};
    // A circle has no ends and so no midpoint: the call returns 0 and leaves the caller's point as
    // it was.
    EXPECT_EQ(contourEntityMidPoint(circle(0, 0, 1), untouched), 0);
    EXPECT_EQ(untouched.x, 5.0);
}
