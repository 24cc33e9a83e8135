// Geometry trees and DXF loops replayed through the drawing geometry calls.

#include "engine/base/nestParameters.h"
#include "engine/api/drawing/dwgGeometryReplay.h"

#include <gtest/gtest.h>

#include "engine/api/zorafit.h"
#include "tests/engine/support/drawingFixture.h"

using namespace zorafit;

namespace {

class DwgGeometryReplay : public engineTest::drawingFixture {};

// Type 0 is a line in the tree, with both end points in the four values and no sweep.
geomTreeEntity treeLine(double x1, double y1, double x2, double y2) { return {0, {x1, y1, x2, y2}, 0.0}; }

TEST_F(DwgGeometryReplay, TreeGivesBoundaryHoleAndLeadsOfBothKinds)
{
    nestParams().Clearance = 0.2;
    geomTree tree;
    geomTreeProfile outline;
    outline.cutterDiameter = 0.1;
    outline.entities = {treeLine(0, 0, 4, 0), treeLine(4, 0, 4, 4), treeLine(4, 4, 0, 4), treeLine(0, 4, 0, 0)};
    tree.boundaryGroups.push_back({0, {outline}});
    geomTreeProfile hole;
    // One entity has to close the hole by itself, so this type 2 entry is a circle.
    hole.entities = {{2, {2, 2, 0.5, 0}, 0.0}};
    tree.holeGroups.push_back({0, {hole}});
    // The first value picks the lead kind: 1 gives leads with the angle 45.5, 0 gives plain leads
    // whose stored angle is -1.
    geomTreeLead angled{1, -1.0, 45.5, {treeLine(-1, 0, 0, 0)}};
    geomTreeLead plain{0, -1.0, 0.0, {treeLine(5, 0, 4, 0)}};
    tree.leadGroups.push_back({{angled}, {plain}});

    ASSERT_EQ(dwgReadGeometryFile(tree), 1);
    ASSERT_EQ(drawing->count, 4);
    EXPECT_EQ(profileAt(0).kind, profileBoundary);
    // Half the clearance, 0.1, plus the outline's cutter diameter, 0.1.
    EXPECT_DOUBLE_EQ(profileAt(0).offset, 0.2);
    EXPECT_EQ(profileAt(1).kind, profileHole);
    EXPECT_EQ(profileAt(2).kind, profileAngleLeads);
    EXPECT_EQ(profileAt(2).leadAngle, 45.5);
    EXPECT_EQ(profileAt(3).kind, profileLeads);
    EXPECT_EQ(profileAt(3).leadAngle, -1.0);
}

TEST_F(DwgGeometryReplay, TreeStopsAtTheFirstFailingCallOrAnUnknownType)
{
    geomTree tree;
    geomTreeProfile bad;
    // The first line is valid; type 7 is unknown, and one such entity fails the whole read.
    bad.entities = {treeLine(0, 0, 1, 0), {7, {0, 0, 0, 0}, 0.0}};
    tree.boundaryGroups.push_back({0, {bad}});
    EXPECT_EQ(dwgReadGeometryFile(tree), 0);

    geomTree typed;
    // An unknown group type is refused even though the group holds no profiles.
    typed.typedGroups.push_back({6, {}});
    EXPECT_EQ(dwgReadGeometryFile(typed), 0);
}

TEST_F(DwgGeometryReplay, BulgeOneIsAHalfCircleCounterClockwise)
{
    NDwgPrimsStart();
    // A bulge is the tangent of a quarter of the swept angle, so 1 means 4 times 45, or 180
    // degrees. Counter-clockwise from (0, 0) to (2, 0), the arc passes below the chord through (1,
    // -1), which gives the start angle of 180.
    ASSERT_EQ(dwgFeedBulgeSegment({0, 0, 1}, {2, 0, 0}, 1.0, 0), 1);
    const profileEntity& e = dwgInput().primitives->at(0)->entity;
    EXPECT_EQ(e.kind, entityArc);
    EXPECT_NEAR(e.centre().x, 1.0, 1e-12);
    EXPECT_NEAR(e.centre().y, 0.0, 1e-12);
    EXPECT_NEAR(e.radius(), 1.0, 1e-12);
    EXPECT_NEAR(e.startAngle(), 180.0, 1e-9);
    EXPECT_EQ(e.sweep(), 180.0);
}

TEST_F(DwgGeometryReplay, ChainedLoopTurnsBackwardLinesAndStopsAtAGap)
{
    NDwgProfsStart(0);
    NDwgClosedProfStart(1);
    dxfLoopEntity a{0, {0, 0, 1, 0, 0, 0}, {}, 0};
    // Its end, not its start, meets the line before it at (1, 0), so it is fed turned round and
    // stored from (1, 0) to (1, 1).
    dxfLoopEntity backwards{0, {1, 1, 1, 0, 0, 0}, {}, 0};
    dxfLoopEntity far{0, {5, 5, 6, 6, 0, 0}, {}, 0};
    ASSERT_EQ(dwgFeedDxfLoop({a, backwards}, 1), 1);
    const profileEntityList& list = *dwgInput().profileEntities;
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.at(1)->lineStart().y, 0.0);
    EXPECT_EQ(list.at(1)->lineEnd().y, 1.0);
    EXPECT_EQ(dwgFeedDxfLoop({a, far}, 1), 0);
}

TEST_F(DwgGeometryReplay, NearlyFullDxfArcIsACircleAndLoopsAreClassified)
{
    // The sweep is 0.00005 degrees short of a full turn, close enough to be stored as a circle.
    dxfLoopEntity almost{2, {0, 0, 1, 0, 359.99995, 359.99995}, {}, 0};
    // Four corners give three sides; the area of 36 also needs the side back to the first corner.
    dxfLoopEntity square{3, {}, {{-3, -3, 0}, {3, -3, 0}, {3, 3, 0}, {-3, 3, 0}}, 1};
    ASSERT_EQ(dwgFeedDxfOuterLoops({square}, nullptr, 0), 1);
    std::vector<dxfLoopEntity> both = {almost, square};
    ASSERT_EQ(dwgFeedDxfOuterLoops(both, nullptr, 0), 1);
    ASSERT_EQ(drawing->count, 2);
    // The square was given last but encloses the circle, so it is stored first.
    EXPECT_EQ(profileAt(0).kind, profileBoundary);
    EXPECT_NEAR(areaOf(0), 36.0, 1e-9);
    EXPECT_EQ(profileAt(1).kind, profileHole);
    EXPECT_EQ(entityAt(1, 0).kind, entityCircle);
}

} // namespace
