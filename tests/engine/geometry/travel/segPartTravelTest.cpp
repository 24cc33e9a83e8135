#include "engine/geometry/travel/segPartTravel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/geometry/travel/travelFixtures.h"

using namespace zorafit;
using engineTest::arc;
using engineTest::circle;
using engineTest::line;
using travelTest::setOf;
using travelTest::slot;
using travelTest::square;
using travelTest::U;

namespace {

const segTravelSettings plain{};

} // namespace

TEST(PartTravel, DispatchFlipsTheRecordForACurveFirst)
{
    travelRange r;
    EXPECT_EQ(segEntityPairDispatch(circle(0, 0, 1), line(4, -5, 4, 5), r, travelTowardsPosX, plain), 1);
    EXPECT_DOUBLE_EQ(r.posX, 3);
    EXPECT_EQ(r.negX, -U);

    r = {};
    EXPECT_EQ(segEntityPairDispatch(arc(0, 0, 1, -90, 180), line(4, -5, 4, 5), r, travelTowardsPosX, plain), 1);
    EXPECT_DOUBLE_EQ(r.posX, 3);
    r = {};
    EXPECT_EQ(segEntityPairDispatch(circle(0, 5, 1), arc(0, 0, 1, 0, 180), r, travelTowardsNegY, plain), 1);
    EXPECT_DOUBLE_EQ(r.negY, -3);
    EXPECT_EQ(r.posY, U);

    profileEntity other;
    other.kind = 9;
    EXPECT_EQ(segEntityPairDispatch(other, line(0, 0, 1, 1), r, travelTowardsNegX, plain), 0);
    EXPECT_EQ(segEntityPairDispatch(line(0, 0, 1, 1), other, r, travelTowardsNegX, plain), 0);
}

TEST(PartTravel, DirectionDispatchersPickTheAxis)
{
    travelRange r;
    // Direction 5 runs both axes of the line pair.
    EXPECT_EQ(segTravelLineLineByDirection(line(0, 0, 0, 10), line(5, 2, 5, 12), r, travelAllSides, 0), 1);
    EXPECT_EQ(r.posX, 5);
    // The line-circle dispatcher answers 1 even when its kernel finds nothing.
    r = {};
    EXPECT_EQ(segTravelLineCircleByDirection(line(-5, 2, 5, 2), circle(0, 0, 1), r, travelTowardsNegX), 1);
    EXPECT_EQ(r.negX, -U);
    EXPECT_EQ(segTravelLineArcByDirection(line(4, 1, 4, 5), arc(0, 0, 1, 0, 180), r, travelTowardsNegX), 0);
    EXPECT_EQ(segTravelLineArcByDirection(line(4, 1, 4, 5), arc(0, 0, 1, 0, 180), r, 8), 0);
    EXPECT_EQ(segTravelCircleCircleByDirection(circle(0, 0, 1), circle(5, 0, 1), r, 8), 1);
    EXPECT_EQ(segTravelCircleCircleByDirection(circle(0, 0, 1), circle(0, 2, 1), r, travelAllSides), 0);
}

TEST(PartTravel, SquaresSlideOntoTheirNeighbours)
{
    const contourSet placedLeft = setOf({square(0, 0, 10)});
    const contourSet placedBelow = setOf({square(20, -20, 10)});
    const contourSetList placed{&placedLeft, &placedBelow};
    const contourSet moving = setOf({square(20, 2, 5)});

    travelRange r;
    EXPECT_EQ(segPartTravel(moving, placed, 50, r, travelTowardsNegX, plain), 0);
    EXPECT_NEAR(r.negX, -10, 1e-12);
    r = {};
    segPartTravel(moving, placed, 50, r, travelTowardsNegY, plain);
    EXPECT_NEAR(r.negY, -12, 1e-12);
    // Too short a slide reaches nothing.
    r = {};
    segPartTravel(moving, placed, 5, r, travelTowardsNegX, plain);
    EXPECT_EQ(r.negX, -U);
    // An empty list leaves the record as the caller set it.
    r = {-7, 8, -9, 10};
    segPartTravel(moving, {}, 50, r, travelTowardsNegX, plain);
    EXPECT_EQ(r.negX, -7);
    EXPECT_EQ(r.posY, 10);
}

TEST(PartTravel, ArcsAndHoles)
{
    // A slot sliding left inside a square hole of a frame.
    const contourSet frame = setOf({square(0, 0, 40), square(5, 5, 30)});
    const contourSet moving = setOf({slot(20, 20, 8, 3)});
    travelRange r;
    segPartTravel(moving, {&frame}, 100, r, travelTowardsNegX, plain);
    EXPECT_NEAR(r.negX, -12, 1e-9); // the left end of the slot at 17 to the hole's side at 5
    r = {};
    segPartTravel(moving, {&frame}, 100, r, travelTowardsNegY, plain);
    EXPECT_NEAR(r.negY, -12, 1e-9);

    // A disc sliding down onto a slot.
    const contourSet base = setOf({slot(0, 0, 10, 2)});
    const contourSet disc = setOf({{circle(5, 10, 3)}});
    r = {};
    segPartTravel(disc, {&base}, 100, r, travelTowardsNegY, plain);
    EXPECT_NEAR(r.negY, -5, 1e-9);
    const contourSet offsetDisc = setOf({{circle(12, 10, 3)}});
    r = {};
    segPartTravel(offsetDisc, {&base}, 100, r, travelTowardsNegY, plain);
    EXPECT_NEAR(r.negY, -(10 - std::sqrt(25.0 - 4.0)), 1e-9);
}

TEST(PartTravel, BoxFilters)
{
    const contourSet placed = setOf({square(0, 0, 10)});
    // The swept region only touches the placed box: not examined.
    const contourSet moving = setOf({square(10, 10, 5)});
    travelRange r;
    segPartTravel(moving, {&placed}, 20, r, travelTowardsNegX, plain);
    EXPECT_EQ(r.negX, -U);

    // Accurate nesting pairs entities whose swept boxes miss the fixed loop's box too; the travel
    // found is the same.
    const contourSet high = setOf({square(20, 5, 10)});
    travelRange filtered;
    travelRange accurate;
    segPartTravel(high, {&placed}, 30, filtered, travelTowardsNegX, plain);
    segPartTravel(high, {&placed}, 30, accurate, travelTowardsNegX, segTravelSettings{1, 0});
    EXPECT_NEAR(filtered.negX, -10, 1e-12);
    EXPECT_NEAR(accurate.negX, -10, 1e-12);
}

TEST(PartTravel, ClassFilter)
{
    contourSet sheet = setOf({square(0, 0, 10)}, contourSetPart, 1);
    contourSet moving = setOf({square(20, 2, 5)});
    moving.profiles[0]->subType = 5;
    travelRange r;
    // A class-5 loop skips every placed set of tag 1 in kind 2.
    segPartTravelByClass(moving, {&sheet}, 50, r, travelTowardsNegX, 1, plain);
    EXPECT_EQ(r.negX, -U);
    sheet.kind = contourSetSheet;
    // Otherwise tag 1 with filter 1 runs the class test: loops of classes 5 and 0 pair.
    segPartTravelByClass(moving, {&sheet}, 50, r, travelTowardsNegX, 1, plain);
    EXPECT_NEAR(r.negX, -10, 1e-12);
    // Two non-zero classes do not.
    sheet.profiles[0]->subType = 2;
    r = {};
    segPartTravelByClass(moving, {&sheet}, 50, r, travelTowardsNegX, 1, plain);
    EXPECT_EQ(r.negX, -U);
    // Without the filter the plain search runs.
    segPartTravelByClass(moving, {&sheet}, 50, r, travelTowardsNegX, 0, plain);
    EXPECT_NEAR(r.negX, -10, 1e-12);
}

TEST(PartTravel, ALoopPairStartsFromTheBoxesAndFiltersBySweep)
{
    // The loop pair starts from the box bound (-20) and each pair tightens it; a slide too short to
    // reach the fixed loop's box pairs nothing unless every filter is off.
    contourProfile moving;
    contourProfile fixed;
    moving.entities.resize(1);
    fixed.entities.resize(2);
    moving.box = contourEntityFromEntity(line(20, 0, 20, 10), moving.entities[0]);
    fixed.box = contourEntityFromEntity(line(5, 8, 5, 20), fixed.entities[0]);
    nestBoxUnion(contourEntityFromEntity(line(0, 0, 0, 10), fixed.entities[1]), fixed.box);
    travelRange r;
    EXPECT_EQ(segLoopPairTravel(moving, fixed, travelTowardsNegX, 30, r, plain), 1);
    EXPECT_NEAR(r.negX, -15, 1e-12);
    r = {};
    EXPECT_EQ(segLoopPairTravelAll(moving, fixed, travelTowardsNegX, 1, r, plain), 1);
    EXPECT_NEAR(r.negX, -15, 1e-12);
    r = {};
    EXPECT_EQ(segLoopPairTravel(moving, fixed, travelTowardsNegX, 1, r, plain), 0);
    EXPECT_EQ(r.negX, -U);
}
