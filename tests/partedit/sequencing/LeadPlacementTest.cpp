/*
 * Checks where the lead of a feature is put and how its path is turned or split to start there.
 * ResequencePart does the whole job on a part; AssignLeads and PlaceOutlineLead are single steps
 * and need Begin first. Each test places its shapes so that the expected start can be worked out
 * by hand, then compares the path's start, its end points and the lead's start.
 */
#include "partedit/sequencing/FeatureAvoidSequencer.h"

#include "SequencingFixtures.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace seq_test;
using tarnex::sequencing::CFeatureAvoidSequencer;
using tarnex::sequencing::CSequencerSettings;
using tarnex::sequencing::LeadLocation;

namespace {

// Only the end points are listed; the start is the feature's own X and Y. On a closed path the
// last end equals that start.
std::vector<std::pair<float, float>> Ends(const CPartFeature& f)
{
    std::vector<std::pair<float, float>> e;
    for (const CVector* v : f.VectorList)
        e.emplace_back(v->X, v->Y);
    return e;
}

using Points = std::vector<std::pair<float, float>>;

TEST(LeadPlacement, HoleLeadFacesTheNextFeatureAndSplitsTheElement)
{
    // B is cut last and faces the origin (lower left, smallest x first); A then faces B, which lies
    // to its upper right, farther in x than in y: the element ending at the largest x (ties by
    // the largest y) is split in its middle and the path starts there.
    Services s;
    CPart part(s.services);
    part.Features.AddTail(Rect(s.services, 4, 4, 2, 2));
    part.Features.AddTail(Rect(s.services, 10, 7, 2, 2));
    CFeatureAvoidSequencer seq(CSequencerSettings{}, s.services);
    ASSERT_EQ(seq.ResequencePart(part, 0), tarnex::kStatusSuccess);
    const CPartFeature& a = *part.Features.GetHead();
    const CPartFeature& b = *part.Features.GetTail();
    // The middle of B's left side, which runs from y 7 to y 9 at x 10.
    EXPECT_EQ(b.X, 10);
    EXPECT_EQ(b.Y, 8);
    EXPECT_EQ(a.X, 6);
    EXPECT_EQ(a.Y, 5);
    // The centres lie 6 apart in x and 3 in y, so A's right side is chosen. Its upper half now
    // comes first and its lower half last, which makes five vectors out of four.
    EXPECT_EQ(Ends(a), (Points{{6, 6}, {4, 6}, {4, 4}, {6, 4}, {6, 5}}));
    EXPECT_EQ(a.Lead.LeadInStartX, 6);
    EXPECT_EQ(a.Lead.LeadInStartY, 5);
}

TEST(LeadPlacement, CircleLeadGoesToTheExtremePointUnderEverySetting)
{
    for (const LeadLocation where : {LeadLocation::automatic, LeadLocation::nearestLine, LeadLocation::nearestArc,
                                     LeadLocation::nearestIntersection}) {
        Services s;
        CPart part(s.services);
        // From the top, counter-clockwise; the quadrant split gives four pieces.
        auto c = std::make_unique<CPartFeature>();
        c->X = c->Lead.LeadInStartX = 5;
        c->Y = c->Lead.LeadInStartY = 6;
        // Two half circles of radius 1 about (5, 5): down the left side to (5, 4), then back up
        // the right side to (5, 6).
        c->VectorList.AddTail(Arc(kCounterClockwiseArc, 5, 4, 5, 5));
        c->VectorList.AddTail(Arc(kCounterClockwiseArc, 5, 6, 5, 5));
        Finish(*c, s.services);
        part.Features.AddTail(std::move(c));
        // The centre of this rectangle is (9.5, 5), level with the circle's, so the point facing
        // it is (6, 5) and no setting may move it.
        part.Features.AddTail(Rect(s.services, 9, 4.5f, 1, 1));
        CSequencerSettings settings;
        settings.LeadIn = where;
        CFeatureAvoidSequencer seq(settings, s.services);
        ASSERT_EQ(seq.ResequencePart(part, 0), tarnex::kStatusSuccess);
        const CPartFeature& circle = *part.Features.GetHead();
        EXPECT_FLOAT_EQ(circle.X, 6) << int(where);
        EXPECT_NEAR(circle.Y, 5, 1e-5) << int(where);
        EXPECT_EQ(circle.VectorList.GetCount(), 4) << int(where);
        EXPECT_NEAR(circle.VectorList.GetTail()->X, 6, 1e-5) << int(where);
    }
}

// Without apply only the work entry is turned round, to enter at x 3 and leave at x 1, while the
// part keeps its start at x 1. With apply the path itself is reversed, and its lead start moves
// along.
TEST(LeadPlacement, OpenPathIsReversedOnlyWithApply)
{
    Services s;
    CPart part(s.services);
    part.Features.AddTail(Open(s.services, {{1, 1}, {3, 1}}));
    CFeatureAvoidSequencer seq(CSequencerSettings{}, s.services);
    seq.Begin(part);
    ASSERT_EQ(seq.AssignLeads(false), 1);
    const auto& w = seq.Work()[0];
    EXPECT_EQ(std::make_pair(w.SeqEntryX, w.SeqExitX), std::make_pair(3.f, 1.f));
    EXPECT_EQ(part.Features.GetHead()->X, 1);
    ASSERT_EQ(seq.AssignLeads(true), 1);
    EXPECT_EQ(part.Features.GetHead()->X, 3);
    EXPECT_EQ(part.Features.GetHead()->Lead.LeadInStartX, 3);
    EXPECT_EQ(part.Features.GetHead()->VectorList.GetTail()->X, 1);
}

TEST(LeadPlacement, OutlineLeadPointingBackAlongItsFirstLineStaysOnTheVertex)
{
    Services s;
    auto part = Plate(s.services, 20, 10);
    CPartFeature& o = *part->Outline;
    // The lead comes in along the x axis from (-0.25, 0) to the corner (0, 0), in line with the
    // bottom side that follows it.
    o.Lead.LeadInStartX = -0.25f;
    o.Lead.LeadInStartY = 0;
    o.Lead.LeadIn.AddTail(Line(0, 0));
    o.Lead.LeadInLength = 0.25f;
    part->Features.AddTail(Rect(s.services, 4, 4, 1, 1));
    CFeatureAvoidSequencer seq(CSequencerSettings{}, s.services);
    seq.Begin(*part);
    // The target (19, 5) is nearest to the right side, so the path now starts at the corner (20,
    // 0) where that side begins. The side is not split, which leaves four vectors. The lead turns
    // with it by 90 degrees and comes from (20, -0.25), again in line with the first side and
    // still 0.25 long.
    seq.PlaceOutlineLead(19, 5, true);
    EXPECT_EQ(o.X, 20);
    EXPECT_EQ(o.Y, 0);
    EXPECT_EQ(Ends(o), (Points{{20, 10}, {0, 10}, {0, 0}, {20, 0}}));
    EXPECT_NEAR(o.Lead.LeadInStartX, 20, 1e-5);
    EXPECT_NEAR(o.Lead.LeadInStartY, -0.25, 1e-5);
}

} // namespace
