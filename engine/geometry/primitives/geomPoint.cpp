/*
 * Compares points, distances, segments, circles and arcs within the kernel's tolerances, and finds
 * points on circles and entities. The tests build on geomDistance and geomPointsEqual from the
 * header and answer 1 or 0. An arc stores angles rather than end points, so these are worked out
 * on each request through geomPointOnCircle. No state is kept between calls.
 */
#include "engine/geometry/primitives/geomPoint.h"

#include "engine/geometry/primitives/geomAngle.h"
#include "engine/geometry/primitives/geomTolerance.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace zorafit {

int geomSamePointAndValue(const Dpoint2& p, double a, const Dpoint2& q, double b)
{
    return geomPointsEqual(p, q) && std::fabs(a - b) <= geomCoincidence ? 1 : 0;
}

int geomDistanceEquals(const Dpoint2& p, double d, const Dpoint2& q)
{
    return std::fabs(d - geomDistance(p, q)) < geomCoincidence ? 1 : 0;
}

int geomWithinDistance(const Dpoint2& p, const Dpoint2& q, double d)
{
    // The tolerance widens the range here and in geomBeyondDistance, so both tests give 1 near the
    // limit: with d = 10 and a true distance of 10.0000005, each holds.
    return d + geomCoincidence > geomDistance(p, q) ? 1 : 0;
}

int geomBeyondDistance(const Dpoint2& p, const Dpoint2& q, double d)
{
    return geomDistance(p, q) > d - geomCoincidence ? 1 : 0;
}

void geomMidPoint(const Dpoint2& p, const Dpoint2& q, Dpoint2& out) { out = {(p.x + q.x) / 2.0, (p.y + q.y) / 2.0}; }

int geomNearerPoint(const Dpoint2& ref, const Dpoint2& p1, const Dpoint2& p2, Dpoint2* out, double* outDistance)
{
    // Both distances are taken before out is written, so out may point to ref itself.
    double d1 = geomDistance(ref, p1);
    double d2 = geomDistance(ref, p2);
    bool first = d1 < d2;
    if (out) *out = first ? p1 : p2;
    if (outDistance) *outDistance = first ? d1 : d2;
    return first ? 0 : 1;
}

int geomPointsCollinear(const Dpoint2& p, const Dpoint2& q, const Dpoint2& r)
{
    double d[3] = {geomDistance(p, q), geomDistance(q, r), geomDistance(p, r)};
    // With the longest distance first, the points are collinear when it equals the sum of the
    // other two: (0,0), (4,0), (1,0) give 4, 3, 1. The tolerance bounds the difference in length,
    // not the offset from the line: (50, 0.005) between (0,0) and (100,0) lengthens the path by
    // only 5e-7 and passes.
    std::sort(d, d + 3, std::greater<>());
    return std::fabs(d[0] - (d[1] + d[2])) <= geomCoincidence ? 1 : 0;
}

double geomLineAngle(const Dpoint2& p, const Dpoint2& q) { return geomDirectionAngle(q.x - p.x, q.y - p.y); }

void geomPointOnCircle(const Dpoint2& c, double r, double a, Dpoint2& out)
{
    const geomDirection u(a);
    out = {c.x + r * u.c, c.y + r * u.s};
}

void geomArcEndPoint(const Dpoint2& c, double r, double start, double sweep, Dpoint2& out)
{
    geomPointOnCircle(c, r, start + sweep, out);
}

int geomEntityStartPoint(const profileEntity& e, Dpoint2& out)
{
    if (e.kind == entityLine) out = e.lineStart();
    else if (e.kind == entityArc) geomPointOnCircle(e.centre(), e.radius(), e.startAngle(), out);
    return 1;
}

int geomEntityEndPoint(const profileEntity& e, Dpoint2& out)
{
    if (e.kind == entityLine) out = e.lineEnd();
    else if (e.kind == entityArc) geomArcEndPoint(e.centre(), e.radius(), e.startAngle(), e.sweep(), out);
    return 1;
}

void geomCircleAxisPoints(const Dpoint2& c, double r, Dpoint2 out[4])
{
    out[0] = {c.x + r, c.y};
    out[1] = {c.x, c.y + r};
    out[2] = {c.x - r, c.y};
    out[3] = {c.x, c.y - r};
}

int geomSegmentsEqual(const Dpoint2& a1, const Dpoint2& a2, const Dpoint2& b1, const Dpoint2& b2)
{
    // A segment has no direction here, so the ends may match in either order.
    return (geomPointsEqual(a1, b1) && geomPointsEqual(a2, b2)) || (geomPointsEqual(a1, b2) && geomPointsEqual(a2, b1))
               ? 1
               : 0;
}

int geomCirclesEqual(const Dpoint2& c1, double r1, const Dpoint2& c2, double r2)
{
    return geomPointsEqual(c1, c2) && std::fabs(r1 - r2) <= geomRadiusEquality ? 1 : 0;
}

namespace {

// Rewrites an arc as the same curve run counter-clockwise: start 30 with sweep -90 becomes start
// -60 with sweep 90, then start 300. A negative start gains one turn only.
void positiveSweep(double& start, double& sweep)
{
    if (sweep < 0.0) {
        start += sweep;
        sweep = -sweep;
    }
    if (start < 0.0) start += 360.0;
}

} // namespace

int geomArcsEqual(Dpoint2 c1, double r1, double s1, double w1, Dpoint2 c2, double r2, double s2, double w2)
{
    // The arguments are copies, so the caller's values stay as they are. An arc and its reverse
    // compare equal: start 90 with sweep -90 turns into start 0 with sweep 90.
    positiveSweep(s1, w1);
    positiveSweep(s2, w2);
    return geomPointsEqual(c1, c2) && std::fabs(r1 - r2) <= geomCoincidence && std::fabs(s1 - s2) <= geomCoincidence &&
                   std::fabs(w1 - w2) <= geomCoincidence
               ? 1
               : 0;
}

int geomLineEntitiesParallel(const profileEntity& e1, const profileEntity& e2)
{
    // The kind is checked first because slots 2 and 3 of geometry hold an end point only on a
    // line; on an arc they are the radius and the start angle.
    if (e1.kind != entityLine || e2.kind != entityLine) return 0;
    Dpoint2 s1, t1, s2, t2;
    geomLineEntityPoints(e1, s1, t1);
    geomLineEntityPoints(e2, s2, t2);
    return geomAnglesParallel(geomLineAngle(s1, t1), geomLineAngle(s2, t2));
}

} // namespace zorafit
