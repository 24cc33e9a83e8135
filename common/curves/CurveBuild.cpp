/*
 * Builds 2D curve records from points, tangents, angles and radii. The arc constructors fill a
 * BulgeArc and hand it to FinishArc, which copies it into a new record, sets the range and
 * computes the box; range 0..1 is the arc itself and 0..2 the full circle. Radii too small for an
 * arc are replaced by made-up ones and the arc is flagged degenerate. The box comes last, since it
 * depends on both data and range.
 */
#include "common/curves/CurveBuild.h"

#include "common/curves/ArcBuild.h"
#include "common/curves/Composite.h"
#include "common/curves/CurveBox.h"
#include "common/curves/CurvePool.h"
#include "common/curves/RecordPool.h"
#include "common/curves/CurveTolerance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarnex::curves {

namespace {

// Made-up radii of degenerate arcs, in units of ModelScale.
constexpr double kDegenerateCircleRadius = 0.1;
constexpr double kDegenerateArcHalfChord = 0.05;

// Puts the arc into a new record over 0..end.
CurvePtr FinishArc(const BulgeArc& arc, double end)
{
    CurvePtr curve = CurveNewArc();
    if (!curve)
        return nullptr;
    BulgeArc* data = BulgeArcCopy(arc);
    if (!data)
        return nullptr;
    curve->data = data;
    curve->start = {0.0, 0};
    curve->end = CurveArcEnd(end);
    CurveUpdateBox(curve.get());
    return curve;
}

// The arc comes by reference, so when a caller fills it within the first argument the body still
// reads the finished data, whichever argument is evaluated first.
CurvePtr ArcOrNull(int made, const BulgeArc& arc) { return made ? FinishArc(arc, 1.0) : nullptr; }

} // namespace

CurvePtr CurveNew()
{
    CurvePtr curve(CurveAlloc());
    // Whatever CurveAlloc hands out is reset to the defaults, so a constructor that fails early
    // leaves a record with null data to be freed.
    if (curve)
        *curve = Curve{};
    return curve;
}

CurvePtr CurveNewArc()
{
    CurvePtr curve = CurveNew();
    if (curve)
        curve->kind = CURVE_ARC;
    return curve;
}

CurvePtr CurveMakeLine(const Point2& p0, const Point2& p1)
{
    CurvePtr curve = CurveNew();
    if (!curve)
        return nullptr;
    curve->data = LineSegNew(p0, p1);
    if (!curve->data)
        return nullptr;
    curve->start = {0.0, 1};
    curve->end = {1.0, 2};
    CurveUpdateBox(curve.get());
    return curve;
}

CurvePtr CurveMakeLineVector(const Point2& p, const Point2& v) { return CurveMakeLine(p, Point2Add(p, v)); }

CurvePtr CurveMakeLineAngle(const Point2& p, double angle)
{
    return CurveMakeLineVector(p, Point2Scale({std::cos(angle), std::sin(angle)}, ModelScale()));
}

CurvePtr CurveMakeArc3P(const Point2& p0, const Point2& pm, const Point2& p1)
{
    BulgeArc arc;
    BulgeArc3P(p0, pm, p1, &arc);
    return FinishArc(arc, 1.0);
}

CurvePtr CurveMakeArcCenter(const Point2& centre, const Point2& start, const Point2& end, int dir)
{
    if (Point2Equal(start, end))
        return CurveMakeCircleCenterPoint(centre, start);
    BulgeArc arc;
    return ArcOrNull(BulgeArcCenter3P(start, end, centre, dir, &arc), arc);
}

CurvePtr CurveMakeArcCenterAngles(const Point2& centre, double radius, double startAngle, double sweep, int dir)
{
    // A full turn is stored as a half circle with the range 0..2: 0..1 runs over the half, 1..2
    // over its complement.
    const int full = sweep >= 2.0 * std::numbers::pi - ParamTolerance();
    const double s = full ? std::numbers::pi : sweep;
    int degenerate = 0;
    if (std::fabs(radius) <= DistanceTolerance()) {
        degenerate = 1;
        // The made-up radius gives a half chord of 0.05 ModelScale: for s = pi/3 the sine is 0.5
        // and the radius 0.1 ModelScale, and 0.1 * 0.5 = 0.05. The floor of 0.01 on the sine caps
        // the radius at 5 ModelScale for sweeps near 0.
        radius = ModelScale() * kDegenerateArcHalfChord / std::max(std::fabs(std::sin(s / 2.0)), 0.01);
    }
    BulgeArc arc;
    BulgeArcPolar(centre, radius, startAngle, s, dir, &arc);
    // Set after the builder has filled the arc, so that the builder cannot overwrite the flag.
    arc.degenerate = degenerate;
    return FinishArc(arc, full ? 2.0 : 1.0);
}

CurvePtr CurveMakeArcBulge(const Point2& p0, const Point2& p1, double bulge)
{
    return FinishArc(BulgeArcMake(p0, bulge, p1), 1.0);
}

CurvePtr CurveMakeArcStartTangent(const Point2& p0, const Point2& tangent, const Point2& p1)
{
    BulgeArc arc;
    return ArcOrNull(BulgeArcStartTangent(p0, tangent, p1, &arc), arc);
}

CurvePtr CurveMakeArcEndTangent(const Point2& p0, const Point2& p1, const Point2& tangent)
{
    BulgeArc arc;
    // Solved backwards: the arc leaves p1 against the end tangent and reaches p0. Reversing it
    // gives an arc from p0 that arrives at p1 along the tangent.
    if (!BulgeArcStartTangent(p1, Vector2Negate(tangent), p0, &arc))
        return nullptr;
    BulgeArcReverse(arc, &arc);
    return FinishArc(arc, 1.0);
}

CurvePtr CurveMakeArcTwoTangents(const Point2& p0, const Point2& p1, const Point2& t0, const Point2& t1)
{
    BulgeArc arc;
    return ArcOrNull(BulgeArcTwoTangents(p0, p1, t0, t1, &arc), arc);
}

CurvePtr CurveMakeCornerArc(const Point2& corner, double d, const Point2& incoming, const Point2& outgoing)
{
    int degenerate = 0;
    // With d near 0 the corner arc would shrink to nothing, so it is built with a d of 0.1
    // ModelScale and flagged degenerate.
    if (std::fabs(d) <= ParamTolerance()) {
        degenerate = 1;
        d = ModelScale() * kDegenerateCircleRadius;
    }
    BulgeArc arc;
    if (!BulgeArcCorner(corner, d, incoming, outgoing, &arc))
        return nullptr;
    arc.degenerate = degenerate;
    return FinishArc(arc, 1.0);
}

CurvePtr CurveMakeOffsetJoinArc(const Point2& a, const Point2& b, const Point2& ta, const Point2& tb, double d)
{
    BulgeArc arc;
    return ArcOrNull(BulgeArcOffsetJoin(a, b, ta, tb, d, &arc), arc);
}

// The second member is 1 once the end lies beyond the arc proper: an end of 2 gives {2, 1}, an end
// of 1 gives {1, 0}.
CurveParam CurveArcEnd(double end) { return {end, end > 1.0 + ParamTolerance() ? 1 : 0}; }

void CurveCircleData(const Point2& centre, double radius, BulgeArc* out)
{
    int degenerate = 0;
    if (std::fabs(radius) <= DistanceTolerance()) {
        degenerate = 1;
        radius = ModelScale() * kDegenerateCircleRadius;
    }
    BulgeArcCircle(centre, radius, out);
    out->degenerate = degenerate;
}

CurvePtr CurveMakeCircle(const Point2& centre, double radius)
{
    BulgeArc arc;
    CurveCircleData(centre, radius, &arc);
    return FinishArc(arc, 2.0);
}

CurvePtr CurveMakeCircleCenterPoint(const Point2& centre, const Point2& p)
{
    // A point on the centre gives no radius, so a degenerate circle is made.
    if (Point2Equal(centre, p))
        return CurveMakeCircle(centre, 0.0);
    BulgeArc arc;
    BulgeArcCircleThrough(centre, p, &arc);
    return FinishArc(arc, 2.0);
}

CurvePtr CurveMakeCircleDir(const Point2& centre, const Point2& p, int dir)
{
    CurvePtr curve = CurveMakeCircleCenterPoint(centre, p);
    if (curve && dir != 1) {
        // The record's own data is changed in place, so the box is worked out again.
        BulgeArcFlipBulge(CurveArcData(curve.get()));
        CurveUpdateBox(curve.get());
    }
    return curve;
}

CurvePtr CurveMakeComplement(const Curve* arc)
{
    const BulgeArc* data = CurveArcData(arc);
    BulgeArc complement;
    if (!data || !BulgeArcComplement(*data, &complement))
        return nullptr;
    // The complement is taken of the arc data, whatever part of it the given record's range
    // covers; the new record runs over it as its own 0..1.
    return FinishArc(complement, 1.0);
}

CurvePtr CurveMakePointTangents(const Point2& p, const Point2& tangentIn, const Point2& tangentOut)
{
    CurvePtr curve = CurveNew();
    if (!curve)
        return nullptr;
    auto data = NewOwned<PointTangents>();
    if (!data)
        return nullptr;
    *data = {p, tangentIn, tangentOut};
    curve->kind = CURVE_POINT;
    curve->data = data.release();
    curve->start = {0.0, 0};
    curve->end = {1.0, 0};
    // Set here because CurveUpdateBox has no case for a point record.
    BoxFromPoint(&curve->box, p);
    return curve;
}

CurvePtr CurveMakeComposite(std::unique_ptr<Polyline> data)
{
    if (!data)
        return nullptr;
    CurvePtr curve = CurveNew();
    if (!curve)
        return nullptr;
    // Counted before release empties the pointer. With 4 vertices there are 3 segments, so the
    // range ends at parameter 3 in segment 2, counted from 0.
    const int c = CompositeVertexCount(*data);
    curve->kind = CURVE_COMPOSITE;
    curve->data = data.release();
    curve->start = {0.0, 0};
    curve->end = {static_cast<double>(c - 1), c - 2};
    CurveUpdateBox(curve.get());
    return curve;
}

} // namespace tarnex::curves
