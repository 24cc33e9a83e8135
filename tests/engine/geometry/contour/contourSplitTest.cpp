#include "engine/geometry/contour/contourSplit.h"

#include "tests/engine/geometry/contour/contourFixtures.h"

#include <gtest/gtest.h>

using namespace zorafit;
using engineTest::arc;
using engineTest::circle;
using engineTest::line;

TEST(contourSplitEntity, EndsAndNearPointsGiveNoPiece)
{
    struct splitCase {
        const char* name;
        profileEntity e;
        std::vector<Dpoint2> points;
        int result;
        int pieces;
    };
    const splitCase cases[] = {
        {"line at its start", line(0, 0, 10, 0), {{0, 0}}, 0, 0},
        {"line at its end", line(0, 0, 10, 0), {{10, 0}}, 0, 0},
        {"line at both ends", line(0, 0, 10, 0), {{0, 0}, {10, 0}}, 1, 1},
        {"line inside", line(0, 0, 10, 0), {{4, 0}}, 1, 2},
        {"two points 1e-7 apart", line(0, 0, 10, 0), {{4, 0}, {4 + 1e-7, 0}}, 1, 2},
        {"arc at its ends", arc(0, 0, 1, 0, 90), {{1, 0}, {0, 1}}, 0, 0},
        {"arc at its ends reversed", arc(0, 0, 1, 0, 90), {{0, 1}, {1, 0}}, 0, 0},
        {"circle at one point", circle(0, 0, 1), {{1, 0}}, 0, 0},
        {"circle at two points", circle(0, 0, 1), {{1, 0}, {0, 1}}, 1, 2},
        {"no points", line(0, 0, 1, 0), {}, 0, 0},
    };
    for (const splitCase& c : cases) {
        contourList out;
        EXPECT_EQ(contourSplitEntity(c.e, c.points.empty() ? nullptr : c.points.data(),
                                     static_cast<int>(c.points.size()), out),
                  c.result)
            << c.name;
        EXPECT_EQ(out.count(), c.pieces) << c.name;
    }
    contourList quarters;
    const Dpoint2 p[2] = {{1, 0}, {0, 1}};
    contourSplitEntity(circle(0, 0, 1), p, 2, quarters);
    ASSERT_EQ(quarters.count(), 2);
    EXPECT_NEAR(quarters.entityAt(0)->startAngle(), 0.0, 1e-9);
    EXPECT_NEAR(quarters.entityAt(0)->sweep(), 90.0, 1e-9);
    EXPECT_NEAR(quarters.entityAt(1)->startAngle(), 90.0, 1e-9);
    EXPECT_NEAR(quarters.entityAt(1)->sweep(), 270.0, 1e-9);
}

TEST(contourSplitEntity, ClockwiseArcPiecesKeepTheirSense)
{
    const Dpoint2 p[1] = {{0, -1}};
    contourList out;
    ASSERT_EQ(contourSplitEntity(arc(0, 0, 1, 90, -270), p, 1, out), 1);
    ASSERT_EQ(out.count(), 2);
    EXPECT_LT(out.entityAt(0)->sweep(), 0.0);
    EXPECT_LT(out.entityAt(1)->sweep(), 0.0);
    EXPECT_NEAR(out.entityAt(0)->sweep() + out.entityAt(1)->sweep(), -270.0, 1e-9);
    EXPECT_TRUE(contourPointsEqual(geomEntityEnd(*out.entityAt(0)), geomEntityStart(*out.entityAt(1))));
}

TEST(contourEntityOverlap, CommonStretchesOnly)
{
    Dpoint2 out[2];
    EXPECT_EQ(contourEntityOverlap(line(0, 0, 4, 0), line(2, 0, 6, 0), out), 1);
    EXPECT_TRUE((contourPointsEqual(out[0], {2, 0}) && contourPointsEqual(out[1], {4, 0})) ||
                (contourPointsEqual(out[0], {4, 0}) && contourPointsEqual(out[1], {2, 0})));
    EXPECT_EQ(contourEntityOverlap(line(0, 0, 4, 0), line(4, 0, 6, 0), out), 0) << "end to end";
    EXPECT_EQ(contourEntityOverlap(circle(0, 0, 1), arc(0, 0, 1.00001, 0, 90), out), 0);
    EXPECT_EQ(contourEntityOverlap(arc(0, 0, 1, 0, 90), arc(0, 0, 1, 60, 60), out), 1);
    EXPECT_EQ(contourEntityOverlap(arc(0, 0, 1, 0, 90), arc(0, 0, 1, 30, 30), out), 0) << "one wholly inside the other";
    EXPECT_EQ(contourEntityOverlap(line(0, 0, 1, 0), arc(0, 0, 1, 0, 90), out), 0);
}

TEST(contourSplitAtCrossings, SharedEdgeStretchAndApartBoxes)
{
    for (int inPlace : {0, 1}) {
        contourList a = contourTest::rectangle(0, 0, 2, 2);
        contourList b = contourTest::rectangle(1, 0, 3, 1);
        int overlap = 0;
        int n = inPlace ? contourSplitAtCrossingsInPlace(a, b, overlap) : contourSplitAtCrossings(a, b, overlap);
        EXPECT_GE(n, 2);
        EXPECT_EQ(overlap, 1) << "the bottom sides share (1,0)-(2,0)";
        // Bottom split at (1,0), right side at (2,1): six entities, still closed.
        EXPECT_EQ(a.count(), 6) << inPlace;
        EXPECT_TRUE(contourTest::closedHeadToTail(a));
        EXPECT_NEAR(contourTest::area(a), 4.0, 1e-12);

        contourList far = contourTest::rectangle(10, 10, 11, 11);
        overlap = 0;
        n = inPlace ? contourSplitAtCrossingsInPlace(a, far, overlap) : contourSplitAtCrossings(a, far, overlap);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(overlap, 0);
        EXPECT_EQ(a.count(), 6);
    }
}

TEST(contourSplitWithCutter, CutterThroughAVertex)
{
    contourList square = contourTest::rectangle(0, 0, 2, 2);
    contourList pieces;
    int overlap = 0;
    // The diagonal through (0,0) and (2,2): both vertices are gathered twice, once per entity.
    int n = contourSplitWithCutter(square, line(-1, -1, 3, 3), pieces, overlap);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(square.count(), 4) << "the entities are not split at their own ends";
    EXPECT_EQ(pieces.count(), 3) << "before, inside and after the square; the zero-length pieces dropped";
    EXPECT_EQ(square.next(), square.entityAt(0)) << "the cursor is left rewound";

    contourList untouched = contourTest::rectangle(0, 0, 2, 2);
    contourList none;
    EXPECT_EQ(contourSplitWithCutter(untouched, line(5, 5, 6, 6), none, overlap), 0);
    EXPECT_EQ(none.count(), 0);
}
