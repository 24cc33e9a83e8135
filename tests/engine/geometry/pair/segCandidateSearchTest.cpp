#include "engine/geometry/pair/segCandidateSearch.h"

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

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

// The candidate sort gives the selection sort's order, which with gaps within 1e-6 of one
// another depends on where each candidate started: its fast paths must keep that order.
TEST_F(CandidateSearch, CandidateSortKeepsTheSelectionSortsOrder)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    std::vector<std::vector<double>> rows = {
        {3, 1, 2},                              // apart: the ascending order
        {5, 5.0000005, 4},                      // a tie ahead of a smaller gap
        {0, 0.9e-6, 1.8e-6, 2.7e-6, 0, 1.8e-6}, // a chain of ties whose ends are apart
        {2, 2, 2, 2, 2},                        // all equal
        {-0.0, 0.0, 1, -0.0},                   // signed zeros tie
        {4, 3, 2, 1, 1 + 0.5e-6, 0},            // descending with one tie
        {1, nan, 0, 2},                         // not a number
        {inf, 1, -inf, inf, 0},                 // infinities
    };
    // Many ties at random: gaps on a few levels half a tolerance apart.
    std::mt19937 random(12345);
    std::vector<double> many;
    for (int i = 0; i < 300; ++i)
        many.push_back(static_cast<double>(random() % 9) * 0.5e-6 + static_cast<double>(random() % 3));
    rows.push_back(many);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        segCandidateList expected(segCandidatePage, segCandidateCapacity),
            actual(segCandidatePage, segCandidateCapacity);
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            const segCandidate c{rows[r][i], 0, 0, static_cast<std::uint16_t>(i)};
            expected.append(c);
            actual.append(c);
        }
        parray1SelectionSort(expected, 0, expected.count, segCandidateCompare);
        segSortCandidates(actual);
        for (int i = 0; i < expected.count; ++i)
            EXPECT_EQ(actual.at(i)->entity, expected.at(i)->entity) << "row " << r << " place " << i;
    }
}
