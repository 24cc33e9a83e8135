/*
 * Evaluates, measures and searches a segment held as two end points, with parameter 0 at p0 and 1
 * at p1. Parameters are not clamped, so values outside 0..1 address the unbounded line; only the
 * point search tests a window.
 */
#include "common/curves/LineSeg.h"

#include "common/curves/CurveTolerance.h"

#include <cmath>

namespace tarnex::curves {

void LineSegEvaluate(const LineSeg& line, double t, int n, Point2* out)
{
    // Writes n + 1 entries, so out needs room for that many.
    if (n < 0)
        return;
    out[0] = Point2Lerp(line.p0, line.p1, t);
    if (n >= 1)
        out[1] = Point2Subtract(line.p1, line.p0);
    for (int k = 2; k <= n; ++k)
        out[k] = Point2Zero();
}

void LineSegPointTangent(const LineSeg& line, double t, Point2* point, Point2* tangent)
{
    if (point)
        *point = Point2Lerp(line.p0, line.p1, t);
    if (tangent)
        *tangent = Point2Subtract(line.p1, line.p0);
}

double LineSegLength(const LineSeg& line, double u, double v) { return Point2Distance(line.p0, line.p1) * (v - u); }

double LineSegProject(const LineSeg& line, const Point2& p, Point2* foot)
{
    const Point2 d = Point2Subtract(line.p1, line.p0);
    double t = 0.0;
    // With a null direction t stays 0 and the foot is p0. Otherwise, for a line from (0,0) to
    // (4,0), the point (6,3) gives 24 / 16 = 1.5.
    if (!Vector2IsNull(d))
        t = Vector2Dot(d, Point2Subtract(p, line.p0)) / Vector2LengthSq(d);
    if (foot)
        *foot = Point2AddScaled(line.p0, d, t);
    return t;
}

void LineSegOffset(const LineSeg& line, double d, LineSeg* out)
{
    const Point2 dir = Point2Subtract(line.p1, line.p0);
    const double len = Vector2Length(dir);
    // A positive d shifts to the right of the direction from p0 to p1.
    const Point2 n = {dir.y / len, -dir.x / len};
    *out = {Point2AddScaled(line.p0, n, d), Point2AddScaled(line.p1, n, d)};
}

void LineSegReverse(const LineSeg& line, LineSeg* out)
{
    // The copy allows out to be the same record as line.
    const LineSeg copy = line;
    *out = {copy.p1, copy.p0};
}

void LineSegBulgeSegment(const LineSeg& line, double u, double v, Point2* p, Point2* q, double* bulge)
{
    *p = Point2Lerp(line.p0, line.p1, u);
    *q = Point2Lerp(line.p0, line.p1, v);
    *bulge = 0.0;
}

int LineSegFindPoint(const LineSeg& line, double u, double v, const Point2& p, double tol, double* t, double* distance)
{
    const double d[2] = {line.p1.x - line.p0.x, line.p1.y - line.p0.y};
    const double q[2] = {p.x - line.p0.x, p.y - line.p0.y};
    // Dividing by the larger component keeps rounding errors in the parameter small.
    const int k = std::fabs(d[0]) > std::fabs(d[1]) ? 0 : 1;
    const int o = 1 - k;
    if (std::fabs(d[k]) <= DistanceTolerance())
        return 0;
    const double param = q[k] / d[k];
    const double paramTol = tol / std::fabs(d[k]);
    if (param < u - paramTol || param > v + paramTol)
        return 0;
    // This gap runs along the other axis and is not the perpendicular distance: from (0,0) to
    // (4,2), the point (2,1.5) has param 0.5 and h 0.5.
    const double h = q[o] - param * d[o];
    if (std::fabs(h) > tol)
        return 0;
    if (t)
        *t = param;
    if (distance)
        *distance = std::fabs(h);
    return 1;
}

} // namespace tarnex::curves
