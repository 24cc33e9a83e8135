// Entity and profile operations: reversal, gap closing, half-circle merging, appending and
// copying lead profiles, and the offset service's chain close.

#include "engine/base/nestParameters.h"
#include "engine/geometry/primitives/dwgProfileOps.h"

#include <gtest/gtest.h>

#include "engine/profiles/drawing/dwgInput.h"
#include "engine/geometry/primitives/geomEndPointMove.h"
#include "tests/engine/support/drawingFixture.h"
#include "tests/engine/support/entityBuilders.h"

using namespace zorafit;
using engineTest::arc;
using engineTest::line;

namespace {

TEST(GeomEntityReverse, ArcsStartAtTheirEndWithTheSweepTurned)
{
    // Each row holds a start and sweep, then the start and sweep expected after the reversal. The
    // new start is the old start plus the sweep, brought into the circle: 300 + 90 = 390 gives 30,
    // and 10 - 30 = -20 gives 340. A full turn stays at 360 and does not drop to 0.
    const double cases[][4] = {{300, 90, 30, -90}, {10, -30, 340, 30}, {0, 360, 360, -360}};
    for (const auto& c : cases) {
        profileEntity out;
        geomEntityReverse(arc(0, 0, 1, c[0], c[1]), out);
        EXPECT_EQ(out.startAngle(), c[2]) << c[0];
        EXPECT_EQ(out.sweep(), c[3]) << c[0];
    }
}

TEST(DwgReverseProfile, TwiceGivesTheProfileBack)
{
    auto list = engineTest::entities({line(0, 0, 2, 0), arc(2, 1, 1, 270, 180), line(2, 2, 0, 0)});
    // The reversal works in place, so an equal second list is built to hold the original values.
    auto copy = engineTest::entities({line(0, 0, 2, 0), arc(2, 1, 1, 270, 180), line(2, 2, 0, 0)});
    dwgReverseProfile(*list);
    // Both the order and each entity's direction turn: the last line, (2, 2) to (0, 0), is now
    // first and runs (0, 0) to (2, 2).
    EXPECT_EQ(list->at(0)->lineStart().x, 0.0);
    EXPECT_EQ(list->at(0)->lineEnd().x, 2.0);
    EXPECT_EQ(list->at(0)->lineEnd().y, 2.0);
    dwgReverseProfile(*list);
    for (int i = 0; i < 3; ++i)
        for (int g = 0; g < 5; ++g) EXPECT_EQ(list->at(i)->geometry[g], copy->at(i)->geometry[g]);
}

TEST(GeomEntityMoveEndPoint, LinesRefuseDegenerateMovesAndArcsKeepTheirTangent)
{
    profileEntity l = line(0, 0, 1, 0);
    // The end would land on the line's own start, leaving no length, so the move is refused with
    // 0.
    EXPECT_EQ(geomEntityMoveEndPoint(l, 2, {0, 0}), 0);
    profileEntity a = arc(0, 0, 1, 0, 90);
    // The start (1, 0) and its upward tangent are held. The circle through (-1, 0) that fits them
    // is the same unit circle, so the sweep grows from 90 to 180.
    ASSERT_EQ(geomEntityMoveEndPoint(a, 2, {-1, 0}), 1);
    EXPECT_NEAR(a.centre().x, 0.0, 1e-12);
    EXPECT_NEAR(a.radius(), 1.0, 1e-12);
    EXPECT_NEAR(a.sweep(), 180.0, 1e-9);
}

class DwgProfileOps : public engineTest::drawingFixture {};

TEST_F(DwgProfileOps, GapEqualToTheConnectingDistanceIsClosed)
{
    const double d = nestParams().ConnectingDistance;
    // The chain starts at (0, 0) and stops at (0, d), a gap of exactly the permitted distance, so
    // this checks that the limit itself still counts as closed.
    auto list = engineTest::entities({line(0, 0, 1, 0), line(1, 0, 0, d)});
    Dpoint2 end{0, d};
    EXPECT_EQ(dwgCloseProfileGap(*list, Dpoint2{0, 0}, end), 1);
    // Closing moves the last line's end onto the start and also writes the new position back
    // through the end argument.
    EXPECT_EQ(list->at(1)->lineEnd().y, 0.0);
    EXPECT_EQ(end.y, 0.0);
    Dpoint2 far{0, 2 * d};
    EXPECT_EQ(dwgCloseProfileGap(*list, Dpoint2{0, 0}, far), 0);
    EXPECT_TRUE(reported(1028));
}

TEST_F(DwgProfileOps, HalfArcsOnOneCircleWithinAThousandthMerge)
{
    // A shift of 0.0009 between the centres still merges and 0.0011 does not. In the last row the
    // second arc sweeps just 90 degrees, yet the pair still becomes one entity.
    struct mergeCase {
        double centreShift;
        double secondSweep;
        int count;
    } cases[] = {{0.0009, 180, 1}, {0.0011, 180, 2}, {0, 90, 1}};
    for (const mergeCase& c : cases) {
        auto list = engineTest::entities({arc(0, 0, 1, 0, 180), arc(c.centreShift, 0, 1, 180, c.secondSweep)});
        dwgMergeHalfArcs(*list);
        EXPECT_EQ(list->count, c.count) << c.centreShift;
    }
}

TEST_F(DwgProfileOps, AppendRefusesMoreThanTheLimit)
{
    auto fill = [](nestDrawing& d, int n) {
        for (int i = 0; i < n; ++i) d.append(dwgNewProfile());
    };
    nestDrawing target(100, 15000), small(100, 15000), large(100, 15000);
    fill(target, 14000);
    fill(small, 999);
    fill(large, 1000);
    // 14000 + 1000 reaches 15000 and is refused, while 14000 + 999 = 14999 passes. The refused
    // call goes first, so the unchanged count shows that nothing was added before the refusal.
    EXPECT_EQ(dwgAppendProfiles(target, large), 0);
    EXPECT_TRUE(reported(1107));
    EXPECT_EQ(target.count, 14000);
    EXPECT_EQ(dwgAppendProfiles(target, small), 1);
    EXPECT_EQ(target.count, 14999);
}

TEST_F(DwgProfileOps, AngleLeadsAreFoundAtTheExactAngleGiven)
{
    nestDrawing source(10, 10), target(10, 10), rest(10, 10);
    // 90.001 sits next to 90 to show that the lookup has no tolerance: asking for 90 must copy one
    // profile, not two.
    for (double angle : {90.0, 90.001, 37.5}) {
        nestPartProfile p = dwgNewProfile();
        p.kind = profileAngleLeads;
        p.inputType = profileAngleLeads;
        p.leadAngle = angle;
        p.entities = engineTest::entities({line(0, 0, 1, 0)});
        source.append(std::move(p));
    }
    // The first two arguments shift the copy: the line's end (1, 0) moves by (1, 2) to (2, 2). The
    // angle selects the profile and does not turn it.
    dwgCopyAngleLeads(1, 2, 90, source, target);
    dwgCopyAngleLeads(0, 0, 37.5, source, target);
    ASSERT_EQ(target.count, 2);
    EXPECT_EQ(target.at(0)->leadAngle, 90.0);
    EXPECT_EQ(target.at(0)->entities->at(0)->lineEnd().x, 2.0);
    EXPECT_EQ(target.at(0)->entities->at(0)->lineEnd().y, 2.0);
    EXPECT_EQ(target.at(1)->leadAngle, 37.5);
    dwgCopyWithoutAngleLeads(source, rest);
    // The three source profiles are all angle leads, so nothing is left to copy.
    EXPECT_EQ(rest.count, 0);
}

TEST_F(DwgProfileOps, OffsetChainClosesCounterClockwiseAndSaysWhenItTurnedIt)
{
    engine.state = nestStateOffset;
    // The chain is started before its entities are added; the second start below must drop the
    // square, or the open chain would not come out with two entities.
    dwgOffsetChainStart();
    square(0, 0, 2, true);
    std::unique_ptr<profileEntityList> out;
    // Preset to a value that neither outcome gives, so a flag left unwritten fails the check.
    int reversed = -1;
    ASSERT_EQ(dwgCloseEntityChain(1, dwgInput().profileEntities, out, reversed), 1);
    EXPECT_EQ(reversed, 1);
    ASSERT_EQ(out->count, 4);
    // A positive area means the closed chain runs counter-clockwise.
    EXPECT_GT(geomProfileArea(*out, 0), 0.0);
    // The reversed chain starts with its reversed first entity: (0, 0) to (0, 2) turned.
    EXPECT_EQ(out->at(0)->lineStart().x, 0.0);
    EXPECT_EQ(out->at(0)->lineStart().y, 2.0);
    EXPECT_EQ(out->at(0)->lineEnd().y, 0.0);

    dwgOffsetChainStart();
    NDwgAddLine(0, 0, 1, 0);
    NDwgAddLine(1, 0, 1, 1);
    // These two lines do not return to their start. With 0 as the first argument the call still
    // succeeds and hands them over unturned.
    ASSERT_EQ(dwgCloseEntityChain(0, dwgInput().profileEntities, out, reversed), 1);
    EXPECT_EQ(reversed, 0);
    EXPECT_EQ(out->count, 2);
}

TEST_F(DwgProfileOps, EnvelopePutsTheBoxFirstAndTurnsInnerPunchesIntoBoundaries)
{
    nestDrawing source(10, 10);
    // The triangle covers half of its 10 by 5 box. An area of 50 with four entities therefore
    // proves that the box replaced it.
    source.append(engineTest::profile(
        profileBoundary, engineTest::entities({line(0, 0, 10, 0), line(10, 0, 10, 5), line(10, 5, 0, 0)})));
    source.append(engineTest::profile(profileHole, engineTest::entities({engineTest::circle(7, 2, 0.5)})));
    source.append(engineTest::profile(profileBoundary, engineTest::entities({engineTest::circle(8, 1, 0.2)}), 1));
    nestDrawing out(100, 15000);
    ASSERT_EQ(dwgEnvelopeDrawing(source, out), 1);
    ASSERT_EQ(out.count, 3);
    EXPECT_EQ(out.at(0)->kind, profileBoundary);
    EXPECT_EQ(out.at(0)->entities->count, 4);
    EXPECT_NEAR(geomProfileArea(*out.at(0)->entities, 0), 50.0, 1e-9);
    // The small circle was added last but comes out ahead of the hole, as a boundary with punch 0;
    // its radius of 0.2 identifies it.
    EXPECT_EQ(out.at(1)->kind, profileBoundary);
    EXPECT_EQ(out.at(1)->punch, 0);
    EXPECT_EQ(out.at(1)->entities->at(0)->radius(), 0.2);
    EXPECT_EQ(out.at(2)->kind, profileHole);
}

TEST_F(DwgProfileOps, InsertAndOrientKeepAChainInOrder)
{
    auto list = engineTest::entities({line(0, 0, 1, 0), line(3, 0, 4, 0)});
    const profileEntity middle[2] = {line(1, 0, 2, 0), line(3, 0, 2, 0)};
    // The pair goes in before index 1, filling the gap from x = 1 to x = 3 and pushing the old
    // second line to index 3. The second inserted line runs backwards on purpose, to give the
    // orientation step something to turn.
    dwgInsertEntities(middle, 2, 1, *list);
    ASSERT_EQ(list->count, 4);
    EXPECT_EQ(list->at(3)->lineStart().x, 3.0);
    dwgOrientChain(*list);
    EXPECT_EQ(list->at(2)->lineStart().x, 2.0); // turned to follow the one before it
    EXPECT_EQ(list->at(2)->lineEnd().x, 3.0);
    int index = -1;
    EXPECT_EQ(dwgFindEntityAtPoint(Dpoint2{2.5, 0}, *list, index), 1);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(dwgFindEntityAtPoint(Dpoint2{2.5, 1}, *list, index), 0);
}

} // namespace
