/*
 * Checks how an outline's entities are moved sideways into an offset chain, with corner pieces set
 * between neighbours that part and trimming where they cross. The first tests use outlines small
 * enough to work out by hand, and one compares chains built in a reused list with chains in new
 * lists. The rest call the corner and arc helpers directly on two offset lines or a single arc. A
 * corner helper returns the number of join segments, and 0 is an ordinary answer.
 */
#include "engine/geometry/offset/offChain.h"

#include "tests/engine/geometry/offset/offsetFixtures.h"
#include "tests/support/randomOutlines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <random>
#include <vector>

using namespace zorafit;
using namespace offsetTest;

namespace {
int countOrigin(const offSegmentList& chain, int origin)
{
    int n = 0;
    for (int i = 0; i < chain.count; ++i)
        if (chain.at(i)->origin == origin) ++n;
    return n;
}
} // namespace

// The right side of a counter-clockwise square is its outside, so all four corners open. One arc
// each gives 4 + 4 = 8 segments, two mitre extensions each give 4 + 8 = 12, and two extensions
// with a cut between them give 4 + 12 = 16.
TEST(offBuildOffsetChain, SquareOutwardWithEachJoin)
{
    auto square = unitSquare();
    auto round = offBuildOffsetChain(*square, 1, offSide::right, 1, offCornerType::round);
    ASSERT_TRUE(round);
    ASSERT_EQ(round->count, 8);
    // Sides stand at even places and corners at odd ones, so corner 3 comes from entity 1 and
    // leads to entity 2.
    for (int i = 1; i < 8; i += 2) {
        const offSegment& corner = *round->at(i);
        EXPECT_EQ(corner.entity.kind, entityArc);
        EXPECT_NEAR(corner.entity.radius(), 1, 1e-12);
        EXPECT_NEAR(corner.entity.sweep(), 90, 1e-9);
        EXPECT_EQ(corner.sourceIndex, i / 2);
        EXPECT_EQ(corner.nextIndex, i == 7 ? 0 : i / 2 + 1) << "the closing corner points at the first entity";
    }
    auto mitre = offBuildOffsetChain(*square, 1, offSide::right, 1, offCornerType::mitre);
    ASSERT_EQ(mitre->count, 12);
    EXPECT_EQ(countOrigin(*mitre, offOriginJoin), 8);
    EXPECT_NEAR(mitre->at(1)->entity.lineEnd().x, 2, 1e-12) << "the mitre meets at the corner of the 3 by 3 square";
    EXPECT_NEAR(mitre->at(1)->entity.lineEnd().y, -1, 1e-12);
    auto chamfer = offBuildOffsetChain(*square, 1, offSide::right, 1, offCornerType::chamfer);
    ASSERT_EQ(chamfer->count, 16);
    const offSegment& extension = *chamfer->at(1);
    // The chamfer lies at the offset distance from the corner, so a 90 degree turn extends each
    // side by tan(22.5 degrees), about 0.414, where the mitre needs the full 1.
    EXPECT_NEAR(extension.entity.lineEnd().x - extension.entity.lineStart().x, std::tan(std::numbers::pi / 8), 1e-9);
}

// On the inside, neighbouring offsets cross instead of parting. Each is cut back at both ends, the
// bottom one from 0..1 to 0.1..0.9, and no corner pieces are made.
TEST(offBuildOffsetChain, InwardOffsetsAreTrimmedAtTheirCrossings)
{
    auto square = unitSquare();
    auto chain = offBuildOffsetChain(*square, 0.1, offSide::left, 1, offCornerType::round);
    ASSERT_EQ(chain->count, 4);
    EXPECT_EQ(countOrigin(*chain, offOriginJoin), 0);
    EXPECT_NEAR(chain->at(0)->entity.lineStart().x, 0.1, 1e-12);
    EXPECT_NEAR(chain->at(0)->entity.lineEnd().x, 0.9, 1e-12);
}

TEST(offBuildOffsetChain, CircleAloneAndVanishing)
{
    auto one = engineTest::entities({engineTest::circle(0, 0, 1)});
    auto chain = offBuildOffsetChain(*one, 0.5, offSide::right, 1, offCornerType::round);
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain->count, 1);
    // Radius 1 less distance 1 leaves no circle, and a chain that cannot be made comes back as
    // null.
    EXPECT_FALSE(offBuildOffsetChain(*one, 1, offSide::left, 1, offCornerType::round));
}

// Built into one list after another, in its pages as the last chain left them, a chain is the
// one a new list gets, and a chain that cannot be made is refused alike.
TEST(offBuildOffsetChainInto, GivesTheChainOfANewList)
{
    std::mt19937 random(3);
    std::vector<std::unique_ptr<profileEntityList>> sources;
    sources.push_back(unitSquare());
    sources.push_back(engineTest::entities({engineTest::circle(0, 0, 1)}));
    for (int k = 0; k < 8; ++k) sources.push_back(randomOutline(random, 6 + 5 * k, 0.4));
    sources.push_back(unitSquare());
    // Sized for the first square only, in pages of seven segments, so the later and larger
    // outlines also test a list that was not made for them.
    offSegmentList reused(7, offChainCapacity(*sources.front()));
    int built = 0, refused = 0;
    for (const auto& source : sources)
        for (int closed : {1, 0})
            for (offSide side : {offSide::left, offSide::right})
                for (offCornerType type : {offCornerType::round, offCornerType::mitre, offCornerType::chamfer})
                    for (double d : {0.05, 0.5, 1.0}) {
                        SCOPED_TRACE(testing::Message() << "count " << source->count << " closed " << closed << " d "
                                                        << d << " corner " << int(type));
                        auto fresh = offBuildOffsetChain(*source, d, side, closed, type);
                        const bool made = offBuildOffsetChainInto(reused, *source, d, side, closed, type);
                        ASSERT_EQ(made, fresh != nullptr);
                        if (!made) {
                            ++refused;
                            continue;
                        }
                        ++built;
                        ASSERT_EQ(reused.count, fresh->count);
                        for (int i = 0; i < fresh->count; ++i) {
                            const offSegment &a = *reused.at(i), &b = *fresh->at(i);
                            EXPECT_EQ(a.entity.kind, b.entity.kind) << i;
                            EXPECT_EQ(std::memcmp(a.entity.geometry, b.entity.geometry, sizeof a.entity.geometry), 0)
                                << i;
                            EXPECT_EQ(a.state, b.state) << i;
                            EXPECT_EQ(a.origin, b.origin) << i;
                            EXPECT_EQ(a.sourceIndex, b.sourceIndex) << i;
                            EXPECT_EQ(a.nextIndex, b.nextIndex) << i;
                        }
                    }
    // 11 outlines, 2 closed states, 2 sides, 3 corner types and 3 distances make 396 builds, so
    // this bound fails if many of them are refused.
    EXPECT_GT(built, 300);
    EXPECT_GT(refused, 0) << "the circle vanishes";
}

TEST(offCornerRound, SmallGapsAreBridgedOrClosed)
{
    offSegment prev, next, join;
    offOffsetEntity(engineTest::line(0, 0, 1, 0), 0, offSide::right, prev);
    offOffsetEntity(engineTest::line(1.005, 0, 2, 0), 0, offSide::right, next);
    ASSERT_EQ(offCornerRound(prev, next, {1, 0}, offSide::right, join), 1);
    EXPECT_EQ(join.origin, offOriginBridge);
    EXPECT_EQ(join.entity.kind, entityLine);
    offOffsetEntity(engineTest::line(1.0000005, 0, 2, 0), 0, offSide::right, next);
    EXPECT_EQ(offCornerRound(prev, next, {1, 0}, offSide::right, join), 0);
    EXPECT_EQ(prev.entity.lineEnd().x, 1.0000005) << "the ends are moved onto each other";
}

// A corner turning 5.6 degrees leaves a gap under 0.01 between offsets at 0.1: a straight bridge
// would pass 1.2e-4 nearer the corner than the offset, so the corner is an arc of the offset's radius.
TEST(offCornerRound, ASmallGapAtASmallOffsetKeepsTheRadius)
{
    // The gap is the chord 2 * 0.1 * sin(2.8 degrees), about 0.00977, just inside the limit
    // asserted below.
    const double turn = 5.6 * std::numbers::pi / 180.0, d = 0.1;
    offSegment prev, next, join;
    offOffsetEntity(engineTest::line(0, 0, 1, 0), d, offSide::right, prev);
    offOffsetEntity(engineTest::line(1, 0, 1 + std::cos(turn), std::sin(turn)), d, offSide::right, next);
    ASSERT_LT(geomDistance(offSegmentEnd(prev), offSegmentStart(next)), 0.01);
    ASSERT_EQ(offCornerRound(prev, next, {1, 0}, offSide::right, join), 1);
    ASSERT_EQ(join.entity.kind, entityArc);
    EXPECT_NEAR(join.entity.radius(), d, 1e-12);
    EXPECT_NEAR(geomDistance(join.entity.centre(), {1, 0}), 0, 1e-12);
}

// The centre is reflected in the line through the ends: across the chord from (1, 0) to (0, -1),
// the centre (0, 0) lands on (1, -1), and the sweep of 270 becomes 360 - 270 = 90.
TEST(offArcMirrorAcrossChord, KeepsTheEndsAndSweepsTheComplement)
{
    profileEntity a = engineTest::arc(0, 0, 1, 0, 270);
    Dpoint2 s{1, 0}, e{0, -1};
    offArcMirrorAcrossChord(s, e, a);
    EXPECT_NEAR(a.centre().x, 1, 1e-12);
    EXPECT_NEAR(a.centre().y, -1, 1e-12);
    EXPECT_NEAR(a.sweep(), 90, 1e-9);
    Dpoint2 s2, e2;
    geomEntityStartPoint(a, s2);
    geomEntityEndPoint(a, e2);
    EXPECT_NEAR(geomDistance(s, s2), 0, 1e-12);
    EXPECT_NEAR(geomDistance(e, e2), 0, 1e-12);
    profileEntity cw = engineTest::arc(0, 0, 1, 0, -270);
    offArcMirrorAcrossChord({1, 0}, {0, 1}, cw);
    EXPECT_NEAR(cw.sweep(), -90, 1e-9) << "the turning sense is kept";
}

// The second line turns by only 1e-7 radians, so a crossing of the two offsets would rest on a
// division by almost nothing. The answer 0 means that neither entry of out is to be used.
TEST(offCornerMitre, NearlyParallelDirectionsMakeNoMitre)
{
    offSegment prev, next, out[2];
    offOffsetEntity(engineTest::line(0, 0, 1, 0), 1, offSide::right, prev);
    offOffsetEntity(engineTest::line(1, 0, 2, 0.0000001), 1, offSide::right, next);
    EXPECT_EQ(offCornerMitre(prev, next, {1, 0}, offSide::right, out), 0);
}
