#include "partedit/sequencing/FeatureAvoidSequencer.h"

#include "SequencingFixtures.h"

#include <gtest/gtest.h>

using namespace seq_test;
using tarnex::sequencing::CFeatureAvoidSequencer;
using tarnex::sequencing::CRapidPath;
using tarnex::sequencing::CSequencerSettings;
using tarnex::sequencing::kPathBlocked;
using tarnex::sequencing::kPathClear;

namespace {

struct ClearanceCase {
    const char* name;
    float buffer;
    CRapidPath path;
    int lastCut;
    bool testOutline;
    int expected;
};

// A 20 x 10 plate with a 2 x 2 hole at (4, 4), a small hole at (10, 4), an etched square at (14, 4)
// and a hole marked to have no lead at (4, 7); the holes are cut in that order.
class RapidClearance : public ::testing::Test {
protected:
    Services s;
    std::unique_ptr<CPart> part = Plate(s.services, 20, 10);
    void SetUp() override
    {
        part->Features.AddTail(Rect(s.services, 4, 4, 2, 2));
        part->Features.AddTail(Rect(s.services, 10, 4, 0.2f, 0.2f));
        part->Features.AddTail(Rect(s.services, 14, 4, 2, 2));
        part->Features.GetTail()->Type = 5;
        part->Features.AddTail(Rect(s.services, 4, 7, 2, 2));
        part->Features.GetTail()->Opt |= FeatureFlag::CentrePierce;
    }
    int Test(const ClearanceCase& c)
    {
        CSequencerSettings settings;
        settings.BufferZone = c.buffer;
        settings.MinHoleArea = 0.05f;
        CFeatureAvoidSequencer seq(settings, s.services);
        seq.Begin(*part);
        return seq.TestPathClearance(c.path, c.lastCut, c.testOutline);
    }
};

TEST_F(RapidClearance, AnswersEveryCaseOfTheTable)
{
    const ClearanceCase cases[] = {
        {"across the cut hole", 0, {3, 5, 7, 5}, 0, false, kPathBlocked},
        {"across the hole before it is cut", 0, {3, 5, 7, 5}, -1, false, kPathClear},
        {"touching the hole at the move's start", 0, {4, 4, 2, 1}, 0, false, kPathClear},
        {"past the hole", 0, {3, 1, 7, 1}, 0, false, kPathClear},
        {"over the small hole", 0, {9, 4.1f, 11, 4.1f}, 1, false, kPathClear},
        {"over the etched square", 0, {13, 5, 17, 5}, 2, false, kPathClear},
        {"over the hole without lead", 0, {3, 8, 7, 8}, 3, false, kPathClear},
        {"vertical along the hole's vertical edge", 0, {4, 4.5f, 4, 5.5f}, 0, false, kPathClear},
        {"inside the plate with the outline tested", 0, {1, 1, 19, 9}, -1, true, kPathClear},
        {"out of the plate and back in, 0.42 apart", 0, {19.5f, -0.2f, 20.2f, 0.5f}, -1, true, kPathClear},
        {"out of the plate and back in, 1.27 apart", 0, {18.5f, -0.6f, 20.6f, 1.5f}, -1, true, kPathBlocked},
        {"the same without the outline", 0, {18.5f, -0.6f, 20.6f, 1.5f}, -1, false, kPathClear},
        {"crossing the outline once", 0, {18, 5, 22, 5}, -1, true, kPathBlocked},
        {"a short move tests its centre line only", 0.25f, {3.9f, 6.1f, 4.1f, 6.1f}, 1, false, kPathClear},
        {"a long move 0.1 beside the cut hole", 0.25f, {3.5f, 6.1f, 4.5f, 6.1f}, 1, false, kPathBlocked},
        {"the same move without a buffer zone", 0, {3.5f, 6.1f, 4.5f, 6.1f}, 1, false, kPathClear},
        {"the side paths skip the feature left", 0.25f, {3.5f, 6.1f, 4.5f, 6.1f}, 0, false, kPathClear},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Test(c), c.expected) << c.name;
}

TEST_F(RapidClearance, CountsBlockedMovesAndRapidLength)
{
    CSequencerSettings settings;
    CFeatureAvoidSequencer seq(settings, s.services);
    auto plate = Plate(s.services, 20, 10);
    // Each hole is entered and left at its lower left corner. Right to left, every move leaves
    // along the bottom edge away from the hole just cut: nothing is blocked.
    plate->Features.AddTail(Rect(s.services, 16, 4, 2, 2));
    plate->Features.AddTail(Rect(s.services, 9, 4, 2, 2));
    plate->Features.AddTail(Rect(s.services, 2, 4, 2, 2));
    seq.Begin(*plate);
    EXPECT_EQ(seq.CountBlockedRapids(true), 0);
    EXPECT_FLOAT_EQ(seq.TotalRapidLength(), 14.f);
    // Middle, right, left: the first move runs through the middle hole's far corner, the second
    // back across it.
    auto right = plate->Features.RemoveHead();
    plate->Features.InsertAfter(plate->Features.GetHeadPosition(), std::move(right));
    seq.Begin(*plate);
    EXPECT_EQ(seq.CountBlockedRapids(true), 2);
    EXPECT_EQ(seq.CountBlockedRapids(false), 1);
    EXPECT_FLOAT_EQ(seq.TotalRapidLength(), 21.f);
}

} // namespace
