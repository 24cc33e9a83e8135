/*
 * Measures the smallest distance between lines, circles and arcs. Public functions pass through
 * the dispatchers, or go straight to one kernel per pair of shapes; a kernel first asks for common
 * points and only without any compares candidate distances. One flag selects the form: the plain
 * form records a contact direction, the keeping form records the closest pair of points. Both
 * records live in the current engine's state, and the kept pair is a running minimum across calls,
 * so segDistanceReset has to come before a new series of keeping calls.
 */
#include "engine/geometry/primitives/geomEntityDistance.h"

#include "engine/base/nestEngine.h"

#include "engine/geometry/primitives/geomAngle.h"
#include "engine/geometry/primitives/geomIntersect.h"
#include "engine/geometry/primitives/geomOnEntity.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"

#include <cmath>
#include <initializer_list>

namespace zorafit {

// The state belongs to the current engine, so the engine that is current at the reset must also be
// current for the measuring calls and the reading.
geomDistanceValues& geomDistanceState() { return nestCurrentEngine().layerState<geomDistanceValues>(); }

void segDistanceReset()
{
    geomDistanceValues& v = geomDistanceState();
    v.keptFirst = {0.0, 0.0};
    v.keptSecond = {0.0, 0.0};
    // Larger than startValue, so any candidate that beats a fresh kernel run also beats a freshly
    // reset kept minimum. The contact direction is not reset here.
    v.runningMin = 10000000.0;
}

// Gives the direction left by the latest plain point-to-segment test, so it has to be read before
// another plain measurement replaces it. The result is 1 in every case.
int offLastCornerAngle(double& out)
{
    out = geomDistanceState().lastContactDirection;
    return 1;
}

namespace {

// Upper limit of a run: when no candidate is smaller, the kernel reports this value as the
// distance.
constexpr double startValue = 1000000.0;

// Near contacts of the plain segment kernels count as touches within this box.
bool nearPerAxis(const Dpoint2& p, const Dpoint2& q)
{
    return std::fabs(p.x - q.x) <= geomRangeSlack && std::fabs(p.y - q.y) <= geomRangeSlack;
}

Dpoint2 along(const Dpoint2& c, double r, double angle)
{
    return {c.x + r * geomCosDeg(angle), c.y + r * geomSinDeg(angle)};
}

// One kernel call: its running value and, in the keeping form, the kept pair.
class distanceRun {
public:
    explicit distanceRun(bool keep) : keep_(keep) {}

    bool keep() const { return keep_; }
    double value() const { return m_; }

    void take(double v, const Dpoint2& a, const Dpoint2& b)
    {
        // Written as a negation so that a NaN distance is dropped too. Being strict, it lets the
        // first of several equal candidates stand.
        if (!(v < m_)) return;
        m_ = v;
        if (keep_) keepPair(v, a, b);
    }

    // Static because pointSegment and circleCircle store pairs without going through a run's own
    // minimum. The comparison is with the minimum of all keeping calls since the reset, so a pair
    // that is best for this call may still not be stored.
    static void keepPair(double v, const Dpoint2& a, const Dpoint2& b)
    {
        geomDistanceValues& s = geomDistanceState();
        if (v < s.runningMin) {
            s.keptFirst = a;
            s.keptSecond = b;
            s.runningMin = v;
        }
    }

    // The common points reported by the pair's intersection: the code, d = 0, and in the keeping
    // form both kept points at the first of them.
    template <class Touch> int common(int n, const Dpoint2* x, double& d, Touch touch) const
    {
        d = 0.0;
        if (keep_) {
            geomDistanceValues& s = geomDistanceState();
            s.keptFirst = x[0];
            s.keptSecond = x[0];
        }
        // Two common points count as a crossing even if both are end points; only a single one is
        // put to the touch test.
        if (n >= 2) return geomDistanceCross;
        return touch(x[0]) ? geomDistanceTouch : geomDistanceCross;
    }

private:
    bool keep_;
    double m_ = startValue;
};

// With nearTest the looser per-axis box decides, otherwise the point equality used elsewhere. The
// plain segment-segment and segment-arc kernels ask for the loose test, so the two forms can
// classify the same contact differently.
bool equalsAny(const Dpoint2& x, std::initializer_list<Dpoint2> points, bool nearTest)
{
    for (const Dpoint2& p : points)
        if (nearTest ? nearPerAxis(x, p) : geomPointsEqual(x, p) != 0) return true;
    return false;
}

// Drops a perpendicular from p onto the line through q1 and q2. If the foot lies on the segment it
// is the nearest point, else the nearer end is, with q1 winning a tie.
double pointSegment(const Dpoint2& p, const Dpoint2& q1, const Dpoint2& q2, bool keep)
{
    double a = geomLineAngle(q1, q2);
    Dpoint2 f[1];
    geomIntersectLines(q1, a, p, a + 90.0, f);
    double result = 0.0;
    double direction = 0.0;
    Dpoint2 nearest;
    if (geomPointOnSegment(q1, q2, f[0])) {
        direction = a + 90.0;
        result = geomDistance(p, f[0]);
        nearest = f[0];
    } else {
        double d1 = geomDistance(p, q1);
        double d2 = geomDistance(p, q2);
        if (d2 < d1) {
            result = d2;
            direction = geomLineAngle(p, q2) + 90.0;
            nearest = q2;
        } else {
            result = d1;
            direction = geomLineAngle(p, q1) + 90.0;
            nearest = q1;
        }
    }
    // The two records exclude each other: the keeping form leaves the contact direction alone, and
    // the plain form leaves the kept pair alone. The direction is stored without wrapping after
    // the 90 is added.
    if (keep) distanceRun::keepPair(result, p, nearest);
    else geomDistanceState().lastContactDirection = direction;
    return result;
}

// Two segments without a common point are closest at an end of one of them, so testing the four
// ends against the opposite segment is enough.
int segmentSegment(const Dpoint2& p1, const Dpoint2& p2, const Dpoint2& q1, const Dpoint2& q2, double& d, bool keep)
{
    distanceRun run(keep);
    Dpoint2 x[2];
    if (int n = geomIntersectSegments(p1, p2, q1, q2, x))
        return run.common(n, x, d, [&](const Dpoint2& p) { return equalsAny(p, {p1, p2, q1, q2}, !keep); });
    for (const Dpoint2& p : {p1, p2}) {
        double t = pointSegment(p, q1, q2, keep);
        if (0.0 < t && t < run.value()) {
            // The pair (p, p) never reaches the kept state. In the keeping form pointSegment has
            // just brought the running minimum down to t or lower, and keepPair needs a strictly
            // smaller value; in the plain form pairs are ignored.
            run.take(t, p, p);
        } else {
            // Also reached when t is exactly 0, which is not taken as a distance; the ends of the
            // other segment are measured instead.
            run.take(geomDistance(p, q1), p, q1);
            run.take(geomDistance(p, q2), p, q2);
        }
    }
    for (const Dpoint2& q : {q1, q2}) {
        double t = pointSegment(q, p1, p2, keep);
        if (0.0 < t && t < run.value()) run.take(t, q, q);
    }
    d = run.value();
    return geomDistanceApart;
}

// Without a common point the segment lies wholly outside or wholly inside the circle, and the two
// cases have their nearest points in different places.
int segmentCircle(const Dpoint2& p1, const Dpoint2& p2, const Dpoint2& c, double r, double& d, bool keep)
{
    distanceRun run(keep);
    Dpoint2 x[2];
    if (int n = geomIntersectSegmentCircle(p1, p2, c, r, x))
        return run.common(n, x, d, [&](const Dpoint2& p) { return equalsAny(p, {p1, p2}, false); });
    double a = geomLineAngle(p1, p2);
    Dpoint2 f[1];
    // The foot of the perpendicular from the circle's centre onto the segment's line.
    geomIntersectLines(p1, a, c, a + 90.0, f);
    if (geomPointOnSegment(p1, p2, f[0])) {
        Dpoint2 on[2];
        int n = geomIntersectLineCircle(c, a + 90.0, c, r, on);
        for (int i = 0; i < n; ++i) run.take(geomDistance(f[0], on[i]), on[i], f[0]);
        // With the foot outside the circle nothing on the segment is closer, so the ends need no
        // test.
        if (r < geomDistance(f[0], c)) {
            d = run.value();
            return geomDistanceApart;
        }
    }
    // Inside the circle the ends come closer than the foot. For r = 5 and a segment from (-2,1) to
    // (2,1) the foot gives 5 - 1 = 4, but an end gives 5 - 2.24 = 2.76. The absolute value serves
    // ends on either side of the circle.
    for (const Dpoint2& p : {p1, p2}) run.take(std::fabs(geomDistance(c, p) - r), p, along(c, r, geomLineAngle(c, p)));
    d = run.value();
    return geomDistanceApart;
}

// Gathers candidates from the perpendicular through the centre, from the arc's ends and from the
// segment's ends. Each is a distance between a point of the segment and a point of the arc, so a
// superfluous candidate cannot push the minimum too low.
int segmentArc(const Dpoint2& p1, const Dpoint2& p2, const geomArc& arc, double& d, bool keep)
{
    distanceRun run(keep);
    Dpoint2 s, e;
    geomPointOnCircle(arc.c, arc.r, arc.start, s);
    geomArcEndPoint(arc.c, arc.r, arc.start, arc.sweep, e);
    Dpoint2 x[2];
    if (int n = geomIntersectSegmentArc(p1, p2, arc, x))
        return run.common(n, x, d, [&](const Dpoint2& p) { return equalsAny(p, {p1, p2, s, e}, !keep); });
    double a = geomLineAngle(p1, p2);
    Dpoint2 f[1];
    geomIntersectLines(p1, a, arc.c, a + 90.0, f);
    if (geomPointOnSegment(p1, p2, f[0])) {
        Dpoint2 on[2];
        int n = geomIntersectLineArc(arc.c, a + 90.0, arc, on);
        // Unlike the full circle there is no early return here: the arc may lack the stretch that
        // faces the foot, and then its ends or the segment's ends decide.
        for (int i = 0; i < n; ++i) run.take(geomDistance(f[0], on[i]), f[0], on[i]);
    }
    if (!keep) {
        for (const Dpoint2& q : {s, e}) run.take(pointSegment(q, p1, p2, false), q, q);
        for (const Dpoint2& p : {p1, p2}) {
            Dpoint2 on[2];
            // The whole line through the centre is cut, so points on the arc's far side appear as
            // well; they are merely longer candidates.
            int n = geomIntersectLineArc(arc.c, geomLineAngle(arc.c, p), arc, on);
            for (int i = 0; i < n; ++i) run.take(geomDistance(on[i], p), p, on[i]);
        }
    } else {
        for (const Dpoint2& p : {p1, p2}) {
            Dpoint2 on[2];
            // Cutting only the stretch from p to the centre finds a point when p lies outside the
            // circle. An end inside it is covered by the radial test further down.
            if (geomIntersectSegmentArc(p, arc.c, arc, on)) run.take(geomDistance(on[0], p), p, on[0]);
        }
        for (const Dpoint2& q : {s, e}) {
            // pointSegment stores the true pair itself, so the take that follows only updates this
            // run's value.
            double t = pointSegment(q, p1, p2, true);
            run.take(t, q, q);
        }
        for (const Dpoint2& p : {p1, p2}) {
            Dpoint2 radial = along(arc.c, arc.r, geomLineAngle(arc.c, p));
            // The projection of p onto the full circle counts only if the arc really covers that
            // direction.
            if (geomPointOnArc(arc.c, arc.r, arc.start, arc.sweep, radial))
                run.take(std::fabs(geomDistance(arc.c, p) - arc.r), p, radial);
        }
    }
    d = run.value();
    return geomDistanceApart;
}

// Solved directly from the centre distance and the radii, without candidates. The run object
// serves only the case of common points, so the result is not limited by startValue.
int circleCircle(const Dpoint2& c1, double r1, const Dpoint2& c2, double r2, double& d, bool keep)
{
    distanceRun run(keep);
    Dpoint2 x[2];
    // A single common point of two circles is always a tangency, so the touch test accepts it
    // unconditionally.
    if (int n = geomIntersectCircles(c1, r1, c2, r2, x))
        return run.common(n, x, d, [](const Dpoint2&) { return true; });
    double dist = geomDistance(c1, c2);
    // The direction function looks from its second argument to its first, so this is the direction
    // from c1 to c2.
    double towardsSecond = geomRadToDeg(geomPointDirectionRad(c2, c1, dist));
    double towardsFirst = geomRadToDeg(geomPointDirectionRad(c1, c2, dist));
    Dpoint2 a, b;
    if (dist > r1 + r2) {
        d = dist - r1 - r2;
        a = along(c1, r1, towardsSecond);
        b = along(c2, r2, towardsFirst);
    } else if (dist < r1 + r2) {
        // One circle lies inside the other, and both nearest points are seen from their centres in
        // the same direction, from the larger circle's centre to the smaller's. With r1 = 10, r2 =
        // 3 and centres 4 apart the gap is 10 - (4 + 3) = 3.
        if (r1 > r2) {
            d = r1 - (dist + r2);
            a = along(c1, r1, towardsSecond);
            b = along(c2, r2, towardsSecond);
        } else {
            d = r2 - (dist + r1);
            a = along(c1, r1, towardsFirst);
            b = along(c2, r2, towardsFirst);
        }
    } else {
        // The radii add up exactly to the centre distance though the intersection reported
        // nothing: the gap is 0, but the returned code still says apart.
        d = 0.0;
        a = b = along(c1, r1, towardsSecond);
    }
    if (keep) distanceRun::keepPair(d, a, b);
    return geomDistanceApart;
}

int circleArc(const Dpoint2& c, double r, const geomArc& arc, double& d, bool keep)
{
    distanceRun run(keep);
    Dpoint2 s, e;
    geomPointOnCircle(arc.c, arc.r, arc.start, s);
    geomArcEndPoint(arc.c, arc.r, arc.start, arc.sweep, e);
    Dpoint2 x[2];
    if (int n = geomIntersectCircleArc(c, r, arc, x))
        return run.common(n, x, d, [&](const Dpoint2& p) { return equalsAny(p, {s, e}, false); });
    // The line through both centres carries the nearest points of two full circles. It helps only
    // where the arc reaches that line; otherwise an end of the arc is the nearest.
    double f = geomLineAngle(c, arc.c);
    Dpoint2 onCircle[2], onArc[2];
    int nc = geomIntersectLineCircle(arc.c, f, c, r, onCircle);
    int na = geomIntersectLineArc(arc.c, f, arc, onArc);
    if (nc && na)
        for (int i = 0; i < nc; ++i)
            for (int j = 0; j < na; ++j) run.take(geomDistance(onCircle[i], onArc[j]), onCircle[i], onArc[j]);
    for (const Dpoint2& q : {s, e}) {
        Dpoint2 on[2];
        // The line from c through q meets the circle in the direction of q; only the first
        // reported point is measured.
        if (geomIntersectLineCircle(c, geomLineAngle(c, q), c, r, on)) run.take(geomDistance(on[0], q), on[0], q);
    }
    d = run.value();
    return geomDistanceApart;
}

// Candidates come from the line through both centres, from each end projected towards the other
// arc's centre, and from the ends paired with each other.
int arcArc(const geomArc& arc1, const geomArc& arc2, double& d, bool keep)
{
    distanceRun run(keep);
    Dpoint2 s1, e1, s2, e2;
    geomPointOnCircle(arc1.c, arc1.r, arc1.start, s1);
    geomArcEndPoint(arc1.c, arc1.r, arc1.start, arc1.sweep, e1);
    geomPointOnCircle(arc2.c, arc2.r, arc2.start, s2);
    geomArcEndPoint(arc2.c, arc2.r, arc2.start, arc2.sweep, e2);
    Dpoint2 x[2];
    if (int n = geomIntersectArcs(arc1, arc2, x))
        return run.common(n, x, d, [&](const Dpoint2& p) { return equalsAny(p, {s1, e1, s2, e2}, false); });
    double h = geomLineAngle(arc1.c, arc2.c);
    Dpoint2 on1[2], on2[2];
    int n2 = geomIntersectLineArc(arc2.c, h, arc2, on2);
    int n1 = geomIntersectLineArc(arc2.c, h, arc1, on1);
    // Both arcs must cut the centre line. Each can do so twice, so up to four pairs are compared.
    if (n1 && n2)
        for (int i = 0; i < n1; ++i)
            for (int j = 0; j < n2; ++j) run.take(geomDistance(on1[i], on2[j]), on1[i], on2[j]);
    for (const Dpoint2& q : {s1, e1}) {
        Dpoint2 on[2];
        // The line through q and the other centre is radial there, so it meets that arc at a right
        // angle; no candidate arises if the arc does not cover the spot.
        if (geomIntersectLineArc(q, geomLineAngle(arc2.c, q), arc2, on)) run.take(geomDistance(on[0], q), q, on[0]);
    }
    for (const Dpoint2& q : {s2, e2}) {
        Dpoint2 on[2];
        if (geomIntersectLineArc(q, geomLineAngle(arc1.c, q), arc1, on)) run.take(geomDistance(on[0], q), on[0], q);
    }
    // Needed when neither arc covers the direction towards the other: then two end points are the
    // closest pair, and none of the tests above finds it.
    run.take(geomDistance(s1, s2), s1, s2);
    run.take(geomDistance(e1, s2), e1, s2);
    run.take(geomDistance(s1, e2), s1, e2);
    run.take(geomDistance(e1, e2), e1, e2);
    d = run.value();
    return geomDistanceApart;
}

// Picks the kernel by the kind of e. For any other kind the result is 0 and d is left unwritten,
// so the caller must check the result before reading d.
int segmentEntity(const Dpoint2& p1, const Dpoint2& p2, const profileEntity& e, double& d, bool keep)
{
    switch (e.kind) {
    case entityLine:
        return segmentSegment(p1, p2, e.lineStart(), e.lineEnd(), d, keep);
    case entityCircle:
        return segmentCircle(p1, p2, e.centre(), e.radius(), d, keep);
    case entityArc:
        return segmentArc(p1, p2, geomArcOf(e), d, keep);
    default:
        return 0;
    }
}

int circleEntity(const Dpoint2& c, double r, const profileEntity& e, double& d, bool keep)
{
    switch (e.kind) {
    case entityLine:
        // The kernel takes the segment first, whatever the caller's order, so the kept pair does
        // not promise the first entity's point in keptFirst.
        return segmentCircle(e.lineStart(), e.lineEnd(), c, r, d, keep);
    case entityCircle:
        return circleCircle(c, r, e.centre(), e.radius(), d, keep);
    case entityArc:
        return circleArc(c, r, geomArcOf(e), d, keep);
    default:
        return 0;
    }
}

int arcEntity(const geomArc& arc, const profileEntity& e, double& d, bool keep)
{
    switch (e.kind) {
    case entityLine:
        return segmentArc(e.lineStart(), e.lineEnd(), arc, d, keep);
    case entityCircle:
        return circleArc(e.centre(), e.radius(), arc, d, keep);
    case entityArc:
        return arcArc(arc, geomArcOf(e), d, keep);
    default:
        return 0;
    }
}

int entityEntity(const profileEntity& e1, const profileEntity& e2, double& d, bool keep)
{
    switch (e1.kind) {
    case entityLine:
        return segmentEntity(e1.lineStart(), e1.lineEnd(), e2, d, keep);
    case entityCircle:
        return circleEntity(e1.centre(), e1.radius(), e2, d, keep);
    case entityArc:
        return arcEntity(geomArcOf(e1), e2, d, keep);
    default:
        return 0;
    }
}

} // namespace

// The plain forms from here on never change the kept pair, so they can be mixed into a series of
// keeping calls.
int geomEntityDistance(const profileEntity& e1, const profileEntity& e2, double& d)
{
    return entityEntity(e1, e2, d, false);
}
int geomSegmentEntityDistance(const Dpoint2& p1, const Dpoint2& p2, const profileEntity& e, double& d)
{
    return segmentEntity(p1, p2, e, d, false);
}
int geomCircleEntityDistance(const Dpoint2& c, double r, const profileEntity& e, double& d)
{
    return circleEntity(c, r, e, d, false);
}
int geomArcEntityDistance(const Dpoint2& c, double r, double start, double sweep, const profileEntity& e, double& d)
{
    return arcEntity({c, r, start, sweep}, e, d, false);
}
int geomSegmentSegmentDistance(const Dpoint2& p1, const Dpoint2& p2, const Dpoint2& q1, const Dpoint2& q2, double& d)
{
    return segmentSegment(p1, p2, q1, q2, d, false);
}
int geomSegmentCircleDistance(const Dpoint2& p1, const Dpoint2& p2, const Dpoint2& c, double r, double& d)
{
    return segmentCircle(p1, p2, c, r, d, false);
}
int geomSegmentArcDistance(const Dpoint2& p1, const Dpoint2& p2, const Dpoint2& c, double r, double start, double sweep,
                           double& d)
{
    return segmentArc(p1, p2, {c, r, start, sweep}, d, false);
}
int geomCircleCircleDistance(const Dpoint2& c1, double r1, const Dpoint2& c2, double r2, double& d)
{
    return circleCircle(c1, r1, c2, r2, d, false);
}
int geomCircleArcDistance(const Dpoint2& c, double r, const Dpoint2& ca, double ra, double start, double sweep,
                          double& d)
{
    return circleArc(c, r, {ca, ra, start, sweep}, d, false);
}
int geomArcArcDistance(const Dpoint2& c1, double r1, double s1, double w1, const Dpoint2& c2, double r2, double s2,
                       double w2, double& d)
{
    return arcArc({c1, r1, s1, w1}, {c2, r2, s2, w2}, d, false);
}
double geomPointSegmentDistance(const Dpoint2& p, const Dpoint2& q1, const Dpoint2& q2)
{
    return pointSegment(p, q1, q2, false);
}

// The keeping forms from here on return the distance of this one call in d, while the kept points
// describe the smallest distance since the last reset.
int geomEntityDistanceKeep(const profileEntity& e1, const profileEntity& e2, double& d)
{
    return entityEntity(e1, e2, d, true);
}
int geomSegmentEntityDistanceKeep(const Dpoint2& p1, const Dpoint2& p2, const profileEntity& e, double& d)
{
    return segmentEntity(p1, p2, e, d, true);
}
int geomCircleEntityDistanceKeep(const Dpoint2& c, double r, const profileEntity& e, double& d)
{
    return circleEntity(c, r, e, d, true);
}
int geomArcEntityDistanceKeep(const Dpoint2& c, double r, double start, double sweep, const profileEntity& e, double& d)
{
    return arcEntity({c, r, start, sweep}, e, d, true);
}
int geomSegmentSegmentDistanceKeep(const Dpoint2& p1, const Dpoint2& p2, const Dpoint2& q1, const Dpoint2& q2,
                                   double& d)
{
    return segmentSegment(p1, p2, q1, q2, d, true);
}
int geomSegmentCircleDistanceKeep(const Dpoint2& p1, const Dpoint2& p2, const Dpoint2& c, double r, double& d)
{
    return segmentCircle(p1, p2, c, r, d, true);
}
int geomSegmentArcDistanceKeep(const Dpoint2& p1, const Dpoint2& p2, const Dpoint2& c, double r, double start,
                               double sweep, double& d)
{
    return segmentArc(p1, p2, {c, r, start, sweep}, d, true);
}
int geomCircleCircleDistanceKeep(const Dpoint2& c1, double r1, const Dpoint2& c2, double r2, double& d)
{
    return circleCircle(c1, r1, c2, r2, d, true);
}
int geomCircleArcDistanceKeep(const Dpoint2& c, double r, const Dpoint2& ca, double ra, double start, double sweep,
                              double& d)
{
    return circleArc(c, r, {ca, ra, start, sweep}, d, true);
}
int geomArcArcDistanceKeep(const Dpoint2& c1, double r1, double s1, double w1, const Dpoint2& c2, double r2, double s2,
                           double w2, double& d)
{
    return arcArc({c1, r1, s1, w1}, {c2, r2, s2, w2}, d, true);
}
double geomPointSegmentDistanceKeep(const Dpoint2& p, const Dpoint2& q1, const Dpoint2& q2)
{
    return pointSegment(p, q1, q2, true);
}

// Direction from q to p in radians, where dist must be the distance between them. The arcsine
// gives an angle from 0 to 90, which is then moved into the right quadrant: for p = (-1,-1) and q
// = (0,0) it is 45, and adding 180 gives 225.
double geomPointDirectionRad(const Dpoint2& p, const Dpoint2& q, double dist)
{
    double e = std::fabs(geomAsinDeg((p.y - q.y) / dist));
    if (p.x > q.x - geomCoincidence && p.y < q.y + geomCoincidence) e = 360.0 - e;
    if (p.x < q.x + geomCoincidence) {
        if (p.y > q.y - geomCoincidence) e = 180.0 - e;
        if (p.y < q.y + geomCoincidence) e = e + 180.0;
    }
    // Near an axis the overlapping tolerances above can apply more than one correction, so these
    // two lines set the angle outright. Coinciding points end at 180, which also replaces the NaN
    // from dividing by a zero dist.
    if (std::fabs(p.x - q.x) <= geomCoincidence) e = p.y < q.y + geomCoincidence ? 270.0 : 90.0;
    if (std::fabs(p.y - q.y) <= geomCoincidence) e = p.x < q.x + geomCoincidence ? 180.0 : 0.0;
    return e * geomPi / 180.0;
}

// Measures how far two parallel segments run side by side, by projecting each end onto the other's
// line. The gap between the lines is not checked, and dir is set even when the result is 0.
int geomParallelOverlapLength(const Dpoint2& p1, const Dpoint2& p2, const Dpoint2& q1, const Dpoint2& q2, double& len,
                              double& dir)
{
    len = 0.0;
    double a = geomLineAngle(p1, p2);
    dir = a;
    Dpoint2 shared;
    // A shared end succeeds at once with length 0, before the directions are compared.
    if (geomSegmentsSharedEnd(p1, p2, q1, q2, shared)) return 1;
    double b = geomLineAngle(q1, q2);
    if (!geomDirectionsParallel(a, b)) return 0;
    Dpoint2 pp1[1], pp2[1], qq1[1], qq2[1];
    bool p1On = geomIntersectLines(p1, a + 90.0, q1, b, pp1) && geomPointOnSegment(q1, q2, pp1[0]);
    bool p2On = geomIntersectLines(p2, a + 90.0, q1, b, pp2) && geomPointOnSegment(q1, q2, pp2[0]);
    bool q1On = geomIntersectLines(q1, b + 90.0, p1, a, qq1) && geomPointOnSegment(p1, p2, qq1[0]);
    bool q2On = geomIntersectLines(q2, b + 90.0, p1, a, qq2) && geomPointOnSegment(p1, p2, qq2[0]);
    // Either one segment projects wholly into the other, or each has one end inside. For p from x
    // = 0 to 10 and q from 6 to 14 on a parallel line, p2 and q1 qualify and the length is 10 - 6
    // = 4.
    if (p1On && p2On) len = geomDistance(pp1[0], pp2[0]);
    else if (q1On && q2On) len = geomDistance(qq1[0], qq2[0]);
    else if (p1On && (q1On || q2On)) len = geomDistance(p1, q1On ? qq1[0] : qq2[0]);
    else if (p2On && (q1On || q2On)) len = geomDistance(p2, q1On ? qq1[0] : qq2[0]);
    else return 0;
    return 1;
}

} // namespace zorafit
