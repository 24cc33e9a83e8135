#include "engine/geometry/primitives/geomOnEntity.h"

#include "engine/geometry/primitives/geomAngle.h"
#include "engine/geometry/primitives/geomNearest.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"

#include <cmath>
#include <initializer_list>
#include <memory>

namespace zorafit {

int geomPointOnLineAtAngle(const Dpoint2& q, double angle, const Dpoint2& p)
{
    return geomDistanceToLineAtAngle(p, q, angle) < geomCoincidence ? 1 : 0;
}

int geomPointOnLineAlong(const Dpoint2& q, const geomDirection& u, const Dpoint2& p)
{
    return geomDistanceToLineAlong(p, q, u) < geomCoincidence ? 1 : 0;
}

geomSegmentFrame::geomSegmentFrame(const Dpoint2& from, const Dpoint2& to)
    // The points by their coordinates: the sanitizer build copies a whole point through a call.
    : a{from.x, from.y}, b{to.x, to.y}, angle(geomLineAngle(from, to)), u(angle)
{}

namespace {

// The parameter along the segment first and then the distance from the line by the cross
// product: neither needs an angle, and most points fail one of them. The distance is rejected
// only well past the tolerance, beyond any rounding of the answer through the line's angle,
// which stays the one that decides.
bool nearSegment(const Dpoint2& a, const Dpoint2& b, const Dpoint2& p)
{
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    double t = 0.0;
    if (std::fabs(dy) > geomCoincidence) t = (p.y - a.y) / dy;
    else if (std::fabs(dx) > geomCoincidence) t = (p.x - a.x) / dx;
    else return false;
    // The length is at least the axis difference that gave t, above 1e-6, so the slack e below is
    // under 1 and t must lie in (-1, 2): outside (-2, 3) the test fails without the square root.
    if (!(t > -2.0 && t < 3.0)) return false;
    double length = geomDistance(a, b);
    double e = geomCoincidence / length;
    if (!(-e < t && t < 1.0 + e)) return false;
    double px = p.x - a.x, py = p.y - a.y;
    return !(std::fabs(dx * py - dy * px) / length > 2.0 * geomCoincidence + 1e-9 * (std::fabs(px) + std::fabs(py)));
}

} // namespace

int geomPointOnSegment(const geomSegmentFrame& s, const Dpoint2& p)
{
    if (!nearSegment(s.a, s.b, p)) return 0;
    return geomPointOnLineAlong(s.a, s.u, p);
}

int geomPointOnSegment(const Dpoint2& a, const Dpoint2& b, const Dpoint2& p)
{
    if (!nearSegment(a, b, p)) return 0;
    return geomPointOnLineAtAngle(a, geomLineAngle(a, b), p);
}

int geomPointOnSegmentFirst(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b)
{
    return geomPointOnSegment(a, b, p);
}

int geomPointOnSegmentParametric(const geomSegmentFrame& s, const Dpoint2& p)
{
    const Dpoint2 &a = s.a, &b = s.b;
    if (!geomPointOnLineAlong(a, s.u, p)) return 0;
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

int geomPointOnSegmentParametric(const Dpoint2& a, const Dpoint2& b, const Dpoint2& p)
{
    return geomPointOnSegmentParametric(geomSegmentFrame(a, b), p);
}

int geomPointOnRay(const Dpoint2& q, double angle, const Dpoint2& p)
{
    if (!geomPointOnLineAtAngle(q, angle, p)) return 0;
    if (geomPointsEqual(p, q)) return 1;
    double length = geomDistance(q, p);
    // The kept table's cosine and sine are those of geomCosDeg and geomSinDeg.
    const geomDirection u(angle);
    double dot = (p.x - q.x) / length * u.c + (p.y - q.y) / length * u.s;
    return dot > geomCoincidence ? 1 : 0;
}

geomArcRange::geomArcRange(const Dpoint2& c, double r, double start, double sweep) : c_{c.x, c.y}, r_(r)
{
    // The early answers of the angle test, in its order, before any direction is taken.
    if (r < geomCoincidence) whole_ = 0.0;
    else if (std::fabs(std::fabs(sweep) - 360.0) <= geomCoincidence) whole_ = 1.0;
    else if (std::fabs(sweep) < geomCoincidence) whole_ = 0.0;
    // The wrap leaves an angle in [0, 360] as it is; most ends lie there.
    auto wrap = [](double& a) {
        if (!(a >= 0.0 && a <= 360.0)) geomWrapAngle360(a);
    };
    lo_ = start;
    hi_ = start;
    if (sweep >= 0.0) {
        hi_ = start + sweep;
        wrap(hi_);
    } else {
        lo_ = start + sweep;
        wrap(lo_);
    }
}

const geomDirection& geomArcRange::from() const
{
    if (taken_ == 0.0) {
        // Made in place: a direction made apart and copied in is copied through a call in the
        // sanitizer build.
        std::construct_at(&from_, lo_);
        std::construct_at(&to_, hi_);
        taken_ = 1.0;
    }
    return from_;
}

namespace {

// The range tests take a point's direction as its angle and that angle's cosine and sine, which
// lie within 1e-14 of the direction found by division. Where every comparison of the test holds
// on that direction by far more (kDirectionMargin), it gives the test's answer without the angle;
// -1 leaves the answer to the test itself.
constexpr double kDirectionMargin = 1e-11;

// The direction from c to p by division, where the angle is taken by the arc tangent.
bool directionByDivision(const Dpoint2& c, const Dpoint2& p, geomDirection& v)
{
    const double x = p.x - c.x, y = p.y - c.y;
    const double length = std::sqrt(x * x + y * y);
    if (!(length > geomCoincidence) || !(std::fabs(x) > geomCoincidence) || !std::isfinite(length)) return false;
    v.c = x / length;
    v.s = y / length;
    return true;
}

double crossOf(const geomDirection& a, const geomDirection& b) { return a.c * b.s - b.c * a.s; }

// Each test below answers as a comparison of reals, taken straight into the caller's branch: they
// run for every point, and were written so when the fuzz build traced the kernel's comparisons of
// integers and truth values.

// Strictly inside the open range from lo to hi; decided where both ends lie clear of v by the
// margin.
struct betweenTest {
    double fromLo, toHi;
    bool inside;
    betweenTest(const geomDirection& v, const geomDirection& lo, const geomDirection& hi)
        : fromLo(crossOf(lo, v)), toHi(crossOf(v, hi)),
          inside(crossOf(lo, hi) > 0.0 ? fromLo > 0.0 && toHi > 0.0 : fromLo > 0.0 || toHi > 0.0)
    {}
    bool decided() const { return !(std::fabs(fromLo) <= kDirectionMargin || std::fabs(toHi) <= kDirectionMargin); }
};

// The same-direction test of v against an end e, by |cross| and dot of the two: surely the same
// direction, or surely not.
struct sameTest {
    double cross, dot;
    sameTest(const geomDirection& v, const geomDirection& e)
        : cross(std::fabs(crossOf(v, e))), dot(v.c * e.c + v.s * e.s)
    {}
    bool surelySame() const { return cross < geomParallelSine - kDirectionMargin && dot > kDirectionMargin; }
    bool surelyNot() const { return cross >= geomParallelSine + kDirectionMargin || dot < -kDirectionMargin; }
};

// The same for the ends met as points on a circle of radius r.
struct meetTest {
    double dx, dy, margin;
    meetTest(const geomDirection& v, const geomDirection& e, double r)
        : dx(std::fabs(r * v.c - r * e.c)), dy(std::fabs(r * v.s - r * e.s)),
          margin(kDirectionMargin * (std::fabs(r) + 1.0))
    {}
    bool surelyMeet() const { return dx < geomCoincidence - margin && dy < geomCoincidence - margin; }
    bool surelyApart() const { return dx > geomCoincidence + margin || dy > geomCoincidence + margin; }
};

} // namespace

int geomArcRange::contains(const Dpoint2& p) const
{
    if (whole_ >= 0.0) return whole_ > 0.0 ? 1 : 0;
    if (geomPointsEqual(p, c_)) return 1;
    const geomDirection& lo = from();
    geomDirection v;
    if (directionByDivision(c_, p, v)) {
        const sameTest atLo(v, lo), atHi(v, to_);
        if (atLo.surelySame() || atHi.surelySame()) return 1;
        if (atLo.surelyNot() && atHi.surelyNot()) {
            const betweenTest between(v, lo, to_);
            if (between.decided()) return between.inside ? 1 : 0;
        }
    }
    return geomAngleBetween(geomDirection(geomLineAngle(c_, p)), lo, to_);
}

int geomArcRange::containsStrict(const Dpoint2& p) const
{
    if (whole_ >= 0.0) return whole_ > 0.0 ? 1 : 0;
    if (geomPointsEqual(p, c_)) return 1;
    const geomDirection& lo = from();
    geomDirection v;
    if (directionByDivision(c_, p, v)) {
        const meetTest atLo(v, lo, r_), atHi(v, to_, r_);
        if (atLo.surelyMeet() || atHi.surelyMeet()) return 1;
        if (atLo.surelyApart() && atHi.surelyApart()) {
            const betweenTest between(v, lo, to_);
            if (between.decided()) return between.inside ? 1 : 0;
        }
    }
    return geomAngleBetweenTol(geomDirection(geomLineAngle(c_, p)), lo, to_, r_);
}

void geomArcRange::onAxes(int (&answers)[4]) const
{
    // An axis direction whose angle lies clear of both ends of the range (by a thousandth of a
    // degree, where every comparison of the range test holds by far more than its slacks) lies
    // inside or outside it by the angles alone, without its direction taken. Bounded values only:
    // the angles then stand within 1e-9 of their cosines and sines, and each axis point's distance
    // from the centre is the radius within 1e-9 (the point is found one radius out along an axis,
    // and the root of a square is its value), so the radius test passes and the point is not the
    // centre.
    constexpr double clear = 1e-3, bound = 1e6;
    const bool byAngles = whole_ < 0.0 && r_ > clear && r_ < bound && std::fabs(c_.x) < bound &&
                          std::fabs(c_.y) < bound && std::fabs(lo_) < bound && std::fabs(hi_) < bound;
    Dpoint2 axis[4];
    geomCircleAxisPoints(c_, r_, axis);
    if (!byAngles) {
        for (int k = 0; k < 4; ++k) answers[k] = on(axis[k]);
        return;
    }
    // The remainder by a turn, without the library's call for an angle under two turns: within
    // [360, 720) the difference is exact, as the remainder is.
    auto turn = [](double a) {
        if (a >= 360.0 && a < 720.0) a -= 360.0;
        else if (!(a >= 0.0 && a < 360.0)) a = std::fmod(a, 360.0);
        return a < 0.0 ? a + 360.0 : a;
    };
    const double from = turn(lo_), span = turn(hi_ - lo_);
    for (int k = 0; k < 4; ++k) {
        double along = 90.0 * k - from;
        if (along < 0.0) along += 360.0;
        if (along > clear && along < span - clear) answers[k] = 1;
        else if (along > span + clear && along < 360.0 - clear) answers[k] = 0;
        else answers[k] = contains(axis[k]);
    }
}

int geomArcRange::on(const Dpoint2& p) const
{
    if (!(std::fabs(r_ - geomDistance(c_, p)) < geomArcRadiusSlack)) return 0;
    return contains(p);
}

int geomArcRange::onStrict(const Dpoint2& p) const
{
    if (!(std::fabs(r_ - geomDistance(c_, p)) < geomCoincidence)) return 0;
    return containsStrict(p);
}

int geomArcAngleContains(const Dpoint2& c, double r, double start, double sweep, const Dpoint2& p)
{
    return geomArcRange(c, r, start, sweep).contains(p);
}

int geomArcAngleContainsStrict(const Dpoint2& c, double r, double start, double sweep, const Dpoint2& p)
{
    return geomArcRange(c, r, start, sweep).containsStrict(p);
}

int geomPointOnArc(const Dpoint2& c, double r, double start, double sweep, const Dpoint2& p)
{
    // The radius test first, as on takes it, before the range's angles are wrapped: most points
    // tested lie off the circle.
    if (!(std::fabs(r - geomDistance(c, p)) < geomArcRadiusSlack)) return 0;
    return geomArcRange(c, r, start, sweep).on(p);
}

void geomPointsOnArc(const Dpoint2& c, double r, double start, double sweep, const Dpoint2* points, int n, int* on)
{
    const geomArcRange range(c, r, start, sweep);
    for (int i = 0; i < n; ++i) on[i] = range.on(points[i]);
}

int geomPointOnArcStrict(const Dpoint2& c, double r, double start, double sweep, const Dpoint2& p)
{
    return geomArcRange(c, r, start, sweep).onStrict(p);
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
