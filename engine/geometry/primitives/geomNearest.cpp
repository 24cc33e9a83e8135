/*
 * Projects points onto lines and circles, then limits the result to the part of the carrier that a
 * segment or arc covers. Line queries reduce to one projection along a unit direction; circle
 * queries take the angle from the centre to the point. Segment and arc queries first find the
 * nearest point of the whole carrier, keep it if the tests from geomOnEntity accept it, and
 * otherwise choose an end. The entity functions select among these by kind and by the unbounded
 * flag, and the distances are measured to the point found.
 */
#include "engine/geometry/primitives/geomNearest.h"

#include "engine/geometry/primitives/geomAngle.h"
#include "engine/geometry/primitives/geomOnEntity.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"

#include <cmath>

namespace zorafit {

namespace {

void footAlong(const Dpoint2& p, const Dpoint2& q, const geomDirection& u, Dpoint2& out)
{
    // Because u has unit length, t is the signed distance from q along the line: p (3, 4), q (0,
    // 0) and u (1, 0) give t = 3 and the foot (3, 0).
    double t = (p.x - q.x) * u.c + (p.y - q.y) * u.s;
    out = {q.x + t * u.c, q.y + t * u.s};
}

} // namespace

int geomFootOnLineAtAngle(const Dpoint2& p, const Dpoint2& q, double angle, Dpoint2& out)
{
    // The direction is taken only when it is needed.
    if (geomPointsEqual(p, q)) out = q;
    else footAlong(p, q, geomDirection(angle), out);
    return 1;
}

int geomFootOnLineAlong(const Dpoint2& p, const Dpoint2& q, const geomDirection& u, Dpoint2& out)
{
    if (geomPointsEqual(p, q)) out = q;
    else footAlong(p, q, u, out);
    return 1;
}

int geomFootOnLine(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b, Dpoint2& out)
{
    return geomFootOnLineAtAngle(p, a, geomLineAngle(a, b), out);
}

int geomFootOnSegment(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b, Dpoint2& out)
{
    // The foot is held locally so that a rejected one never reaches out.
    Dpoint2 foot;
    geomFootOnLine(p, a, b, foot);
    if (!geomPointOnSegment(a, b, foot)) return 0;
    out = foot;
    return 1;
}

void geomSegmentNearestPoint(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b, Dpoint2& out)
{
    Dpoint2 foot;
    geomFootOnLine(p, a, b, foot);
    // Past the ends, the end nearer to the foot is also the nearer to p, as both distances share
    // the same perpendicular offset. A degenerate segment always takes the second branch.
    if (geomPointOnSegment(a, b, foot)) out = foot;
    else geomNearerPoint(foot, a, b, &out, nullptr);
}

double geomSegmentParamOfNearest(const Dpoint2& a, const Dpoint2& b, const Dpoint2& p)
{
    if (geomPointsEqual(a, b)) return 0.0;
    Dpoint2 nearest;
    geomSegmentNearestPoint(p, a, b, nearest);
    return geomDistance(a, nearest) / geomDistance(a, b);
}

double geomPointRatioOnLine(const Dpoint2& a, const Dpoint2& b, const Dpoint2& p)
{
    if (geomPointsEqual(p, a)) return 0.0;
    double ab = geomDistance(a, b);
    double ap = geomDistance(a, p);
    // The difference of the two unit vectors is near 0 when p lies ahead of a and near 2 when it
    // lies behind. With a (0, 0), b (10, 0) and p (-5, 0), dx is 2 and the result -0.5. The points
    // a and b must differ, and p is expected on their line: one off it in direction also gives a
    // negative ratio.
    double dx = (b.x - a.x) / ab - (p.x - a.x) / ap;
    double dy = (b.y - a.y) / ab - (p.y - a.y) / ap;
    double ratio = ap / ab;
    return std::sqrt(dx * dx + dy * dy) <= geomCoincidence ? ratio : -ratio;
}

double geomDistanceToLineAtAngle(const Dpoint2& p, const Dpoint2& q, double angle)
{
    Dpoint2 foot;
    geomFootOnLineAtAngle(p, q, angle, foot);
    return geomDistance(p, foot);
}

double geomDistanceToLineAlong(const Dpoint2& p, const Dpoint2& q, const geomDirection& u)
{
    // The foot found in place: the sanitizer build zeroes a point and copies one through calls.
    if (geomPointsEqual(p, q)) return geomDistance(p, q);
    // The same projection as in footAlong; the two must stay in step.
    const double t = (p.x - q.x) * u.c + (p.y - q.y) * u.s;
    return geomDistance(p, Dpoint2{q.x + t * u.c, q.y + t * u.s});
}

double geomDistanceToLine(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b)
{
    return geomDistanceToLineAtAngle(p, a, geomLineAngle(a, b));
}

void geomCirclePointTowards(const Dpoint2& p, const Dpoint2& c, double r, Dpoint2& out)
{
    double t = geomPointsEqual(p, c) ? 0.0 : geomLineAngle(c, p);
    geomPointOnCircle(c, r, t, out);
}

void geomArcNearestPoint(const Dpoint2& p, const Dpoint2& c, double r, double start, double sweep, Dpoint2& out)
{
    Dpoint2 radial;
    geomCirclePointTowards(p, c, r, radial);
    if (geomPointOnArc(c, r, start, sweep, radial)) {
        out = radial;
        return;
    }
    // With the radial point off the arc, distance from p grows with the angle away from it, so the
    // nearest point is an end.
    Dpoint2 s, e;
    geomPointOnCircle(c, r, start, s);
    geomArcEndPoint(c, r, start, sweep, e);
    geomNearerPoint(p, s, e, &out, nullptr);
}

void geomEntityNearestPoint(const Dpoint2& p, const profileEntity& e, Dpoint2& out)
{
    Dpoint2 centre = e.centre();
    switch (e.kind) {
    case entityLine: {
        Dpoint2 a, b;
        geomLineEntityPoints(e, a, b);
        if (e.unbounded) geomFootOnLine(p, a, b, out);
        else geomSegmentNearestPoint(p, a, b, out);
        break;
    }
    case entityCircle:
        geomCirclePointTowards(p, centre, e.radius(), out);
        break;
    case entityArc:
        if (e.unbounded) geomCirclePointTowards(p, centre, e.radius(), out);
        else geomArcNearestPoint(p, centre, e.radius(), e.startAngle(), e.sweep(), out);
        break;
    default:
        break;
    }
}

double geomPointEntityDistance(const profileEntity& e, const Dpoint2& p)
{
    // Starting from p makes a kind without a nearest point measure 0.
    Dpoint2 nearest = p;
    geomEntityNearestPoint(p, e, nearest);
    return geomDistance(p, nearest);
}

int geomEntityCarrierDistance(profileEntity& e1, const profileEntity& e2, double& d)
{
    // Must be set before measuring, so that the distance is to the full line or circle.
    e1.unbounded = 1;
    d = geomPointEntityDistance(e1, e2.lineStart());
    return 1;
}

double geomArcSweepToPoint(const Dpoint2& c, double r, double start, double sweep, const Dpoint2& p)
{
    if (std::fabs(sweep) < geomCoincidence) return 0.0;
    Dpoint2 nearest;
    geomArcNearestPoint(p, c, r, start, sweep, nearest);
    // The nearest point already lies on the arc, so a point beyond it measures to an end. A
    // clockwise arc swaps the angles and negates: start 90 and a nearest point at 30 give -60.
    double t = geomLineAngle(c, nearest);
    return sweep > 0.0 ? geomAngleSweep(start, t) : -geomAngleSweep(t, start);
}

} // namespace zorafit
