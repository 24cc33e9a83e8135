/*
 * Answers geometric questions about a curve record by picking the line, arc or composite data
 * behind it and handing that data to the matching kernel together with the record's start and end
 * parameters. The arc and composite queries rely on the typed accessors giving null for another
 * kind, so they answer 0 there instead of misreading the data. Several arc queries accept a
 * degenerate arc and answer 1 with a zero value. Only the trim at the end modifies the record, and
 * it has to replace data, range and box together.
 */
#include "common/curves/CurveMeasure.h"

#include "common/curves/ArcData.h"
#include "common/curves/Composite.h"
#include "common/curves/CurveBox.h"
#include "common/curves/CurveTolerance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarnex::curves {

double CurveLength(const Curve* curve)
{
    if (!curve || !curve->data)
        return 0.0;
    const double u = curve->start.t;
    const double v = curve->end.t;
    switch (curve->kind) {
    case CURVE_LINE:
        return LineSegLength(*CurveLineData(curve), u, v);
    case CURVE_ARC:
        return BulgeArcLengthBetween(*CurveArcData(curve), u, v);
    case CURVE_COMPOSITE:
        return CompositeLength(*CurveCompositeData(curve), u, v);
    default:
        return 0.0;
    }
}

// Both ends are evaluated at their exact parameters and only the interior points use the step, so
// rounding in the step cannot shift the last point. Five points over 0..2 give a step of 0.5 and
// interior parameters 0.5, 1.0 and 1.5; with n = 2 the loop does not run. On failure the points
// already written stay in the array.
int CurveSamplePoints(const Curve* curve, const CurveParam* start, const CurveParam* end, int n, Point2* points,
                      Point2* startTangent, Point2* endTangent)
{
    if (n <= 1 || !curve)
        return 0;
    const double t0 = start ? start->t : curve->start.t;
    const double t1 = end ? end->t : curve->end.t;
    if (!CurvePointTangentAt(curve, t0, &points[0], startTangent))
        return 0;
    const double step = (t1 - t0) / (n - 1);
    for (int i = 1; i <= n - 2; ++i)
        if (!CurvePointAt(curve, t0 + i * step, &points[i]))
            return 0;
    return CurvePointTangentAt(curve, t1, &points[n - 1], endTangent);
}

int ArcCurveGeometry(const Curve* curve, Point2* centre, double* radius, double* startAngle, double* sweep,
                     int* direction)
{
    if (!CurveArcData(curve))
        return 0;
    // The answers are joined with &=, so one value that cannot be had clears the result while the
    // remaining outputs are still filled.
    int ok = 1;
    if (centre)
        ok &= ArcCurveCenter(curve, centre);
    if (radius)
        ok &= ArcCurveRadius(curve, radius);
    if (startAngle)
        ok &= ArcCurveStartAngle(curve, startAngle);
    if (sweep)
        ok &= ArcCurveSweep(curve, sweep);
    if (direction)
        ok &= ArcCurveDirection(curve, direction);
    return ok;
}

int ArcCurveCenter(const Curve* curve, Point2* centre)
{
    const BulgeArc* arc = CurveArcData(curve);
    return arc ? BulgeArcCenter(*arc, centre) : 0;
}

int ArcCurveRadius(const Curve* curve, double* radius)
{
    const BulgeArc* arc = CurveArcData(curve);
    if (!arc)
        return 0;
    *radius = arc->degenerate ? 0.0 : BulgeArcRadius(*arc);
    return 1;
}

int ArcCurveDirection(const Curve* curve, int* direction)
{
    const BulgeArc* arc = CurveArcData(curve);
    if (!arc)
        return 0;
    *direction = arc->degenerate ? 0 : BulgeArcDirection(*arc);
    return 1;
}

int ArcCurveStartAngle(const Curve* curve, double* angle)
{
    const BulgeArc* arc = CurveArcData(curve);
    if (!arc)
        return 0;
    Point2 centre;
    // Without a centre there is no polar angle. That case reports 0.0 and counts as answered,
    // unlike ArcCurveCenter, which passes the failure on.
    if (!BulgeArcCenter(*arc, &centre)) {
        *angle = 0.0;
        return 1;
    }
    Point2 p;
    BulgeArcPointTangent(*arc, std::min(curve->start.t, 2.0), &p, nullptr);
    Point2 v = Point2Subtract(p, centre);
    Vector2ScaleL1(v, &v);
    *angle = Angle2(v.y, v.x);
    return 1;
}

int ArcCurveSweep(const Curve* curve, double* sweep)
{
    const BulgeArc* arc = CurveArcData(curve);
    if (!arc)
        return 0;
    *sweep = arc->degenerate ? 0.0 : BulgeArcSweepBetween(*arc, curve->start.t, curve->end.t);
    return 1;
}

int ArcCurveAngleAtParam(const Curve* curve, double t, double* angle)
{
    const BulgeArc* arc = CurveArcData(curve);
    if (!arc)
        return 0;
    *angle = arc->degenerate ? 0.0 : BulgeArcAngleAtParam(*arc, t);
    return 1;
}

int ArcCurveParamAtAngle(const Curve* curve, double angle, CurveParam* param)
{
    const BulgeArc* arc = CurveArcData(curve);
    if (!arc)
        return 0;
    param->t = arc->degenerate ? 0.0 : BulgeArcParamAtAngle(*arc, angle);
    // The piece is the whole part of the parameter: 0.4 lies in piece 0, 1.4 in piece 1.
    param->piece = static_cast<int>(param->t);
    return 1;
}

int CurveBulgeSegment(const Curve* curve, Point2* start, Point2* end, double* bulge)
{
    if (!curve || !curve->data)
        return 0;
    const double u = curve->start.t;
    const double v = curve->end.t;
    if (const LineSeg* line = CurveLineData(curve)) {
        LineSegBulgeSegment(*line, u, v, start, end, bulge);
        return 1;
    }
    const BulgeArc* arc = CurveArcData(curve);
    if (!arc || arc->degenerate)
        return 0;
    // The tolerance lets a range that ends at 1.0 plus rounding still count as part of the arc
    // itself; v is then cut back to 1.0.
    if (v <= 1.0 + ParamTolerance())
        return BulgeArcSubEnds(*arc, u, std::min(v, 1.0), start, end, bulge);
    // A range reaching into the complement is still one arc of the circle unless it is all of it.
    const double sweep = BulgeArcSweepBetween(*arc, u, v);
    // A whole circle starts and ends at one point, so no bulge can describe it, and tan(sweep / 4)
    // grows without bound as the sweep nears a full turn.
    if (sweep >= 2.0 * std::numbers::pi - ParamTolerance())
        return 0;
    // The bulge is the tangent of a quarter of the sweep, signed by the direction: a half circle
    // gives 1, three quarters of a turn about 2.41, negative when clockwise.
    BulgeArcPointTangent(*arc, u, start, nullptr);
    BulgeArcPointTangent(*arc, v, end, nullptr);
    *bulge = BulgeArcDirection(*arc) * std::tan(sweep / 4.0);
    return 1;
}

int CurveFindPoint(const Curve* curve, const Point2& p, double tol, CurveParam* param, double* distance)
{
    if (!curve || !curve->data)
        return 0;
    const double u = curve->start.t;
    const double v = curve->end.t;
    // The kernels write to locals, so on a miss the caller's param and distance keep their old
    // values, and either may be null.
    double t = 0.0;
    double d = 0.0;
    int found = 0;
    switch (curve->kind) {
    case CURVE_LINE:
        found = LineSegFindPoint(*CurveLineData(curve), u, v, p, tol, &t, &d);
        break;
    case CURVE_ARC:
        found = BulgeArcFindPoint(*CurveArcData(curve), u, v, p, tol, &t, &d);
        break;
    case CURVE_COMPOSITE:
        found = CompositeFindPoint(*CurveCompositeData(curve), u, v, p, tol, &t, &d);
        break;
    default:
        return 0;
    }
    if (!found)
        return 0;
    // A hit on a line gets the fixed piece 1; for arcs and composites it is the whole part of t,
    // so 2.3 gives piece 2.
    if (param)
        *param = {t, curve->kind == CURVE_LINE ? 1 : static_cast<int>(t)};
    if (distance)
        *distance = d;
    return 1;
}

int CompositeCurveVertexCount(const Curve* curve)
{
    const Polyline* composite = CurveCompositeData(curve);
    return composite ? CompositeVertexCount(*composite) : 0;
}

int CompositeCurveSegmentGeometry(const Curve* curve, int i, int* result, Point2* centre, Point2* end, double* radius,
                                  double* startAngle, double* sweep, int* direction)
{
    const Polyline* composite = CurveCompositeData(curve);
    // Segments number one less than vertices: with four vertices the valid indexes are 0 to 2.
    if (!composite || i < 0 || i > CompositeVertexCount(*composite) - 2)
        return 0;
    const int answer = CompositeSegmentGeometry(*composite, i, centre, end, radius, startAngle, sweep, direction);
    if (result)
        *result = answer;
    return 1;
}

int CompositeCurveSegmentEnds(const Curve* curve, int i, Point2* start, Point2* end, double* bulge)
{
    const Polyline* composite = CurveCompositeData(curve);
    return composite ? CompositeSegmentEnds(*composite, i, start, end, bulge) : 0;
}

int CompositeCurveTrim(Curve* curve, const double* t0, const double* t1)
{
    const Polyline* composite = CurveCompositeData(curve);
    if (!composite)
        return 0;
    // The part is cut before the old data is released, because composite points into that data. If
    // the cut fails, the record is left as it was.
    auto part = CompositeSubRange(*composite, t0 ? *t0 : curve->start.t, t1 ? *t1 : curve->end.t);
    if (!part)
        return 0;
    CurveReleaseData(curve);
    // The count must be read before release() empties part and passes ownership to the record.
    const int c = CompositeVertexCount(*part);
    curve->data = part.release();
    curve->start = {0.0, 0};
    // Four vertices give the range 0.0 to 3.0, ending in piece 2.
    curve->end = {static_cast<double>(c - 1), c - 2};
    CurveUpdateBox(curve);
    return 1;
}

} // namespace tarnex::curves
