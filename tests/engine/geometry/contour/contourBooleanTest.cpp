/*
 * Tests intersection, difference and union of closed contours, together with the box waste, entity
 * list and shifting functions beside them. Shapes are built so that piece counts and areas can be
 * worked out by hand, and results are checked by those numbers and by each boundary running head
 * to tail. The operations answer 1 with regions filled in, or 0 when there is nothing to cut. A
 * union gives its outer boundary apart from its holes, and the outer area includes those holes.
 */
#include "engine/geometry/contour/contourBoolean.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "tests/engine/geometry/contour/contourFixtures.h"

#include <gtest/gtest.h>

using namespace zorafit;
using engineTest::line;

namespace {

// Adds up the areas of the first count regions and checks on the way that each one is closed. It
// goes by count and not by the vector's size, so count must not exceed that size.
double closedArea(std::vector<contourList>& regions, int count)
{
    double total = 0.0;
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(contourTest::closedHeadToTail(regions[static_cast<std::size_t>(i)])) << "region " << i;
        total += contourTest::area(regions[static_cast<std::size_t>(i)]);
    }
    return total;
}

} // namespace

// The squares share stretches of their top and bottom sides, so the cut has to deal with
// coincident sides as well as crossings.
TEST(contourBooleans, TwoSquaresOverlappingInAStrip)
{
    contourList a = contourTest::rectangle(0, 0, 1, 1);
    contourList b = contourTest::rectangle(0.5, 0, 1.5, 1);
    std::vector<contourList> regions;
    int count = 0;
    ASSERT_EQ(contourIntersect(a, b, regions, count), 1);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(closedArea(regions, count), 0.5, 1e-12);

    // Regions and count still hold the intersection here. The extent check tells the results
    // apart, since both have area 0.5: the difference ends at x = 0.5, the intersection at x = 1.
    ASSERT_EQ(contourDifference(a, b, regions, count), 1);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(closedArea(regions, count), 0.5, 1e-12);
    geomBox box;
    contourExtents(regions[0], box);
    EXPECT_NEAR(box.xmax, 0.5, 1e-12);

    contourList outer;
    std::vector<contourList> holes;
    // Starts at a wrong value so that the 0 expected below must have been written by the call.
    int holeCount = 9;
    ASSERT_EQ(contourUnion(a, b, outer, holes, holeCount), 1);
    EXPECT_EQ(holeCount, 0);
    EXPECT_NEAR(contourTest::area(outer), 1.5, 1e-12);
    EXPECT_EQ(a.count(), 4) << "A is not changed";
    EXPECT_EQ(b.count(), 4) << "B is not changed";
}

TEST(contourBooleans, ABarCutByAComb)
{
    // Three teeth run through the bar from below it to above it: the bar is cut twelve times and
    // split into more pieces for its size than the comb, so the comb's pieces are kept or dropped
    // first; the bar's must still be.
    contourList bar = contourTest::rectangle(0, 0, 10, 1);
    contourList comb = contourTest::polygon({{0.5, -1},
                                             {9.5, -1},
                                             {9.5, 2},
                                             {8.5, 2},
                                             {8.5, -0.5},
                                             {5.5, -0.5},
                                             {5.5, 2},
                                             {4.5, 2},
                                             {4.5, -0.5},
                                             {1.5, -0.5},
                                             {1.5, 2},
                                             {0.5, 2}});
    std::vector<contourList> regions;
    int count = 0;
    ASSERT_EQ(contourIntersect(bar, comb, regions, count), 1);
    ASSERT_EQ(count, 3) << "the teeth within the bar";
    EXPECT_NEAR(closedArea(regions, count), 3.0, 1e-12);
    ASSERT_EQ(contourDifference(bar, comb, regions, count), 1);
    ASSERT_EQ(count, 4) << "the bar beside and between the teeth";
    // The four pieces are 0.5, 3, 3 and 0.5 wide and 1 high, which makes 7: the bar's 10 less the
    // 3 under the teeth.
    EXPECT_NEAR(closedArea(regions, count), 7.0, 1e-12);
    contourList outer;
    std::vector<contourList> holes;
    int holeCount = 0;
    ASSERT_EQ(contourUnion(bar, comb, outer, holes, holeCount), 1);
    ASSERT_EQ(holeCount, 2) << "between the comb's back and the bar";
    EXPECT_NEAR(closedArea(holes, holeCount), 2 * 3 * 0.5, 1e-12);
    // The comb's back is 4.5, the teeth above it 7.5 and the bar 10; less the shared 3 and plus
    // the two holes' 3, that makes 22.
    EXPECT_NEAR(contourTest::area(outer), 9 * 0.5 + 3 * 2.5 + 10 - 3 + 2 * 3 * 0.5, 1e-12) << "holes and all";
}

TEST(contourBooleans, ALongBarCutByAComb)
{
    // Ten teeth: the bar and the comb are cut into more pieces than the tracing searches in place,
    // and the tracing finds each next piece again and again.
    const int teeth = 10;
    // The outline runs counter-clockwise: along the back from left to right, then over the teeth
    // from right to left. Tooth k spans x from 2k + 0.5 to 2k + 1.5.
    std::vector<Dpoint2> outline{{0.5, -1}, {2.0 * teeth - 0.5, -1}};
    for (int k = teeth - 1; k >= 0; --k) {
        const double x = 2.0 * k;
        outline.push_back({x + 1.5, 2});
        outline.push_back({x + 0.5, 2});
        // The gap to the left of a tooth is added only when another tooth follows. After tooth 0
        // the outline closes from (0.5, 2) straight down to its first point.
        if (k > 0) {
            outline.push_back({x + 0.5, -0.5});
            outline.push_back({x - 0.5, -0.5});
        }
    }
    const contourList comb = contourTest::polygon(outline);
    const contourList bar = contourTest::rectangle(0, 0, 2.0 * teeth, 1);
    std::vector<contourList> regions;
    int count = 0;
    ASSERT_EQ(contourIntersect(bar, comb, regions, count), 1);
    ASSERT_EQ(count, teeth) << "the teeth within the bar";
    EXPECT_NEAR(closedArea(regions, count), teeth * 1.0, 1e-12);
    ASSERT_EQ(contourDifference(bar, comb, regions, count), 1);
    ASSERT_EQ(count, teeth + 1) << "the bar beside and between the teeth";
    // The bar is 20 long and half of it lies under teeth. What remains is nine pieces of width 1
    // and two end pieces of width 0.5, so 10 again.
    EXPECT_NEAR(closedArea(regions, count), teeth * 1.0, 1e-12);
    contourList outer;
    std::vector<contourList> holes;
    int holeCount = 0;
    ASSERT_EQ(contourUnion(bar, comb, outer, holes, holeCount), 1);
    ASSERT_EQ(holeCount, teeth - 1) << "between the comb's back and the bar";
    // Each gap between neighbouring teeth is 1 wide and reaches from y = -0.5 up to the bar at 0,
    // so the nine holes make 4.5.
    EXPECT_NEAR(closedArea(holes, holeCount), (teeth - 1) * 0.5, 1e-12);
    EXPECT_TRUE(contourTest::closedHeadToTail(outer));
}

// Containment counts as not crossing: the inner square gives 0 just like the one apart and the
// empty one, even though its intersection with A is not empty. A caller that gets 0 has to find
// out for itself which case it has.
TEST(contourBooleans, ContoursThatDoNotCross)
{
    contourList a = contourTest::rectangle(0, 0, 1, 1);
    contourList apart = contourTest::rectangle(3, 0, 4, 1);
    contourList inner = contourTest::rectangle(0.25, 0.25, 0.75, 0.75);
    contourList empty;
    for (const contourList* b : {&apart, &inner, &empty}) {
        std::vector<contourList> regions;
        int count = 0;
        EXPECT_EQ(contourIntersect(a, *b, regions, count), 0);
        EXPECT_EQ(contourDifference(a, *b, regions, count), 0);
        contourList outer;
        std::vector<contourList> holes;
        EXPECT_EQ(contourUnion(a, *b, outer, holes, count), 0);
        EXPECT_EQ(count, 0);
    }
}

TEST(contourBooleans, AContourWithItsOwnRecords)
{
    // B of A's records answers as B of A's geometry alone: A's other machining values lead it
    // through the splits and filters of two different contours.
    struct row {
        // Names the row in failure messages.
        const char* what;
        contourList a;
        // The expected return values of the three operations for A against an equal copy of
        // itself.
        int intersect, difference, unite;
    };
    // Rows 1 to 3 start empty and are filled by chain below, by index, so the order of the rows
    // matters.
    row rows[] = {
        {"a square, every side shared", contourTest::rectangle(0, 0, 1, 1), 0, 0, 0},
        {"a bow tie of arcs, crossing itself", contourList(), 0, 0, 0},
        {"a sliver crossing itself", contourList(), 0, 0, 0},
        {"a lens with a spike out and back, every piece shared", contourList(), 0, 0, 0},
    };
    // The closed chain through the points, each to the next by a line or by an arc of that sweep.
    struct vertex {
        // The sweep, in degrees, belongs to the side that leaves this point; 0 means a straight
        // line. A positive sweep turns counter-clockwise.
        double x, y, sweep;
    };
    auto chain = [](contourList& out, std::initializer_list<vertex> points) {
        const std::vector<vertex> v(points);
        for (std::size_t i = 0; i < v.size(); ++i) {
            // The remainder makes the last point lead back to the first, which closes the chain.
            const vertex& to = v[(i + 1) % v.size()];
            const Dpoint2 p{v[i].x, v[i].y}, q{to.x, to.y};
            const double chord = geomDistance(p, q);
            // The length test also keeps a chord of zero length away from the divisions below.
            if (v[i].sweep == 0.0 || chord <= 1e-3) {
                contourTest::add(out, line(p.x, p.y, q.x, q.y));
                continue;
            }
            // The centre lies on the chord's perpendicular bisector, at half the chord over the
            // tangent of half the sweep; pi / 360 halves the angle and turns it into radians. From
            // (0, 0) to (2, 2) with sweep 10, h is about 16.16 and the centre is about (-10.43,
            // 12.43), to the left of the direction of travel. A negative sweep puts it on the
            // right.
            const double h = chord / 2.0 / std::tan(std::fabs(v[i].sweep) * std::numbers::pi / 360.0);
            const double nx = -(q.y - p.y) / chord, ny = (q.x - p.x) / chord, sign = v[i].sweep > 0 ? 1.0 : -1.0;
            const Dpoint2 c{(p.x + q.x) / 2 + sign * h * nx, (p.y + q.y) / 2 + sign * h * ny};
            contourTest::add(out, engineTest::arc(c.x, c.y, geomDistance(p, c), geomLineAngle(c, p), v[i].sweep));
        }
    };
    // Two of the sides run along the diagonals of the square, so they cross near its middle.
    chain(rows[1].a, {{0, 0, 10}, {2, 2, 10}, {2, 0, 10}, {0, 2, 10}});
    // The first and last sides form the spike, between (0, 0.091) and (0, 0); the arc and the line
    // back along its chord form the lens.
    chain(rows[3].a, {{0, 0.091, 0}, {0, 0, -36}, {13.824, 0, 0}, {0, 0, 0}});
    chain(rows[2].a, {{0.206, 12.544, 0}, {0, 0, 0}, {0, 0.002, 6}, {-24.575, -0.241, -1.5}, {-0.001, 0, 0}});
    for (row& r : rows) {
        const contourList twin = r.a.copy();
        contourList other = r.a.copy();
        // Only this copy is altered, and only in a value that is not geometry. The twin keeps A's
        // records exactly, so the two runs differ in nothing else.
        for (contourNode* n = other.head(); n; n = n->next()) n->entity()->dwellFlag = 1;
        // Slots 0, 1 and 2 hold the regions of the intersection, the regions of the difference and
        // the holes of the union; the outer boundary of the union is kept separately.
        struct answers {
            int intersect = 0, difference = 0, unite = 0;
            std::vector<contourList> regions[3];
            int counts[3] = {0, 0, 0};
            contourList outer;
        };
        auto run = [&](const contourList& b, answers& got) {
            got.intersect = contourIntersect(r.a, b, got.regions[0], got.counts[0]);
            got.difference = contourDifference(r.a, b, got.regions[1], got.counts[1]);
            got.unite = contourUnion(r.a, b, got.outer, got.regions[2], got.counts[2]);
        };
        // Both start empty, so nothing from an earlier row can make the two sets of answers agree.
        answers same, flagged;
        run(twin, same);
        run(other, flagged);
        EXPECT_EQ(same.intersect, r.intersect) << r.what;
        EXPECT_EQ(same.difference, r.difference) << r.what;
        EXPECT_EQ(same.unite, r.unite) << r.what;
        EXPECT_EQ(flagged.intersect, same.intersect) << r.what;
        EXPECT_EQ(flagged.difference, same.difference) << r.what;
        EXPECT_EQ(flagged.unite, same.unite) << r.what;
        EXPECT_TRUE(contourTest::sameRecords(flagged.outer, same.outer)) << r.what;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(flagged.counts[k], same.counts[k]) << r.what << ", operation " << k;
            // Guards the indexing below. The vectors are compared over their full size, so entries
            // beyond the reported count have to match too.
            ASSERT_EQ(flagged.regions[k].size(), same.regions[k].size()) << r.what << ", operation " << k;
            for (std::size_t i = 0; i < same.regions[k].size(); ++i)
                EXPECT_TRUE(contourTest::sameRecords(flagged.regions[k][i], same.regions[k][i]))
                    << r.what << ", operation " << k << ", region " << i;
        }
    }
}

TEST(contourUnion, UWithABarEnclosesOneHole)
{
    contourList u = contourTest::polygon({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
    contourList bar = contourTest::rectangle(-0.5, 2.5, 3.5, 3.5);
    contourList outer;
    std::vector<contourList> holes;
    int holeCount = 0;
    ASSERT_EQ(contourUnion(u, bar, outer, holes, holeCount), 1);
    ASSERT_EQ(holeCount, 1);
    EXPECT_NEAR(contourTest::area(holes[0]), 1.5, 1e-12) << "the opening (1,1)-(2,2.5), turned counter-clockwise";
    // The U is 9 less its opening of 2, so 7. The bar adds 4, of which the two legs already cover
    // 0.5 each, and the enclosed opening of 1 by 1.5 is counted in: 11.5.
    EXPECT_NEAR(contourTest::area(outer), 7.0 + 4.0 - 1.0 + 1.5, 1e-12) << "U, bar, their overlap, the hole";
    EXPECT_TRUE(contourTest::closedHeadToTail(outer));
    EXPECT_TRUE(contourTest::closedHeadToTail(holes[0]));
}

TEST(contourBoxWasteRegions, LShapeLeavesTheMissingQuarter)
{
    auto l = contourTest::polygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}).toEntityList();
    std::vector<std::unique_ptr<profileEntityList>> waste;
    int count = 0;
    // The box has area 4 and the L has area 3, so one square of area 1 is left.
    ASSERT_EQ(contourBoxWasteRegions({0, 0, 2, 2}, *l, waste, count), 1);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(waste[0]->count, 4);
    EXPECT_NEAR(geomProfileArea(*waste[0], 1), 1.0, 1e-12);
    // Traced along the box's right and top halves, then back along the profile's inner sides.
    EXPECT_TRUE(contourPointsEqual(waste[0]->at(0)->lineStart(), {2, 1}));
    EXPECT_TRUE(contourPointsEqual(waste[0]->at(2)->lineStart(), {1, 2}));

    auto rect = contourTest::rectangle(0, 0, 3, 2).toEntityList();
    EXPECT_EQ(contourBoxWasteRegions({0, 0, 3, 2}, *rect, waste, count), 0) << "the profile fills its box";
    // An empty profile gives 0 as well; the box is not returned as one whole piece of waste.
    profileEntityList empty(100, 15000);
    EXPECT_EQ(contourBoxWasteRegions({0, 0, 3, 2}, empty, waste, count), 0);
}

TEST(contourIntersectEntityLists, WrapsTheContourIntersection)
{
    auto a = contourTest::rectangle(0, 0, 2, 2).toEntityList();
    auto b = contourTest::rectangle(1, 1, 3, 3).toEntityList();
    std::vector<std::unique_ptr<profileEntityList>> out;
    int count = 0;
    // The squares overlap from (1, 1) to (2, 2), which is the area of 1 expected below.
    ASSERT_EQ(contourIntersectEntityLists(*a, *b, out, count), 1);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(geomProfileArea(*out[0], 1), 1.0, 1e-12);
}

TEST(contourShiftedToOrigin, MovesACopy)
{
    contourList square = contourTest::rectangle(5, 5, 6, 6);
    // The given point becomes the origin, so (5, 5) moves to (0, 0) and (6, 6) to (1, 1). The last
    // check reads the source again to show that it stayed where it was.
    auto moved = contourShiftedToOrigin(square, {5, 5});
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(contourTest::samePoints(contourTest::starts(*moved), {{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_TRUE(contourPointsEqual(geomEntityStart(*square.entityAt(0)), {5, 5}));
}
