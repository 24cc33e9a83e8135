#include "engine/geometry/pair/segCandidateSearch.h"

#include <gtest/gtest.h>

#include "engine/geometry/pair/segPairMeasure.h"
#include "tests/engine/geometry/pair/pairFixtures.h"

using namespace zorafit;
using namespace pairTest;

namespace {

class CandidateSearch : public pairFixture {};

} // namespace

TEST_F(CandidateSearch, SlidingGapOfTwoOutlines)
{
    struct row {
        const char* what;
        std::unique_ptr<nestDrawing> first, second;
        int result;
        double gap;
    } rows[] = {
        // The second square, slid towards -x past the contact, enters the first one.
        {"facing along x", drawing({boundary(square(0, 0, 1))}), drawing({boundary(square(3, 0, 1))}), 2, 2},
        // Nothing is confirmed either way: the difference of the outlines' left edges.
        {"not facing along x", drawing({boundary(square(0, 0, 1))}), drawing({boundary(square(3, 5, 1))}), 2, 3},
        // Only the exchanged run confirms: its gap, negated.
        {"second to the left", drawing({boundary(square(3, 0, 1))}), drawing({boundary(square(0, 0, 1))}), 2, -2},
    };
    for (const row& r : rows) {
        double g = -7;
        EXPECT_EQ(segPairCandidateGap(*r.first, *r.second, g), r.result) << r.what;
        EXPECT_NEAR(g, r.gap, 1e-9) << r.what;
    }

    auto apart = segPairPrepare(*drawing({boundary(square(0, 0, 1))}), *drawing({boundary(square(3, 5, 1))}));
    double g = -7;
    EXPECT_EQ(segPairCandidateScan(*apart, g), segSlideNone);
    EXPECT_EQ(g, 0.0);
}

TEST_F(CandidateSearch, ShiftsNudgesAndTheCandidateOrder)
{
    const segProfile unit = prepared(square(0, 0, 1));
    // A vertical line at x = 3 slid by 2.1 towards -x lies inside the square.
    EXPECT_EQ(segEntityShiftPenetrates(*unit.entities, segEntityPrepared(engineTest::line(3, 0.2, 3, 0.8)), 2), 1);
    EXPECT_EQ(segEntityShiftPenetrates(*unit.entities, segEntityPrepared(engineTest::line(3, 2, 3, 3)), 2), 0);
    EXPECT_EQ(segEntityShiftPenetrates(*unit.entities, segEntityPrepared(engineTest::line(3, 0, 3, 0)), 2), 0);
    EXPECT_EQ(segEntityShiftPenetrates(*unit.entities, segEntityPrepared(engineTest::circle(9, 9, 1)), 2), 1);

    // A horizontal line nudged by 2.5 to the left crosses the vertical line at x = 0.5.
    const segEntity across = segEntityPrepared(engineTest::line(0.5, -1, 0.5, 1));
    EXPECT_EQ(segEntityNudgeCrosses(segEntityPrepared(engineTest::line(2, 0, 4, 0)), across, 2), 1);
    EXPECT_EQ(segEntityNudgeCrosses(segEntityPrepared(engineTest::line(2, 5, 4, 5)), across, 2), 0);

    segCandidate a{5.0, 0, 0, 1}, b{5.0000005, 0, 0, 2}, c{4.0, 0, 0, 3};
    EXPECT_EQ(segCandidateCompare(a, b), 0);
    EXPECT_EQ(segCandidateCompare(c, a), -1);
    EXPECT_EQ(segCandidateCompare(a, c), 1);
    // Two equal gaps alone: the selection sort moves the first to the end.
    segCandidateList list(segCandidatePage, segCandidateCapacity);
    list.append(a);
    list.append(b);
    parray1SelectionSort(list, 0, list.count, segCandidateCompare);
    EXPECT_EQ(list.at(0)->entity, 2);
    EXPECT_EQ(list.at(1)->entity, 1);
}
