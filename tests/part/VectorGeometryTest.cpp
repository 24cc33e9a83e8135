/*
 * Checks the geometry of path elements: sweep, length, tangents, splitting, crossing, intersection
 * and offsetting, and the float box they use. An element carries its end point and, for an arc,
 * its centre; where a calculation needs the start point, the caller passes it as separate
 * coordinates. ArcTo and ArcOfSweep build the arcs, and expected results are worked out by hand
 * from simple shapes, often the unit circle. Angles passed to the elements are in radians.
 */
#include "part/VectorGeometry.h"

#include "FakeServices.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

CVector ArcTo(uint8_t g, float x, float y, float cx, float cy)
{
    // The two-coordinate constructor makes a line, so the kind has to be overwritten. No radius is
    // given, as it follows from the centre and a point on the arc.
    CVector v(x, y);
    v.G = g;
    v.CX = cx;
    v.CY = cy;
    return v;
}

// End point of an arc of radius r about the origin, from angle 0 by `degrees` in the travel direction.
CVector ArcOfSweep(uint8_t g, float r, double degrees)
{
    // Clockwise travel mirrors the end point: 90 degrees at radius 2 ends at (0, 2)
    // counter-clockwise and at (0, -2) clockwise.
    const double a = (g == kClockwiseArc ? -degrees : degrees) * M_PI / 180;
    return ArcTo(g, float(r * std::cos(a)), float(r * std::sin(a)), 0, 0);
}

TEST(VectorSweep, ClosedArcSweepsDependOnTheDirection)
{
    const CVector ccw = ArcTo(kCounterClockwiseArc, 2, 0, 0, 0);
    const CVector cw = ArcTo(kClockwiseArc, 2, 0, 0, 0);
    // Start and end coincide, so the angles alone cannot tell a full turn from none; the direction
    // decides.
    EXPECT_FLOAT_EQ(ccw.Sweep(2, 0), 6.28318f);
    EXPECT_FLOAT_EQ(cw.Sweep(2, 0), 0.0f);
    EXPECT_EQ(CVector(3, 4).Sweep(0, 0), 0.0f);
    // 9 lies outside a full turn, so a start angle that was not written would be noticed.
    float start = 9;
    ccw.Sweep(0, 2, &start);
    EXPECT_NEAR(start, M_PI / 2, 1e-6);
}

TEST(VectorLength, ArcLengthIsRadiusTimesSweepUpToAFullCircle)
{
    // Every sweep up to a full turn, both directions: no cut-off for long arcs.
    for (const uint8_t g : {kClockwiseArc, kCounterClockwiseArc})
        for (const double deg : {10.0, 90.0, 180.0, 290.0, 294.5, 300.0, 350.0, 359.0}) {
            const CVector v = ArcOfSweep(g, 1.5f, deg);
            EXPECT_NEAR(v.Length(1.5f, 0, false), 1.5 * deg * M_PI / 180, 2e-4) << int(g) << " " << deg;
        }
    // A closed circle: counter-clockwise it is a full turn already, clockwise only with the flag.
    const CVector ccw = ArcTo(kCounterClockwiseArc, 1, 0, 0, 0);
    const CVector cw = ArcTo(kClockwiseArc, 1, 0, 0, 0);
    EXPECT_FLOAT_EQ(ccw.Length(1, 0, false), 6.28318f);
    EXPECT_FLOAT_EQ(ccw.Length(1, 0, true), 6.28318f);
    EXPECT_FLOAT_EQ(cw.Length(1, 0, false), 0.0f);
    EXPECT_FLOAT_EQ(cw.Length(1, 0, true), 6.28318f);
    // A line ignores the full-circle flag and gives the plain distance, here of a 3-4-5 triangle.
    EXPECT_FLOAT_EQ(CVector(3, 4).Length(0, 0, false), 5.0f);
}

TEST(VectorTangentAngle, ArcsTurnAQuarterFromTheRadius)
{
    float a1 = 0, a2 = 0;
    // The radius points at 0 degrees at the start and 90 at the end; counter-clockwise travel adds
    // a quarter turn to both, giving 90 and 180.
    ArcTo(kCounterClockwiseArc, 0, 1, 0, 0).TangentAngle(1, 0, a1, a2);
    EXPECT_NEAR(a1, M_PI / 2, 1e-5);
    EXPECT_NEAR(a2, M_PI, 1e-5);
    ArcTo(kClockwiseArc, 0, -1, 0, 0).TangentAngle(1, 0, a1, a2);
    EXPECT_NEAR(a1, -M_PI / 2, 1e-5);
    // The clockwise result is not wrapped into a positive range: -90 less a quarter turn is
    // expected as -180, not 180.
    EXPECT_NEAR(a2, -M_PI, 1e-5);
    CVector(1, 1).TangentAngle(0, 0, a1, a2);
    EXPECT_NEAR(a1, M_PI / 4, 1e-6);
    EXPECT_EQ(a1, a2);
}

TEST(VectorArcExtents, AddsOnlyOneQuadrantPoint)
{
    // From 45 to 200 degrees counter-clockwise: only the top point, not the left one.
    const double s = 45 * M_PI / 180, e = 200 * M_PI / 180;
    const CVector v = ArcTo(kCounterClockwiseArc, float(std::cos(e)), float(std::sin(e)), 0, 0);
    CFloatBox box;
    EXPECT_NEAR(v.ArcExtents(float(std::cos(s)), float(std::sin(s)), box), 1.0, 1e-6);
    EXPECT_NEAR(box.MaxY, 1.0, 1e-6);
    EXPECT_NEAR(box.MinX, std::cos(e), 1e-6);
    EXPECT_GT(box.MinX, -1.0f);
}

TEST(VectorPieces, MidpointTangentSegmentAndRotation)
{
    float x = 0, y = 0;
    ArcTo(kCounterClockwiseArc, -1, 0, 0, 0).Midpoint(1, 0, x, y);
    EXPECT_NEAR(x, 0, 1e-5);
    EXPECT_NEAR(y, 1, 1e-5);
    // Both half circles have the same end points, so the direction alone decides whether the
    // middle lies above or below.
    ArcTo(kClockwiseArc, -1, 0, 0, 0).Midpoint(1, 0, x, y);
    EXPECT_NEAR(y, -1, 1e-5);

    CVector piece;
    // Set beforehand to show that building a piece clears the options left from earlier use.
    piece.Opts = VectorFlag::ExactStop;
    // The first argument is a distance along the element: pi/2 at radius 1 is a quarter turn, from
    // (1, 0) to (0, 1).
    piece.MakeTangentSegment(float(M_PI / 2), ArcTo(kCounterClockwiseArc, -1, 0, 0, 0), 1, 0);
    EXPECT_EQ(piece.G, kCounterClockwiseArc);
    EXPECT_EQ(piece.Opts, 0);
    EXPECT_NEAR(piece.X, 0, 1e-5);
    EXPECT_NEAR(piece.Y, 1, 1e-5);
    // The piece was an arc until now, so its kind must be replaced as well. Two units from (1, 0)
    // towards (10, 0) end at x = 3.
    piece.MakeTangentSegment(2, CVector(10, 0), 1, 0);
    EXPECT_NEAR(piece.X, 3, 1e-6);
    EXPECT_EQ(piece.G, kLineElement);

    CVector arc = ArcTo(kClockwiseArc, 2, 0, 1, 0);
    // A quarter turn about the origin takes the end from (2, 0) to (0, 2) and the centre from (1,
    // 0) to (0, 1). The centre must turn too, or the radius would change.
    EXPECT_EQ(arc.Rotate(0, 0, float(M_PI / 2)), kClockwiseArc);
    EXPECT_NEAR(arc.X, 0, 1e-6);
    EXPECT_NEAR(arc.Y, 2, 1e-6);
    EXPECT_NEAR(arc.CY, 1, 1e-6);
}

TEST(VectorContinuation, SameCircleSameAttributesOnly)
{
    const CVector a = ArcTo(kCounterClockwiseArc, 0, 1, 0, 0);
    CVector b = ArcTo(kCounterClockwiseArc, -1, 0, 0, 0);
    EXPECT_TRUE(a.IsContinuationOf(b));
    b.G = kClockwiseArc;
    EXPECT_FALSE(a.IsContinuationOf(b));
    b.G = kCounterClockwiseArc;
    b.F = -50;
    EXPECT_FALSE(a.IsContinuationOf(b));
    // Puts the feed back so that the exact stop is the one difference in the next check.
    b.F = kProcessFeed;
    CVector stop;
    stop.Copy(a);
    stop.Opts = VectorFlag::ExactStop;
    EXPECT_FALSE(stop.IsContinuationOf(b));
    // Own processes continue only when they are the same process.
    CVector p1, p2;
    p1.Copy(a);
    p2.Copy(b);
    p1.Opts = p2.Opts = VectorFlag::ProcessChange;
    p1.Process = p2.Process = 3;
    EXPECT_TRUE(p1.IsContinuationOf(p2));
    p2.Process = 4;
    EXPECT_FALSE(p1.IsContinuationOf(p2));
    EXPECT_FALSE(CVector(1, 0).IsContinuationOf(CVector(2, 0)));
}

TEST(VectorPointOnElement, AfterStartAndBeforeEnd)
{
    const CVector line(10, 0);
    // The last argument is the least distance from the start: a point 3 along passes a limit of 2,
    // one at 1 does not. A point past the end fails even with a limit of 0.
    EXPECT_TRUE(line.IsPointAfterStart(0, 0, 3, 0, 2));
    EXPECT_FALSE(line.IsPointAfterStart(0, 0, 1, 0, 2));
    EXPECT_FALSE(line.IsPointAfterStart(0, 0, 11, 0, 0));
    EXPECT_TRUE(line.IsPointBeforeEnd(0, 0, 3, 0, 2));
    EXPECT_FALSE(line.IsPointBeforeEnd(0, 0, 9, 0, 2));
    const CVector arc = ArcTo(kCounterClockwiseArc, -1, 0, 0, 0); // upper half circle
    // Distance on an arc is measured along the curve. The quarter turn to (0, 1) is 1.571 long,
    // between the limits 1.5 and 1.6, while the chord of 1.414 would fail both.
    EXPECT_TRUE(arc.IsPointAfterStart(1, 0, 0, 1, 1.5f));
    EXPECT_FALSE(arc.IsPointAfterStart(1, 0, 0, 1, 1.6f));
    EXPECT_FALSE(arc.IsPointAfterStart(1, 0, 0, -1, 0));
    EXPECT_TRUE(arc.IsPointBeforeEnd(1, 0, 0, 1, 1.5f));
}

TEST(VectorCrossAxis, LinesAndArcs)
{
    float out = 0;
    // Axis 1 asks where the element reaches a given x and returns y; axis 0 asks for a given y and
    // returns x.
    EXPECT_TRUE(CVector(4, 4).CrossAxis(0, 0, 1, 1, out, 1e-4f));
    EXPECT_FLOAT_EQ(out, 1);
    EXPECT_TRUE(CVector(4, 2).CrossAxis(0, 0, 0, 1, out, 1e-4f));
    EXPECT_FLOAT_EQ(out, 2);
    EXPECT_FALSE(CVector(4, 0).CrossAxis(0, 0, 0, 0, out, 1e-4f)); // parallel to the axis line
    EXPECT_TRUE(CVector(2, 5).CrossAxis(2, 0, 0, 1, out, 1e-4f));  // vertical line, horizontal axis
    EXPECT_FLOAT_EQ(out, 2);
    // x = 5 lies on the line's extension, beyond its end at 4, and so does not count.
    EXPECT_FALSE(CVector(4, 4).CrossAxis(0, 0, 1, 5, out, 1e-4f));
    // Upper quarter arc from (1, 0) to (0, 1): x = 0.6 crosses at y = 0.8.
    EXPECT_TRUE(ArcTo(kCounterClockwiseArc, 0, 1, 0, 0).CrossAxis(1, 0, 1, 0.6f, out, 1e-4f));
    // On the unit circle y is the root of 1 - 0.36, and the arc's own half picks the sign.
    EXPECT_NEAR(out, 0.8, 1e-6);
    // Lower quarter arc from (1, 0) to (0, -1): the minus root.
    EXPECT_TRUE(ArcTo(kClockwiseArc, 0, -1, 0, 0).CrossAxis(1, 0, 1, 0.6f, out, 1e-4f));
    EXPECT_NEAR(out, -0.8, 1e-6);
}

TEST(VectorProcessIndex, SecondBankOnlyOnMachineTypeThree)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    CVector v;
    v.Process = 14;
    // Process 14 folds back to 2, which is 14 - 12, unless the machine type is 3.
    EXPECT_EQ(v.GetProcessIndex(services), 2);
    EXPECT_FALSE(v.UsesSecondProcessBank(services));
    machine.machineType = 3;
    EXPECT_EQ(v.GetProcessIndex(services), 14);
    EXPECT_TRUE(v.UsesSecondProcessBank(services));
    v.Process = 5;
    EXPECT_FALSE(v.UsesSecondProcessBank(services));
}

TEST(Quadrants, BoundariesAndCoincidence)
{
    EXPECT_EQ(AngleQuadrant(0), 1);
    // The boundaries are rounded values slightly below the exact multiples of pi/2, and each
    // belongs to the quadrant that begins there.
    EXPECT_EQ(AngleQuadrant(1.570795f), 2);
    EXPECT_EQ(AngleQuadrant(3.14159f), 3);
    EXPECT_EQ(AngleQuadrant(4.712385f), 4);
    EXPECT_EQ(AngleQuadrant(6.2f), 4);
    EXPECT_TRUE(AnglesCoincide(1.0f, 1.008f));
    // Closeness carries over zero: 6.28 is about 0.003 short of a full turn, so the two angles are
    // some 0.004 apart.
    EXPECT_TRUE(AnglesCoincide(0.001f, 6.28f));
    EXPECT_FALSE(AnglesCoincide(1.0f, 1.01f));
}

TEST(IntersectLines, SlopesAndVerticals)
{
    ElementPoint p;
    EXPECT_EQ(IntersectLines(CVector(2, 2), 0, 0, CVector(2, 0), 0, 2, p), 1);
    EXPECT_FLOAT_EQ(p.X, 1);
    EXPECT_FLOAT_EQ(p.Y, 1);
    // The slopes are 1.0005 and 1, close enough to be treated as parallel.
    EXPECT_EQ(IntersectLines(CVector(10, 10.005f), 0, 0, CVector(10, 11), 0, 1, p), 0); // slopes within 0.001
    EXPECT_EQ(IntersectLines(CVector(3, 5), 3, 0, CVector(4, 2), 0, 2, p), 1);          // one vertical
    EXPECT_FLOAT_EQ(p.X, 3);
    EXPECT_FLOAT_EQ(p.Y, 2);
    EXPECT_EQ(IntersectLines(CVector(3, 5), 3, 0, CVector(4, 5), 4, 0, p), 0); // both vertical
}

TEST(IntersectCircles, TouchingNestedAndConcentric)
{
    ElementPoint p1, p2;
    EXPECT_EQ(IntersectCircles(ArcTo(kClockwiseArc, 1, 0, 0, 0), ArcTo(kClockwiseArc, 3, 0, 2, 0), p1, p2), 1);
    EXPECT_FLOAT_EQ(p1.X, 1);
    EXPECT_FLOAT_EQ(p2.X, 1);
    EXPECT_FLOAT_EQ(p1.Y, 0);
    // The second circle has radius 1 and lies wholly inside the first of radius 5, so they share
    // no point.
    EXPECT_EQ(IntersectCircles(ArcTo(kClockwiseArc, 5, 0, 0, 0), ArcTo(kClockwiseArc, 2, 0, 1, 0), p1, p2), 0);
    // Identical circles share every point, yet the answer is 0 because there is no single place to
    // return.
    EXPECT_EQ(IntersectCircles(ArcTo(kClockwiseArc, 1, 0, 0, 0), ArcTo(kClockwiseArc, 0, 1, 0, 0), p1, p2), 0);
    // These circles meet at (1, 0) and (0, 1), so the result of 1 means found and is not a count.
    EXPECT_EQ(IntersectCircles(ArcTo(kClockwiseArc, 1, 0, 0, 0), ArcTo(kClockwiseArc, 0, 1, 1, 1), p1, p2), 1);
}

TEST(IntersectLineCircle, VerticalHorizontalAndSlanted)
{
    ElementPoint p1, p2;
    const CVector arc = ArcTo(kCounterClockwiseArc, 0, 1, 0, 0); // radius 1 from its start (1, 0)
    EXPECT_EQ(IntersectLineCircle(CVector(0.6f, 5), 0.6f, -5, arc, 1, 0, p1, p2), 1);
    // The line meets the circle at 0.8 and -0.8. Which one comes first is left open, so just the
    // size is compared.
    EXPECT_NEAR(std::fabs(p1.Y), 0.8, 1e-6);
    EXPECT_EQ(IntersectLineCircle(CVector(5, 0.6f), -5, 0.6f, arc, 1, 0, p1, p2), 1);
    EXPECT_NEAR(std::fabs(p1.X), 0.8, 1e-6);
    EXPECT_EQ(IntersectLineCircle(CVector(2, 2), -2, -2, arc, 1, 0, p1, p2), 1);
    EXPECT_NEAR(std::fabs(p1.X), std::sqrt(0.5), 1e-5);
    EXPECT_EQ(IntersectLineCircle(CVector(5, 3), -5, 3, arc, 1, 0, p1, p2), 0);
}

TEST(IntersectVectors, ClosesSmallGapsOnly)
{
    // The first element starts at (0, 0) and runs up; the second ends 0.05 short of it.
    const CVector first(0, 5);
    CVector second(-0.05f, 0);
    // The gap of 0.05 is wider than the 0.01 allowed, and a refusal must leave the end point
    // untouched. With 0.1 allowed, the second element's end is moved onto the meeting point.
    EXPECT_FALSE(IntersectVectors(first, 0, 0, second, -5, 0, 0.01f));
    EXPECT_FLOAT_EQ(second.X, -0.05f);
    EXPECT_TRUE(IntersectVectors(first, 0, 0, second, -5, 0, 0.1f));
    EXPECT_FLOAT_EQ(second.X, 0);
    EXPECT_FLOAT_EQ(second.Y, 0);
}

TEST(ElementsCross, InsideBothElementsOnly)
{
    EXPECT_TRUE(ElementsCross(CVector(2, 2), 0, 0, CVector(2, 0), 0, 2));
    // The extended lines meet at (2.5, 2.5), past the end of the first segment at (2, 2).
    EXPECT_FALSE(ElementsCross(CVector(2, 2), 0, 0, CVector(5, 0), 3, 2)); // lines meet outside the segments
    EXPECT_FALSE(ElementsCross(CVector(1, 1), 0, 0, CVector(3, 2), 2, 3)); // boxes apart
    // A quarter arc and a line through it.
    EXPECT_TRUE(ElementsCross(ArcTo(kCounterClockwiseArc, 0, 1, 0, 0), 1, 0, CVector(1, 1), 0, 0));
}

TEST(SegmentCrosses, SegmentsAndArcs)
{
    ElementPoint p;
    EXPECT_TRUE(SegmentCrossesSegment(0, 0, 2, 2, CVector(2, 0), 0, 2, p));
    EXPECT_FLOAT_EQ(p.X, 1);
    // The segment stops at (0.5, 0.5), short of the meeting point (1, 1).
    EXPECT_FALSE(SegmentCrossesSegment(0, 0, 0.5f, 0.5f, CVector(2, 0), 0, 2, p));
    const CVector arc = ArcTo(kCounterClockwiseArc, 0, 1, 0, 0);
    EXPECT_TRUE(SegmentCrossesArc(0, 0, 2, 2, arc, 1, 0, p));
    EXPECT_NEAR(p.X, std::sqrt(0.5), 1e-5);
    // A segment that starts on the arc does not cross it there.
    EXPECT_FALSE(SegmentCrossesArc(1, 0, 2, 0, arc, 1, 0, p));
}

TEST(OffsetElement, OffsetLinesMeetAtTheCornerCentre)
{
    // A square corner: along +x to (2, 0), then up. Offsetting by -0.5 (to the left, inside) puts
    // the corner centre at (1.5, 0.5).
    const CVector a(2, 0), b(2, 2);
    OffsetElement oa, ob;
    a.MakeOffsetElement(oa, 0, 0, 0, 0, -0.5f);
    // The two angles are the tangents at start and end, equal for a line. Going up, a negative
    // offset moves the line left, from x = 2 to x = 1.5.
    b.MakeOffsetElement(ob, 2, 0, float(M_PI / 2), float(M_PI / 2), -0.5f);
    EXPECT_NEAR(oa.StartY, 0.5, 1e-6);
    EXPECT_NEAR(ob.StartX, 1.5, 1e-6);
    CVector out;
    ASSERT_TRUE(oa.IntersectCentre(ob, out));
    // The meeting point is returned as the centre of the result, not as its end point.
    EXPECT_NEAR(out.CX, 1.5, 1e-5);
    EXPECT_NEAR(out.CY, 0.5, 1e-5);
    // Parallel offset lines never meet.
    OffsetElement oc;
    CVector(4, 0).MakeOffsetElement(oc, 2, 0, 0, 0, -0.5f);
    EXPECT_FALSE(oa.IntersectCentre(oc, out));
}

TEST(OffsetElement, LineIntoArcChoosesThePointOnTheArc)
{
    // A line along +x to (1, 0) and then a counter-clockwise quarter arc about (1, 1) from (1, 0) to (2, 1).
    const CVector line(1, 0);
    const CVector arc = ArcTo(kCounterClockwiseArc, 2, 1, 1, 1);
    OffsetElement ol, oa;
    line.MakeOffsetElement(ol, 0, 0, 0, 0, -0.25f);
    float s = 0, e = 0;
    // An arc's direction changes along its way, so its tangents are worked out first and handed on
    // to the offset.
    arc.TangentAngle(1, 0, s, e);
    arc.MakeOffsetElement(oa, 1, 0, s, e, -0.25f);
    CVector out;
    ASSERT_TRUE(ol.IntersectCentre(oa, out));
    // The line moves up to y = 0.25 and the arc shrinks to radius 0.75 about (1, 1), so they touch
    // at (1, 0.25), its lowest point.
    EXPECT_NEAR(out.CX, 1, 1e-4);
    EXPECT_NEAR(out.CY, 0.25, 1e-4);
}

TEST(FloatBox, ContainsAndOverlapsIncludeTheBoundary)
{
    CFloatBox a;
    a.SetPoint(0, 0);
    // Expand takes a point to include, not an amount, and SetPoint must come first to give the box
    // its starting place.
    a.Expand(2, 1);
    EXPECT_TRUE(a.Contains(2, 1));
    EXPECT_TRUE(a.Contains(0, 0.5f));
    EXPECT_FALSE(a.Contains(2.001f, 0.5f));
    CFloatBox b;
    b.SetPoint(2, 0);
    b.Expand(3, 1);
    EXPECT_TRUE(a.Overlaps(b));
    b.Offset(0.01f, 0);
    EXPECT_FALSE(a.Overlaps(b));
    EXPECT_FLOAT_EQ(b.MinX, 2.01f);
    CFloatBox r = a;
    r.Rotate(M_PI / 2);
    EXPECT_NEAR(r.MaxX - r.MinX, 1, 1e-6);
    EXPECT_NEAR(r.MaxY - r.MinY, 2, 1e-6);
    // The box turns about its own centre (1, 0.5), so width and height swap and the left side lies
    // at 1 - 0.5 = 0.5. Turning about the origin would put it at -1.
    EXPECT_NEAR(r.MinX, 0.5, 1e-6);
}

} // namespace
