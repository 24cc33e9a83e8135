/*
 * Pins down the travel kernels, which work out how far one entity can slide along an axis before
 * it meets another. A kernel takes the moving entity, the fixed one and two slots, p for the
 * positive sense and n for the negative, and returns 1 when the pair limits the slide. The tables
 * feed such pairs through runCases, which starts both slots at unlimited, while the slot, hit and
 * tangent helpers are called directly. Distances are signed, and contacts closer than a small
 * slack are treated as touching, which is why several cases sit just inside or outside it.
 */
#include "engine/geometry/travel/segTravelKernels.h"

#include <gtest/gtest.h>

#include "tests/engine/geometry/travel/travelFixtures.h"

#include <cmath>

#include "tests/engine/support/entityBuilders.h"

using namespace zorafit;
using engineTest::arc;
using engineTest::circle;
using engineTest::line;
using travelTest::U;

namespace {

using kernelFn = int (*)(const profileEntity&, const profileEntity&, double&, double&, int);

// The moving entity m comes before the fixed entity f, and p before n, in the order the kernels
// take them. Swapping m and f would flip the signs of the expected distances.
struct kernelCase {
    const char* what;
    kernelFn kernel;
    profileEntity m;
    profileEntity f;
    int axis;
    int result;
    double p; // expected slots, starting from the unlimited values
    double n;
};

// The line kernels do not take an axis, so these adapters drop it to fit kernelFn; the X pair also
// binds the last argument, 0 for the normal and 1 for the mirrored layout.
int lineLineX0(const profileEntity& m, const profileEntity& f, double& p, double& n, int)
{
    return segTravelLineLineX(m, f, p, n, 0);
}

int lineLineX1(const profileEntity& m, const profileEntity& f, double& p, double& n, int)
{
    return segTravelLineLineX(m, f, p, n, 1);
}

int lineLineY(const profileEntity& m, const profileEntity& f, double& p, double& n, int)
{
    return segTravelLineLineY(m, f, p, n);
}

void runCases(const kernelCase* begin, const kernelCase* end)
{
    for (const kernelCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->what);
        // Slots are only narrowed from what they already hold, so each case has to start from the
        // unlimited values.
        double p = U;
        double n = -U;
        EXPECT_EQ(c->kernel(c->m, c->f, p, n, c->axis), c->result);
        EXPECT_NEAR(p, c->p, 1e-9);
        EXPECT_NEAR(n, c->n, 1e-9);
    }
}

} // namespace

TEST(TravelKernels, SlotOperations)
{
    double p = U, n = -U;
    segTravelKeepGap(p, n, 0, 5);
    segTravelKeepGap(p, n, 0, 7); // farther: kept nearest
    segTravelKeepGap(p, n, 0, -2);
    EXPECT_EQ(p, 5);
    EXPECT_EQ(n, -2);
    // A gap of 0.00005 is within the slack and lands in both slots, so n ends up slightly positive
    // instead of keeping -2.
    segTravelKeepGap(p, n, 0, 0.00005);
    EXPECT_EQ(p, 0.00005);
    EXPECT_EQ(n, 0.00005);

    p = U, n = -U;
    const double values[2] = {3, -4};
    EXPECT_EQ(segTravelKeepCount(p, n, 0, values, 0), 0);
    // A count of 3 is more than the two values present: the call reports 1 but leaves the slots
    // alone, as the unlimited p on the next line shows.
    EXPECT_EQ(segTravelKeepCount(p, n, 0, values, 3), 1);
    EXPECT_EQ(p, U);
    EXPECT_EQ(segTravelKeepCount(p, n, 0, values, 2), 1);
    EXPECT_EQ(p, 3);
    EXPECT_EQ(n, -4);

    segTravelSet(9, p, n); // overwrites, does not tighten
    EXPECT_EQ(p, 9);
    // A tiny distance is snapped to 0 and closes both senses, whereas the 9 before it reached only
    // p.
    segTravelSet(-0.00001, p, n);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(n, 0);

    p = U, n = -U;
    // The third argument picks the slot, 1 for p and 0 for n, and the sense of the comparison with
    // it. The pair 1 and 1.00001 therefore blocks nothing here but closes n further down, and the
    // other slot is left alone each time.
    EXPECT_EQ(segTravelBlockSide(1, 1.00001, 1, p, n), 0);
    EXPECT_EQ(p, U);
    EXPECT_EQ(segTravelBlockSide(2, 1, 1, p, n), 1);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(n, -U);
    EXPECT_EQ(segTravelBlockSide(1, 1.00001, 0, p, n), 1);
    EXPECT_EQ(n, 0);

    travelRange r{-1, 2, -3, 4};
    // Mirroring swaps the two slots of an axis and negates them: negX becomes -2 from the old posX
    // of 2, and posX becomes 1 from the old negX of -1.
    segTravelMirror(r);
    EXPECT_EQ(r.negX, -2);
    EXPECT_EQ(r.posX, 1);
    EXPECT_EQ(r.negY, -4);
    EXPECT_EQ(r.posY, 3);
}

TEST(TravelKernels, HitsAndRanges)
{
    double x = 0;
    EXPECT_EQ(segTravelHorizontalHitX({0, 5}, {2, 0}, {2, 10}, x), 1);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(segTravelHorizontalHitX({0, 5}, {0, 0}, {10, 10}, x), 1);
    EXPECT_DOUBLE_EQ(x, 5);
    // This segment rises by only 0.00005 and never gets near height 5, so there is no hit.
    EXPECT_EQ(segTravelHorizontalHitX({0, 5}, {0, 0}, {10, 0.00005}, x), 0);
    double y = 0;
    EXPECT_EQ(segTravelVerticalHitY({5, 0}, {0, 0}, {10, 20}, y), 1);
    EXPECT_DOUBLE_EQ(y, 10);
    // The slack at the ends takes in 0.00005 but not 0.0002, and the bounds may come in either
    // order.
    EXPECT_TRUE(segTravelInRange(1.00005, 0, 1));
    EXPECT_TRUE(segTravelInRange(0.5, 1, 0));
    EXPECT_FALSE(segTravelInRange(1.0002, 0, 1));
    EXPECT_EQ(segTravelAcrossStrictlyBetween({0, 1}, {0, 0}, {0, 2}, travelAxisX), 1);
    EXPECT_EQ(segTravelAcrossStrictlyBetween({0, 2}, {0, 0}, {0, 2}, travelAxisX), 0);
    // The x value 1 does lie between 0 and 2, so the 0 comes from the axis code 3, which is
    // neither axis.
    EXPECT_EQ(segTravelAcrossStrictlyBetween({1, 0}, {0, 0}, {2, 0}, 3), 0);
}

TEST(TravelKernels, LinePairs)
{
    // For an end resting on the fixed line, the side of the other end decides which sense is
    // blocked, measured against the line's extension. The line from (5, 0) to (0, 1) reaches x =
    // -2.5 at height 1.5, so the end at x = 1.5 is to its right and moving left is blocked,
    // although that end lies left of the contact. For lines lying along each other the drawing
    // direction matters: upwards closes only p and downwards both, and the mirrored layout
    // exchanges the two.
    const kernelCase cases[] = {
        {"parallel verticals, fixed on the right", lineLineX0, line(0, 0, 0, 10), line(5, 2, 5, 12), 1, 1, 5, -U},
        {"parallel verticals, fixed on the left", lineLineX0, line(0, 0, 0, 10), line(-5, 2, -5, 12), 1, 1, U, -5},
        {"an end on the fixed line, the other to its right", lineLineX0, line(0, 5, 3, 7), line(0, 0, 0, 10), 1, 1, U,
         0},
        {"an end on a fixed line rising to the left, the other above it: left enters it", lineLineX0,
         line(2.5, 0.5, 1.5, 1.5), line(5, 0, 0, 1), 1, 1, U, 0},
        {"the same line below the fixed one: right enters it", lineLineX0, line(2.5, 0.5, 3.5, -0.5), line(5, 0, 0, 1),
         1, 1, 0, -U},
        {"lying along it, upwards", lineLineX0, line(0, 0, 0, 10), line(0, -5, 0, 15), 1, 1, 0, -U},
        {"lying along it, downwards", lineLineX0, line(0, 10, 0, 0), line(0, -5, 0, 15), 1, 1, 0, 0},
        {"mirrored layout, upwards", lineLineX1, line(0, 0, 0, 10), line(0, -5, 0, 15), 1, 1, 0, 0},
        {"mirrored layout, downwards", lineLineX1, line(0, 10, 0, 0), line(0, -5, 0, 15), 1, 1, 0, -U},
        {"horizontals on one height along x", lineLineX0, line(0, 0, 10, 0), line(5, 0, 15, 0), 1, 0, U, -U},
        {"horizontals on one height along y", lineLineY, line(0, 0, 10, 0), line(5, 0, 15, 0), 2, 1, 0, 0},
        {"a near contact blocks both senses", lineLineX0, line(0, 0, 0, 10), line(0.00005, 2, 0.00005, 12), 1, 1,
         0.00005, 0.00005},
        {"a slanted fixed line ahead", lineLineX0, line(0, 0, 0, 4), line(4, 0, 8, 8), 1, 1, 4, -U},
        {"a line below", lineLineY, line(0, 10, 10, 10), line(2, 3, 8, 5), 2, 1, U, -5},
        {"across ranges apart", lineLineX0, line(0, 0, 0, 4), line(5, 6, 5, 9), 1, 0, U, -U},
    };
    runCases(std::begin(cases), std::end(cases));
}

TEST(TravelKernels, LineAgainstCircleAndArc)
{
    // Half the chord of the unit circle at height 0.5, as 0.5 * 0.5 + 0.75 = 1.
    const double h = std::sqrt(0.75);
    // The slanted line crosses height 0 at x = 6 and touches the unit circle once that crossing is
    // at sqrt(5) / 2, hence a travel of about -4.88. When the tangent point is outside the arc's
    // sweep, the arc's ends take over: the left half circle has them at x = 0, so the line at x =
    // 4 travels 4 and not 3.
    const kernelCase cases[] = {
        {"a vertical line right of a circle", segTravelLineCircle, line(4, -5, 4, 5), circle(0, 0, 1), 1, 1, U, -3},
        {"a vertical line left of a circle", segTravelLineCircle, line(-4, -5, -4, 5), circle(0, 0, 1), 1, 1, 3, -U},
        {"a slanted line", segTravelLineCircle, line(4, -4, 8, 4), circle(0, 0, 1), 1, 1, U, -(6 - std::sqrt(5.0) / 2)},
        {"a horizontal line passing the circle", segTravelLineCircle, line(-5, 2, 5, 2), circle(0, 0, 1), 1, 0, U, -U},
        {"a horizontal tangent", segTravelLineCircle, line(-5, 1, 5, 1), circle(0, 0, 1), 1, 0, U, -U},
        {"a horizontal line cutting the circle", segTravelLineCircle, line(-5, 0.5, 5, 0.5), circle(0, 0, 1), 1, 1,
         5 - h, -(5 - h)},
        {"an end inside the chord gets both crossings", segTravelLineCircle, line(0, 0.5, 5, 3), circle(0, 0, 1), 1, 1,
         h, -h},
        {"a horizontal line above, along y", segTravelLineCircle, line(-5, 4, 5, 4), circle(0, 0, 1), 2, 1, U, -3},
        {"a vertical line right of an arc", segTravelLineArc, line(4, -5, 4, 5), arc(0, 0, 1, -90, 180), 1, 1, U, -3},
        {"the tangent point outside the sweep: end points", segTravelLineArc, line(4, -5, 4, 5), arc(0, 0, 1, 90, 180),
         1, 1, U, -4},
        {"across ranges that only touch", segTravelLineArc, line(4, 1, 4, 5), arc(0, 0, 1, 0, 180), 1, 0, U, -U},
        // A line that already cuts the circle by less than the travel slack touches it there: it is
        // held at the touch, not let through to the arc's ends or past the circle.
        {"a line within the slack inside an arc's top", segTravelLineArc, line(-5, 0.99998, 5, 0.99998),
         arc(0, 0, 1, 30, 120), 2, 1, U, 0},
        {"a slanted line within the slack inside an arc's top", segTravelLineArc, line(-5, 0.99999, 5, 0.99997),
         arc(0, 0, 1, 30, 120), 2, 1, U, 0},
        {"a line within the slack inside a circle", segTravelLineCircle, line(-5, 0.99998, 5, 0.99998), circle(0, 0, 1),
         2, 1, U, 0},
    };
    runCases(std::begin(cases), std::end(cases));
}

TEST(TravelKernels, CirclesAndArcs)
{
    // The ends of an arc of radius 5 about (0, 2) from 250 to 290 degrees, and where a round hole
    // of radius 4.36 about the origin lies below and above them.
    const double endX = 5 * std::cos(250 * 3.141592653589793 / 180),
                 endY = 2 + 5 * std::sin(250 * 3.141592653589793 / 180);
    // Half the hole's chord at the x of the arc's ends, about 4.01.
    const double endInHole = std::sqrt(4.36 * 4.36 - endX * endX);
    // Circles meet where their centres are the radius sum apart, or the radius difference when one
    // is inside the other; with an across offset of 1 and a sum of 2, the centres stop sqrt(3)
    // apart along the axis. The flat arc shows why ends must be tested as well as the bulge: its
    // lowest point at -3 would allow 1.36 down to the hole's bottom at -4.36, but its ends at
    // about -2.70 reach the hole after 1.31. In the hole drawn as arcs only the lower half is
    // given, so the way up stays unlimited.
    const kernelCase cases[] = {
        {"circles apart along x", segTravelCircleCircle, circle(0, 0, 1), circle(5, 0, 1), 1, 1, 3, -U},
        {"circles apart, offset across", segTravelCircleCircle, circle(0, 0, 1), circle(5, 1, 1), 1, 1,
         5 - std::sqrt(3.0), -U},
        {"a circle inside a fixed circle", segTravelCircleCircle, circle(0, 0, 1), circle(0, 0, 3), 1, 1, 2, -2},
        {"touching outside along the axis", segTravelCircleCircle, circle(0, 0, 1), circle(2, 0, 1), 1, 1, 0, -U},
        {"touching straight across the axis", segTravelCircleCircle, circle(0, 0, 1), circle(0, 2, 1), 1, 0, U, -U},
        // Touching from inside: blocked towards the contact, free the other way to the opposite side.
        {"touching a larger circle from inside", segTravelCircleCircle, circle(0, 0, 1), circle(1, 0, 2), 1, 1, 2, 0},
        {"resting low right in a round hole", segTravelCircleCircle, circle(0.6, -0.8, 1), circle(0, 0, 2), 1, 1, 0,
         -1.2},
        {"resting low right in a round hole, along y", segTravelCircleCircle, circle(0.6, -0.8, 1), circle(0, 0, 2), 2,
         1, 1.6, 0},
        {"resting at the bottom of a round hole", segTravelCircleCircle, circle(0, -1, 1), circle(0, 0, 2), 1, 1, 0, 0},
        {"a ring resting on a disc in its hole", segTravelCircleCircle, circle(0, 0, 3), circle(2, 0, 1), 1, 1, 4, 0},
        {"an arc facing a circle", segTravelArcCircle, arc(0, 0, 1, -90, 180), circle(5, 0, 1), 1, 1, 3, -U},
        {"an arc turned away: end points", segTravelArcCircle, arc(0, 0, 1, 90, 180), circle(5, 0, 1), 1, 1, 5, -U},
        {"an arc inside a circle: its bulge meets it ahead, its ends behind", segTravelArcCircle,
         arc(0, 0, 1, -90, 180), circle(0, 0, 3), 1, 1, 2, -std::sqrt(8.0)},
        {"a flat arc in a round hole: its ends meet the hole first", segTravelArcCircle, arc(0, 2, 5, 250, 40),
         circle(0, 0, 4.36), 2, 1, endInHole - endY, -endInHole - endY},
        {"the same in a hole drawn as arcs", segTravelArcArc, arc(0, 2, 5, 250, 40), arc(0, 0, 4.36, 180, 180), 2, 1, U,
         -endInHole - endY},
        {"arcs facing each other", segTravelArcArc, arc(0, 0, 1, -90, 180), arc(5, 0, 1, 90, 180), 1, 1, 3, -U},
        {"arcs facing each other along y", segTravelArcArc, arc(0, 0, 1, 0, 180), arc(0, 5, 1, 180, 180), 2, 1, 3, -U},
        {"arcs turned away: end points", segTravelArcArc, arc(0, 0, 1, 90, 180), arc(5, 0, 1, -90, 180), 1, 1, 5, -U},
    };
    runCases(std::begin(cases), std::end(cases));
}

TEST(TravelKernels, TangentPositions)
{
    Dpoint2 positions[2];
    Dpoint2 contacts[2];
    // The offset of 1.99995 is just short of the radius sum 2, yet it counts as a graze and gives
    // no position.
    EXPECT_EQ(segTravelCircleTangentPositions({0, 0}, 1, {5, 1.99995}, 1, positions, contacts, 1, tangentOutside), 0);
    // The asserts on the count stop the test before it reads entries that were not filled. Of the
    // two outside positions, 3 and 7, only the near one is reported.
    ASSERT_EQ(segTravelCircleTangentPositions({0, 0}, 1, {5, 0}, 1, positions, contacts, 1, tangentOutside), 1);
    EXPECT_DOUBLE_EQ(positions[0].x, 3);
    EXPECT_DOUBLE_EQ(contacts[0].x, 4);
    ASSERT_EQ(segTravelCircleTangentPositions({0, 0}, 1, {0, 0}, 3, positions, contacts, 1, tangentInside), 2);
    EXPECT_DOUBLE_EQ(positions[0].x, 2);
    EXPECT_DOUBLE_EQ(positions[1].x, -2);
    EXPECT_NEAR(contacts[0].x, 3, 1e-12);
    EXPECT_NEAR(contacts[1].x, -3, 1e-12);
    // Circle 2 inside circle 1: the contacts lie on circle 1 at each position.
    ASSERT_EQ(segTravelCircleTangentPositions({0, 1}, 3, {0, 0}, 1, positions, contacts, 1, tangentInside), 2);
    // Radius difference 2 with an across offset of 1 leaves sqrt(4 - 1) along the axis. The
    // negative position comes first here, while the smaller circle inside the larger one above
    // gave 2 before -2.
    const double d = std::sqrt(3.0);
    EXPECT_DOUBLE_EQ(positions[0].x, -d);
    EXPECT_NEAR(std::hypot(contacts[0].x - positions[0].x, contacts[0].y - positions[0].y), 3, 1e-12);
    EXPECT_NEAR(std::hypot(contacts[0].x, contacts[0].y), 1, 1e-12);
    // Inside tangency along y needs the across offset strictly below the radius difference.
    EXPECT_EQ(segTravelCircleTangentPositions({2, 0}, 1, {0, 0}, 3, positions, contacts, 2, tangentInside), 0);
    // Along x the same offset, equal to the radius difference, is still accepted, so the two axes
    // differ at this limit.
    EXPECT_EQ(segTravelCircleTangentPositions({0, 2}, 1, {0, 0}, 3, positions, contacts, 1, tangentInside), 2);

    Dpoint2 ordered[2] = {{1, 0}, {-3, 0}};
    Dpoint2 touching[2] = {{10, 0}, {20, 0}};
    // Each contact must move together with its position, otherwise -3 would be paired with 10.
    EXPECT_EQ(segTravelOrderTangentPositions({0, 0}, ordered, touching, 1), 1);
    EXPECT_EQ(ordered[0].x, -3);
    EXPECT_EQ(touching[0].x, 20);
    EXPECT_EQ(segTravelCircleSpanInside({0, 0}, 1, {5, 0}, 3, 1), 1);
    // The span across the axis runs from 1.5 to 3.5 and so leaves the larger circle's -3 to 3.
    EXPECT_EQ(segTravelCircleSpanInside({0, 2.5}, 1, {5, 0}, 3, 1), 0);
}
