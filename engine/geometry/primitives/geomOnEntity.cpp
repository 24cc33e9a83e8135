#include "engine/geometry/primitives/geomOnEntity.h"

#include "engine/geometry/primitives/geomAngle.h"
#include "engine/geometry/primitives/geomNearest.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"

#include <cmath>
#include <initializer_list>

namespace zorafit {

int geomPointOnLineAtAngle(const Dpoint2& q, double angle, const Dpoint2& p)
{
    return geomDistanceToLineAtAngle(p, q, angle) < geomCoincidence ? 1 : 0;
}

int geomPointOnSegment(const Dpoint2& a, const Dpoint2& b, const Dpoint2& p)
{
    // The parameter along the segment first and then the distance from the line by the cross
    // product: neither needs an angle, and most points fail one of them. The distance is rejected
    // only well past the tolerance, beyond any rounding of the answer through the line's angle,
    // which stays the one that decides.
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    double t = 0.0;
    if (std::fabs(dy) > geomCoincidence) t = (p.y - a.y) / dy;
    else if (std::fabs(dx) > geomCoincidence) t = (p.x - a.x) / dx;
    else return 0;
    double length = geomDistance(a, b);
    double e = geomCoincidence / length;
    if (!(-e < t && t < 1.0 + e)) return 0;
    double px = p.x - a.x, py = p.y - a.y;
    if (std::fabs(dx * py - dy * px) / length > 2.0 * geomCoincidence + 1e-9 * (std::fabs(px) + std::fabs(py)))
        return 0;
    return geomPointOnLineAtAngle(a, geomLineAngle(a, b), p);
}

int geomPointOnSegmentFirst(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b)
{
    return geomPointOnSegment(a, b, p);
}

int geomPointOnSegmentParametric(const Dpoint2& a, const Dpoint2& b, const Dpoint2& p)
{
    if (!geomPointOnLineAtAngle(a, geomLineAngle(a, b), p)) return 0;
    auto small = [](double v) { return std::fabs(v) < geomParametricSlack; };
    auto widen = [&](double v) { return small(v) ? geomCoincidence : v; };
    double dx = widen(b.x - a.x);
    double dy = widen(b.y - a.y);
    double px = widen(p.x - a.x);
    double py = widen(p.y - a.y);
    // Horizontal and vertical segments: both values of the flat axis have become 1e-6.
    if (std::fabs(py - dy) <= 1e-7 && -geomCoincidence < px / dx && px / dx < 1.000001) return 1;
    if (std::fabs(px - dx) <= geomCoincidence && -geomCoincidence < py / dy && py / dy < 1.000001) return 1;
    double tx = px / dx;
    double ty = py / dy;
    auto outside = [](double t) {
        return (std::fabs(std::fabs(t) - 1.0) > geomCoincidence && std::fabs(t) > 0.999999) ||
               (std::fabs(t) > geomCoincidence && t < geomCoincidence);
    };
    // On a nearly flat segment a point away from its start can lie within the slack of the start's
    // height while the segment's own rise is larger: widened alone, that height gives a parameter
    // of no meaning. The point lies on the line (tested above), so the other axis alone places it.
    const bool flatY = small(p.y - a.y) && !small(b.y - a.y) && !small(p.x - a.x);
    const bool flatX = small(p.x - a.x) && !small(b.x - a.x) && !small(p.y - a.y);
    if (flatY) return outside(tx) ? 0 : 1;
    if (flatX) return outside(ty) ? 0 : 1;
    for (double t : {tx, ty})
        if (outside(t)) return 0;
    return std::fabs(tx / ty - 1.0) <= geomCoincidence ? 1 : 0;
}

int geomPointOnRay(const Dpoint2& q, double angle, const Dpoint2& p)
{
    if (!geomPointOnLineAtAngle(q, angle, p)) return 0;
    if (geomPointsEqual(p, q)) return 1;
    double length = geomDistance(q, p);
    double dot = (p.x - q.x) / length * geomCosDeg(angle) + (p.y - q.y) / length * geomSinDeg(angle);
    return dot > geomCoincidence ? 1 : 0;
}

namespace {

template <class Between>
int arcAngleContains(const Dpoint2& c, double r, double start, double sweep, const Dpoint2& p, Between between)
{
    if (r < geomCoincidence) return 0;
    if (std::fabs(std::fabs(sweep) - 360.0) <= geomCoincidence) return 1;
    if (std::fabs(sweep) < geomCoincidence) return 0;
    if (geomPointsEqual(p, c)) return 1;
    double lo = start;
    double hi = start;
    if (sweep >= 0.0) {
        hi = start + sweep;
        geomWrapAngle360(hi);
    } else {
        lo = start + sweep;
        geomWrapAngle360(lo);
    }
    return between(geomLineAngle(c, p), lo, hi);
}

} // namespace

int geomArcAngleContains(const Dpoint2& c, double r, double start, double sweep, const Dpoint2& p)
{
    return arcAngleContains(c, r, start, sweep, p, static_cast<int (*)(double, double, double)>(geomAngleBetween));
}

int geomArcAngleContainsStrict(const Dpoint2& c, double r, double start, double sweep, const Dpoint2& p)
{
    return arcAngleContains(c, r, start, sweep, p,
                            [r](double a, double lo, double hi) { return geomAngleBetweenTol(a, lo, hi, r); });
}

int geomPointOnArc(const Dpoint2& c, double r, double start, double sweep, const Dpoint2& p)
{
    if (!(std::fabs(r - geomDistance(c, p)) < geomArcRadiusSlack)) return 0;
    return geomArcAngleContains(c, r, start, sweep, p);
}

void geomPointsOnArc(const Dpoint2& c, double r, double start, double sweep, const Dpoint2* points, int n, int* on)
{
    // The early answers of the angle test, in its order, before any direction is taken.
    int whole = -1;
    if (r < geomCoincidence) whole = 0;
    else if (std::fabs(std::fabs(sweep) - 360.0) <= geomCoincidence) whole = 1;
    else if (std::fabs(sweep) < geomCoincidence) whole = 0;
    double lo = start, hi = start;
    if (sweep >= 0.0) {
        hi = start + sweep;
        geomWrapAngle360(hi);
    } else {
        lo = start + sweep;
        geomWrapAngle360(lo);
    }
    const geomDirection from(whole < 0 ? lo : 0.0), to(whole < 0 ? hi : 0.0);
    for (int i = 0; i < n; ++i) {
        const Dpoint2& p = points[i];
        if (!(std::fabs(r - geomDistance(c, p)) < geomArcRadiusSlack)) on[i] = 0;
        else if (whole >= 0) on[i] = whole;
        else if (geomPointsEqual(p, c)) on[i] = 1;
        else on[i] = geomAngleBetween(geomDirection(geomLineAngle(c, p)), from, to);
    }
}

int geomPointOnArcStrict(const Dpoint2& c, double r, double start, double sweep, const Dpoint2& p)
{
    if (!(std::fabs(r - geomDistance(c, p)) < geomCoincidence)) return 0;
    return geomArcAngleContainsStrict(c, r, start, sweep, p);
}

void geomArcExtremePoints(const Dpoint2& c, double r, double start, double sweep, Dpoint2 out[4])
{
    geomCircleAxisPoints(c, r, out);
    Dpoint2 s, e;
    geomPointOnCircle(c, r, start, s);
    geomArcEndPoint(c, r, start, sweep, e);
    // Ties give the end point.
    const bool startWins[4] = {s.x > e.x, s.y > e.y, e.x > s.x, e.y > s.y};
    int on[4];
    geomPointsOnArc(c, r, start, sweep, out, 4, on);
    for (int i = 0; i < 4; ++i)
        if (!on[i]) out[i] = startWins[i] ? s : e;
}

} // namespace zorafit
