// The drawing geometry calls through the public interface: entities, profiles, blocks, their
// block levels and messages, and loose primitives chained into profiles.

#include "engine/base/nestParameters.h"
#include "engine/api/zorafit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/profiles/drawing/dwgPrimitivePrep.h"
#include "tests/engine/support/drawingFixture.h"
#include "tests/engine/support/entityBuilders.h"

using namespace zorafit;

namespace {

class DwgGeometryCalls : public engineTest::drawingFixture {};

TEST_F(DwgGeometryCalls, SheetAnswerStoresCounterClockwiseProfilesPunchesAndLeads)
{
    nestParams().Clearance = 0.4;
    ASSERT_EQ(NDwgGeomStart(), 1);
    ASSERT_EQ(NDwgProfsStart(0), 1);
    ASSERT_EQ(NDwgClosedProfStart(1), 1);
    square(0, 0, 100, true);
    EXPECT_EQ(NDwgClosedProfEnd(), 1);
    ASSERT_EQ(NDwgClosedProfStart(0), 1);
    // The hole is still open here, so the diameter lands on it. Its expected offset of 0.4 is half
    // the clearance, 0.2, plus the whole diameter, 0.2.
    EXPECT_EQ(NDwgChangeCutterDia(0.2), 1);
    // Three arcs about (50, 50) with radius 10 run end to end: a half turn to (40, 50), a quarter
    // to (50, 40) and a quarter back to (60, 50). Together they enclose 100 pi.
    NDwgAddArc(50, 50, 60, 50, std::numbers::pi);
    NDwgAddArc(50, 50, 40, 50, std::numbers::pi / 2);
    NDwgAddArc(50, 50, 50, 40, std::numbers::pi / 2);
    EXPECT_EQ(NDwgClosedProfEnd(), 1);
    EXPECT_EQ(NDwgProfsEnd(), 1);
    ASSERT_EQ(NDwgPunchProfsStart(), 1);
    ASSERT_EQ(NDwgClosedPunchProfStart(), 1);
    square(10, 10, 5);
    EXPECT_EQ(NDwgClosedPunchProfEnd(), 1);
    EXPECT_EQ(NDwgPunchProfsEnd(), 1);
    ASSERT_EQ(NDwgLeadinsStart(4, 37.5), 1);
    NDwgAddLine(-1, -1, 0, 0);
    EXPECT_EQ(NDwgLeadinsEnd(), 1);
    EXPECT_EQ(NDwgGeomEnd(), 1);
    EXPECT_TRUE(errors().empty());

    ASSERT_EQ(drawing->count, 4);
    EXPECT_EQ(profileAt(0).kind, profileBoundary);
    EXPECT_NEAR(areaOf(0), 10000.0, 1e-9);
    // The boundary had no cutter diameter call, and -1 marks that no offset was set for it.
    EXPECT_EQ(profileAt(0).offset, -1.0);
    EXPECT_EQ(profileAt(1).kind, profileHole);
    EXPECT_GT(areaOf(1), 0.0);
    EXPECT_NEAR(areaOf(1), std::numbers::pi * 100.0, 1e-9);
    EXPECT_DOUBLE_EQ(profileAt(1).offset, 0.4);
    // A punch profile is stored with the kind of a boundary, so code that must tell the two apart
    // has to look at the punch flag or the input type.
    EXPECT_EQ(profileAt(2).kind, profileBoundary);
    EXPECT_EQ(profileAt(2).punch, 1);
    EXPECT_EQ(profileAt(2).inputType, profilePunch);
    EXPECT_EQ(profileAt(3).kind, profileAngleLeads);
    EXPECT_EQ(profileAt(3).leadAngle, 37.5);
    EXPECT_EQ(profileAt(3).entities->count, 1);
}

// The sweep goes in as radians and is stored in degrees. Kind and message are filled in for the
// outcome that uses them and are 0 otherwise.
struct arcCase {
    double sweep;
    int result;
    int kind;
    double storedSweep; // degrees; ignored for a circle
    int message;
};

TEST_F(DwgGeometryCalls, ArcSweepsAreSnappedTurnedIntoCirclesOrRefused)
{
    // A counter-clockwise sweep 5e-5 short of a full turn becomes a circle, while 6.2830, about
    // 1.9e-4 short, stays an arc. 6.2834 is more than a full turn and is refused. Clockwise, a
    // full turn and even one about 1e-4 short of it are refused instead of becoming circles. The
    // last two cases miss 90 and 180 degrees by a rounding error and are snapped to them.
    const arcCase cases[] = {
        {2 * std::numbers::pi, 1, entityCircle, 0.0, 0},
        {2 * std::numbers::pi - 5e-5, 1, entityCircle, 0.0, 0},
        {6.2834, 0, 0, 0.0, 1112},
        {6.2830, 1, entityArc, 6.2830 * 57.29577951308232, 0},
        {-6.28309, 0, 0, 0.0, 1112},
        {-2 * std::numbers::pi, 0, 0, 0.0, 1112},
        {1.5707963, 1, entityArc, 90.0, 0},
        {-3.1415926, 1, entityArc, -180.0, 0},
    };
    for (const arcCase& c : cases) {
        SCOPED_TRACE(c.sweep);
        errors().clear();
        // The previous case left its primitive block open. Starting the geometry again abandons
        // it; otherwise NDwgPrimsStart would answer -1.
        NDwgGeomStart();
        ASSERT_EQ(NDwgPrimsStart(), 1);
        EXPECT_EQ(NDwgAddArc(0, 0, 1, 0, c.sweep), c.result);
        const dwgPrimitiveList& prims = *dwgInput().primitives;
        if (c.result == 1) {
            ASSERT_EQ(prims.count, 1);
            EXPECT_EQ(prims.at(0)->entity.kind, c.kind);
            if (c.kind == entityArc) {
                // The comparison is exact on purpose of the snapping: 90.0 must be stored as such,
                // and 6.2830 must be converted without being rounded to a nearby angle.
                EXPECT_EQ(prims.at(0)->entity.sweep(), c.storedSweep);
            } else {
                EXPECT_DOUBLE_EQ(prims.at(0)->entity.radius(), 1.0);
            }
        } else {
            EXPECT_EQ(prims.count, 0);
            EXPECT_TRUE(reported(c.message));
        }
    }
}

// The limit itself is refused: a length or radius of exactly 1e-4 is too small, while a line of
// 1.5e-4 is taken. A refused entity leaves nothing behind, so the list holds that one line at the
// end.
TEST_F(DwgGeometryCalls, TooSmallEntitiesAreRefused)
{
    NDwgPrimsStart();
    EXPECT_EQ(NDwgAddLine(0, 0, 1e-4, 0), 0);
    EXPECT_TRUE(reported(1110));
    EXPECT_EQ(NDwgAddLine(0, 0, 1.5e-4, 0), 1);
    EXPECT_EQ(NDwgAddArc(0, 0, 1e-4, 0, 1.0), 0);
    EXPECT_TRUE(reported(1111));
    EXPECT_EQ(NDwgAddCircle(0, 0, 1e-4), 0);
    EXPECT_TRUE(reported(1113));
    EXPECT_EQ(dwgInput().primitives->count, 1);
}

TEST_F(DwgGeometryCalls, GapsBetweenEntitiesAreJoinedWithinTheConnectingDistanceElseRefused)
{
    const double connecting = nestParams().ConnectingDistance;
    struct gapCase {
        double gap;
        int result;
        double expectedStartX;
    } cases[] = {{5e-7, 1, 1.0 + 5e-7}, {connecting / 2, 1, 1.0}, {2 * connecting, 0, 0.0}};
    // Three outcomes by size of gap: 5e-7 is accepted with the given start left untouched, half
    // the connecting distance is accepted with the start moved onto the previous end at x = 1, and
    // twice the distance is refused with message 8.
    for (const gapCase& c : cases) {
        SCOPED_TRACE(c.gap);
        errors().clear();
        NDwgGeomStart();
        NDwgProfsStart(0);
        NDwgClosedProfStart(1);
        NDwgAddLine(0, 0, 1, 0);
        EXPECT_EQ(NDwgAddLine(1 + c.gap, 0, 1, 1), c.result);
        const profileEntityList& list = *dwgInput().profileEntities;
        if (c.result == 1) {
            ASSERT_EQ(list.count, 2);
            EXPECT_EQ(list.at(1)->lineStart().x, c.expectedStartX);
        } else {
            EXPECT_EQ(list.count, 1);
            EXPECT_TRUE(reported(8));
        }
        NDwgClosedProfEnd();
        NDwgProfsEnd();
    }
}

TEST_F(DwgGeometryCalls, ArcEndFollowsTheSweepDirection)
{
    NDwgProfsStart(0);
    NDwgClosedProfStart(1);
    NDwgAddArc(0, 0, 1, 0, std::numbers::pi / 2);
    EXPECT_NEAR(dwgInput().lastEnd.x, 0.0, 1e-12);
    EXPECT_NEAR(dwgInput().lastEnd.y, 1.0, 1e-12);
    // This start comes while the first profile is still open, and it begins a new chain. If the
    // old chain went on, its end at (0, 1) would be too far from the new arc's start at (1, 0) for
    // the arc to be taken.
    NDwgClosedProfStart(1);
    NDwgAddArc(0, 0, 1, 0, -std::numbers::pi / 2);
    EXPECT_NEAR(dwgInput().lastEnd.y, -1.0, 1e-12);
}

TEST_F(DwgGeometryCalls, ProfileEndsDropOpenProfilesAndMergeHalfCircles)
{
    NDwgProfsStart(0);
    NDwgClosedProfStart(1);
    NDwgAddLine(0, 0, 5, 0);
    // The call answers 1 although the profile is dropped. A caller learns of the loss from message
    // 8, severity 2, not from the result.
    EXPECT_EQ(NDwgClosedProfEnd(), 1);
    EXPECT_TRUE(reported(8));
    EXPECT_EQ(errors().back().severity, 2);
    EXPECT_EQ(drawing->count, 0);

    NDwgClosedProfStart(1);
    NDwgAddCircle(0, 0, 3);
    EXPECT_EQ(NDwgClosedProfEnd(), 1);
    NDwgClosedProfStart(0);
    // The first half circle runs from (1, 0) to (-1, 0) and the second back again. Sharing centre
    // and radius, they are stored as one circle, so the entity count after the end call can be
    // lower than the number of entities given.
    NDwgAddArc(0, 0, 1, 0, std::numbers::pi);
    NDwgAddArc(0, 0, -1, 0, std::numbers::pi);
    EXPECT_EQ(NDwgClosedProfEnd(), 1);
    ASSERT_EQ(drawing->count, 2);
    EXPECT_EQ(entityAt(0, 0).kind, entityCircle);
    ASSERT_EQ(profileAt(1).entities->count, 1);
    EXPECT_EQ(entityAt(1, 0).kind, entityCircle);
    EXPECT_EQ(entityAt(1, 0).radius(), 1.0);
}

TEST_F(DwgGeometryCalls, ClosingGapIsSnappedWithinTheConnectingDistanceOnlyForOrdinaryProfiles)
{
    // Its last line stops at y = 0.001 instead of 0, which leaves a closing gap of 0.001.
    auto shortSquare = [] {
        NDwgAddLine(0, 0, 1, 0);
        NDwgAddLine(1, 0, 1, 1);
        NDwgAddLine(1, 1, 0, 1);
        NDwgAddLine(0, 1, 0, 0.001);
    };
    NDwgProfsStart(0);
    NDwgClosedProfStart(1);
    shortSquare();
    EXPECT_EQ(NDwgClosedProfEnd(), 1);
    ASSERT_EQ(drawing->count, 1);
    // The end of the last line is moved onto the start of the first, from y = 0.001 to 0. The snap
    // changes the stored geometry, not just the closed test.
    EXPECT_EQ(entityAt(0, 3).lineEnd().y, 0.0);
    EXPECT_TRUE(errors().empty());

    // Now the same gap is ten times the connecting distance, so the profile is reported and
    // dropped, and the count stays at the one stored before.
    nestParams().ConnectingDistance = 0.0001;
    NDwgClosedProfStart(1);
    NDwgAddLine(0, 0, 1, 0);
    NDwgAddLine(1, 0, 1, 1);
    NDwgAddLine(1, 1, 0, 1);
    NDwgAddLine(0, 1, 0, 0.001);
    NDwgClosedProfEnd();
    EXPECT_TRUE(reported(1028));
    EXPECT_TRUE(reported(8));
    EXPECT_EQ(drawing->count, 1);
    NDwgProfsEnd();

    // At 0.01 an ordinary profile would be snapped shut again, so the refusal below comes from the
    // punch profile's own rule. Message 1028 stays away, as the connecting distance is not what
    // decided it.
    nestParams().ConnectingDistance = 0.01;
    errors().clear();
    NDwgPunchProfsStart();
    NDwgClosedPunchProfStart();
    shortSquare();
    NDwgClosedPunchProfEnd();
    EXPECT_FALSE(reported(1028));
    EXPECT_TRUE(reported(8));
    EXPECT_EQ(drawing->count, 1);
}

// The largest profile, of side 9, is moved to the front in both modes though it was given second.
// The argument decides whether it also becomes the boundary: with 0 it keeps the hole kind it was
// given. The second pass counts 3 profiles again, not 6, so starting the geometry over clears the
// drawing.
TEST_F(DwgGeometryCalls, ClassificationMakesTheLargestTheBoundary)
{
    for (int classify : {1, 0}) {
        SCOPED_TRACE(classify);
        NDwgGeomStart();
        NDwgProfsStart(classify);
        for (double side : {2.0, 9.0, 3.0}) {
            NDwgClosedProfStart(0);
            square(side * 10, 0, side);
            NDwgClosedProfEnd();
        }
        NDwgProfsEnd();
        ASSERT_EQ(drawing->count, 3);
        EXPECT_NEAR(areaOf(0), 81.0, 1e-9);
        EXPECT_EQ(profileAt(0).kind, classify ? profileBoundary : profileHole);
        EXPECT_EQ(profileAt(1).kind, profileHole);
        EXPECT_EQ(profileAt(2).kind, profileHole);
    }
}

TEST_F(DwgGeometryCalls, UnknownProfileKindSwitchesTheBlockToClassification)
{
    NDwgProfsStart(0);
    NDwgClosedProfStart(7);
    EXPECT_TRUE(reported(1109));
    square(0, 0, 1);
    NDwgClosedProfEnd();
    // Until the block ends the profile carries a provisional kind; the real one is settled in
    // NDwgProfsEnd, when the profiles can be compared.
    EXPECT_EQ(profileAt(0).kind, profileChained);
    NDwgClosedProfStart(0);
    square(5, 5, 5);
    NDwgClosedProfEnd();
    NDwgProfsEnd();
    // The square of side 5 was given second and as a hole, yet it is now first and the boundary.
    // One unknown kind makes the block ignore the kinds given for its other profiles too.
    EXPECT_EQ(profileAt(0).kind, profileBoundary);
    EXPECT_EQ(profileAt(1).kind, profileHole);
}

TEST_F(DwgGeometryCalls, CallsAtTheWrongLevelOrStateAreRefused)
{
    NDwgGeomStart();
    EXPECT_EQ(NDwgClosedProfEnd(), 0);
    EXPECT_EQ(errors().back().number, 17);
    EXPECT_EQ(errors().back().severity, 1);
    EXPECT_EQ(NDwgAddCircle(0, 0, 1), 0);
    EXPECT_EQ(errors().back().number, 1103);
    EXPECT_EQ(NDwgAddLine(0, 0, 1, 0), 0);
    EXPECT_EQ(errors().back().number, 1101);
    // This call answers 1 even when refused. Message 17 and the unchanged setting are the signs
    // that it had no effect.
    EXPECT_EQ(NDwgSetIfIntersecting(1), 1);
    EXPECT_EQ(errors().back().number, 17);
    EXPECT_EQ(dwgInput().intersecting, 0);
    EXPECT_EQ(NDwgChangeCutterDia(0.1), 0);
    EXPECT_EQ(NDwgAddDwellPoint(0, 0, 1), 0);

    NDwgPrimsStart();
    EXPECT_EQ(NDwgPrimsStart(), -1);
    EXPECT_EQ(NDwgProfsStart(0), 0);
    EXPECT_EQ(NDwgGeomStart(), 1); // abandons the open block after its warning
    EXPECT_EQ(dwgInput().blockLevel, 0);

    // A wrong engine state answers -1 with severity 3, where a wrong block level above gave 0 with
    // severity 1. Both use message number 17, so the number alone does not tell them apart.
    engine.state = nestStateOpen;
    errors().clear();
    EXPECT_EQ(NDwgAddLine(0, 0, 1, 0), -1);
    EXPECT_EQ(NDwgGeomStart(), -1);
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors()[0].number, 17);
    EXPECT_EQ(errors()[0].severity, 3);
}

TEST_F(DwgGeometryCalls, NoTargetDrawingIsReported)
{
    dwgSetTargetDrawing(nullptr);
    EXPECT_EQ(NDwgProfsStart(0), 0);
    EXPECT_TRUE(reported(1104));
    EXPECT_EQ(NDwgPrimsStart(), 0);
    // The refused starts must not leave a level open, or later calls would be judged against a
    // block that never began.
    EXPECT_EQ(dwgInput().blockLevel, 0);
}

// Marks attach to the entity added last, so they must follow it directly, before the next one is
// added. The cutter diameter belongs to the open profile and may come after any number of its
// entities.
TEST_F(DwgGeometryCalls, MarksGoOnTheLastEntityAndCutterDiameterOnItsProfile)
{
    nestParams().Clearance = 1.0;
    NDwgProfsStart(0);
    NDwgClosedProfStart(1);
    EXPECT_EQ(NDwgSetCPGParams(1, 2), 0); // nothing to mark yet
    NDwgAddLine(0, 0, 4, 0);
    EXPECT_EQ(NDwgAddDwellPoint(1, 2, 3), 1);
    EXPECT_EQ(NDwgAddTwistPoint(4, 5, 6), 1);
    EXPECT_EQ(NDwgSetCPGParams(7, 8), 1);
    NDwgAddLine(4, 0, 4, 4);
    NDwgAddLine(4, 4, 0, 0);
    EXPECT_EQ(NDwgChangeCutterDia(0.2), 1);
    NDwgClosedProfEnd();
    NDwgClosedProfStart(0);
    square(1, 0.5, 0.5);
    NDwgClosedProfEnd();
    NDwgProfsEnd();
    const profileEntity& marked = entityAt(0, 0);
    EXPECT_EQ(marked.dwellFlag, 1);
    EXPECT_EQ(marked.dwellValue, 3.0);
    EXPECT_EQ(marked.twistFlag, 1);
    EXPECT_EQ(marked.twistY, 5.0);
    EXPECT_EQ(marked.cpgFirst, 7.0);
    EXPECT_EQ(marked.cpgSecond, 8.0);
    EXPECT_EQ(entityAt(0, 1).dwellFlag, 0);
    // Half the clearance, 0.5, plus the diameter, 0.2. The diameter does not carry over: the hole
    // after it has no offset set.
    EXPECT_DOUBLE_EQ(profileAt(0).offset, 0.7);
    EXPECT_EQ(profileAt(1).offset, -1.0);
}

// Unlike a closed profile, a lead block without entities is still stored. Kind 3 has no angle, so
// the 0.0 passed in is replaced by -1.
TEST_F(DwgGeometryCalls, EmptyLeadBlockStoresAnEmptyLeadProfile)
{
    NDwgLeadinsStart(3, 0.0);
    EXPECT_EQ(NDwgLeadinsEnd(), 1);
    ASSERT_EQ(drawing->count, 1);
    EXPECT_EQ(profileAt(0).kind, profileLeads);
    EXPECT_EQ(profileAt(0).leadAngle, -1.0);
    EXPECT_EQ(profileAt(0).entities->count, 0);
}

TEST_F(DwgGeometryCalls, ProfilePastTheLimitIsRefusedWithItsMessage)
{
    // Fills the drawing to its limit by storing profiles directly. The list is moved into the
    // store call, so each round needs a new one.
    for (int i = 0; i < dwgProfileLimit; ++i) {
        auto list = dwgNewEntityListFor(1);
        list->append(geomMakeCircle(i, 0, 0.25));
        ASSERT_EQ(dwgStoreProfile(*drawing, std::move(list), profileHole), 1);
    }
    NDwgLeadinsStart(3, 0.0);
    NDwgAddLine(0, 0, 1, 0);
    // Here a failed store does reach the caller as 0, and the drawing keeps exactly the profiles
    // it had.
    EXPECT_EQ(NDwgLeadinsEnd(), 0);
    EXPECT_TRUE(reported(1107));
    EXPECT_EQ(drawing->count, dwgProfileLimit);
}

TEST_F(DwgGeometryCalls, PrimitivePastTheBufferDiscardsTheBlock)
{
    // With the journal off, the 40000 calls below write no lines to it.
    engine.journal.on = 0;
    NDwgPrimsStart();
    for (int i = 0; i < 40000; ++i) ASSERT_EQ(NDwgAddLine(i, 0, i + 0.5, 0), 1);
    // The buffer holds 40000 primitives. One more does not just fail: the whole list is released,
    // and what was collected so far is lost.
    EXPECT_EQ(NDwgAddLine(0, 1, 1, 1), 0);
    EXPECT_TRUE(reported(1106));
    EXPECT_EQ(dwgInput().primitives, nullptr);
    EXPECT_EQ(NDwgAddLine(0, 2, 1, 2), 0); // the released list stays released
    EXPECT_EQ(NDwgPrimsEnd(), 0);
}

TEST_F(DwgGeometryCalls, ClusterLeadsGoIntoTheLeadDrawingOneBlockEach)
{
    // A profile from earlier, there to show that the cluster start empties the drawing.
    drawing->append(engineTest::profile(profileBoundary, engineTest::entities({geomMakeCircle(0, 0, 1)})));
    std::string text = journalAfter([&] {
        ASSERT_EQ(NDwgClusterGeomStart(), 1);
        EXPECT_EQ(drawing->count, 0) << "the lead drawing starts empty";
        // The second lead starts while the first is still open: no block level test.
        ASSERT_EQ(NDwgClusterLeadinsStart(4, 37.5), 1);
        NDwgAddLine(0, 0, 1, 0);
        // Starting this lead discards the open one, which is why a single profile with the two
        // entities below is expected at the end.
        ASSERT_EQ(NDwgClusterLeadinsStart(3, -1.0), 1);
        NDwgAddLine(1, 0, 1, 1);
        // The arc about (0, 1) starts at (1, 1), where the line before it ended.
        NDwgAddArc(0, 1, 1, 1, std::numbers::pi / 2);
        EXPECT_EQ(NDwgClusterLeadinsEnd(), 1);
        EXPECT_EQ(NDwgClusterLeadinsEnd(), 0) << "no lead block is open";
        EXPECT_EQ(NDwgClusterGeomEnd(), 1);
    });
    ASSERT_EQ(drawing->count, 1);
    EXPECT_EQ(profileAt(0).kind, profileLeads);
    EXPECT_EQ(profileAt(0).leadAngle, -1.0);
    EXPECT_EQ(profileAt(0).entities->count, 2);
    EXPECT_TRUE(reported(17));
    for (const char* line : {"NDwgClusterGeomStart();", "NDwgClusterLeadinsStart(4, 37.500000);",
                             "NDwgClusterLeadinsEnd();", "NDwgClusterGeomEnd();"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    // A lead block is accepted without a new NDwgClusterGeomStart, and its profile is added behind
    // the one already stored.
    ASSERT_EQ(NDwgClusterLeadinsStart(4, 90.0), 1);
    NDwgAddLine(5, 5, 6, 5);
    EXPECT_EQ(NDwgClusterLeadinsEnd(), 1);
    EXPECT_EQ(profileAt(1).kind, profileAngleLeads);
    EXPECT_EQ(profileAt(1).leadAngle, 90.0);
}

TEST_F(DwgGeometryCalls, ClusterGeometryNeedsTheRunStateAndALeadDrawing)
{
    dwgSetTargetDrawing(nullptr);
    EXPECT_EQ(NDwgClusterGeomStart(), 0);
    EXPECT_TRUE(reported(1104));
    engine.state = nestStateOpen;
    EXPECT_EQ(NDwgClusterGeomStart(), -1);
    EXPECT_EQ(NDwgClusterLeadinsStart(3, -1.0), -1);
    // The end call answers 0, not -1, in the wrong state, the same answer as when no lead block is
    // open.
    EXPECT_EQ(NDwgClusterLeadinsEnd(), 0);
    EXPECT_EQ(NDwgClusterGeomEnd(), 1) << "accepted in any state";
}

// ---- Loose primitives.

struct primitive {
    bool arc;
    double a, b, c, d, e; // line x1 y1 x2 y2; arc cx cy sx sy sweep
};

// Results of the calls are ignored, so a refused primitive would show up later as a wrong count or
// area. For a line the last value is not used.
void feed(std::initializer_list<primitive> all)
{
    for (const primitive& p : all) {
        if (p.arc) NDwgAddArc(p.a, p.b, p.c, p.d, p.e);
        else NDwgAddLine(p.a, p.b, p.c, p.d);
    }
}

TEST_F(DwgGeometryCalls, LoosePrimitivesInAnyOrderBecomeABoundaryWithHoles)
{
    NDwgGeomStart();
    NDwgPrimsStart();
    NDwgSetIfIntersecting(0);
    // A 10 x 6 outline with a round corner, a hole square given clockwise, and a hole circle;
    // pieces shuffled and some reversed.
    feed({{false, 2, 2, 2, 4, 0},
          {false, 10, 6, 0, 6, 0},
          {true, 8, 2, 10, 2, -std::numbers::pi / 2},
          {false, 0, 0, 0, 6, 0},
          {false, 10, 2, 10, 6, 0},
          {false, 3, 4, 3, 2, 0},
          {false, 0, 0, 8, 0, 0},
          {false, 2, 4, 3, 4, 0},
          {false, 3, 2, 2, 2, 0}});
    NDwgAddCircle(7, 4, 1);
    EXPECT_EQ(NDwgPrimsEnd(), 1);
    NDwgGeomEnd();
    ASSERT_EQ(drawing->count, 3);
    EXPECT_EQ(profileAt(0).kind, profileBoundary);
    // The rounding cuts a 2 by 2 corner, area 4, and gives back a quarter circle of radius 2, area
    // pi.
    EXPECT_NEAR(areaOf(0), 60.0 - 4.0 + std::numbers::pi, 1e-9);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(profileAt(i).kind, profileHole);
        EXPECT_GT(areaOf(i), 0.0);
    }
    // Profiles built from loose primitives carry this input type, which tells them from profiles
    // entered one by one.
    EXPECT_EQ(profileAt(0).inputType, profileChained);
}

// Loops that lie outside one another are all boundaries here, where classified closed profiles get
// one boundary and the rest become holes. The larger loop comes first, and the open chain of two
// lines vanishes without making the end call fail.
TEST_F(DwgGeometryCalls, DisjointLoopsAreBoundariesAndOpenChainsAreDropped)
{
    NDwgPrimsStart();
    square(0, 0, 2);
    square(5, 0, 3, true);
    NDwgAddLine(20, 0, 21, 0);
    NDwgAddLine(21, 0, 21, 1);
    EXPECT_EQ(NDwgPrimsEnd(), 1);
    ASSERT_EQ(drawing->count, 2);
    EXPECT_NEAR(areaOf(0), 9.0, 1e-9);
    EXPECT_EQ(profileAt(0).kind, profileBoundary);
    EXPECT_EQ(profileAt(1).kind, profileBoundary);
}

// Mode 1 keeps the spike as a lead profile and mode 2 drops it. In both, the repeated sides and
// the 0.005 piece go, leaving the square with its four entities.
TEST_F(DwgGeometryCalls, CrossingPrimitivesDropDuplicatesAndShortPiecesAndKeepSpikesAsLeads)
{
    struct spikeCase {
        int mode;
        int profiles;
    } cases[] = {{1, 2}, {2, 1}};
    for (const spikeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        NDwgGeomStart();
        NDwgPrimsStart();
        NDwgSetIfIntersecting(c.mode);
        square(0, 0, 10);
        NDwgAddLine(0, 10, 10, 0 + 10);  // the top side again, in the same place
        NDwgAddLine(10, 0, 0, 0);        // the bottom side again, reversed
        NDwgAddLine(10, 10, 10.005, 10); // shorter than the connecting distance
        NDwgAddLine(10, 10, 13, 13);     // a spike out of a corner
        EXPECT_EQ(NDwgPrimsEnd(), 1);
        ASSERT_EQ(drawing->count, c.profiles);
        EXPECT_EQ(profileAt(0).kind, profileBoundary);
        EXPECT_EQ(profileAt(0).entities->count, 4);
        EXPECT_NEAR(areaOf(0), 100.0, 1e-9);
        if (c.profiles == 2) {
            EXPECT_EQ(profileAt(1).kind, profileLeads);
            EXPECT_EQ(profileAt(1).inputType, 1);
            ASSERT_EQ(profileAt(1).entities->count, 1);
            EXPECT_EQ(entityAt(1, 0).lineEnd().x, 13.0);
        }
    }
}

TEST_F(DwgGeometryCalls, ShortPieceStaysInTheChainWhenPrimitivesDoNotCross)
{
    // No intersecting mode is set, so the 0.005 piece at the end of the bottom side is kept.
    // Removing it as in the crossing modes would open a gap in the chain.
    NDwgPrimsStart();
    NDwgAddLine(0, 0, 9.995, 0);
    NDwgAddLine(9.995, 0, 10, 0);
    NDwgAddLine(10, 0, 10, 10);
    NDwgAddLine(10, 10, 0, 10);
    NDwgAddLine(0, 10, 0, 0);
    EXPECT_EQ(NDwgPrimsEnd(), 1);
    ASSERT_EQ(drawing->count, 1);
    EXPECT_EQ(profileAt(0).entities->count, 5);
}

TEST(DwgProfileIsClosed, EndsPairWithinFiveHundredths)
{
    auto pair = [](double dx) {
        profileEntityList list(10, 10);
        list.append(geomMakeLine(0, 0, 1, 0));
        list.append(geomMakeLine(1 + dx, 0.04, 0, 0));
        return dwgProfileIsClosed(list);
    };
    // Offsets of 0.04 in both x and y put the ends about 0.057 apart in a straight line, yet they
    // pair: a limit of 0.05 applies to each axis, not to the distance.
    EXPECT_EQ(pair(0.04), 1);
    EXPECT_EQ(pair(0.06), 0);
}

} // namespace
