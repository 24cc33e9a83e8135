/*
 * Pins down how lines, rays, arcs and whole entities meet: how many points are found, in which
 * order, and what counts as touching, parallel or overlapping. The intersection calls fill an
 * array of two points and return the count, so a caller should read no more entries than that.
 * Overlap and nesting checks return codes instead. Shapes on one common line or circle get special
 * treatment, and separate functions report their shared stretch or nesting. Angles are in degrees
 * and sweeps are signed.
 */
#include "engine/geometry/primitives/geomIntersect.h"

#include "engine/geometry/primitives/geomPoint.h"

#include "tests/engine/support/entityBuilders.h"

#include <gtest/gtest.h>

using namespace zorafit;

namespace {
// A failure is reported at the lines of this helper, so what has to identify the case.
void expectPoint(const Dpoint2& got, double x, double y, const char* what, double tol = 1e-9)
{
    EXPECT_NEAR(got.x, x, tol) << what;
    EXPECT_NEAR(got.y, y, tol) << what;
}
} // namespace

TEST(geomIntersectLineCircle, TouchWithinCoincidenceAndOrderAlongTheLine)
{
    Dpoint2 out[2];
    // The reported point is the foot on the line, with y = 1.0000005, and not the circle's own top
    // point at y = 1; the 1e-9 tolerance tells them apart. At 2e-6 outside, the line misses.
    EXPECT_EQ(geomIntersectLineCircle({-5, 1.0000005}, 0, {0, 0}, 1, out), 1);
    expectPoint(out[0], 0, 1.0000005, "a line 0.5e-6 outside touches at the foot");
    EXPECT_EQ(geomIntersectLineCircle({-5, 1.000002}, 0, {0, 0}, 1, out), 0);
    // Both crossings lie ahead of the given point (-5, 0), and (-2, 0) is the nearer. The order
    // therefore goes by the direction seen from the foot, not by distance from the line's point.
    ASSERT_EQ(geomIntersectLineCircle({-5, 0}, 0, {0, 0}, 2, out), 2);
    expectPoint(out[0], 2, 0, "ahead along the direction first");
    expectPoint(out[1], -2, 0, "then behind");
}

TEST(geomIntersectCircles, TouchesAndCrossings)
{
    Dpoint2 out[2];
    ASSERT_EQ(geomIntersectCircles({0, 0}, 1, {2, 0}, 1, out), 1);
    expectPoint(out[0], 1, 0, "outer touch at the midpoint");
    // The centres are 5e-6 further apart than the radii add up to, which still passes as a touch;
    // 1e-4 does not.
    EXPECT_EQ(geomIntersectCircles({0, 0}, 1, {2.000005, 0}, 1, out), 1);
    EXPECT_EQ(geomIntersectCircles({0, 0}, 1, {2.0001, 0}, 1, out), 0);
    ASSERT_EQ(geomIntersectCircles({0, 0}, 1, {1.5, 0}, 1, out), 2);
    EXPECT_GT(out[0].y, 0.0) << "the left point seen from the first centre comes first";
    // Equal circles cross halfway between the centres, at x = 0.75, where y is plus or minus the
    // root of 1 - 0.75 squared, about 0.661.
    expectPoint(out[1], 0.75, -std::sqrt(1 - 0.5625), "right point");
    // The distance 2 equals the difference of the radii, 3 - 1, so the small circle touches the
    // large one from inside, on the side away from the large centre.
    ASSERT_EQ(geomIntersectCircles({0, 0}, 1, {2, 0}, 3, out), 1);
    expectPoint(out[0], -1, 0, "inner touch on the far side of the small circle");
    ASSERT_EQ(geomIntersectCircles({2, 0}, 3, {0, 0}, 1, out), 1);
    expectPoint(out[0], -1, 0, "the same with the circles exchanged");
    // Identical circles give the same 0 as circles that miss, so a caller who cares about the
    // difference has to test for it separately.
    EXPECT_EQ(geomIntersectCircles({0, 0}, 1, {0, 0}, 1, out), 0) << "identical circles";
    EXPECT_EQ(geomIntersectCircles({0, 0}, 3, {0, 0}, 1, out), 0) << "concentric circles";
}

TEST(geomNearTangentCrossings, CrossingsInsideTheTouchWindowsThatLieApart)
{
    Dpoint2 out[2];
    // Two offset arcs inside each other, 1.85e-6 short of touching: the kernel's touch window
    // takes them for touching (at a point off both arcs), yet they cross 0.0132 either side of it.
    Dpoint2 c1{-2.6707427024580097, -5.083616344681056}, c2{-3.624783496399151, -5.111212124951791};
    double r1 = 7.194589816278597, r2 = 6.24015184865887;
    EXPECT_EQ(geomIntersectCircles(c1, r1, c2, r2, out), 1);
    profileEntity first = engineTest::arc(c1.x, c1.y, r1, 170.6905829988769, 10.864210729290477);
    profileEntity second = engineTest::arc(c2.x, c2.y, r2, 181.53216802214865, 53.48682111637898);
    // The single touch point lies off both arcs, so the entity test drops it and reports no
    // meeting at all. That is the gap geomNearTangentCrossings fills.
    EXPECT_EQ(geomIntersectEntities(first, second, nullptr, out), 0);
    ASSERT_EQ(geomNearTangentCrossings(first, second, out), 1);
    // Being at the right distance from both centres to 1e-9 shows that this is a true crossing and
    // not the approximate touch point.
    EXPECT_NEAR(geomDistance(out[0], c1), r1, 1e-9);
    EXPECT_NEAR(geomDistance(out[0], c2), r2, 1e-9);
    expectPoint(out[0], -9.86269, -5.27842, "past the bridge from (-9.86268, -5.27883) to (-9.86270, -5.27806)", 1e-4);
    // A line 1.4e-7 inside an arc: the kernel sees one touch point, the two crossings lie 0.0012 apart.
    profileEntity bend = engineTest::arc(1.5899945977072205, 10.403901275402614, 1.3388945063961482, 265.52605255293724,
                                         -22.112138729123842);
    profileEntity edge = engineTest::line(0.9909785327953065, 9.2064797074839, -4.3960814179529, 11.905023581037346);
    ASSERT_EQ(geomNearTangentCrossings(bend, edge, out), 1);
    EXPECT_NEAR(geomDistance(out[0], {1.5899945977072205, 10.403901275402614}), 1.3388945063961482, 1e-9);
    // The x range is that of the edge's two ends, so the crossing found lies within the segment
    // and not on its extension.
    EXPECT_GT(out[0].x, -4.3960814179529);
    EXPECT_LT(out[0].x, 0.9909785327953065);
    // Tangent within rounding, inside, outside or to a line; circles that plainly cross or miss.
    EXPECT_EQ(geomNearTangentCrossings(engineTest::circle(0, 0, 3), engineTest::circle(2 + 1e-12, 0, 1), out), 0);
    EXPECT_EQ(geomNearTangentCrossings(engineTest::circle(0, 0, 10), engineTest::circle(20 - 1e-11, 0, 10), out), 0);
    EXPECT_EQ(geomNearTangentCrossings(engineTest::line(-5, 1 - 1e-13, 5, 1 - 1e-13), engineTest::circle(0, 0, 1), out),
              0);
    // Circles that cross plainly also give 0. A 0 here is no proof that the shapes are apart; the
    // ordinary intersection has to be asked as well.
    EXPECT_EQ(geomNearTangentCrossings(engineTest::circle(0, 0, 1), engineTest::circle(1.5, 0, 1), out), 0);
    EXPECT_EQ(geomNearTangentCrossings(engineTest::circle(0, 0, 1), engineTest::circle(3, 0, 1), out), 0);
    EXPECT_EQ(geomNearTangentCrossings(engineTest::line(0, 0, 1, 0), engineTest::line(0, 1, 1, 0), out), 0);
    // Circles 2e-6 into each other cross at two points 0.003 apart.
    ASSERT_EQ(geomNearTangentCrossings(engineTest::circle(0, 0, 1), engineTest::circle(2 - 2e-6, 0, 1), out), 2);
    EXPECT_GT(out[0].y, 0.0) << "left of the centre line first";
    // Half the centre distance is 1 - 1e-6, so each point lies sqrt(1 - (1 - 1e-6)^2), about
    // 0.0014, from the centre line, and the two are twice that apart.
    EXPECT_NEAR(out[0].y - out[1].y, 2 * std::sqrt(1 - std::pow(1 - 1e-6, 2)), 1e-9);
}

TEST(geomIntersectSegments, ParallelOnlyAtSharedEnds)
{
    Dpoint2 out[2];
    ASSERT_EQ(geomIntersectSegments({0, 0}, {2, 2}, {0, 2}, {2, 0}, out), 1);
    expectPoint(out[0], 1, 1, "crossing");
    // The carrier lines cross at (1, 1), but the first segment stops at 0.9.
    EXPECT_EQ(geomIntersectSegments({0, 0}, {0.9, 0.9}, {0, 2}, {2, 0}, out), 0)
        << "the lines cross beyond the segment";
    // Segments that share a stretch have no single meeting point, so they return 0 here. Segments
    // that merely join end to end return the joint.
    EXPECT_EQ(geomIntersectSegments({0, 0}, {10, 0}, {2, 0}, {5, 0}, out), 0) << "one lies on the other";
    EXPECT_EQ(geomIntersectSegments({0, 0}, {5, 0}, {3, 0}, {8, 0}, out), 0) << "partial overlap";
    ASSERT_EQ(geomIntersectSegments({0, 0}, {5, 0}, {5, 0}, {8, 0}, out), 1);
    expectPoint(out[0], 5, 0, "end to end");
}

TEST(geomIntersectArcs, OneCircleMeetsOnlyAtSharedEnds)
{
    Dpoint2 out[2];
    geomArc a{{0, 0}, 1, 0, 90};
    geomArc b{{0, 0}, 1, 90, 90};
    ASSERT_EQ(geomIntersectArcs(a, b, out), 1);
    expectPoint(out[0], 0, 1, "the shared end", 1e-12);
    // The 2 is not a number of points: the arcs have just the end (0, 1) in common.
    EXPECT_EQ(geomArcsSharedEnds(a, b, out), 2);
    geomArc half1{{0, 0}, 1, 0, 180};
    geomArc half2{{0, 0}, 1, 180, 180};
    EXPECT_EQ(geomIntersectArcs(half1, half2, out), 2) << "two halves share both ends";
    EXPECT_EQ(geomIntersectArcs(half1, half1, out), 0) << "the same arc has no single point";
    // This arc is the left half of its circle, from 90 to 270 degrees. The circles cross at x =
    // 0.5, y = plus or minus 0.866, and half1 covers just the upper of the two.
    geomArc crossing{{1, 0}, 1, 90, 180};
    ASSERT_EQ(geomIntersectArcs(half1, crossing, out), 1) << "only the upper circle point is on both arcs";
    expectPoint(out[0], 0.5, std::sqrt(0.75), "upper crossing");
}

TEST(geomArcsCoincide, NestingOfArcsOnOneCircle)
{
    struct row {
        geomArc a, b;
        int expected;
    };
    // The codes are 3 for the same arc, 2 for the second inside the first, 1 for the reverse and 0
    // for anything else. In the row through 360, the first arc runs from 300 to 420, that is 60
    // degrees, and holds the second, which runs from 350 to 370.
    const row rows[] = {
        {{{0, 0}, 1, 0, 90}, {{0, 0}, 1, 0, 90}, 3},
        {{{0, 0}, 1, 90, -90}, {{0, 0}, 1, 0, 90}, 3},    // clockwise form of the same arc
        {{{0, 0}, 1, 0, 90}, {{0, 0}, 1, 30, 30}, 2},     // second inside the first
        {{{0, 0}, 1, 30, 30}, {{0, 0}, 1, 0, 90}, 1},     // first inside the second
        {{{0, 0}, 1, 300, 120}, {{0, 0}, 1, 350, 20}, 2}, // range through 360
        {{{0, 0}, 1, 0, 90}, {{0, 0}, 1, 60, 60}, 0},     // partial
        {{{0, 0}, 1, 0, 90}, {{0, 0}, 1.1, 30, 30}, 0},   // other radius
    };
    for (const row& r : rows) EXPECT_EQ(geomArcsCoincide(r.a, r.b), r.expected) << r.b.start << " " << r.b.sweep;
}

TEST(geomSegmentOverlap, CommonStretchInRuleOrder)
{
    Dpoint2 out[2];
    ASSERT_EQ(geomSegmentOverlap({0, 0}, {10, 0}, {2, 0}, {4, 0}, out), geomOverlapFound);
    expectPoint(out[0], 2, 0, "contained start");
    expectPoint(out[1], 4, 0, "contained end");
    // The spans 0 to 5 and 3 to 8 share the part from the second segment's start to the first
    // one's end.
    ASSERT_EQ(geomSegmentOverlap({0, 0}, {5, 0}, {3, 0}, {8, 0}, out), geomOverlapFound);
    expectPoint(out[0], 3, 0, "b1");
    expectPoint(out[1], 5, 0, "a2");
    // geomOverlapFound does not promise any length: segments that touch at one end give two equal
    // points.
    ASSERT_EQ(geomSegmentOverlap({0, 0}, {5, 0}, {5, 0}, {8, 0}, out), geomOverlapFound);
    expectPoint(out[1], 5, 0, "touching ends give a zero stretch");
    EXPECT_EQ(geomSegmentOverlap({0, 0}, {5, 0}, {6, 0}, {8, 0}, out), geomOverlapNone);
}

TEST(geomArcArcOverlap, OnlyPartialOverlapsAreFound)
{
    Dpoint2 out[2];
    // An arc nested in the other gives no overlap here, unlike a contained segment above;
    // geomArcsCoincide is what reports nesting.
    EXPECT_EQ(geomArcArcOverlap({{0, 0}, 1, 0, 90}, {{0, 0}, 1, 30, 30}, out), geomOverlapNone);
    ASSERT_EQ(geomArcArcOverlap({{0, 0}, 1, 0, 90}, {{0, 0}, 1, 60, 60}, out), geomOverlapFound);
    expectPoint(out[0], 0.5, std::sqrt(0.75), "the 60-degree point");
    expectPoint(out[1], 0, 1, "the 90-degree point", 1e-12);
}

TEST(geomIntersectEntities, DispatchPickAndUnboundedEntities)
{
    using namespace engineTest;
    Dpoint2 out[2];
    Dpoint2 ref{3, 0};
    EXPECT_EQ(geomIntersectEntities(line(-5, 0, 5, 0), circle(0, 0, 2), nullptr, out), 2);
    // With a reference point, two crossings are cut down to one: (2, 0) is 1 away from it, (-2, 0)
    // is 5 away.
    ASSERT_EQ(geomIntersectEntities(circle(0, 0, 2), line(-5, 0, 5, 0), &ref, out), 1) << "exchanged kinds, picked";
    expectPoint(out[0], 2, 0, "the crossing nearer the reference");
    profileEntity shortLine = line(-1, 5, 1, 5);
    EXPECT_EQ(geomIntersectEntities(shortLine, line(3, 0, 3, 1), nullptr, out), 0);
    // The flag extends the line y = 5 past x = 1 to reach x = 3. The other entity stays bounded,
    // so the crossing must still lie within its own span from y = 0 to 10.
    shortLine.unbounded = 1;
    ASSERT_EQ(geomIntersectEntities(line(3, 0, 3, 10), shortLine, nullptr, out), 1) << "the unbounded one is a line";
    expectPoint(out[0], 3, 5, "on the extension");
    profileEntity quarter = arc(0, 0, 1, 0, 90);
    // The line y = -0.5 cuts the unit circle at 210 and 330 degrees, both outside the quarter from
    // 0 to 90.
    EXPECT_EQ(geomIntersectEntities(line(-2, -0.5, 2, -0.5), quarter, nullptr, out), 0);
    quarter.unbounded = 1;
    EXPECT_EQ(geomIntersectEntities(line(-2, -0.5, 2, -0.5), quarter, nullptr, out), 2)
        << "an unbounded arc is its circle";
    profileEntity other;
    EXPECT_EQ(geomIntersectEntities(other, quarter, nullptr, out), 0);
}

TEST(geomIntersectCircleEntity, ArcOnTheCircleIsReportedWithoutPoints)
{
    // The marker values show whether out was touched: on geomSameCircle it is left as it was, so
    // that code must be checked before any point is read.
    Dpoint2 out[2] = {{-7, -7}, {-7, -7}};
    EXPECT_EQ(geomIntersectCircleEntity({0, 0}, 1, engineTest::arc(0, 0, 1, 0, 90), nullptr, out), geomSameCircle);
    expectPoint(out[0], -7, -7, "nothing written");
    EXPECT_EQ(geomIntersectCircleEntity({1, 0}, 1, engineTest::arc(0, 0, 1, 0, 180), nullptr, out), 1);
}

TEST(geomRaysAndLines, PointsMustLieOnTheRays)
{
    Dpoint2 out[2];
    // The rays meet at (5, 0), ahead of both starts. Turning the first ray to 180 degrees puts
    // that point behind it.
    EXPECT_EQ(geomIntersectRays({0, 0}, 0, {5, -5}, 90, out), 1);
    EXPECT_EQ(geomIntersectRays({0, 0}, 180, {5, -5}, 90, out), 0);
    EXPECT_EQ(geomIntersectLines({0, 0}, 0, {0, 1}, 180, out), 0) << "parallel";
    EXPECT_EQ(geomIntersectRayEntity({0, 0}, 0, engineTest::circle(5, 0, 1), nullptr, out), 2);
    EXPECT_EQ(geomIntersectRayEntity({0, 0}, 180, engineTest::circle(5, 0, 1), nullptr, out), 0);
    EXPECT_EQ(geomSegmentOnRay({1, 0}, {2, 0}, {0, 0}, 0), 1);
}
