/*
 * Works out, for one pair of lines, circles or arcs and one axis, how far the moving entity can go
 * each way before it touches the fixed one. Curved contacts come from tangent positions, the rest
 * from casting the ends of one entity onto the other along the axis. Each pair kernel is handed a
 * positive and a negative slot and writes signed travels into them, often through
 * segTravelKeepGap, which keeps the nearer value. The moving entity comes first in the arguments
 * and gaps are measured from moving to fixed; exchanging either turns the sign.
 */
#include "engine/geometry/travel/segTravelKernels.h"

#include <cmath>
#include <utility>

#include "engine/geometry/primitives/geomExtents.h"
#include "engine/geometry/primitives/geomIntersect.h"
#include "engine/geometry/primitives/geomNearest.h"
#include "engine/geometry/primitives/geomOnEntity.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"

namespace zorafit {

namespace {

// Along is the travel axis' coordinate, across the other one.
double along(const Dpoint2& p, int axis) { return axis == travelAxisX ? p.x : p.y; }
double across(const Dpoint2& p, int axis) { return axis == travelAxisX ? p.y : p.x; }
// Inverse of along and across. These helpers read an axis code other than travelAxisX as y, which
// is why the casts and tangent searches test knownAxis first.
Dpoint2 alongAcross(double a, double c, int axis) { return axis == travelAxisX ? Dpoint2{a, c} : Dpoint2{c, a}; }
Dpoint2 swapped(Dpoint2 p)
{
    segTravelSwapPointXY(p);
    return p;
}

bool knownAxis(int axis) { return axis == travelAxisX || axis == travelAxisY; }

int hitAlong(const Dpoint2& q, const Dpoint2& a, const Dpoint2& b, int axis, double& out)
{
    return axis == travelAxisX ? segTravelHorizontalHitX(q, a, b, out) : segTravelVerticalHitY(q, a, b, out);
}

Dpoint2 arcStart(const profileEntity& e)
{
    Dpoint2 s;
    geomPointOnCircle(e.centre(), e.radius(), e.startAngle(), s);
    return s;
}

Dpoint2 arcEnd(const profileEntity& e)
{
    Dpoint2 s;
    geomArcEndPoint(e.centre(), e.radius(), e.startAngle(), e.sweep(), s);
    return s;
}

bool onArc(const profileEntity& arc, const Dpoint2& p)
{
    return geomPointOnArc(arc.centre(), arc.radius(), arc.startAngle(), arc.sweep(), p) != 0;
}

// p + (to - from).
Dpoint2 moved(const Dpoint2& p, const Dpoint2& to, const Dpoint2& from)
{
    return {p.x + to.x - from.x, p.y + to.y - from.y};
}

double sign(double v) { return v < 0.0 ? -1.0 : 1.0; }

// Where the line along the axis through q crosses the entity's circle, the crossing on q's side of
// the centre first; the absolute value keeps the root defined just outside the circle's span.
void castCrossings(const Dpoint2& q, const profileEntity& e, int axis, double& nearAlong, double& farAlong)
{
    const Dpoint2 c = e.centre();
    const double r = e.radius();
    const double dc = across(q, axis) - across(c, axis);
    const double h = std::sqrt(std::fabs(r * r - dc * dc));
    const bool beyond = along(q, axis) > along(c, axis);
    nearAlong = beyond ? along(c, axis) + h : along(c, axis) - h;
    farAlong = beyond ? along(c, axis) - h : along(c, axis) + h;
}

// A moving line with one end on the fixed line and its other end at other: it crosses the fixed
// line when it moves towards -x if the end moved left and other lie on opposite sides of it (the
// side of a point moved left from the fixed line is the sign of the line's rise). Which side of
// the contact other lies on along x does not tell it for a slanted fixed line.
bool entersLeftward(const Dpoint2& f0, const Dpoint2& f1, const Dpoint2& other)
{
    // Exchanging f0 and f1 turns the sign of both dy and side, so the answer does not depend on
    // the fixed line's run. For an upright line from (0,0) to (0,10) and other at (5,5), side is
    // -50 and the product -500: the moving line lies to the right and enters leftwards.
    const double dx = f1.x - f0.x, dy = f1.y - f0.y;
    const double side = dx * (other.y - f0.y) - dy * (other.x - f0.x);
    return dy * side < 0.0;
}

// The two line kernels in one: the x form on points as they are, the y form on points with x and y
// exchanged. The y form has no touching case and no angle test in its fourth no-travel case.
int lineLinePairs(Dpoint2 m0, Dpoint2 m1, Dpoint2 f0, Dpoint2 f1, double& pos, double& neg, bool yForm, int mirrored)
{
    const double c = geomCoincidence;
    const bool mFlat = std::fabs(m0.y - m1.y) <= c;
    const bool fFlat = std::fabs(f0.y - f1.y) <= c;
    const bool mUpright = std::fabs(m0.x - m1.x) <= c;
    const bool fUpright = std::fabs(f0.x - f1.x) <= c;
    // The exits down to the casts come before any slot is written, so a pair that leaves with 0
    // keeps pos and neg untouched. Here both lines lie level at the same height and slide along
    // one another.
    if (std::fabs(m0.y - m1.y) < geomRangeSlack && std::fabs(f0.y - f1.y) < geomRangeSlack &&
        std::fabs(m0.y - f1.y) < geomRangeSlack)
        return 0;
    if (mUpright && fFlat && (std::fabs(m0.y - f1.y) <= c || std::fabs(m1.y - f1.y) <= c)) return 0;
    if (mFlat && fUpright && (std::fabs(m0.y - f1.y) <= c || std::fabs(m1.y - f0.y) <= c)) return 0;
    if (mUpright && fUpright) {
        if (std::fabs(m1.y - f1.y) <= c) return 0;
        if (!yForm && std::fabs(m1.y - f0.y) <= c && std::fabs(geomLineAngle(m0, m1) - geomLineAngle(f0, f1)) <= c)
            return 0;
        if (std::fabs(m0.y - f0.y) <= c) return 0;
    }

    // Two sliding segments first touch at an end of one of them, so four casts suffice: both
    // moving ends onto the fixed line, then both fixed ends onto the moving line.
    bool hit = false;
    bool m0Touches = false;
    double x = 0.0;
    if (segTravelInRange(m0.y, f0.y, f1.y) && segTravelHorizontalHitX(m0, f0, f1, x)) {
        hit = true;
        // In the x form a touching end blocks just the side the line would enter; segTravelKeepGap
        // would close both.
        if (!yForm && std::fabs(m0.x - x) <= c) {
            if (entersLeftward(f0, f1, m1)) neg = 0.0;
            else pos = 0.0;
            m0Touches = true;
        } else {
            segTravelKeepGap(pos, neg, m0.x, x);
        }
    }
    if (segTravelInRange(m1.y, f0.y, f1.y) && segTravelHorizontalHitX(m1, f0, f1, x)) {
        hit = true;
        if (!yForm && std::fabs(m1.x - x) <= c) {
            if (entersLeftward(f0, f1, m0)) neg = 0.0;
            else pos = 0.0;
            if (m0Touches) {
                // The moving line lies along the fixed one: its run decides whether it may leave.
                if ((mirrored == 0 && m0.y < m1.y + c) || (mirrored == 1 && m0.y > m1.y - c)) {
                    // Returning here keeps the fixed ends from being cast. Those within the moving
                    // line's span would give gaps near 0, and segTravelKeepGap would then close
                    // neg too.
                    pos = 0.0;
                    return 1;
                }
                // For the other run, and for a mirrored value besides 0 and 1, the line is held on
                // both sides.
                neg = 0.0;
                pos = 0.0;
            }
        } else {
            segTravelKeepGap(pos, neg, m1.x, x);
        }
    }
    if (segTravelInRange(f0.y, m0.y, m1.y) && segTravelHorizontalHitX(f0, m0, m1, x)) {
        hit = true;
        // The moving point is the one at x on the moving line, so the gap runs from x to f0.x:
        // with x 2 and f0.x 9 the travel is +7.
        segTravelKeepGap(pos, neg, x, f0.x);
    }
    if (segTravelInRange(f1.y, m0.y, m1.y) && segTravelHorizontalHitX(f1, m0, m1, x)) {
        hit = true;
        segTravelKeepGap(pos, neg, x, f1.x);
    }
    return hit ? 1 : 0;
}

// The segment from the centre to the foot of the perpendicular on M's line meets the circle: M's
// line passes no nearer than r. A line inside the circle by less than the travel slack counts as
// clear too: it touches the circle, and its tangent position holds it there, where the ends alone
// would let it pass through the circle's top.
int lineClearOfCentre(const profileEntity& m, const Dpoint2& c, double r)
{
    Dpoint2 foot;
    geomFootOnLineAtAngle(c, m.lineStart(), geomLineAngle(m.lineStart(), m.lineEnd()), foot);
    Dpoint2 crossings[2];
    const int met = geomIntersectSegmentCircleParametric(c, foot, c, r, crossings);
    return met > 0 || geomDistance(c, foot) > r - geomRangeSlack ? 1 : 0;
}

// The tangencies of a moving arc's circle with a fixed circle or arc along the axis, outside and
// inside, whose contact lies on the moving arc (and on the fixed arc when fixedIsArc): each is a
// contact of the two, and its travel tightens the slot of its sign. Together with the ends cast
// onto the other entity they are every first contact. A tangency under 1e-4 away blocks the side
// the contact lies on (the other side for a fixed circle inside the moving one). 1 when one was
// found.
int tangentContacts(const profileEntity& m, const profileEntity& f, bool fixedIsArc, double& p, double& n, int axis)
{
    const Dpoint2 cm = m.centre();
    const Dpoint2 cf = f.centre();
    const double rm = m.radius();
    const double rf = f.radius();
    int result = 0;
    for (int mode : {tangentOutside, tangentInside}) {
        Dpoint2 positions[2];
        Dpoint2 contacts[2];
        const int count = segTravelCircleTangentPositions(cm, rm, cf, rf, positions, contacts, axis, mode);
        for (int k = 0; k < count; ++k) {
            // contacts[k] belongs to the moving circle at positions[k]; shifting it back by the
            // same travel gives the point of the arc as it lies now, which onArc can judge. The
            // fixed arc has not moved, so its contact is tested as it is.
            const Dpoint2 q = moved(contacts[k], cm, positions[k]);
            if (!onArc(m, q) || (fixedIsArc && !onArc(f, contacts[k]))) continue;
            result = 1;
            const double t = along(positions[k], axis) - along(cm, axis);
            if (std::fabs(t) >= geomRangeSlack) {
                segTravelKeepGap(p, n, 0.0, t);
                continue;
            }
            // When the moving circle surrounds the fixed one, a contact on its + side is an inner
            // wall that moves away on a slide towards +, so the slots are exchanged. An outside
            // contact straight across the axis writes nothing, an inside one closes both.
            const bool flipped = mode == tangentInside && rm > rf;
            segTravelBlockSide(along(q, axis), along(positions[k], axis), mode == tangentOutside ? 1 : 0,
                               flipped ? n : p, flipped ? p : n);
        }
    }
    return result;
}

} // namespace

int segTravelKeepGap(double& p, double& n, double from, double to)
{
    // A gap below geomRangeSlack replaces both slots with d, whatever they held. Otherwise the
    // sign picks the slot and the nearer value stays: from 2 to 9 with p at 12 sets p to 7, while
    // p at 5 is kept.
    const double d = to - from;
    if (std::fabs(d) < geomRangeSlack) {
        p = d;
        n = d;
    } else if (d < 0.0) {
        if (d > n) n = d;
    } else if (d < p) {
        p = d;
    }
    return 1;
}

int segTravelKeepCount(double& p, double& n, double from, const double* values, int count)
{
    if (count == 0) return 0;
    if (count == 1 || count == 2) {
        for (int i = 0; i < count; ++i) segTravelKeepGap(p, n, from, values[i]);
    }
    return 1;
}

int segTravelSet(double t, double& p, double& n)
{
    // Unlike segTravelKeepGap this overwrites without comparing. loopPairs merges its record after
    // each pair that gives 1, so a travel found by such an earlier pair is already in range.
    if (std::fabs(t) < geomRangeSlack) {
        p = 0.0;
        n = 0.0;
    } else if (t > 0.0) {
        p = t;
    } else {
        n = t;
    }
    return 1;
}

int segTravelBlockSide(double a, double b, int keepIfEqual, double& p, double& n)
{
    // Callers pass the contact as a and the centre as b, so a contact on the + side blocks +. When
    // the two are level, keepIfEqual leaves the slots alone and gives 0; otherwise both close.
    if (std::fabs(a - b) < geomRangeSlack) {
        if (keepIfEqual) return 0;
        p = 0.0;
        n = 0.0;
    } else if (a > b) {
        p = 0.0;
    } else {
        n = 0.0;
    }
    return 1;
}

int segTravelMirror(travelRange& r)
{
    // The right side is built whole before it is assigned, so each slot reads its partner's old
    // value: negX -3 and posX 8 become -8 and 3. A second call restores the record.
    r = {-r.posX, -r.negX, -r.posY, -r.negY};
    return 1;
}

int segTravelHorizontalHitX(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b, double& x)
{
    // The upright test goes first, so a line shrunk to a point still gives its x; after it a level
    // line gives 0 because the division below would be by nearly nothing. On the line from (0,0)
    // to (10,20) a point at y 5 gives 5 * 10 / 20 = 2.5.
    if (std::fabs(a.x - b.x) <= geomCoincidence) {
        x = a.x;
        return 1;
    }
    if (std::fabs(a.y - b.y) < geomRangeSlack) return 0;
    x = (p.y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x;
    return 1;
}

int segTravelVerticalHitY(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b, double& y)
{
    return segTravelHorizontalHitX(swapped(p), swapped(a), swapped(b), y);
}

bool segTravelInRange(double c, double a, double b)
{
    const double s = geomRangeSlack;
    return (a >= c - s && c >= b - s) || (c >= a - s && b >= c - s);
}

int segTravelAcrossStrictlyBetween(const Dpoint2& q, const Dpoint2& a, const Dpoint2& b, int axis)
{
    if (!knownAxis(axis)) return 0;
    const double qc = across(q, axis);
    const double ac = across(a, axis);
    const double bc = across(b, axis);
    return (ac > qc && qc > bc) || (ac < qc && qc < bc) ? 1 : 0;
}

double segTravelLineAngleRad(const profileEntity& m)
{
    return std::atan2(m.lineEnd().y - m.lineStart().y, m.lineEnd().x - m.lineStart().x);
}

int segTravelLineLineX(const profileEntity& m, const profileEntity& f, double& right, double& left, int mirrored)
{
    return lineLinePairs(m.lineStart(), m.lineEnd(), f.lineStart(), f.lineEnd(), right, left, false, mirrored);
}

int segTravelLineLineY(const profileEntity& m, const profileEntity& f, double& up, double& down)
{
    // Exchanging x and y turns up and down into right and left. mirrored can be 0 because it is
    // read only in the touching case, which the y form skips.
    return lineLinePairs(swapped(m.lineStart()), swapped(m.lineEnd()), swapped(f.lineStart()), swapped(f.lineEnd()), up,
                         down, true, 0);
}

int segTravelCircleToLinePosition(const profileEntity& m, const Dpoint2& c, double r, profileEntity& circleAt,
                                  Dpoint2& contact, int axis)
{
    if (!knownAxis(axis)) return 0;
    const Dpoint2 m0 = m.lineStart();
    const Dpoint2 m1 = m.lineEnd();
    // A line parallel to the travel cannot be met at one position.
    if (std::fabs(across(m0, axis) - across(m1, axis)) < geomRangeSlack) return 0;
    circleAt = profileEntity{};
    circleAt.kind = entityCircle;
    circleAt.unbounded = 0;
    circleAt.setRadius(r);
    double centreAlong = 0.0;
    // For a line straight across the travel the centre stops r short of it, on the side it is on:
    // line at 10, centre at 3 and r 2 give 8, with the contact at 10.
    if (std::fabs(along(m0, axis) - along(m1, axis)) <= geomCoincidence) {
        centreAlong = along(m0, axis) > along(c, axis) ? along(m0, axis) - r : along(m0, axis) + r;
        circleAt.setCentre(alongAcross(centreAlong, across(c, axis), axis));
        contact = alongAcross(along(m0, axis), across(c, axis), axis);
        return 1;
    }
    double h = 0.0;
    if (!hitAlong(c, m0, m1, axis, h)) return 0;
    const double phi = segTravelLineAngleRad(m);
    // k is the distance along the axis at which the centre is r away from the slanted line. On the
    // x axis with the line at 30 degrees and r 2, k is 2 / 0.5 = 4, so a line met at h 10 from a
    // centre at 3 puts the centre at 6.
    const double k = std::fabs(r / (axis == travelAxisX ? std::sin(phi) : std::cos(phi)));
    centreAlong = h > along(c, axis) ? h - k : h + k;
    circleAt.setCentre(alongAcross(centreAlong, across(c, axis), axis));
    geomFootOnLineAtAngle(circleAt.centre(), alongAcross(h, across(c, axis), axis), geomLineAngle(m0, m1), contact);
    return 1;
}

int segTravelCastToCircle(const Dpoint2& q, const profileEntity& circle, int axis, double values[2])
{
    if (!knownAxis(axis)) return 0;
    double nearAlong = 0.0;
    double farAlong = 0.0;
    castCrossings(q, circle, axis, nearAlong, farAlong);
    values[0] = nearAlong;
    // From inside the circle there is a crossing on either side, so both count; from outside the
    // near one is met first and values[1] stays unset.
    if (segTravelInRange(along(q, axis), nearAlong, farAlong)) {
        values[1] = farAlong;
        return 2;
    }
    return 1;
}

int segTravelCastToArc(const Dpoint2& q, const profileEntity& arc, int axis, double values[2])
{
    if (!knownAxis(axis)) return 0;
    double nearAlong = 0.0;
    double farAlong = 0.0;
    castCrossings(q, arc, axis, nearAlong, farAlong);
    int count = 0;
    // Each crossing is tested on its own, because the near one may fall in the arc's opening while
    // the far one is on the arc.
    for (double a : {nearAlong, farAlong}) {
        if (onArc(arc, alongAcross(a, across(q, axis), axis))) values[count++] = a;
    }
    return count;
}

int segTravelLineCircleEnds(const profileEntity& m, const profileEntity& f, double& p, double& n, int axis,
                            int partCode)
{
    if (partCode != 1 && partCode != 3) return 0;
    Dpoint2 lo;
    Dpoint2 hi;
    geomEntityExtents(f, lo, hi);
    int result = 0;
    for (const Dpoint2& end : {m.lineStart(), m.lineEnd()}) {
        // Needed before the cast, since castCrossings gives a number even for a line that misses
        // the circle.
        if (!segTravelInRange(across(end, axis), across(lo, axis), across(hi, axis))) continue;
        double values[2];
        const int count = segTravelCastToCircle(end, f, axis, values);
        result = segTravelKeepCount(p, n, along(end, axis), values, count);
    }
    return result;
}

int segTravelLineArcEnds(const profileEntity& m, const profileEntity& f, const Dpoint2& lo, const Dpoint2& hi,
                         double& p, double& n, int axis, int partCode)
{
    const Dpoint2 m0 = m.lineStart();
    const Dpoint2 m1 = m.lineEnd();
    // partCode 1 casts the line's ends onto the arc, 2 the arc's ends onto the line, and 3 does
    // both.
    if (partCode == 1 || partCode == 3) {
        for (const Dpoint2& end : {m0, m1}) {
            if (!segTravelInRange(across(end, axis), across(lo, axis), across(hi, axis))) continue;
            double values[2];
            const int count = segTravelCastToArc(end, f, axis, values);
            segTravelKeepCount(p, n, along(end, axis), values, count);
        }
    }
    if (partCode == 2 || partCode == 3) {
        for (const Dpoint2& point : {arcStart(f), arcEnd(f)}) {
            double h = 0.0;
            if (segTravelInRange(across(point, axis), across(m0, axis), across(m1, axis)) &&
                hitAlong(point, m0, m1, axis, h))
                segTravelKeepGap(p, n, h, along(point, axis));
        }
    }
    return 1;
}

int segTravelLineCircle(const profileEntity& m, const profileEntity& f, double& p, double& n, int axis)
{
    const Dpoint2 c = f.centre();
    const double r = f.radius();
    // When the line already cuts through the circle, the tangent position is passed over and only
    // its ends are cast.
    if (lineClearOfCentre(m, c, r) == 0) {
        segTravelLineCircleEnds(m, f, p, n, axis, 1);
        return 1;
    }
    profileEntity at;
    Dpoint2 contact;
    if (!segTravelCircleToLinePosition(m, c, r, at, contact, axis)) return 0;
    if (geomPointOnSegment(m.lineStart(), m.lineEnd(), contact)) {
        if (!knownAxis(axis)) return 1;
        const double e = along(at.centre(), axis);
        if (std::fabs(e - along(c, axis)) >= geomRangeSlack) {
            // at is the circle pushed against m where m lies now, so m's travel is the way from at
            // to the real centre. With m upright at 10, the centre at 30 and r 5, at is at 15 and
            // the travel is 15, which puts the line at 25.
            segTravelKeepGap(p, n, e, along(c, axis));
            return 1;
        }
        // Already touching: a contact on the + side of the centre means the line lies there and
        // cannot go towards -. A contact level with the centre blocks neither way and gives 0.
        if (std::fabs(along(contact, axis) - e) >= geomRangeSlack) {
            if (along(contact, axis) > e) n = 0.0;
            else p = 0.0;
            return 1;
        }
        return 0;
    }
    return segTravelLineCircleEnds(m, f, p, n, axis, 1) != 0 ? 1 : 0;
}

int segTravelLineArc(const profileEntity& m, const profileEntity& f, double& p, double& n, int axis)
{
    Dpoint2 lo;
    Dpoint2 hi;
    geomEntityExtents(f, lo, hi);
    const Dpoint2 m0 = m.lineStart();
    const Dpoint2 m1 = m.lineEnd();
    // Pairs whose spans across the travel do not reach into each other leave with 0. The
    // comparison is strict, so spans that share just one level are dropped here too.
    if (!segTravelAcrossStrictlyBetween(lo, m0, m1, axis) && !segTravelAcrossStrictlyBetween(hi, m0, m1, axis) &&
        !segTravelAcrossStrictlyBetween(m0, hi, lo, axis) && !segTravelAcrossStrictlyBetween(m1, hi, lo, axis))
        return 0;
    const Dpoint2 c = f.centre();
    const double r = f.radius();
    if (lineClearOfCentre(m, c, r) > 0) {
        profileEntity at;
        Dpoint2 contact;
        if (!segTravelCircleToLinePosition(m, c, r, at, contact, axis)) return 0;
        // contact lies on the circle at its tangent position; moved with it to c, it shows which
        // point of the arc would be touched. That point must be on the arc and contact on the
        // segment, or the ends decide.
        const Dpoint2 touching = moved(contact, c, at.centre());
        if (onArc(f, touching) && geomPointOnSegment(m0, m1, contact)) {
            if (!knownAxis(axis)) return 1;
            const double e = along(at.centre(), axis);
            if (std::fabs(e - along(c, axis)) >= geomRangeSlack) {
                segTravelKeepGap(p, n, e, along(c, axis));
            } else if (e > along(contact, axis)) {
                p = 0.0;
            } else {
                n = 0.0;
            }
            return 1;
        }
    }
    segTravelLineArcEnds(m, f, lo, hi, p, n, axis, 3);
    return 1;
}

int segTravelCircleTangentPositions(const Dpoint2& c1, double r1, const Dpoint2& c2, double r2, Dpoint2 positions[2],
                                    Dpoint2 contacts[2], int axis, int mode)
{
    if (!knownAxis(axis)) return 0;
    const double q = std::fabs(across(c1, axis) - across(c2, axis));
    if (mode == tangentOutside) {
        if (!(r1 + r2 > q && (r1 + r2) - q >= geomRangeSlack)) return 0;
    } else if (mode == tangentInside) {
        const double inner = std::fabs(r1 - r2);
        if (axis == travelAxisX ? !(q <= inner + geomCoincidence) : !(q < inner)) return 0;
    } else {
        return 0;
    }
    const double big = mode == tangentOutside ? r1 + r2 : std::fabs(r1 - r2);
    // big is the centre distance at contact and q its part across the travel, so d is the part
    // along it: radii 2 and 3 with q 3 give 4. The absolute value covers a q that exceeds big
    // within the tolerance allowed above.
    const double d = std::sqrt(std::fabs(big * big - q * q));
    const double c1Across = across(c1, axis);
    const double c2Along = along(c2, axis);
    if (mode == tangentOutside) {
        // Only the position on the side where c1 stands is given, as it is met first. The contact
        // lies r2 out from c2 towards it.
        positions[0] = alongAcross(c2Along > along(c1, axis) ? c2Along - d : c2Along + d, c1Across, axis);
        const double w = r2 / (r1 + r2);
        contacts[0] = {c2.x + (positions[0].x - c2.x) * w, c2.y + (positions[0].y - c2.y) * w};
        return 1;
    }
    // A smaller moving circle touches from within, so its contact lies r2 from c2, beyond the
    // position. A larger one surrounds the fixed circle, and the contact lies r1 from its own
    // centre towards c2. With level centres, radii 5 moving and 2 fixed give a first position at
    // c2 - 3 and its contact at c2 + 2.
    const bool firstInside = r2 > r1;
    positions[0] = alongAcross(firstInside ? c2Along + d : c2Along - d, c1Across, axis);
    positions[1] = alongAcross(firstInside ? c2Along - d : c2Along + d, c1Across, axis);
    // One first-quadrant direction serves both positions, which mirror each other across c2.
    const double theta = std::atan2(std::fabs(positions[0].y - c2.y), std::fabs(positions[0].x - c2.x));
    for (int k = 0; k < 2; ++k) {
        if (firstInside) {
            const double ux = std::cos(theta) * sign(positions[k].x - c2.x);
            const double uy = std::sin(theta) * sign(positions[k].y - c2.y);
            contacts[k] = {c2.x + r2 * ux, c2.y + r2 * uy};
        } else {
            const double ux = std::cos(theta) * sign(c2.x - positions[k].x);
            const double uy = std::sin(theta) * sign(c2.y - positions[k].y);
            contacts[k] = {positions[k].x + r1 * ux, positions[k].y + r1 * uy};
        }
    }
    return 2;
}

int segTravelOrderTangentPositions(const Dpoint2& c, Dpoint2 positions[2], Dpoint2 contacts[2], int axis)
{
    // Puts the position farther from c first. Contacts are exchanged along with positions, so that
    // each index still names one tangency.
    if (std::fabs(along(positions[0], axis) - along(c, axis)) < std::fabs(along(positions[1], axis) - along(c, axis))) {
        std::swap(positions[0], positions[1]);
        std::swap(contacts[0], contacts[1]);
        return 1;
    }
    return 0;
}

int segTravelCircleSpanInside(const Dpoint2& c1, double r1, const Dpoint2& c2, double r2, int axis)
{
    if (!knownAxis(axis)) return 1;
    // Compares the spans without tolerance, and equal edges count as inside. Centres 0 and 1 with
    // radii 2 and 4 give -2 to 2 within -3 to 5, hence 1.
    return !(across(c1, axis) + r1 > across(c2, axis) + r2) && !(across(c2, axis) - r2 > across(c1, axis) - r1) ? 1 : 0;
}

void segTravelSwapPointXY(Dpoint2& point) { std::swap(point.x, point.y); }

int segTravelCircleCircle(const profileEntity& m, const profileEntity& f, double& p, double& n, int axis)
{
    const Dpoint2 cm = m.centre();
    const Dpoint2 cf = f.centre();
    const double rm = m.radius();
    const double rf = f.radius();
    const double d = geomDistance(cm, cf);
    if (std::fabs(d - (rm + rf)) < geomRangeSlack) {
        if (std::fabs(along(cm, axis) - along(cf, axis)) < geomRangeSlack) return 0;
        if (along(cm, axis) > along(cf, axis)) n = 0.0;
        else p = 0.0;
        return 1;
    }
    Dpoint2 positions[2];
    Dpoint2 contacts[2];
    if (std::fabs(d - std::fabs(rm - rf)) < geomRangeSlack) {
        // Touching from inside: the slide towards the contact is blocked, the other way is free up
        // to the opposite tangent position (a disc in a round hole slides away from the wall it
        // rests on). A contact straight across the axis blocks both ways.
        const double offset = along(cm, axis) - along(cf, axis);
        if (std::fabs(offset) < geomRangeSlack ||
            !segTravelCircleTangentPositions(cm, rm, cf, rf, positions, contacts, axis, tangentInside)) {
            p = 0.0;
            n = 0.0;
            return 1;
        }
        const double t0 = along(positions[0], axis) - along(cm, axis);
        const double t1 = along(positions[1], axis) - along(cm, axis);
        // One of the two positions is the present one, with a travel near 0, so the larger travel
        // leads to the opposite wall. A disc of radius 2 at 8 in a hole of radius 10 around 0 gets
        // p 0 and n -16.
        const double away = std::fabs(t0) > std::fabs(t1) ? t0 : t1;
        if (offset > 0.0) {
            p = 0.0;
            if (away < -geomRangeSlack) n = away;
        } else {
            n = 0.0;
            if (away > geomRangeSlack) p = away;
        }
        return 1;
    }
    if (d > rm + rf) {
        if (!segTravelCircleTangentPositions(cm, rm, cf, rf, positions, contacts, axis, tangentOutside)) return 0;
        segTravelSet(along(positions[0], axis) - along(cm, axis), p, n);
        return 1;
    }
    if (!segTravelCircleTangentPositions(cm, rm, cf, rf, positions, contacts, axis, tangentInside)) return 0;
    // A circle within the other has one stop each way, and segTravelSet sorts them by sign: a disc
    // of radius 2 at 3 in a hole of radius 10 around 0 has positions 8 and -8, so p is 5 and n is
    // -11.
    segTravelSet(along(positions[0], axis) - along(cm, axis), p, n);
    segTravelSet(along(positions[1], axis) - along(cm, axis), p, n);
    return 1;
}

int segTravelArcCircleEnds(const profileEntity& m, const profileEntity& f, double& p, double& n, int axis)
{
    Dpoint2 lo;
    Dpoint2 hi;
    geomEntityExtents(f, lo, hi);
    int result = 0;
    // A circle has no ends, so only those of the moving arc are cast.
    for (const Dpoint2& point : {arcStart(m), arcEnd(m)}) {
        if (!segTravelInRange(across(point, axis), across(lo, axis), across(hi, axis))) continue;
        double values[2];
        const int count = segTravelCastToCircle(point, f, axis, values);
        result = segTravelKeepCount(p, n, along(point, axis), values, count);
    }
    return result;
}

int segTravelArcCircle(const profileEntity& m, const profileEntity& f, double& p, double& n, int axis)
{
    // Both parts run before the results are joined; inside the || a found tangency would keep the
    // ends from being cast, and an end may be nearer.
    const int tangents = tangentContacts(m, f, false, p, n, axis);
    const int ends = segTravelArcCircleEnds(m, f, p, n, axis);
    return tangents || ends ? 1 : 0;
}

int segTravelArcArcEnds(const profileEntity& m, const profileEntity& f, double& p, double& n, int axis)
{
    Dpoint2 mLo;
    Dpoint2 mHi;
    Dpoint2 fLo;
    Dpoint2 fHi;
    geomEntityExtents(m, mLo, mHi);
    geomEntityExtents(f, fLo, fHi);
    int result = 0;
    double values[2];
    // Every crossing of the cast counts: an end inside the other arc's circle meets it ahead and
    // behind.
    for (const Dpoint2& point : {arcStart(m), arcEnd(m)}) {
        if (!segTravelInRange(across(point, axis), across(fLo, axis), across(fHi, axis))) continue;
        const int count = segTravelCastToArc(point, f, axis, values);
        for (int k = 0; k < count; ++k) segTravelKeepGap(p, n, along(point, axis), values[k]);
        if (count) result = 1;
    }
    for (const Dpoint2& point : {arcStart(f), arcEnd(f)}) {
        if (!segTravelInRange(across(point, axis), across(mLo, axis), across(mHi, axis))) continue;
        const int count = segTravelCastToArc(point, m, axis, values);
        // Here the cast lands on the moving arc, so the gap runs from the crossing to the fixed
        // end, the reverse of the loop above.
        for (int k = 0; k < count; ++k) segTravelKeepGap(p, n, values[k], along(point, axis));
        if (count) result = 1;
    }
    return result;
}

int segTravelArcArc(const profileEntity& m, const profileEntity& f, double& p, double& n, int axis)
{
    const int tangents = tangentContacts(m, f, true, p, n, axis);
    const int ends = segTravelArcArcEnds(m, f, p, n, axis);
    return tangents || ends ? 1 : 0;
}

} // namespace zorafit
