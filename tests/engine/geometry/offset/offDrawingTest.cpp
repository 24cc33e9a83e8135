/*
 * Checks the offsetting of whole part drawings and the slot outline made round a single line or
 * arc. A drawing of boundaries, holes or leads goes in with two distances and a mode, and the
 * resulting profiles are judged by count, kind and area. The area is signed, so it also shows
 * which way an outline runs. For a boundary without an own offset, shrinking takes the second
 * distance and growing the first.
 */
#include "engine/geometry/offset/offDrawing.h"

#include "engine/base/nestEngine.h"

#include "tests/engine/geometry/offset/offsetFixtures.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace zorafit;
using namespace offsetTest;

namespace {

// The corners run counter-clockwise, which gives a positive area. The default of -1 stands for no
// own offset, as it lies below the -0.0001 limit.
nestPartProfile square(std::int16_t kind, double x0, double y0, double side, double ownOffset = -1.0)
{
    nestPartProfile p =
        engineTest::profile(kind, polygon({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}}));
    p.offset = ownOffset;
    return p;
}

double areaOf(const nestPartProfile& p) { return geomProfileArea(*p.entities, 0); }

} // namespace

TEST(offOffsetDrawing, ShrinkAndGrowBoundariesAndHoles)
{
    nestDrawing drawing(100, 15000);
    drawing.append(square(profileBoundary, 0, 0, 10));
    drawing.append(square(profileHole, 4, 4, 2));
    double dOther = 0.5, dMain = 0.25;
    nestDrawing shrunk(100, 15000);
    offOffsetDrawing(drawing, dOther, dMain, offModeShrink, 0, 0, shrunk);
    ASSERT_EQ(shrunk.count, 2);
    EXPECT_EQ(shrunk.at(0)->kind, profileBoundary);
    EXPECT_NEAR(areaOf(*shrunk.at(0)), 9.5 * 9.5, 1e-9);
    EXPECT_EQ(shrunk.at(1)->kind, profileHole);
    EXPECT_NEAR(areaOf(*shrunk.at(1)), 4, 1e-9) << "a hole without an own offset is copied in mode 1";
    EXPECT_EQ(shrunk.at(1)->sourceIndex, 1);

    nestDrawing grown(100, 15000);
    offOffsetDrawing(drawing, dOther, dMain, offModeGrow, 1, 0, grown);
    ASSERT_EQ(grown.count, 2);
    // The boundary grows by dOther, 0.5 on each side, to 11 by 11. A corner rounded with radius
    // 0.25 loses a 0.25 by 0.25 square less a quarter disc, 0.0625 * (1 - pi / 4), and there are
    // four.
    EXPECT_NEAR(areaOf(*grown.at(0)), 121 - 4 * 0.0625 * (1 - std::numbers::pi / 4), 1e-9)
        << "mitres rounded with radius d/2";
    EXPECT_NEAR(areaOf(*grown.at(1)), 1, 1e-9) << "the hole shrinks by dOther";

    nestDrawing noHoles(100, 15000);
    offOffsetDrawing(drawing, dOther, dMain, offModeGrow, 0, 0, noHoles);
    EXPECT_EQ(noHoles.count, 1);
}

// -0.00005 is taken as an own offset of nothing, which leaves 10 by 10. At -0.001 there is no own
// offset and dMain applies: 1 off each side leaves 8 by 8.
TEST(offOffsetDrawing, OwnOffsetsAtLeastMinusATenThousandth)
{
    for (double own : {-0.00005, -0.001}) {
        nestDrawing drawing(100, 15000);
        drawing.append(square(profileBoundary, 0, 0, 10, own));
        double dOther = 0.5, dMain = 1;
        nestDrawing out(100, 15000);
        offOffsetDrawing(drawing, dOther, dMain, offModeShrink, 0, 1, out);
        ASSERT_EQ(out.count, 1);
        EXPECT_NEAR(areaOf(*out.at(0)), own > -0.0001 ? 100 : 64, 1e-9) << own;
    }
}

// The neck would lose 0.3 from both sides, more than its height, so it closes and leaves pieces of
// about 1.4 by 1.4 and 2.4 by 2.4. The smaller is marked as a hole yet still runs
// counter-clockwise, so the direction does not tell the kind.
TEST(offOffsetDrawing, ShrunkIntoIslandsTheLargerStaysTheBoundary)
{
    // A 2 by 2 and a 3 by 3 square joined by a neck 0.4 high, shrunk by 0.3.
    nestDrawing drawing(100, 15000);
    drawing.append(engineTest::profile(profileBoundary, polygon({{0, 0},
                                                                 {2, 0},
                                                                 {2, 0.8},
                                                                 {3, 0.8},
                                                                 {3, -0.5},
                                                                 {6, -0.5},
                                                                 {6, 2.5},
                                                                 {3, 2.5},
                                                                 {3, 1.2},
                                                                 {2, 1.2},
                                                                 {2, 2},
                                                                 {0, 2}})));
    double dOther = 0, dMain = 0.3;
    nestDrawing out(100, 15000);
    offOffsetDrawing(drawing, dOther, dMain, offModeShrink, 0, 0, out);
    ASSERT_EQ(out.count, 2);
    // The pieces are accepted in either order.
    int boundary = out.at(0)->kind == profileBoundary ? 0 : 1;
    EXPECT_EQ(out.at(1 - boundary)->kind, profileHole);
    EXPECT_GT(areaOf(*out.at(boundary)), areaOf(*out.at(1 - boundary)));
    EXPECT_GT(areaOf(*out.at(1 - boundary)), 0) << "counter-clockwise";
}

// Two sides of length 10 lie 2 apart and the two half-circle caps make one full disc, hence 20 +
// pi.
TEST(offOffsetEntitySlot, LineOutlineRunsCounterClockwise)
{
    std::unique_ptr<profileEntityList> slot;
    offOffsetEntitySlot(engineTest::line(0, 0, 10, 0), 1, slot);
    ASSERT_EQ(slot->count, 4);
    EXPECT_EQ(countKind(*slot, entityArc), 2);
    EXPECT_TRUE(closesWithin(*slot, 1e-9));
    EXPECT_NEAR(geomProfileArea(*slot, 0), 20 + std::numbers::pi, 1e-9);
    // The same pointer is filled again: a count of 2 shows that the four earlier entities are
    // gone.
    offOffsetEntitySlot(engineTest::line(0, 0, 10, 0), 0, slot);
    EXPECT_EQ(slot->count, 2) << "no caps at distance 0";

    offOffsetEntitySlot(engineTest::arc(0, 0, 5, 0, 90), 1, slot);
    ASSERT_EQ(slot->count, 4);
    EXPECT_TRUE(closesWithin(*slot, 1e-9));
    // A quarter of the ring between radii 6 and 4, plus the two caps.
    EXPECT_NEAR(geomProfileArea(*slot, 0), (36 - 16) * std::numbers::pi / 4 + std::numbers::pi, 1e-9);
}

// Each lead line gets its own slot, though the two meet at (1, 0). Four entities mean that the
// slot has caps, so its distance is dOther: dMain is 0 and would leave two sides only.
TEST(offOffsetDrawing, LeadEntitiesBecomeSlots)
{
    nestDrawing drawing(100, 15000);
    drawing.append(engineTest::profile(
        profileLeads, engineTest::entities({engineTest::line(0, 0, 1, 0), engineTest::line(1, 0, 1, 1)})));
    double dOther = 0.1, dMain = 0;
    nestDrawing out(100, 15000);
    offOffsetDrawing(drawing, dOther, dMain, offModeGrow, 0, 0, out);
    ASSERT_EQ(out.count, 2);
    EXPECT_EQ(out.at(0)->kind, profileBoundary);
    EXPECT_EQ(out.at(0)->entities->count, 4);
}

TEST(offOffsetDrawing, PartDistanceTypeOneKeepsThePiecesAsTheOffsetterGaveThem)
{
    // A boundary stored clockwise gives clockwise pieces, which the walk turns round unless the
    // run's part distance type is 1; the grid variant always turns them.
    nestParameters& params = nestCurrentEngine().order.params;
    int saved = params.PartDistType;
    for (int type : {0, 1}) {
        params.PartDistType = type;
        nestDrawing drawing(100, 15000);
        drawing.append(engineTest::profile(profileBoundary, polygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}})));
        double dOther = 0.5, dMain = 0.5;
        nestDrawing out(100, 15000), grid(100, 15000);
        offOffsetDrawing(drawing, dOther, dMain, offModeShrink, 0, 0, out);
        offOffsetDrawingProfiles(drawing, dOther, dMain, offModeShrink, 0, 0, grid, offCornerType::mitre);
        ASSERT_EQ(out.count, 1);
        ASSERT_EQ(grid.count, 1);
        // Side 1 of a clockwise outline is its outside: it grows to about 11 by 11.
        EXPECT_NEAR(std::fabs(areaOf(*out.at(0))), 120.9463495408494, 1e-9);
        // Only the direction depends on the type: 0 gives a positive area and 1 a negative one,
        // hence the absolute value above.
        EXPECT_EQ(areaOf(*out.at(0)) > 0, type != 1) << type;
        EXPECT_GT(areaOf(*grid.at(0)), 0) << type;
    }
    params.PartDistType = saved;
}
