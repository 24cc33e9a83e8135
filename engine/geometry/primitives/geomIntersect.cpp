/*
 * Computes crossings and overlaps of lines, rays, segments, circles and arcs. Most kernels follow
 * one path: intersect the endless lines or full circles, then drop the candidates that lie off the
 * bounded shapes. Entity functions choose a kernel by kind and by the unbounded flag, and pass its
 * result through a common picker that can reduce two points to the one nearer a reference point.
 * Strict variants swap in other point tests while the construction stays the same. Nothing is
 * stored between calls; results are a count, with points written to arrays that need room for two.
 */
#include "engine/geometry/primitives/geomIntersect.h"

#include "engine/geometry/primitives/geomAngle.h"
#include "engine/geometry/primitives/geomOnEntity.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"

#include <cmath>
#include <initializer_list>

namespace zorafit {

namespace {

// The point tests of one arc share its range's directions, taken once per arc and call.
using pointTest = int (geomArcRange::*)(const Dpoint2& p) const;

geomArcRange rangeOf(const geomArc& arc) { return {arc.c, arc.r, arc.start, arc.sweep}; }

int onArc(const geomArc& arc, const Dpoint2& p) { return rangeOf(arc).on(p); }

void pointsAlong(const Dpoint2& m, double d, const geomDirection& u, Dpoint2* out)
{
    // The point in the direction of u comes first. Filtering keeps this order, so callers see the
    // crossing further along the line before the other one.
    out[0] = {m.x + d * u.c, m.y + d * u.s};
    out[1] = {m.x - d * u.c, m.y - d * u.s};
}

// The line through p at angle a, whose direction u is already taken, and a circle.
int lineCircleAlong(const Dpoint2& p, double a, const geomDirection& u, const Dpoint2& c, double r, Dpoint2* out)
{
    // The foot of the perpendicular from the centre is found by crossing the line with one turned
    // by 90 degrees. These two are never parallel, so the result of the call needs no check.
    Dpoint2 f[1];
    geomLinesAlong(p, u, c, geomDirection(a + 90.0), f);
    double h = geomDistance(c, f[0]);
    // A line that misses the circle by no more than geomCoincidence goes on and is reported as
    // touching.
    if (h - r > geomCoincidence) return 0;
    double g = r - h;
    // Half the chord is the root of r*r - h*h, written as a product so that little precision is
    // lost when h is close to r. With r 5 and h 3, g is 2 and (10 - 2) * 2 = 16 gives 4. A line
    // just outside has negative g and gets 0.
    double half = g > 0.0 ? std::sqrt((2.0 * r - g) * g) : 0.0;
    pointsAlong(f[0], half, u, out);
    // Near tangency the two points nearly coincide; their midpoint, which is the foot, replaces
    // them as one touch point.
    if (g < geomCoincidence) {
        geomMidPoint(out[0], out[1], out[0]);
        return 1;
    }
    return 2;
}

int segmentCircle(const geomSegmentFrame& s, const Dpoint2& c, double r, Dpoint2* out)
{
    // Crosses the endless line through the segment, so the caller still has to drop points beyond
    // its ends.
    return lineCircleAlong(s.a, s.angle, s.u, c, r, out);
}

// Keeps the candidates that pass keep, in their order.
template <class Keep> int filterPoints(int n, const Dpoint2* candidates, Dpoint2* out, Keep keep)
{
    // Kept points close up: if only the second candidate passes, it lands in out[0]. Slots from
    // the returned count on are not written.
    int kept = 0;
    for (int i = 0; i < n; ++i)
        if (keep(candidates[i])) out[kept++] = candidates[i];
    return kept;
}

void arcEnds(const geomArc& arc, Dpoint2& s, Dpoint2& e)
{
    geomPointOnCircle(arc.c, arc.r, arc.start, s);
    geomArcEndPoint(arc.c, arc.r, arc.start, arc.sweep, e);
}

// The crossings of two circles d apart from the foot on the centre line and the half chord
// across it, left of the direction from c1 to c2 first. Unlike two lines from the centres, which
// are nearly parallel where the circles nearly touch, this stays exact there. Returns the half chord.
double circleCrossings(const Dpoint2& c1, double r1, const Dpoint2& c2, double r2, double d, Dpoint2* out)
{
    // The distance from c1 to the foot follows from the law of cosines, and d must not be 0. For
    // radii 5 and 5 with centres (0,0) and (6,0), along is 36 / 12 = 3 and the half chord is the
    // root of 2 * 8, which is 4, giving (3,4) and then (3,-4).
    double along = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
    double halfChordSq = (r1 - along) * (r1 + along);
    // Circles that just fail to reach each other give a negative square; taking 0 puts both points
    // on the foot.
    double halfChord = halfChordSq > 0.0 ? std::sqrt(halfChordSq) : 0.0;
    double ux = (c2.x - c1.x) / d, uy = (c2.y - c1.y) / d;
    Dpoint2 foot{c1.x + along * ux, c1.y + along * uy};
    out[0] = {foot.x - halfChord * uy, foot.y + halfChord * ux};
    out[1] = {foot.x + halfChord * uy, foot.y - halfChord * ux};
    return halfChord;
}

// An entity's circle: false for a line.
bool circleOf(const profileEntity& e, Dpoint2& c, double& r)
{
    if (e.kind != entityCircle && e.kind != entityArc) return false;
    c = e.centre();
    r = e.radius();
    return true;
}

Dpoint2 lineStart(const profileEntity& e) { return e.lineStart(); }
Dpoint2 lineEnd(const profileEntity& e) { return e.lineEnd(); }
double lineAngleOf(const profileEntity& e) { return geomLineAngle(lineStart(e), lineEnd(e)); }

bool onEntity(const profileEntity& e, const Dpoint2& p)
{
    switch (e.kind) {
    case entityLine:
        return geomPointOnSegment(lineStart(e), lineEnd(e), p) != 0;
    case entityArc:
        return onArc(geomArcOf(e), p) != 0;
    case entityCircle:
        // A circle accepts any point because the candidates tested here were built on that very
        // circle; this is not a general test of a point against a circle.
        return true;
    default:
        return false;
    }
}
Dpoint2 centreOf(const profileEntity& e) { return e.centre(); }

int segmentArc(const Dpoint2& s1, const Dpoint2& s2, const geomArc& arc, Dpoint2* out, bool strict)
{
    const geomSegmentFrame s(s1, s2);
    Dpoint2 candidates[2];
    int n = segmentCircle(s, arc.c, arc.r, candidates);
    // The range is made only where a candidate needs it.
    if (n == 0) return 0;
    // Both candidates are tested against the same range, so the directions of the arc's ends are
    // taken once.
    const geomArcRange range = rangeOf(arc);
    return filterPoints(n, candidates, out, [&](const Dpoint2& p) {
        // strict changes both halves of the test, the one on the segment and the one on the arc,
        // and has no influence on how candidates are found.
        return strict ? geomPointOnSegmentParametric(s, p) && range.onStrict(p)
                      : geomPointOnSegment(s, p) && range.on(p);
    });
}

int arcsKernel(const geomArc& arc1, const geomArc& arc2, Dpoint2* out, pointTest on)
{
    Dpoint2 candidates[2];
    int n = geomIntersectCircles(arc1.c, arc1.r, arc2.c, arc2.r, candidates);
    // Arcs on one circle have centres at distance 0, for which the circle kernel finds nothing;
    // they can still meet end to end. The arcs 0 to 180 and 180 to 360 share both ends, which is
    // code 5 and two points, while codes 1 to 4 mean one shared end.
    if (n == 0) {
        int code = geomArcsSharedEnds(arc1, arc2, out);
        if (code == 0) return 0;
        return code == 5 ? 2 : 1;
    }
    const geomArcRange range1 = rangeOf(arc1), range2 = rangeOf(arc2);
    return filterPoints(n, candidates, out, [&](const Dpoint2& p) { return (range1.*on)(p) && (range2.*on)(p); });
}

int segmentOverlap(const Dpoint2& a1, const Dpoint2& a2, const Dpoint2& b1, const Dpoint2& b2, Dpoint2* out,
                   int (*on)(const Dpoint2&, const Dpoint2&, const Dpoint2&))
{
    // The segments must already be known to lie on one line, because a single crossing point would
    // also satisfy some of these tests. For a from 0 to 10 and b from 5 to 15, b1 is on a and a2
    // is on b, so the stretch is 5 to 10.
    auto onA = [&](const Dpoint2& p) { return on(a1, a2, p) != 0; };
    auto onB = [&](const Dpoint2& p) { return on(b1, b2, p) != 0; };
    auto found = [&](const Dpoint2& p, const Dpoint2& q) {
        out[0] = p;
        out[1] = q;
        return geomOverlapFound;
    };
    if (onA(b1)) {
        if (onB(a1)) return found(b1, a1);
        if (onB(a2)) return found(b1, a2);
        // Reached when neither end of a was found on b, so b lies within a and is itself the
        // stretch. The mirrored case, a within b, is handled by the last test.
        if (onA(b2)) return found(b1, b2);
    }
    if (onA(b2)) {
        if (onB(a1)) return found(a1, b2);
        if (onB(a2)) return found(a2, b2);
    }
    if (onB(a1) && onB(a2)) return found(a1, a2);
    return geomOverlapNone;
}

int arcOverlap(const geomArc& arc1, const geomArc& arc2, Dpoint2* out, pointTest test)
{
    const geomArcRange range1 = rangeOf(arc1), range2 = rangeOf(arc2);
    auto on1 = [&](const Dpoint2& p) { return (range1.*test)(p) != 0; };
    auto on2 = [&](const Dpoint2& p) { return (range2.*test)(p) != 0; };
    Dpoint2 s1, e1, s2, e2;
    arcEnds(arc1, s1, e1);
    arcEnds(arc2, s2, e2);
    auto found = [&](const Dpoint2& p, const Dpoint2& q) {
        out[0] = p;
        out[1] = q;
        return geomOverlapFound;
    };
    // Pairs one end of each arc with one end of the other. For arcs from 0 to 90 and from 45 to
    // 135 on one circle, s2 is on the first arc and e1 on the second, so the points at 45 and 90
    // come back. The order of the two points follows the tests, not the direction of travel.
    if (on1(s2)) {
        if (on2(s1)) return found(s2, s1);
        if (on2(e1)) return found(s2, e1);
    }
    if (on1(e2)) {
        if (on2(s1)) return found(s1, e2);
        if (on2(e1)) return found(e1, e2);
    }
    return geomOverlapNone;
}

} // namespace

// ---- Kernels

int geomIntersectLines(const Dpoint2& p1, double a1, const Dpoint2& p2, double a2, Dpoint2* out)
{
    return geomLinesAlong(p1, geomDirection(a1), p2, geomDirection(a2), out);
}

int geomIntersectLineSegment(const Dpoint2& p, double a, const Dpoint2& s1, const Dpoint2& s2, Dpoint2* out)
{
    const geomSegmentFrame s(s1, s2);
    Dpoint2 x[1];
    // The crossing goes to a local first, so out keeps its old value when the point turns out to
    // lie off the segment.
    if (!geomLinesAlong(p, geomDirection(a), s1, s.u, x) || !geomPointOnSegment(s, x[0])) return 0;
    out[0] = x[0];
    return 1;
}

int geomIntersectLineRay(const Dpoint2& p, double a, const Dpoint2& q, double b, Dpoint2* out)
{
    Dpoint2 x[1];
    // Only q is a ray: the line through p runs both ways, so a crossing behind p is accepted.
    if (!geomIntersectLines(p, a, q, b, x) || !geomPointOnRay(q, b, x[0])) return 0;
    out[0] = x[0];
    return 1;
}

int geomIntersectRays(const Dpoint2& p, double a, const Dpoint2& q, double b, Dpoint2* out)
{
    Dpoint2 x[1];
    if (!geomIntersectLines(p, a, q, b, x) || !geomPointOnRay(p, a, x[0]) || !geomPointOnRay(q, b, x[0])) return 0;
    out[0] = x[0];
    return 1;
}

int geomIntersectRaySegment(const Dpoint2& p, double a, const Dpoint2& s1, const Dpoint2& s2, Dpoint2* out)
{
    const geomSegmentFrame s(s1, s2);
    Dpoint2 x[1];
    if (!geomLinesAlong(p, geomDirection(a), s1, s.u, x) || !geomPointOnRay(p, a, x[0]) || !geomPointOnSegment(s, x[0]))
        return 0;
    out[0] = x[0];
    return 1;
}

int geomIntersectSegments(const Dpoint2& a1, const Dpoint2& a2, const Dpoint2& b1, const Dpoint2& b2, Dpoint2* out)
{
    const geomSegmentFrame a(a1, a2), b(b1, b2);
    Dpoint2 x[1];
    int found = geomLinesAlong(a1, a.u, b1, b.u, x);
    // Parallel directions have no crossing, but collinear segments from 0 to 10 and from 10 to 20
    // still meet at 10. The shared end is tried only here, so for other directions the computed
    // crossing is used.
    if (!found) found = geomSegmentsSharedEnd(a1, a2, b1, b2, x[0]) != 0 ? 1 : 0;
    if (!found || !geomPointOnSegment(a, x[0]) || !geomPointOnSegment(b, x[0])) return 0;
    out[0] = x[0];
    return 1;
}

int geomIntersectLineCircle(const Dpoint2& p, double a, const Dpoint2& c, double r, Dpoint2* out)
{
    return lineCircleAlong(p, a, geomDirection(a), c, r, out);
}

int geomIntersectLineArc(const Dpoint2& p, double a, const geomArc& arc, Dpoint2* out)
{
    Dpoint2 candidates[2];
    int n = geomIntersectLineCircle(p, a, arc.c, arc.r, candidates);
    if (n == 0) return 0;
    const geomArcRange range = rangeOf(arc);
    return filterPoints(n, candidates, out, [&](const Dpoint2& x) { return range.on(x); });
}

int geomRayCircleIntersect(const Dpoint2& p, double a, const Dpoint2& c, double r, Dpoint2* out)
{
    Dpoint2 candidates[2];
    int n = geomIntersectLineCircle(p, a, c, r, candidates);
    return filterPoints(n, candidates, out, [&](const Dpoint2& x) { return geomPointOnRay(p, a, x); });
}

int geomIntersectRayArc(const Dpoint2& p, double a, const geomArc& arc, Dpoint2* out)
{
    Dpoint2 candidates[2];
    int n = geomIntersectLineCircle(p, a, arc.c, arc.r, candidates);
    if (n == 0) return 0;
    const geomArcRange range = rangeOf(arc);
    return filterPoints(n, candidates, out, [&](const Dpoint2& x) { return geomPointOnRay(p, a, x) && range.on(x); });
}

int geomIntersectSegmentCircle(const Dpoint2& s1, const Dpoint2& s2, const Dpoint2& c, double r, Dpoint2* out)
{
    const geomSegmentFrame s(s1, s2);
    Dpoint2 candidates[2];
    int n = segmentCircle(s, c, r, candidates);
    return filterPoints(n, candidates, out, [&](const Dpoint2& x) { return geomPointOnSegment(s, x); });
}

int geomIntersectSegmentCircleParametric(const Dpoint2& s1, const Dpoint2& s2, const Dpoint2& c, double r, Dpoint2* out)
{
    const geomSegmentFrame s(s1, s2);
    Dpoint2 candidates[2];
    int n = segmentCircle(s, c, r, candidates);
    return filterPoints(n, candidates, out, [&](const Dpoint2& x) { return geomPointOnSegmentParametric(s, x); });
}

int geomIntersectSegmentArc(const Dpoint2& s1, const Dpoint2& s2, const geomArc& arc, Dpoint2* out)
{
    return segmentArc(s1, s2, arc, out, false);
}

int geomIntersectSegmentArcStrict(const Dpoint2& s1, const Dpoint2& s2, const geomArc& arc, Dpoint2* out)
{
    return segmentArc(s1, s2, arc, out, true);
}

int geomIntersectCircles(const Dpoint2& c1, double r1, const Dpoint2& c2, double r2, Dpoint2* out)
{
    double d = geomDistance(c1, c2);
    if (r1 < geomCoincidence || r2 < geomCoincidence) return 0;
    // Circles with one centre count as having no common point, even when they are equal; callers
    // that care about equal circles must test for that themselves.
    int n = geomCircleCircleCount(d, r1, r2);
    if (n == 0) return 0;
    if (n == 1) {
        // Touching from outside, the point divides the centre line: radii 2 and 3 with centres at
        // 0 and 5 give (0 * 3 + 5 * 2) / 5 = 2. From inside it lies beyond the smaller circle's
        // centre, hence the negative weight: radii 5 and 3 with centres at 0 and 2 give -10 / -2 =
        // 5.
        double w1 = d < std::fmax(r1, r2) ? -r1 : r1;
        geomWeightedPoint(c1, c2, w1, r2, out[0]);
        return 1;
    }
    circleCrossings(c1, r1, c2, r2, d, out);
    return 2;
}

int geomIntersectCircleArc(const Dpoint2& c, double r, const geomArc& arc, Dpoint2* out)
{
    Dpoint2 candidates[2];
    int n = geomIntersectCircles(c, r, arc.c, arc.r, candidates);
    if (n == 0) return 0;
    const geomArcRange range = rangeOf(arc);
    return filterPoints(n, candidates, out, [&](const Dpoint2& x) { return range.on(x); });
}

int geomIntersectCircleArcStrict(const Dpoint2& c, double r, const geomArc& arc, Dpoint2* out)
{
    // An arc on the circle itself has no separate crossings, so a special code is returned and out
    // is not written. Callers must check for it before using the result as a number of points.
    if (std::fabs(c.x - arc.c.x) <= geomArcRadiusSlack && std::fabs(c.y - arc.c.y) <= geomArcRadiusSlack &&
        std::fabs(r - arc.r) <= geomCoincidence)
        return geomSameCircle;
    Dpoint2 candidates[2];
    int n = geomIntersectCircles(c, r, arc.c, arc.r, candidates);
    if (n == 0) return 0;
    const geomArcRange range = rangeOf(arc);
    return filterPoints(n, candidates, out, [&](const Dpoint2& x) { return range.onStrict(x); });
}

int geomIntersectArcs(const geomArc& arc1, const geomArc& arc2, Dpoint2* out)
{
    return arcsKernel(arc1, arc2, out, &geomArcRange::on);
}

int geomIntersectArcsStrict(const geomArc& arc1, const geomArc& arc2, Dpoint2* out)
{
    return arcsKernel(arc1, arc2, out, &geomArcRange::onStrict);
}

int geomSegmentOnRay(const Dpoint2& p1, const Dpoint2& p2, const Dpoint2& q, double a)
{
    // A ray holds the whole segment as soon as it holds both ends, so no point between them needs
    // testing.
    return geomPointOnRay(q, a, p1) && geomPointOnRay(q, a, p2) ? 1 : 0;
}

// ---- Building blocks

void geomPointsAlongAngle(const Dpoint2& m, double d, double a, Dpoint2* out)
{
    pointsAlong(m, d, geomDirection(a), out);
}

void geomWeightedPoint(const Dpoint2& p, const Dpoint2& q, double wp, double wq, Dpoint2& out)
{
    // The weights are crossed: the point lies wp / (wp + wq) of the way from p to q, so a larger
    // wp moves it towards q. The weights may have opposite signs, but their sum must not be 0.
    out = {(p.x * wq + q.x * wp) / (wp + wq), (p.y * wq + q.y * wp) / (wp + wq)};
}

int geomCircleCircleCount(double d, double r1, double r2)
{
    if (d < geomCoincidence || r1 < geomCoincidence || r2 < geomCoincidence) return 0;
    // Each sum is one triangle condition; near 0 the circles touch, below 0 they cannot meet.
    // Radii 3 and 4 give two crossings at d 5 (sums 4, 6, 2), one at d 7 (6, 8, 0) and none at d 8
    // (7, 9, -1). The touch test must come before the sign test, or a slightly negative sum would
    // be taken as apart.
    for (double s : {d + r1 - r2, r2 + d - r1, r1 + r2 - d}) {
        if (std::fabs(s) < geomArcRadiusSlack) return 1;
        if (s < 0.0) return 0;
    }
    return 2;
}

int geomCircleCircleAngles(double d, double r1, double r2, double& alpha, double& beta)
{
    // Law of cosines in the triangle of both centres and a crossing: alpha is the angle at the
    // first centre, beta at the second. For radii 3 and 4 at distance 5 the cosines are 0.6 and
    // 0.8, so about 53.13 and 36.87 degrees. Neither d nor a radius may be 0.
    alpha = geomAcosDeg((r2 * r2 - r1 * r1 - d * d) / (-2.0 * r1 * d));
    beta = geomAcosDeg((r1 * r1 - r2 * r2 - d * d) / (-2.0 * r2 * d));
    return 1;
}

int geomSegmentContainment(const Dpoint2& a1, const Dpoint2& a2, const Dpoint2& b1, const Dpoint2& b2)
{
    bool f = geomPointOnSegment(b1, b2, a1) && geomPointOnSegment(b1, b2, a2);
    bool g = geomPointOnSegment(a1, a2, b1) && geomPointOnSegment(a1, a2, b2);
    // The result is a set of two bits: 1 when a lies in b, 2 when b lies in a, and 3 when both
    // hold, that is, for equal segments within tolerance.
    return (f ? 1 : 0) + (g ? 2 : 0);
}

int geomSegmentsSharedEnd(const Dpoint2& a1, const Dpoint2& a2, const Dpoint2& b1, const Dpoint2& b2, Dpoint2& out)
{
    // Segments from 0 to 10 and from 0 to 5 share the end 0 but also a whole stretch, so a
    // containment is not reported as a shared end.
    if (geomSegmentContainment(a1, a2, b1, b2) != 0) return 0;
    if (geomPointsEqual(a1, b1)) return out = a1, 1;
    if (geomPointsEqual(a2, b1)) return out = a2, 2;
    if (geomPointsEqual(a1, b2)) return out = a1, 3;
    if (geomPointsEqual(a2, b2)) return out = a2, 4;
    return 0;
}

int geomAngleInRangeTol(double lo, double a, double hi)
{
    // With lo below hi this is a plain range; otherwise it runs through 360. From 350 to 10 the
    // angle 5 passes by the second half of the test and 180 fails both. Equal limits take the
    // wrapped form and admit the full turn.
    if (lo < hi) return lo <= a + geomRangeSlack && a <= hi + geomRangeSlack ? 1 : 0;
    return (lo <= a + geomRangeSlack && a <= 360.0001) || (0.0 <= a + geomRangeSlack && a <= hi + geomRangeSlack) ? 1
                                                                                                                  : 0;
}

int geomArcsCoincide(const geomArc& arc1, const geomArc& arc2)
{
    if (!geomPointsEqual(arc1.c, arc2.c) || std::fabs(arc1.r - arc2.r) > geomCoincidence) return 0;
    // Rewrites an arc counterclockwise so that the direction of drawing does not matter: start 90
    // with sweep -90 becomes start 0 with sweep 90. Negative starts are then lifted by full turns.
    auto ccw = [](double& s, double& w) {
        if (w < 0.0) {
            s += w;
            w = -w;
        }
        while (s < 0.0) s += 360.0;
    };
    double s1 = arc1.start, w1 = arc1.sweep, s2 = arc2.start, w2 = arc2.sweep;
    ccw(s1, w1);
    ccw(s2, w2);
    if (std::fabs(w1 - w2) < geomRangeSlack && std::fabs(s1 - s2) < geomRangeSlack) return 3;
    auto endOf = [](double s, double w) {
        double e = s + w;
        return e >= 360.0 ? e - 360.0 : e;
    };
    // Only the arc with the smaller sweep can lie within the other, so the longer one supplies the
    // range and the shorter one the angles to test.
    bool firstLonger = w1 >= w2;
    double lo = firstLonger ? s1 : s2;
    double hi = firstLonger ? endOf(s1, w1) : endOf(s2, w2);
    double s = firstLonger ? s2 : s1;
    double w = firstLonger ? w2 : w1;
    // The ends alone are not enough. With a long arc from 0 to 200 and a short one from 190 with
    // sweep 180, the short ends at 190 and 10 are both in range, but its middle at 280 is not, so
    // the arcs do not coincide.
    double middle = s + w / 2.0;
    if (middle >= 360.0) middle -= 360.0;
    if (!geomAngleInRangeTol(lo, s, hi) || !geomAngleInRangeTol(lo, endOf(s, w), hi) ||
        !geomAngleInRangeTol(lo, middle, hi))
        return 0;
    // 2 says that the second arc lies within the first, 1 the reverse; equal arcs have already
    // left with 3.
    return firstLonger ? 2 : 1;
}

int geomArcsSharedEnds(const geomArc& arc1, const geomArc& arc2, Dpoint2* out)
{
    // An arc lying within the other may share an end with it, but then they have a stretch in
    // common, which is not a mere meeting of ends.
    if (geomArcsCoincide(arc1, arc2) != 0) return 0;
    Dpoint2 s1, e1, s2, e2;
    arcEnds(arc1, s1, e1);
    arcEnds(arc2, s2, e2);
    struct pairTest {
        const Dpoint2& p;
        const Dpoint2& q;
        unsigned flags;
    };
    // Bits 1 and 2 stand for the start and end of the first arc, 4 and 8 for those of the second.
    // Each matching pair adds its two bits, so two separate joints add up to 0xF.
    const pairTest tests[] = {{s1, s2, 0x5}, {e1, s2, 0x6}, {s1, e2, 0x9}, {e1, e2, 0xA}};
    unsigned flags = 0;
    int written = 0;
    for (const pairTest& t : tests) {
        if (!geomPointsEqual(t.p, t.q)) continue;
        flags |= t.flags;
        if (written < 2) out[written++] = t.p;
    }
    // Only a single joint or both joints have a code. Other sums, such as 0x7 where both ends of
    // the first arc meet the start of the second, give 0 although out has been written, so out
    // counts only with a nonzero result.
    switch (flags) {
    case 0x5:
        return 1;
    case 0x6:
        return 2;
    case 0x9:
        return 3;
    case 0xA:
        return 4;
    case 0xF:
        return 5;
    default:
        return 0;
    }
}

int geomPickIntersection(int count, const Dpoint2* points, const Dpoint2* ref, Dpoint2* out)
{
    // Most pairs tested meet nowhere: one test answers them.
    if (count == 0) return 0;
    // The code for equal circles is handed on as it is, without touching out, so callers of the
    // entity functions can receive it too.
    if (count == geomSameCircle) return count;
    // The reference point only chooses between two crossings. A single crossing is returned
    // however far it lies from ref.
    if (ref && count == 2) {
        Dpoint2 nearer;
        geomNearerPoint(*ref, points[0], points[1], &nearer, nullptr);
        out[0] = nearer;
        return 1;
    }
    for (int i = 0; i < count && i < 2; ++i) out[i] = points[i];
    return count;
}

// ---- One object against an entity

int geomIntersectLineEntity(const Dpoint2& p, double a, const profileEntity& e, const Dpoint2* ref, Dpoint2* out)
{
    Dpoint2 x[2];
    int n = 0;
    switch (e.kind) {
    case entityLine:
        // An unbounded line is passed on as its start point and direction, which takes it beyond
        // both stored ends.
        n = e.unbounded ? geomIntersectLines(p, a, lineStart(e), lineAngleOf(e), x)
                        : geomIntersectLineSegment(p, a, lineStart(e), lineEnd(e), x);
        break;
    case entityCircle:
        n = geomIntersectLineCircle(p, a, centreOf(e), e.radius(), x);
        break;
    case entityArc:
        n = e.unbounded ? geomIntersectLineCircle(p, a, centreOf(e), e.radius(), x)
                        : geomIntersectLineArc(p, a, geomArcOf(e), x);
        break;
    default:
        return 0;
    }
    return geomPickIntersection(n, x, ref, out);
}

int geomIntersectSegmentEntity(const Dpoint2& s1, const Dpoint2& s2, const profileEntity& e, const Dpoint2* ref,
                               Dpoint2* out)
{
    Dpoint2 x[2];
    int n = 0;
    switch (e.kind) {
    case entityLine:
        // The arguments change places here: the unbounded entity becomes the endless line, and the
        // given segment is the one whose ends limit the result.
        n = e.unbounded ? geomIntersectLineSegment(lineStart(e), lineAngleOf(e), s1, s2, x)
                        : geomIntersectSegments(s1, s2, lineStart(e), lineEnd(e), x);
        break;
    case entityCircle:
        n = geomIntersectSegmentCircle(s1, s2, centreOf(e), e.radius(), x);
        break;
    case entityArc:
        n = geomIntersectSegmentArc(s1, s2, geomArcOf(e), x);
        break;
    default:
        return 0;
    }
    return geomPickIntersection(n, x, ref, out);
}

int geomIntersectRayEntity(const Dpoint2& p, double a, const profileEntity& e, const Dpoint2* ref, Dpoint2* out)
{
    Dpoint2 x[2];
    int n = 0;
    switch (e.kind) {
    case entityLine:
        n = e.unbounded ? geomIntersectLineRay(lineStart(e), lineAngleOf(e), p, a, x)
                        : geomIntersectRaySegment(p, a, lineStart(e), lineEnd(e), x);
        break;
    case entityCircle:
        n = geomRayCircleIntersect(p, a, centreOf(e), e.radius(), x);
        break;
    case entityArc:
        n = geomIntersectRayArc(p, a, geomArcOf(e), x);
        break;
    default:
        return 0;
    }
    return geomPickIntersection(n, x, ref, out);
}

int geomIntersectCircleEntity(const Dpoint2& c, double r, const profileEntity& e, const Dpoint2* ref, Dpoint2* out)
{
    Dpoint2 x[2];
    int n = 0;
    switch (e.kind) {
    case entityLine:
        n = e.unbounded ? geomIntersectLineCircle(lineStart(e), lineAngleOf(e), c, r, x)
                        : geomIntersectSegmentCircle(lineStart(e), lineEnd(e), c, r, x);
        break;
    case entityCircle:
        n = geomIntersectCircles(c, r, centreOf(e), e.radius(), x);
        break;
    case entityArc:
        // This kernel can return geomSameCircle, so for an arc entity the caller has to expect
        // that code besides 0, 1 and 2.
        n = geomIntersectCircleArcStrict(c, r, geomArcOf(e), x);
        break;
    default:
        return 0;
    }
    return geomPickIntersection(n, x, ref, out);
}

int geomIntersectArcEntity(const geomArc& arc, const profileEntity& e, const Dpoint2* ref, Dpoint2* out)
{
    Dpoint2 x[2];
    int n = 0;
    switch (e.kind) {
    case entityLine:
        n = e.unbounded ? geomIntersectLineArc(lineStart(e), lineAngleOf(e), arc, x)
                        : geomIntersectSegmentArc(lineStart(e), lineEnd(e), arc, x);
        break;
    case entityCircle:
        n = geomIntersectCircleArc(centreOf(e), e.radius(), arc, x);
        break;
    case entityArc:
        n = geomIntersectArcs(arc, geomArcOf(e), x);
        break;
    default:
        return 0;
    }
    return geomPickIntersection(n, x, ref, out);
}

// ---- Entity pairs

namespace {

int rankOf(std::uint8_t kind)
{
    // The rank puts a pair into a fixed order, so six combinations cover all pairings of the three
    // kinds; -1 marks a kind that cannot be intersected.
    switch (kind) {
    case entityLine:
        return 0;
    case entityCircle:
        return 1;
    case entityArc:
        return 2;
    default:
        return -1;
    }
}

int entityPair(const profileEntity& first, const profileEntity& second, const Dpoint2* ref, Dpoint2* out, bool strict)
{
    int r1 = rankOf(first.kind), r2 = rankOf(second.kind);
    if (r1 < 0 || r2 < 0) return 0;
    // The line comes first and the circle before the arc.
    const profileEntity& e1 = r1 <= r2 ? first : second;
    const profileEntity& e2 = r1 <= r2 ? second : first;
    Dpoint2 x[2];
    int n = 0;
    bool u1 = e1.unbounded != 0, u2 = e2.unbounded != 0;
    // The two kinds are packed into one number so that a single switch can tell the pairs apart.
    // After the ordering above, a line is never second to a circle or an arc.
    switch (e1.kind * 8 + e2.kind) {
    case entityLine * 8 + entityLine:
        if (!u1 && !u2) n = geomIntersectSegments(lineStart(e1), lineEnd(e1), lineStart(e2), lineEnd(e2), x);
        else if (u1 && u2) n = geomIntersectLines(lineStart(e1), lineAngleOf(e1), lineStart(e2), lineAngleOf(e2), x);
        else if (u1) n = geomIntersectLineSegment(lineStart(e1), lineAngleOf(e1), lineStart(e2), lineEnd(e2), x);
        else n = geomIntersectLineSegment(lineStart(e2), lineAngleOf(e2), lineStart(e1), lineEnd(e1), x);
        break;
    case entityCircle * 8 + entityCircle:
        n = geomIntersectCircles(centreOf(e1), e1.radius(), centreOf(e2), e2.radius(), x);
        break;
    case entityArc * 8 + entityArc:
        // strict matters only where both entities are bounded and the second is an arc, for arc
        // with arc and line with arc. An unbounded arc is treated as its full circle.
        if (!u1 && !u2)
            n = strict ? geomIntersectArcsStrict(geomArcOf(e1), geomArcOf(e2), x)
                       : geomIntersectArcs(geomArcOf(e1), geomArcOf(e2), x);
        else if (u1 && u2) n = geomIntersectCircles(centreOf(e1), e1.radius(), centreOf(e2), e2.radius(), x);
        else if (u1) n = geomIntersectCircleArc(centreOf(e1), e1.radius(), geomArcOf(e2), x);
        else n = geomIntersectCircleArc(centreOf(e2), e2.radius(), geomArcOf(e1), x);
        break;
    case entityCircle * 8 + entityArc:
        n = u2 ? geomIntersectCircles(centreOf(e1), e1.radius(), centreOf(e2), e2.radius(), x)
               : geomIntersectCircleArc(centreOf(e1), e1.radius(), geomArcOf(e2), x);
        break;
    case entityLine * 8 + entityArc:
        if (u1)
            n = u2 ? geomIntersectLineCircle(lineStart(e1), lineAngleOf(e1), centreOf(e2), e2.radius(), x)
                   : geomIntersectLineArc(lineStart(e1), lineAngleOf(e1), geomArcOf(e2), x);
        else if (u2) n = geomIntersectSegmentCircle(lineStart(e1), lineEnd(e1), centreOf(e2), e2.radius(), x);
        else
            n = strict ? geomIntersectSegmentArcStrict(lineStart(e1), lineEnd(e1), geomArcOf(e2), x)
                       : geomIntersectSegmentArc(lineStart(e1), lineEnd(e1), geomArcOf(e2), x);
        break;
    case entityLine * 8 + entityCircle:
        n = u1 ? geomIntersectLineCircle(lineStart(e1), lineAngleOf(e1), centreOf(e2), e2.radius(), x)
               : geomIntersectSegmentCircle(lineStart(e1), lineEnd(e1), centreOf(e2), e2.radius(), x);
        break;
    default:
        return 0;
    }
    return geomPickIntersection(n, x, ref, out);
}

} // namespace

int geomIntersectEntities(const profileEntity& e1, const profileEntity& e2, const Dpoint2* ref, Dpoint2* out)
{
    return entityPair(e1, e2, ref, out, false);
}

int geomIntersectEntitiesStrict(const profileEntity& e1, const profileEntity& e2, const Dpoint2* ref, Dpoint2* out)
{
    return entityPair(e1, e2, ref, out, true);
}

// ---- Overlaps

int geomSegmentOverlap(const Dpoint2& a1, const Dpoint2& a2, const Dpoint2& b1, const Dpoint2& b2, Dpoint2* out)
{
    return segmentOverlap(a1, a2, b1, b2, out, geomPointOnSegment);
}

int geomSegmentOverlapParametric(const Dpoint2& a1, const Dpoint2& a2, const Dpoint2& b1, const Dpoint2& b2,
                                 Dpoint2* out)
{
    // Uses the same search as the plain form with the parametric point test, so the two can differ
    // only for points near the ends or slightly off the line.
    return segmentOverlap(a1, a2, b1, b2, out, geomPointOnSegmentParametric);
}

int geomArcArcOverlap(geomArc arc1, geomArc arc2, Dpoint2* out)
{
    return arcOverlap(arc1, arc2, out, &geomArcRange::on);
}

int geomArcArcOverlapStrict(geomArc arc1, geomArc arc2, Dpoint2* out)
{
    return arcOverlap(arc1, arc2, out, &geomArcRange::onStrict);
}

// ---- Near tangency

int geomNearTangentCrossings(const profileEntity& e1, const profileEntity& e2, Dpoint2* out)
{
    Dpoint2 candidates[2];
    Dpoint2 c1, c2;
    double r1 = 0.0, r2 = 0.0;
    bool round1 = circleOf(e1, c1, r1), round2 = circleOf(e2, c2, r2);
    if (round1 && round2) {
        double d = geomDistance(c1, c2);
        // Only circles that the count takes as touching are handled; for clear crossings the
        // answer is 0, since the ordinary kernels already give two points.
        if (r1 < geomCoincidence || r2 < geomCoincidence || geomCircleCircleCount(d, r1, r2) != 1) return 0;
        // Twice the half chord is the distance between the two crossings. When it is within
        // geomTouchSpread, one touch point describes the contact well enough.
        if (2.0 * circleCrossings(c1, r1, c2, r2, d, candidates) <= geomTouchSpread) return 0;
    } else if (round1 != round2) {
        const profileEntity& line = round1 ? e2 : e1;
        Dpoint2 c = round1 ? c1 : c2;
        double r = round1 ? r1 : r2;
        if (line.kind != entityLine || r < geomCoincidence) return 0;
        Dpoint2 s = lineStart(line), t = lineEnd(line);
        double length = geomDistance(s, t);
        if (length < geomCoincidence) return 0;
        double ux = (t.x - s.x) / length, uy = (t.y - s.y) / length;
        // The dot product gives the position of the foot along the line, the cross product the
        // distance of the centre from it. Both rely on the unit direction, which is why very short
        // lines were turned away above.
        double along = (c.x - s.x) * ux + (c.y - s.y) * uy;
        double across = std::fabs((c.x - s.x) * uy - (c.y - s.y) * ux);
        double g = r - across;
        // Inside the line/circle touch window only.
        if (g <= 0.0 || g >= geomCoincidence) return 0;
        // A shallow cut opens a wide chord: at radius 100 a depth of 0.0001 gives a half chord of
        // about 0.14, so the crossings are about 0.28 apart. That is why such a contact is worth
        // splitting into two points.
        double half = std::sqrt((2.0 * r - g) * g);
        if (2.0 * half <= geomTouchSpread) return 0;
        Dpoint2 foot{s.x + along * ux, s.y + along * uy};
        candidates[0] = {foot.x + half * ux, foot.y + half * uy};
        candidates[1] = {foot.x - half * ux, foot.y - half * uy};
    } else {
        return 0;
    }
    // The candidates belong to the full circle and the endless line, so either one may fall
    // outside the entities, and the result can be 0, 1 or 2.
    return filterPoints(2, candidates, out, [&](const Dpoint2& p) { return onEntity(e1, p) && onEntity(e2, p); });
}

} // namespace zorafit
