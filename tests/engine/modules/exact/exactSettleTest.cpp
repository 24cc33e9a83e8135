#include "engine/modules/exact/exactSettle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/engine/geometry/travel/travelFixtures.h"

using namespace zorafit;
using travelTest::setOf;
using travelTest::slot;
using travelTest::square;

namespace {

constexpr double U = travelUnlimited;

std::vector<profileEntity> rectangle(double x0, double y0, double x1, double y1)
{
    return {engineTest::line(x0, y0, x1, y0), engineTest::line(x1, y0, x1, y1), engineTest::line(x1, y1, x0, y1),
            engineTest::line(x0, y1, x0, y0)};
}

} // namespace

TEST(ExactSettle, DownLeftDownAgainstTheSheetAndPlacedParts)
{
    const contourSet sheet = setOf({rectangle(0, 0, 100, 50)}, contourSetSheet, 1);
    const contourSet placedPart = setOf({square(0, 0, 10)});
    const contourSet ledge = setOf({rectangle(15, 10, 30, 14)});
    const contourSetList placed{&sheet, &placedPart};

    struct settleCase {
        const char* what;
        std::vector<profileEntity> part;
        contourSetList placed;
        double dx;
        double dy;
    };
    const settleCase cases[] = {
        {"down to the sheet's edge, left onto a part", square(30, 20, 5), placed, -20, -20},
        {"onto a ledge, left off it, down again", square(20, 20, 5), {&sheet, &placedPart, &ledge}, -20, -10},
        {"already settled", square(10, 0, 5), placed, 0, 0},
        {"a slot settles on its arcs", slot(40, 30, 10, 2), placed, -28, -28},
    };
    for (const settleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const contourSet part = setOf({c.part});
        contourSet settled;
        double dx = 1;
        double dy = 1;
        fitModule2Settle(part, 5, c.placed, {}, settled, dx, dy);
        EXPECT_NEAR(dx, c.dx, 1e-9);
        EXPECT_NEAR(dy, c.dy, 1e-9);
        EXPECT_NEAR(settled.box.xmin, part.box.xmin + c.dx, 1e-9);
        EXPECT_NEAR(settled.box.ymin, part.box.ymin + c.dy, 1e-9);
        // Settled means no further slide down or left.
        travelRange r;
        fitModule2FineFit(settled, 5, travelTowardsNegY, r, c.placed, {});
        EXPECT_TRUE(r.negY == -U || std::fabs(r.negY) < 1e-4) << r.negY;
    }
}

TEST(ExactSettle, FineFitWindowWideningAndFallBack)
{
    const contourSet sheet = setOf({rectangle(0, 0, 100, 50)}, contourSetSheet, 1);
    const contourSet below = setOf({square(30, 0, 10)});
    const contourSetList placed{&sheet, &below};
    travelRange r;
    // A contact within the window.
    fitModule2FineFit(setOf({square(32, 13, 4)}), 5, travelTowardsNegY, r, placed, {});
    EXPECT_NEAR(r.negY, -3, 1e-12);
    EXPECT_EQ(r.negX, 0); // the other axis is not searched
    // Beyond the window: the search widens to the contact.
    fitModule2FineFit(setOf({square(32, 30, 4)}), 5, travelTowardsNegY, r, placed, {});
    EXPECT_NEAR(r.negY, -20, 1e-12);
    // Nothing within the window nor the nearest box: the whole way to the sheet's edge.
    fitModule2FineFit(setOf({square(60, 30, 4)}), 5, travelTowardsNegY, r, placed, {});
    EXPECT_NEAR(r.negY, -30, 1e-12);
    EXPECT_EQ(fitModule2NearestBoxGap(setOf({square(32, 30, 4)}), placed, travelTowardsNegY), 20);
    EXPECT_EQ(fitModule2NearestBoxGap(setOf({square(60, 30, 4)}), placed, travelTowardsNegY), U);
    // The list index the shake moves is left out.
    fitModule2FineFit(setOf({square(32, 13, 4)}), 20, travelTowardsNegY, r, placed, {}, 1);
    EXPECT_NEAR(r.negY, -13, 1e-12);
}

TEST(ExactSettle, EveryPlacedSetInReachIsACandidate)
{
    // 600 thin parts under a falling part, the nearest one last in the list: a list that kept only
    // the first 500 would slide the part into it.
    std::vector<contourSet> parts;
    parts.reserve(600);
    for (int k = 0; k < 599; ++k) parts.push_back(setOf({rectangle(0, k, 5, k + 0.5)}));
    parts.push_back(setOf({rectangle(0, 900, 5, 900.5)}));
    contourSetList placed;
    for (const contourSet& p : parts) placed.push_back(&p);
    const contourSet falling = setOf({square(0, 1000, 5)});
    contourSetList candidates;
    fitModule2CollectCandidates(falling, 1000, placed, travelTowardsNegY, candidates);
    EXPECT_EQ(candidates.size(), 600u);
    travelRange r;
    fitModule2FineFit(falling, 1000, travelTowardsNegY, r, placed, {});
    EXPECT_NEAR(r.negY, -99.5, 1e-9);
}

TEST(ExactSettle, ModuleFourPassesCommonPunchPartnersByClass)
{
    const contourSet sheet = setOf({rectangle(0, 0, 100, 50)}, contourSetSheet, 1);
    const nestBox sheetBox{0, 0, 100, 50};
    auto classed = [](contourSet set, std::int32_t subType) {
        for (auto& p : set.profiles) p->subType = subType;
        return set;
    };
    struct row {
        const char* what;
        contourSet below;
        std::int32_t movingSubType;
        double module4;
    };
    const row cases[] = {
        {"a plain part is met", setOf({square(30, 0, 10)}), 0, -3},
        {"a common-punch partner's class 5 contour is passed by", classed(setOf({square(30, 0, 10)}, 2, 1), 5), 0, -13},
        {"a class 5 contour passes every common-punch part", classed(setOf({square(30, 0, 10)}, 2, 1), 0), 5, -13},
        {"two classed contours pass each other", classed(setOf({square(30, 0, 10)}, 2, 1), 3), 3, -13},
        {"a common-punch part of class 0 is met", classed(setOf({square(30, 0, 10)}, 2, 1), 0), 0, -3},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.what);
        const contourSetList placed{&sheet, &c.below};
        const contourSet moving = classed(setOf({square(32, 13, 4)}), c.movingSubType);
        travelRange r;
        r.negX = 7; // module 4 sets only the direction's pair
        fitModule4FineFit(moving, 5, travelTowardsNegY, r, placed, {}, sheetBox);
        EXPECT_NEAR(r.negY, c.module4, 1e-12);
        EXPECT_EQ(r.negX, 7);
        // Module 2 meets every part.
        fitModule2FineFit(moving, 5, travelTowardsNegY, r, placed, {});
        EXPECT_NEAR(r.negY, -3, 1e-12);
    }
    // The settle takes module 4's slide: past the partner down to the sheet, then left to its edge.
    const contourSet partner = classed(setOf({square(30, 0, 10)}, 2, 1), 5);
    contourSet settled;
    double dx = 0, dy = 0;
    fitModule4Settle(setOf({square(32, 13, 4)}), 4, {&sheet, &partner}, {}, sheetBox, settled, dx, dy);
    EXPECT_NEAR(dy, -13, 1e-9);
    EXPECT_NEAR(dx, -32, 1e-9);
}

// On a sheet wider than it is high a part farther left than the sheet's height still stops the
// slide left, and one farther below than its width stops the slide down on a tall sheet.
TEST(ExactSettle, ModuleFourSlidesMeetPartsAcrossTheWholeSheet)
{
    struct row {
        const char* what;
        double length, width;
        double movingX, movingY;
        int direction;
        double travel;
    };
    const row cases[] = {
        {"left on a wide sheet", 100, 20, 80, 0, travelTowardsNegX, -70},
        {"down on a tall sheet", 20, 100, 0, 80, travelTowardsNegY, -70},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.what);
        const contourSet sheet = setOf({rectangle(0, 0, c.length, c.width)}, contourSetSheet, 1);
        const contourSet part = setOf({square(0, 0, 10)});
        travelRange r;
        fitModule4FineFit(setOf({square(c.movingX, c.movingY, 4)}), 5, c.direction, r, {&sheet, &part}, {},
                          nestBox{0, 0, c.length, c.width});
        EXPECT_NEAR(c.direction == travelTowardsNegX ? r.negX : r.negY, c.travel, 1e-9);
    }
}

// The move right onto the next cell boundary of the x-mirrored frame is made only where nothing,
// the sheet's edge included, stands nearer than the move.
TEST(ExactSettle, TheMirroredFramesShiftRightOnlyWhereItIsClear)
{
    const contourSet sheet = setOf({rectangle(0, 0, 100, 50)}, contourSetSheet, 1);
    struct shiftCase {
        const char* what;
        double x;        // the part's left edge; it is 3.25 wide at y 20
        double obstacle; // the left edge of a part to its right; 0 none
        double shift, made;
    };
    const shiftCase cases[] = {
        {"nothing in the way", 20, 0, 0.75, 0.75},
        {"a part a cell away", 20, 24.25, 0.75, 0.75},
        {"a part just as far as the move", 20, 24, 0.75, 0.75},
        {"a part half a cell away", 20, 23.75, 0.75, 0},
        {"a part touching", 20, 23.25, 0.75, 0},
        {"the sheet's edge as far as the move", 96, 0, 0.75, 0.75},
        {"the sheet's edge nearer", 96.5, 0, 0.75, 0},
        {"whole cells: no move", 20, 0, 0, 0},
    };
    for (const shiftCase& c : cases) {
        SCOPED_TRACE(c.what);
        const contourSet part = setOf({rectangle(c.x, 20, c.x + 3.25, 22)});
        const contourSet right = setOf({rectangle(c.obstacle, 15, c.obstacle + 5, 30)});
        contourSetList placed{&sheet};
        if (c.obstacle > 0) placed.push_back(&right);
        EXPECT_NEAR(fitModule2ShiftClear(part, c.shift, placed, {}), c.made, 1e-9);
    }
}
