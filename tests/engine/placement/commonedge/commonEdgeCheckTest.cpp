#include "engine/placement/commonedge/commonEdgeCheck.h"

#include <gtest/gtest.h>

#include "engine/placement/commonedge/commonEdgeCandidates.h"
#include "tests/engine/placement/commonedge/commonEdgeFixtures.h"

using namespace zorafit;
using commonEdgeTest::rectangle;
using engineTest::line;

namespace {

class CommonEdgeCheck : public commonEdgeTest::fixture {};

struct pairCase {
    const char* what;
    profileEntity e;
    profileEntity f;
    double gap;
    int answer;
};

} // namespace

TEST_F(CommonEdgeCheck, EntityPairs)
{
    const pairCase cases[] = {
        {"exactly one gap apart", line(0, 0, 0, 10), line(0.5, 10, 0.5, 0), 0.5, edgePairClear},
        {"1e-5 closer than the gap", line(0, 0, 0, 10), line(0.49999, 10, 0.49999, 0), 0.5, edgePairRefused},
        {"crossing", line(0, 0, 10, 10), line(0, 10, 10, 0), 0.0, edgePairRefused},
        {"collinear, opposite ways, no gap", line(0, 0, 0, 10), line(0, 10, 0, 0), 0.0, edgePairClear},
        {"collinear, the same way, no gap", line(0, 0, 0, 10), line(0, 2, 0, 8), 0.0, edgePairRefused},
        {"far apart", line(0, 0, 0, 10), line(5, 0, 5, 10), 0.5, edgePairClear},
    };
    commonEdgeModule& m = commonEdgeState();
    for (const pairCase& c : cases) {
        SCOPED_TRACE(c.what);
        m.requiredGap = c.gap;
        double d = 0.0;
        EXPECT_EQ(commonEdgeCheckEntityPair(m, c.e, c.gap / 2, c.f, c.gap / 2, d), c.answer);
    }
}

// The proximity rule on two nearly parallel edges of another part than the contact's neighbour.
TEST_F(CommonEdgeCheck, ProximityPushesInTheFirstPhaseAndRejectsInTheSecond)
{
    commonEdgeModule& m = commonEdgeState();
    m.minCommonEdgeLength = 2.0;
    m.proximityAngle = 10.0;
    m.requiredGap = 0.5;
    contourProfile moving, fixed;
    moving.halfGap = fixed.halfGap = 0.25;
    contourEntity e, f;
    contourEntityFromEntity(line(0, 0, 0, 20), e);
    // 5 degrees off parallel, nearest at 0.6: beyond the gap, inside gap + proximity (1.5).
    contourEntityFromEntity(line(0.6, 20, 0.6 + 20 * std::tan(5 * 3.14159265358979 / 180), 0), f);
    moving.entities = {e};
    fixed.entities = {f};
    moving.box = {0, 0, 0, 20};
    fixed.box = {0.6, 0, 2.35, 20};
    commonEdgeCandidate candidate;
    contourEntityFromEntity(line(0, 0, 10, 0), candidate.movingEdge);
    contourEntityFromEntity(line(10, -0.5, 0, -0.5), candidate.fixedEdge);
    candidate.edgeAngle = 0.0;
    candidate.fixedId = 7;
    candidate.score = 10.0;
    m.searchPhase = 1;
    commonEdgeNewCandidateList(1);
    m.firstCandidates.push_back(candidate);
    double minDistance = 1000000.0;
    EXPECT_EQ(commonEdgeCheckProfilePair(m, moving, 0, candidate, 0, fixed, 5.0, minDistance, 1.0, 3), 0);
    ASSERT_EQ(m.firstCandidates.size(), 3u);
    // The push along edgeAngle - 180 comes right after the candidate, then the one along edgeAngle.
    EXPECT_LT(m.firstCandidates[1].moveX, 0.0);
    EXPECT_GT(m.firstCandidates[2].moveX, 0.0);
    EXPECT_EQ(m.firstCandidates[1].pushed, 1);
    EXPECT_NEAR(minDistance, 0.6, 1e-9);

    // The same pair checked for a second contact: rejected, nothing offered.
    m.searchPhase = 2;
    commonEdgeNewCandidateList(1);
    EXPECT_EQ(commonEdgeCheckProfilePair(m, moving, 0, candidate, 0, fixed, 5.0, minDistance, 1.0, 3), 0);
    EXPECT_TRUE(m.firstCandidates.empty());

    // Exactly parallel edges never break the rule.
    m.searchPhase = 1;
    contourEntityFromEntity(line(0.6, 20, 0.6, 0), f);
    fixed.entities = {f};
    EXPECT_NE(commonEdgeCheckProfilePair(m, moving, 0, candidate, 0, fixed, 5.0, minDistance, 1.0, 3), 0);
    commonEdgeFreeCandidateLists();
}

TEST_F(CommonEdgeCheck, VertexAnswers)
{
    // A square's bottom edge ending at (10, 0), the right edge going up from it.
    const profileEntity f = line(0, 0, 10, 0), next = line(10, 0, 10, 10);
    EXPECT_EQ(commonEdgeCheckVertex(f, next, line(10, 0, 15, -3)), edgePairTouch); // outside
    EXPECT_EQ(commonEdgeCheckVertex(f, next, line(10, 0, 8, 3)), edgePairRefused); // into the square
}

TEST_F(CommonEdgeCheck, SheetBoxAndItsHalfGap)
{
    // A part partly outside the sheet is refused; one inside it at the gap passes.
    commonEdgeModule& m = commonEdgeState();
    commonEdgeCandidate candidate;
    double minDistance = 0.0;
    const contourSet outside = commonEdgeTest::partSet({rectangle(-1, 5, 10, 10)}, 0.25);
    EXPECT_EQ(commonEdgeCheckPosition(m, outside, 5.0, candidate, 0, minDistance, 0), 0);
    // The sheet's boundary has no half gap of its own (-1): the part's half gap is enough.
    const contourSet atHalf = commonEdgeTest::partSet({rectangle(0.25, 5, 10, 10)}, 0.25);
    EXPECT_EQ(commonEdgeCheckPosition(m, atHalf, 5.0, candidate, 0, minDistance, 0), 1);
    const contourSet closer = commonEdgeTest::partSet({rectangle(0.2, 5, 10, 10)}, 0.25);
    EXPECT_EQ(commonEdgeCheckPosition(m, closer, 5.0, candidate, 0, minDistance, 0), 0);
}
