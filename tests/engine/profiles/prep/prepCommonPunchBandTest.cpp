#include "engine/profiles/prep/prepCommonPunchBand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/base/nestParameters.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/profiles/prep/cmapEngineServices.h"
#include "tests/engine/support/engineTestFixture.h"
#include "tests/engine/support/entityBuilders.h"

using namespace zorafit;

namespace {

class CommonPunchBand : public engineTest::fixture {
protected:
    // A 10 x 6 plate with a 2 x 2 square hole and a hole of radius 1.
    void drawPlate(nestDrawing& drawing)
    {
        using engineTest::line;
        drawing.append(engineTest::profile(
            profileBoundary,
            engineTest::entities({line(0, 0, 10, 0), line(10, 0, 10, 6), line(10, 6, 0, 6), line(0, 6, 0, 0)})));
        drawing.append(engineTest::profile(profileHole, engineTest::entities({line(2, 2, 4, 2), line(4, 2, 4, 4),
                                                                              line(4, 4, 2, 4), line(2, 4, 2, 2)})));
        drawing.append(engineTest::profile(profileHole, engineTest::entities({engineTest::circle(7, 3, 1)})));
        for (int p = 0; p < drawing.count; ++p) drawing.at(p)->sourceIndex = p;
    }
    // The offsetter keeps the holes, as for parts nested inside others.
    CommonPunchBand() { geometry.fitPartInPart = 1; }
    cmapEngineGeometry geometry;
};

// Each profile joined with its offset: the grown boundary as it is, the square hole's band from
// the grown hole's start to the hole's start, round the hole, back and round the grown hole the
// other way, the round hole's band the two circles alone.
TEST_F(CommonPunchBand, ABandJoinsEachProfileWithItsOffset)
{
    nestDrawing drawing(100, 15000), grown(100, 15000);
    drawPlate(drawing);
    ASSERT_TRUE(geometry.offsetPartDrawing(drawing, 0.5, 1, grown));
    ASSERT_EQ(dwgAppendOffsetBands(drawing, grown), 1);
    ASSERT_EQ(drawing.count, 6);
    for (int p = 3; p < 6; ++p) {
        EXPECT_EQ(drawing.at(p)->kind, profileBoundary);
        EXPECT_EQ(drawing.at(p)->offset, -1.0);
    }

    const profileEntityList& outer = *drawing.at(3)->entities;
    double box[4] = {1e9, 1e9, -1e9, -1e9};
    for (int e = 0; e < outer.count; ++e) {
        Dpoint2 s = geomEntityStart(*outer.at(e));
        box[0] = std::min(box[0], s.x), box[1] = std::min(box[1], s.y);
        box[2] = std::max(box[2], s.x), box[3] = std::max(box[3], s.y);
    }
    EXPECT_NEAR(box[0], -0.5, 1e-9);
    EXPECT_NEAR(box[3], 6.5, 1e-9);

    const profileEntityList& square = *drawing.at(4)->entities;
    const profileEntityList& grownHole = *grown.at(1)->entities;
    ASSERT_EQ(square.count, 1 + 4 + 1 + grownHole.count);
    const Dpoint2 hole = {2, 2}, offsetStart = geomEntityStart(*grownHole.at(0));
    const profileEntity& in = *square.at(0);
    ASSERT_EQ(in.kind, entityLine);
    EXPECT_NEAR(in.lineStart().x, offsetStart.x, 1e-9);
    EXPECT_NEAR(in.lineStart().y, offsetStart.y, 1e-9);
    EXPECT_NEAR(in.lineEnd().x, hole.x, 1e-9);
    EXPECT_NEAR(in.lineEnd().y, hole.y, 1e-9);
    const profileEntity& out = *square.at(5);
    EXPECT_NEAR(out.lineStart().x, hole.x, 1e-9);
    EXPECT_NEAR(out.lineEnd().x, offsetStart.x, 1e-9);
    // Every entity starts where the one before it ends: the band is one closed profile.
    for (int e = 0; e < square.count; ++e) {
        Dpoint2 end, next;
        geomEntityEndPoint(*square.at(e), end);
        geomEntityStartPoint(*square.at((e + 1) % square.count), next);
        EXPECT_NEAR(end.x, next.x, 1e-9) << e;
        EXPECT_NEAR(end.y, next.y, 1e-9) << e;
    }

    const profileEntityList& round = *drawing.at(5)->entities;
    ASSERT_EQ(round.count, 2);
    EXPECT_EQ(round.at(0)->kind, entityCircle);
    EXPECT_EQ(round.at(1)->kind, entityCircle);
    EXPECT_NEAR(round.at(0)->radius(), 1.0, 1e-9);
    EXPECT_NEAR(round.at(1)->radius(), 0.5, 1e-9);
}

// The band marks the part, its cluster and the run as cut with common punch, and leaves the
// profiles without own distances.
TEST_F(CommonPunchBand, TheBandMarksThePartForCommonPunch)
{
    nestDrawing drawing(100, 15000);
    drawPlate(drawing);
    partToBeNested part;
    part.cluster = std::make_unique<partClusterInfo>();
    cmapPrepParams run;
    run.clearance = 0.4;
    nestParams().CommonPunch = 0;
    ASSERT_TRUE(prepCommonPunchBand(run, part, drawing, 0.5, 1, geometry));
    EXPECT_EQ(drawing.count, 6);
    EXPECT_EQ(part.commonPunch, 1);
    EXPECT_EQ(part.hasPunchProfiles, 1);
    EXPECT_EQ(part.cluster->commonPunchRequest, 1);
    EXPECT_EQ(nestParams().CommonPunch, 1);
    for (int p = 0; p < drawing.count; ++p) EXPECT_EQ(drawing.at(p)->offset, -1.0) << p;
}

} // namespace
