#include "engine/geometry/contour/contourSweep.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/engine-geometry/contourPairInput.h"
#include "tests/engine/geometry/contour/contourFixtures.h"

#include <gtest/gtest.h>

using namespace zorafit;

TEST(contourSweepOverlap, SquareMovedRightReachesTheBar)
{
    contourList square = contourTest::rectangle(0, 0, 1, 1);
    contourList bar = contourTest::rectangle(1.2, -1, 1.4, 2);
    std::vector<contourList> regions;
    int count = 0;
    contourArray covered(5, 200);
    ASSERT_EQ(contourSweepOverlap(bar, square, 0.5, count, regions, covered), 1);
    ASSERT_EQ(count, 2) << "the bar below y = 0 and above y = 1";
    for (int i = 0; i < count; ++i) EXPECT_NEAR(contourTest::area(regions[static_cast<std::size_t>(i)]), 0.2, 1e-12);
    ASSERT_EQ(covered.count, 1);
    EXPECT_NEAR(contourTest::area(*covered.at(0)), 0.2, 1e-12) << "the bar between y = 0 and y = 1";
    EXPECT_EQ(square.count(), 4);
    EXPECT_NEAR(contourTest::area(bar), 0.6, 1e-12) << "A keeps its shape";
}

TEST(contourSweepOverlap, NothingWithinReach)
{
    struct reachCase {
        double barX;
        double d;
    };
    // Too short a move, and a bar far away on every axis.
    const reachCase cases[] = {{1.2, 0.1}, {5.0, 0.5}};
    for (const reachCase& c : cases) {
        contourList square = contourTest::rectangle(0, 0, 1, 1);
        contourList bar = contourTest::rectangle(c.barX, -1, c.barX + 0.2, 2);
        std::vector<contourList> regions;
        int count = 0;
        contourArray covered(5, 200);
        EXPECT_EQ(contourSweepOverlap(bar, square, c.d, count, regions, covered), 0) << c.barX << " " << c.d;
        EXPECT_EQ(covered.count, 0);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(bar.count(), 4) << "no split where nothing met";
    }
    contourList empty, square = contourTest::rectangle(0, 0, 1, 1);
    std::vector<contourList> regions;
    int count = 0;
    contourArray covered(5, 200);
    EXPECT_EQ(contourSweepOverlap(empty, square, 1.0, count, regions, covered), 0);
}

TEST(contourSweepOverlap, AFarAwayLeavesWhatAFailedDifferenceLeaves)
{
    // Every strip's union with the square succeeds and A minus it fails: the first failed
    // difference clears the regions and the count, whatever the caller handed in, as every one
    // after it would.
    contourList square = contourTest::rectangle(0, 0, 1, 1);
    contourList bar = contourTest::rectangle(30, -1, 30.2, 2);
    std::vector<contourList> regions(2);
    regions[0] = contourTest::rectangle(0, 0, 1, 1);
    int count = -7;
    contourArray covered(5, 200);
    EXPECT_EQ(contourSweepOverlap(bar, square, 0.5, count, regions, covered), 0);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(regions.empty());
    EXPECT_EQ(covered.count, 0);
    EXPECT_EQ(bar.count(), 4);
}

TEST(contourSweepOverlap, AAcrossBOutsideTheStripStillMeetsTheUnion)
{
    // The bar crosses the square's left side; the first strip, the right side moved right, meets
    // neither the bar nor its crossings, but their union still holds the side the bar crosses: A
    // minus it is the bar less its right half beside the square, and nothing of the bar lies in
    // the strip. Past that strip, the left side's would cut the bar in two.
    contourList square = contourTest::rectangle(0, 0, 1, 1);
    contourList bar = contourTest::rectangle(-0.1, -1, 0.1, 2);
    std::vector<contourList> regions;
    int count = 0;
    contourArray covered(5, 200);
    ASSERT_EQ(contourSweepOverlap(bar, square, 0.5, count, regions, covered), 1);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(contourTest::area(regions[0]), 0.6 - 0.1, 1e-12);
    EXPECT_EQ(covered.count, 0) << "the strip of the right side, not the left side's";
}

TEST(contourSweepOverlap, ALeadingSideCutByAIsSweptOutsideIt)
{
    // A bar with a tongue to the right between y = 0.4 and 0.6: the moved right side (x = 1.5)
    // runs through the tongue; its piece inside is dropped and the strip of the piece below it
    // covers the bar up to y = 0.4.
    contourList square = contourTest::rectangle(0, 0, 1, 1);
    contourList bar =
        contourTest::polygon({{1.2, -1}, {1.4, -1}, {1.4, 0.4}, {2, 0.4}, {2, 0.6}, {1.4, 0.6}, {1.4, 2}, {1.2, 2}});
    std::vector<contourList> regions;
    int count = 0;
    contourArray covered(5, 200);
    ASSERT_EQ(contourSweepOverlap(bar, square, 0.5, count, regions, covered), 1);
    ASSERT_EQ(covered.count, 1);
    EXPECT_NEAR(contourTest::area(*covered.at(0)), 0.2 * 0.4, 1e-12);
    EXPECT_GT(bar.count(), 8) << "A was split where the moved side met it";
}

TEST(contourSweepOverlap, AStaysAsLargeAsItsCrossingsMakeIt)
{
    // A sliver of an arc of radius 620 and its chord, and a B of 46 records, as the fuzzer found
    // them: A's arc is split where the moved entities cross it, at points the tolerances let lie
    // just outside its ends. A piece made up to such a point once ran the long way round the circle, and
    // every later moved entity crossed that circle: A grew to thousands of entities and the test
    // ran for minutes. Each split now adds at most the crossings themselves.
    std::ifstream in(std::string(TARNEX_TEST_DATA) + "/engine-geometry/sweep-arc-split-just-outside.bin",
                     std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::optional<engineFuzz::contourPair> input = engineFuzz::readContourPair(bytes.data(), bytes.size());
    ASSERT_TRUE(input);
    ASSERT_EQ(input->a.count(), 2);
    std::vector<contourList> regions;
    int count = 0;
    contourArray covered(10, 200);
    contourSweepOverlap(input->a, input->b, input->d, count, regions, covered);
    EXPECT_LT(input->a.count(), 200);
    for (const contourNode* n = input->a.head(); n; n = n->next()) {
        if (n->entity()->kind == entityArc) {
            EXPECT_LT(std::fabs(n->entity()->sweep()), 180.0);
        }
    }
}
