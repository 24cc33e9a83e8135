/*
 * Works out how far one line, arc or circle must travel along the x or y axis to touch another, as
 * an unsigned gap with the pair of touching points. The main pair functions reset both slots to
 * segNoContact, try the place where the two curves would be tangent after the travel, and cast end
 * points along the axis where that contact misses a segment or arc; two lines use end points
 * alone, two circles tangency alone. The points go to one shared record, segPairGlobals().current.
 * Casts overwrite it even for hits that lose, so the loops here save a point before casting and
 * put it back when the gap is not kept.
 */
#include "engine/geometry/pair/segGapKernels.h"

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

constexpr double eps = geomCoincidence;

// Coordinates along and across the axis of a mode, and the point they name.
double al(const Dpoint2& p, int mode) { return mode == segAlongX ? p.x : p.y; }
// Any mode other than segAlongX is taken as y here and in al and pointOf; the few functions that
// must refuse other modes test for them.
double ac(const Dpoint2& p, int mode) { return mode == segAlongX ? p.y : p.x; }
Dpoint2 pointOf(double along, double across, int mode)
{
    return mode == segAlongX ? Dpoint2{along, across} : Dpoint2{across, along};
}
// With t = 3 along x, (2, 5) becomes (5, 5); the across coordinate stays, as it does in every
// travel measured here.
Dpoint2 movedAlong(const Dpoint2& p, double t, int mode) { return pointOf(al(p, mode) + t, ac(p, mode), mode); }
// The contact point carried back by a travel from c to pos: p + c - pos.
Dpoint2 carriedBack(const Dpoint2& p, const Dpoint2& c, const Dpoint2& pos)
{
    // A circle with its centre at (0, 0) that touches something at (7, 0) once its centre is at
    // (5, 0) does so with its own point (2, 0), which is what this gives: 7 + 0 - 5.
    return {p.x + c.x - pos.x, p.y + c.y - pos.y};
}

Dpoint2 first(const segContact& k) { return {k.x1, k.y1}; }
Dpoint2 second(const segContact& k) { return {k.x2, k.y2}; }
void setFirst(segContact& k, const Dpoint2& p)
{
    k.x1 = p.x;
    k.y1 = p.y;
}
void setSecond(segContact& k, const Dpoint2& p)
{
    k.x2 = p.x;
    k.y2 = p.y;
}

bool onArc(const profileEntity& a, const Dpoint2& p)
{
    return geomPointOnArc(a.centre(), a.radius(), a.startAngle(), a.sweep(), p) != 0;
}

void boxOf(const profileEntity& e, Dpoint2& lo, Dpoint2& hi) { geomEntityExtents(e, lo, hi); }

// The segment cast in the coordinates of a mode; the hit goes to out.
int castSegment(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b, int mode, double& distance, Dpoint2& hit)
{
    // A segment square to the axis has one along coordinate, so no interpolation is needed.
    // Whether p's line passes between a and b is not tested here; the loops below ask
    // segAcrossBetween first.
    if (std::fabs(al(a, mode) - al(b, mode)) <= eps) {
        distance = std::fabs(al(a, mode) - al(p, mode));
        hit = pointOf(al(a, mode), ac(p, mode), mode);
        return 1;
    }
    if (std::fabs(ac(a, mode) - ac(b, mode)) > eps) {
        // Interpolates along the segment at p's across coordinate. Along x with a (0, 0), b (4, 2)
        // and p (10, 1), x = 1 * 4 / 2 + 0 = 2 and the distance is 8.
        double x =
            (ac(p, mode) - ac(a, mode)) * (al(b, mode) - al(a, mode)) / (ac(b, mode) - ac(a, mode)) + al(a, mode);
        distance = std::fabs(x - al(p, mode));
        // The distance has lost its sign, so both sides of p are tried: in the example above 10 +
        // 8 = 18 is not on the segment, and the hit becomes 10 - 8 = 2.
        hit = pointOf(al(p, mode) + distance, ac(p, mode), mode);
        if (!geomPointOnSegment(a, b, hit)) hit = pointOf(al(p, mode) - distance, ac(p, mode), mode);
        return 1;
    }
    // The segment runs along the axis, so p can meet it only when it lies on the same line; the
    // contact is then the nearer end, even when p is between the two.
    if (std::fabs(ac(p, mode) - ac(a, mode)) > eps) return 0;
    double d1 = std::fabs(al(p, mode) - al(a, mode));
    double d2 = std::fabs(al(p, mode) - al(b, mode));
    // Distances that tie within eps go to b.
    if (d1 <= d2 - eps) {
        distance = d1;
        hit = a;
    } else {
        distance = d2;
        hit = b;
    }
    return 1;
}

int castSegmentToContact(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b, int mode, double& distance)
{
    // The hit goes to the record's first point, whereas the casts onto arcs and circles write the
    // second. A miss leaves the record as it was.
    Dpoint2 hit;
    if (!castSegment(p, a, b, mode, distance, hit)) return 0;
    setFirst(segPairGlobals().current, hit);
    return 1;
}

// The near and far crossings of the line through p along the axis with the circle.
void nearFar(const Dpoint2& p, const Dpoint2& c, double r, int mode, double& nearX, double& farX)
{
    double q = ac(p, mode) - ac(c, mode);
    // The absolute value keeps the root real when p's line misses the circle, but the result is
    // then no crossing. Callers have to make sure that p's across coordinate lies within the
    // circle's span.
    double d = std::sqrt(std::fabs(r * r - q * q));
    // Near means on p's side of the centre, which also holds for p inside the circle. With the
    // centre at 0, radius 5 and an across offset of 3, d is 4: p at -10 gives near -4 and far 4, p
    // at 10 gives near 4 and far -4.
    if (al(p, mode) <= al(c, mode)) {
        nearX = al(c, mode) - d;
        farX = al(c, mode) + d;
    } else {
        nearX = al(c, mode) + d;
        farX = al(c, mode) - d;
    }
}

bool inRange(double c, double a, double b)
{
    // The bounds may come in either order, and both are widened by geomRangeSlack so that a point
    // level with an end still counts.
    return (c - geomRangeSlack <= a && b - geomRangeSlack <= c) || (a - geomRangeSlack <= c && c - geomRangeSlack <= b);
}

} // namespace

// Stores the length of a signed travel without comparing it with what the slots hold, so it is for
// a gap already chosen. Travels up to eps become exactly 0.
int segSetGapBoth(double travel, double& slotA, double& slotB)
{
    double v = std::fabs(travel);
    if (v <= eps) v = 0.0;
    slotA = v;
    slotB = v;
    return 1;
}

// A candidate within eps above the present gap also wins, so of equal contacts the later one is
// kept and the slot may rise by less than eps. Only slotA is compared, which works because both
// slots are given the same value throughout.
int segKeepMinGap(double& slotA, double& slotB, double candidate)
{
    if (!(candidate < slotA + eps)) return 0;
    slotA = candidate;
    slotB = candidate;
    return 1;
}

// Returns 1 whenever there was a candidate, whether or not one was kept. Callers that must know
// compare slotA before and after. Candidates beyond the second are ignored.
int segKeepMinCount(double& slotA, double& slotB, const double* candidates, int count)
{
    if (count <= 0) return 0;
    segKeepMinGap(slotA, slotB, candidates[0]);
    if (count >= 2) segKeepMinGap(slotA, slotB, candidates[1]);
    return 1;
}

// With keepIfEqual set and a and b equal within eps, the slots stay as they are and 0 is returned.
// The arc kernels pass the contact's and the centre's along coordinates, so a touch straight
// across the axis, past which the arc can slide, is not made a gap of 0.
int segSetGapZero(double a, double b, int keepIfEqual, double& slotA, double& slotB)
{
    if (std::fabs(a - b) <= eps && keepIfEqual) return 0;
    slotA = 0.0;
    slotB = 0.0;
    return 1;
}

// Tells whether a travel of p along the axis passes between a and b. Only across coordinates
// matter, so a and b may also be the corners of a box.
int segAcrossBetween(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b, int mode)
{
    if (mode != segAlongX && mode != segAlongY) return 0;
    return inRange(ac(p, mode), ac(a, mode), ac(b, mode)) ? 1 : 0;
}

void segSwapPointXY(Dpoint2& p) { std::swap(p.x, p.y); }

void segSwapContactPoints()
{
    // Works on the shared record, so it has to run before another cast replaces the points.
    segContact& k = segPairGlobals().current;
    std::swap(k.x1, k.x2);
    std::swap(k.y1, k.y2);
}

namespace {

// Where the line through p along the axis meets the line through a and b, as its along coordinate;
// a's when a-b runs across the axis, 0 (no hit) when it runs along it.
int hitAlong(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b, int mode, double& out)
{
    // Tested before the across difference, so that a segment shrunk to a point still gives a hit
    // instead of a division by zero. The second test leaves out unchanged when it returns 0.
    if (std::fabs(al(a, mode) - al(b, mode)) <= eps) {
        out = al(a, mode);
        return 1;
    }
    if (std::fabs(ac(a, mode) - ac(b, mode)) <= eps) return 0;
    out = (ac(p, mode) - ac(a, mode)) * (al(b, mode) - al(a, mode)) / (ac(b, mode) - ac(a, mode)) + al(a, mode);
    return 1;
}

} // namespace

int segHorizontalHitX(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b, double& x)
{
    return hitAlong(p, a, b, segAlongX, x);
}

int segVerticalHitY(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b, double& y)
{
    return hitAlong(p, a, b, segAlongY, y);
}

double segLineAngleRad(const profileEntity& line)
{
    // In radians, as std::sin and std::cos need it in segCircleToLinePosition. atan2 also takes a
    // vertical line without dividing by zero.
    return std::atan2(line.lineEnd().y - line.lineStart().y, line.lineEnd().x - line.lineStart().x);
}

int segCastPointToSegmentX(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b, double& distance)
{
    return castSegmentToContact(p, a, b, segAlongX, distance);
}

int segCastPointToSegmentY(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b, double& distance)
{
    return castSegmentToContact(p, a, b, segAlongY, distance);
}

// Returns how many of the two crossings lie on the arc, with their distances packed from the
// front: when only the far crossing is on the arc, its distance is distances[0]. With none, the
// array and the record are left alone.
int segCastPointToArc(const Dpoint2& p, const profileEntity& arc, int mode, double distances[2])
{
    double nearX = 0.0, farX = 0.0;
    nearFar(p, arc.centre(), arc.radius(), mode, nearX, farX);
    segContact& k = segPairGlobals().current;
    int n = 0;
    for (double x : {nearX, farX}) {
        Dpoint2 hit = pointOf(x, ac(p, mode), mode);
        if (!onArc(arc, hit)) continue;
        distances[n++] = std::fabs(x - al(p, mode));
        setSecond(k, hit);
    }
    return n;
}

int segCastPointToCircle(const Dpoint2& p, const profileEntity& circle, int mode, double distances[2])
{
    double nearX = 0.0, farX = 0.0;
    nearFar(p, circle.centre(), circle.radius(), mode, nearX, farX);
    segContact& k = segPairGlobals().current;
    distances[0] = std::fabs(nearX - al(p, mode));
    setSecond(k, pointOf(nearX, ac(p, mode), mode));
    // A point outside the circle meets the near side first, so the far crossing is reported only
    // for a point between the two. With crossings at -4 and 4, p at -10 gives the distance 6
    // alone, and p at 1 gives 3 and 5.
    if (!inRange(al(p, mode), nearX, farX)) return 1;
    distances[1] = std::fabs(farX - al(p, mode));
    setSecond(k, pointOf(farX, ac(p, mode), mode));
    return 2;
}

// Finds where a circle of radius r, travelling along the axis from c, touches the line from the
// side it starts on. The line is treated as endless, so the caller must still check that the
// tangent point lies on the segment.
int segCircleToLinePosition(const profileEntity& line, const Dpoint2& c, double r, profileEntity& moved,
                            Dpoint2& tangent, int mode)
{
    moved.kind = entityCircle;
    moved.unbounded = 0;
    moved.setRadius(r);
    const Dpoint2 s = line.lineStart(), e = line.lineEnd();
    // A line that runs along the axis keeps its distance from the travelling centre, so no travel
    // brings the circle to it. Leaving here also keeps the sine or cosine below away from zero.
    if (std::fabs(ac(s, mode) - ac(e, mode)) <= eps) return 0;
    Dpoint2 centre;
    if (std::fabs(al(s, mode) - al(e, mode)) <= eps) {
        // With the line at 10, the centre at 0 and radius 2, the circle stops at 8; started from
        // 20 it stops at 12.
        double along = al(s, mode) > al(c, mode) ? al(s, mode) - r : al(s, mode) + r;
        centre = pointOf(along, ac(c, mode), mode);
        tangent = pointOf(al(s, mode), ac(c, mode), mode);
    } else {
        double h = 0.0;
        if (mode == segAlongX) segHorizontalHitX(c, s, e, h);
        else segVerticalHitY(c, s, e, h);
        double a = segLineAngleRad(line);
        // The centre must stop where its perpendicular distance to the line is r, which measured
        // along the axis is r over the sine (x) or cosine (y) of the line's angle. For r = 2 and a
        // line at 30 degrees, travel along x stops 2 / 0.5 = 4 short of the hit h.
        double offset = std::fabs(r / (mode == segAlongX ? std::sin(a) : std::cos(a)));
        double along = h <= al(c, mode) ? h + offset : h - offset;
        centre = pointOf(along, ac(c, mode), mode);
        geomFootOnLineAtAngle(centre, pointOf(h, ac(c, mode), mode), geomLineAngle(s, e), tangent);
    }
    moved.setCentre(centre);
    return 1;
}

int segCircleTangentPositions(const Dpoint2& c1, double r1, const Dpoint2& c2, double r2, Dpoint2 positions[2],
                              Dpoint2 contacts[2], int mode, int kind)
{
    // The across distance between the centres does not change during the travel, so together with
    // the radii it fixes where the circles can touch.
    double q = std::fabs(ac(c1, mode) - ac(c2, mode));
    // Kind 1 asks for contact from outside and gives one position, on the side circle 1 starts
    // from. Other kinds ask for contact with one circle inside the other and give two. Positions
    // are places for the centre of circle 1, and contacts are the touching points once it is
    // there.
    if (kind == 1) {
        double s = r1 + r2;
        // The circles pass each other without touching; a mere graze within eps counts as a miss
        // as well.
        if (s <= q || std::fabs(q - s) <= eps) return 0;
        // For radii 2 and 3 and q = 3, s is 5 and d is 4: with the centres at (0, 0) and (10, 3),
        // circle 1 stops at (6, 0). The contact lies 3/5 of the way from c2 to that centre, at
        // (7.6, 1.2).
        double d = std::sqrt(std::fabs(s * s - q * q));
        double along = al(c2, mode) > al(c1, mode) ? al(c2, mode) - d : al(c2, mode) + d;
        positions[0] = pointOf(along, ac(c1, mode), mode);
        double k = r2 / s;
        contacts[0] = {c2.x + k * (positions[0].x - c2.x), c2.y + k * (positions[0].y - c2.y)};
        return 1;
    }
    double diff = std::fabs(r1 - r2);
    // The smaller circle cannot touch the larger from inside if the centres are this far apart
    // across the axis. Equal radii always end here, since their difference is 0.
    if (q >= diff) return 0;
    double d = std::sqrt(std::fabs(diff * diff - q * q));
    double v = std::atan2(q, d);
    // The contact lies on the line through both centres, beyond the smaller circle's centre. For
    // r1 = 2, r2 = 7 and q = 3, d is 4, so the centre stops 4 to either side of c2, and the
    // contacts lie 7 * 0.8 = 5.6 along and 7 * 0.6 = 4.2 across from c2.
    if (r1 < r2) {
        positions[0] = pointOf(al(c2, mode) + d, ac(c1, mode), mode);
        positions[1] = pointOf(al(c2, mode) - d, ac(c1, mode), mode);
        double towards = ac(c1, mode) >= ac(c2, mode) ? 1.0 : -1.0;
        double across = ac(c2, mode) + towards * r2 * std::sin(v);
        contacts[0] = pointOf(al(c2, mode) + r2 * std::cos(v), across, mode);
        contacts[1] = pointOf(al(c2, mode) - r2 * std::cos(v), across, mode);
    } else {
        // Circle 1 is now the larger, so the contact is measured from its moved centre through c2.
        // The order of the positions is the reverse of the branch above, which keeps contacts[0]
        // on the higher side along the axis in both.
        positions[0] = pointOf(al(c2, mode) - d, ac(c1, mode), mode);
        positions[1] = pointOf(al(c2, mode) + d, ac(c1, mode), mode);
        double towards = ac(c2, mode) >= ac(c1, mode) ? 1.0 : -1.0;
        double across = ac(c1, mode) + towards * r1 * std::sin(v);
        contacts[0] = pointOf(al(positions[0], mode) + r1 * std::cos(v), across, mode);
        contacts[1] = pointOf(al(positions[1], mode) - r1 * std::cos(v), across, mode);
    }
    return 2;
}

// Puts the position with the longer travel first, moving each contact with its position so that
// the pairs stay matched. Equal travels keep their order.
void segOrderTangentPositions(const Dpoint2& c1, Dpoint2 positions[2], Dpoint2 contacts[2], int mode)
{
    if (std::fabs(al(positions[0], mode) - al(c1, mode)) < std::fabs(al(positions[1], mode) - al(c1, mode))) {
        std::swap(positions[0], positions[1]);
        std::swap(contacts[0], contacts[1]);
    }
}

// Compares the circles' spans across the axis, without tolerance: equal edges count as inside, and
// a mode that is neither axis passes.
int segCircleSpanInside(const Dpoint2& c1, double r1, const Dpoint2& c2, double r2, int mode)
{
    if (mode != segAlongX && mode != segAlongY) return 1;
    if (ac(c2, mode) + r2 < ac(c1, mode) + r1 || ac(c1, mode) - r1 < ac(c2, mode) - r2) return 0;
    return 1;
}

namespace {

int lineLine(const profileEntity& l1, const profileEntity& l2, double& slotA, double& slotB, int mode)
{
    // Two segments moved along an axis first meet at an end of one of them, so casting the four
    // ends finds the least gap.
    slotA = slotB = segNoContact;
    segContact& k = segPairGlobals().current;
    const Dpoint2 s1 = l1.lineStart(), e1 = l1.lineEnd(), s2 = l2.lineStart(), e2 = l2.lineEnd();
    int found = 0;
    for (const Dpoint2& p : {s1, e1}) {
        if (!segAcrossBetween(p, s2, e2, mode)) continue;
        // The record may already hold the contact of an earlier end; it comes back if this cast
        // does not give the kept gap.
        const segContact kept = k;
        double d = 0.0;
        Dpoint2 hit;
        if (!castSegment(p, s2, e2, mode, d, hit)) continue;
        // The hit lies on the second line.
        setSecond(k, hit);
        if (segKeepMinGap(slotA, slotB, d)) setFirst(k, p);
        else k = kept;
        // A hit counts as found even if an earlier end had a smaller gap.
        found = 1;
    }
    // The same with the roles exchanged: the hit is now on the first line, so it goes to the first
    // point and the end of the second line to the second.
    for (const Dpoint2& p : {s2, e2}) {
        if (!segAcrossBetween(p, s1, e1, mode)) continue;
        const Dpoint2 kept = first(k);
        double d = 0.0;
        Dpoint2 hit;
        if (!castSegment(p, s1, e1, mode, d, hit)) continue;
        setFirst(k, hit);
        if (segKeepMinGap(slotA, slotB, d)) setSecond(k, p);
        else setFirst(k, kept);
        found = 1;
    }
    return found;
}

} // namespace

int segGapLineLineX(const profileEntity& line1, const profileEntity& line2, double& slotA, double& slotB)
{
    return lineLine(line1, line2, slotA, slotB, segAlongX);
}

int segGapLineLineY(const profileEntity& line1, const profileEntity& line2, double& slotA, double& slotB)
{
    return lineLine(line1, line2, slotA, slotB, segAlongY);
}

namespace {

// The two points cast along the axis onto the circle where their across coordinate lies within its
// box's: the hits land in (x2, y2), the point itself in (x1, y1) when it gave the new least gap.
// The result of the last point tested, 0 when none was.
int castOntoCircle(const Dpoint2& p1, const Dpoint2& p2, const profileEntity& circle, double& slotA, double& slotB,
                   int mode)
{
    segContact& k = segPairGlobals().current;
    Dpoint2 lo, hi;
    boxOf(circle, lo, hi);
    int r = 0;
    for (const Dpoint2& p : {p1, p2}) {
        // Besides dropping points that pass the circle by, this keeps nearFar within the span
        // where its root gives real crossings.
        if (!segAcrossBetween(p, lo, hi, mode)) continue;
        const Dpoint2 kept = second(k);
        double d[2] = {0.0, 0.0};
        int n = segCastPointToCircle(p, circle, mode, d);
        // segKeepMinCount returns 1 even when nothing was kept, so a change in slotA is the sign
        // that p gave the new gap.
        double before = slotA;
        r = segKeepMinCount(slotA, slotB, d, n);
        if (slotA != before) setFirst(k, p);
        else setSecond(k, kept);
    }
    return r;
}

} // namespace

int segGapLineCircleEnds(const profileEntity& line, const profileEntity& circle, double& slotA, double& slotB, int mode,
                         int part)
{
    // Part 1 is the line's ends, and 3 includes it. A circle has no ends to cast back, so other
    // parts give 0. The slots are not reset here; the caller must have done it.
    if (part != 1 && part != 3) return 0;
    return castOntoCircle(line.lineStart(), line.lineEnd(), circle, slotA, slotB, mode);
}

int segGapLineCircle(const profileEntity& line, const profileEntity& circle, double& slotA, double& slotB, int mode)
{
    slotA = slotB = segNoContact;
    const Dpoint2 s = line.lineStart(), e = line.lineEnd(), c = circle.centre();
    const double r = circle.radius();
    Dpoint2 foot;
    geomFootOnLineAtAngle(c, s, geomLineAngle(s, e), foot);
    Dpoint2 x[2];
    auto ends = [&] { return segGapLineCircleEnds(line, circle, slotA, slotB, mode, 1) == 1 ? 1 : 0; };
    // No crossing between the centre and its foot on the line means that the line already cuts the
    // circle, so there is no tangent place to travel to and only the ends can give a contact.
    if (geomIntersectSegmentCircle(c, foot, c, r, x) == 0) return ends();
    profileEntity moved;
    Dpoint2 t;
    if (!segCircleToLinePosition(line, c, r, moved, t, mode)) return 0;
    // The circle would touch the endless line beyond the segment, so an end of the segment has to
    // be what it meets.
    if (!geomPointOnSegment(s, e, t)) return ends();
    segContact& k = segPairGlobals().current;
    const Dpoint2 m = moved.centre();
    if (std::fabs(al(m, mode) - al(c, mode)) > eps) {
        if (segKeepMinGap(slotA, slotB, std::fabs(al(c, mode) - al(m, mode)))) {
            setFirst(k, t);
            // t is where the circle touches after its travel; carried back, it is the point of the
            // circle where it stands now.
            setSecond(k, carriedBack(t, c, m));
        }
    } else {
        if (std::fabs(al(t, mode) - al(m, mode)) <= eps) return 0;
        slotA = slotB = 0.0;
        setFirst(k, t);
        setSecond(k, t);
    }
    return 1;
}

int segGapLineArcEnds(const profileEntity& line, const profileEntity& arc, const Dpoint2& boxMin, const Dpoint2& boxMax,
                      double& slotA, double& slotB, int mode, int part)
{
    // Part 1 casts the line's ends onto the arc, 2 the arc's ends onto the line, 3 both. The
    // result is 1 even if no cast hits, so only the slots, which the caller must reset first, tell
    // whether there was a contact.
    segContact& k = segPairGlobals().current;
    const Dpoint2 s = line.lineStart(), e = line.lineEnd();
    if (part == 1 || part == 3) {
        for (const Dpoint2& p : {s, e}) {
            if (!segAcrossBetween(p, boxMin, boxMax, mode)) continue;
            const Dpoint2 kept = second(k);
            double d[2] = {0.0, 0.0};
            int n = segCastPointToArc(p, arc, mode, d);
            double before = slotA;
            segKeepMinCount(slotA, slotB, d, n);
            if (slotA != before) setFirst(k, p);
            else setSecond(k, kept);
        }
    }
    if (part == 2 || part == 3) {
        for (const Dpoint2& p : {geomEntityStart(arc), geomEntityEnd(arc)}) {
            if (!segAcrossBetween(p, s, e, mode)) continue;
            // This cast writes the first point, so here that is the one to save; in the loop above
            // it was the second.
            const Dpoint2 kept = first(k);
            double d = 0.0;
            double before = slotA;
            if (castSegmentToContact(p, s, e, mode, d)) segKeepMinGap(slotA, slotB, d);
            if (slotA != before) setSecond(k, p);
            else setFirst(k, kept);
        }
    }
    return 1;
}

int segGapLineArc(const profileEntity& line, const profileEntity& arc, double& slotA, double& slotB, int mode)
{
    slotA = slotB = segNoContact;
    const Dpoint2 s = line.lineStart(), e = line.lineEnd(), c = arc.centre();
    const double r = arc.radius();
    Dpoint2 lo, hi;
    boxOf(arc, lo, hi);
    // The spans across the axis overlap exactly when an edge of one lies within the other. Both
    // directions are needed, because the longer span may hold the shorter without having an edge
    // in it.
    if (!segAcrossBetween(lo, s, e, mode) && !segAcrossBetween(hi, s, e, mode) && !segAcrossBetween(s, hi, lo, mode) &&
        !segAcrossBetween(e, hi, lo, mode))
        return 0;
    const double angle = geomLineAngle(s, e);
    Dpoint2 foot;
    geomFootOnLineAtAngle(c, s, angle, foot);
    Dpoint2 x[2];
    // The endless line cuts the arc's full circle, so contact is sought at the ends of both
    // entities.
    if (geomIntersectLineCircle(foot, angle, c, r, x) >= 2) {
        segGapLineArcEnds(line, arc, lo, hi, slotA, slotB, mode, 3);
        return 1;
    }
    profileEntity moved;
    Dpoint2 t;
    if (!segCircleToLinePosition(line, c, r, moved, t, mode)) return 0;
    const Dpoint2 m = moved.centre();
    const Dpoint2 p = carriedBack(t, c, m);
    // The tangent point must lie on the segment and, carried back to where the arc stands now, on
    // the arc itself; being on the full circle is not enough.
    if (onArc(arc, p) && geomPointOnSegment(s, e, t)) {
        segContact& k = segPairGlobals().current;
        if (std::fabs(al(m, mode) - al(c, mode)) > eps) {
            if (segKeepMinGap(slotA, slotB, std::fabs(al(c, mode) - al(m, mode)))) {
                setFirst(k, t);
                setSecond(k, p);
            }
        } else {
            slotA = slotB = 0.0;
            setFirst(k, p);
            setSecond(k, p);
        }
        return 1;
    }
    segGapLineArcEnds(line, arc, lo, hi, slotA, slotB, mode, 3);
    return 1;
}

int segGapArcArcEnds(const profileEntity& arc1, const profileEntity& arc2, double& slotA, double& slotB, int mode)
{
    slotA = slotB = segNoContact;
    segContact& k = segPairGlobals().current;
    int found = 0;
    Dpoint2 lo1, hi1, lo2, hi2;
    boxOf(arc1, lo1, hi1);
    boxOf(arc2, lo2, hi2);
    auto castEnds = [&](const profileEntity& from, const profileEntity& onto, const Dpoint2& lo, const Dpoint2& hi) {
        for (const Dpoint2& p : {geomEntityStart(from), geomEntityEnd(from)}) {
            if (!segAcrossBetween(p, lo, hi, mode)) continue;
            const Dpoint2 kept = second(k);
            double d[2] = {0.0, 0.0};
            // The test runs on the box of the arc, but the crossing may still fall on its open
            // side, and then there is nothing to keep or restore.
            if (segCastPointToArc(p, onto, mode, d) < 1) continue;
            if (segKeepMinGap(slotA, slotB, d[0])) setFirst(k, p);
            else setSecond(k, kept);
            found = 1;
        }
    };
    castEnds(arc1, arc2, lo2, hi2);
    castEnds(arc2, arc1, lo1, hi1);
    return found;
}

int segGapArcArc(const profileEntity& arc1, const profileEntity& arc2, double& slotA, double& slotB, int mode)
{
    slotA = slotB = segNoContact;
    const Dpoint2 c1 = arc1.centre(), c2 = arc2.centre();
    const double r1 = arc1.radius(), r2 = arc2.radius();
    const double d = geomDistance(c1, c2), s = std::fabs(r1 + r2);
    auto ends = [&] { return segGapArcArcEnds(arc1, arc2, slotA, slotB, mode) == 1 ? 1 : 0; };
    Dpoint2 pos[2], con[2];
    segContact& k = segPairGlobals().current;
    // Circles apart or just touching are tried from outside first; overlapping or nested ones can
    // only be tangent from inside, further down.
    if (std::fabs(d - s) <= eps || d > s) {
        // The full circles pass each other, so the arcs on them cannot meet either.
        if (segCircleTangentPositions(c1, r1, c2, r2, pos, con, mode, 1) != 1) return 0;
        const Dpoint2 p = carriedBack(con[0], c1, pos[0]);
        const bool onFirst = onArc(arc1, p);
        if (onFirst && onArc(arc2, con[0])) {
            double t = al(pos[0], mode) - al(c1, mode);
            if (std::fabs(t) <= eps) {
                segSetGapZero(al(p, mode), al(pos[0], mode), 1, slotA, slotB);
                setFirst(k, p);
                setSecond(k, p);
            } else {
                setFirst(k, p);
                setSecond(k, movedAlong(p, t, mode));
                segSetGapBoth(t, slotA, slotB);
            }
            return 1;
        }
        // Arc 1's circle may pass through the open side of arc 2 and meet it from inside.
        if (onFirst && segCircleSpanInside(c1, r1, c2, r2, mode) &&
            segCircleTangentPositions(c1, r1, c2, r2, pos, con, mode, 0) == 2) {
            // The arc enters by the open side and runs on to the opposite wall, so the longer of
            // the two travels is the one to test.
            segOrderTangentPositions(c1, pos, con, mode);
            if (onArc(arc2, con[0])) {
                segSetGapBoth(al(pos[0], mode) - al(c1, mode), slotA, slotB);
                return 1;
            }
        }
        return ends();
    }
    if (segCircleTangentPositions(c1, r1, c2, r2, pos, con, mode, 0) == 0) return ends();
    // Of the inner tangent positions whose contact lies on both arcs, the shorter travel is the gap.
    // The contact goes to the current record too, so that the measure can tell where it touches.
    bool counts = false;
    double best = 0.0;
    for (int i = 0; i < 2; ++i) {
        const Dpoint2 p = carriedBack(con[i], c1, pos[i]);
        if (!onArc(arc1, p) || !onArc(arc2, con[i])) continue;
        double t = al(pos[i], mode) - al(c1, mode);
        // Travels of -3 and 5 give -3, and so a gap of 3. The sign is kept until the end because
        // only the length is compared.
        if (counts && std::fabs(t) >= std::fabs(best)) continue;
        best = t;
        counts = true;
        setFirst(k, p);
        setSecond(k, con[i]);
    }
    if (!counts) return ends();
    if (std::fabs(best) <= eps) slotA = slotB = 0.0;
    else segSetGapBoth(best, slotA, slotB);
    return 1;
}

int segGapArcCircleEnds(const profileEntity& arc, const profileEntity& circle, double& slotA, double& slotB, int mode)
{
    // A circle cast gives at least one distance, so the result is 1 as soon as either end of the
    // arc lies within the circle's span across the axis.
    slotA = slotB = segNoContact;
    return castOntoCircle(geomEntityStart(arc), geomEntityEnd(arc), circle, slotA, slotB, mode);
}

int segGapArcCircle(const profileEntity& arc, const profileEntity& circle, double& slotA, double& slotB, int mode)
{
    slotA = slotB = segNoContact;
    const Dpoint2 c1 = arc.centre(), c2 = circle.centre();
    const double r1 = arc.radius(), r2 = circle.radius();
    const double d = geomDistance(c1, c2), s = std::fabs(r1 + r2);
    Dpoint2 pos[2], con[2];
    if (std::fabs(d - s) <= eps || d > s) {
        if (segCircleTangentPositions(c1, r1, c2, r2, pos, con, mode, 1) != 1) return 0;
        const Dpoint2 p = carriedBack(con[0], c1, pos[0]);
        if (!onArc(arc, p)) return segGapArcCircleEnds(arc, circle, slotA, slotB, mode) == 1 ? 1 : 0;
        segContact& k = segPairGlobals().current;
        double t = al(pos[0], mode) - al(c1, mode);
        if (std::fabs(t) <= eps) {
            segSetGapZero(al(p, mode), al(pos[0], mode), 1, slotA, slotB);
            setFirst(k, p);
            setSecond(k, p);
        } else {
            segSetGapBoth(t, slotA, slotB);
            setFirst(k, p);
            setSecond(k, movedAlong(p, t, mode));
        }
        return 1;
    }
    if (segCircleTangentPositions(c1, r1, c2, r2, pos, con, mode, 0) == 0) return 0;
    // Of the two inner tangent positions that lie on the arc, the shorter travel is the gap.
    bool firstCounts = false, secondCounts = false;
    double t0 = 0.0, t1 = 0.0;
    if (onArc(arc, carriedBack(con[0], c1, pos[0]))) {
        firstCounts = true;
        t0 = al(pos[0], mode) - al(c1, mode);
    }
    if (onArc(arc, carriedBack(con[1], c1, pos[1]))) {
        secondCounts = true;
        t1 = al(pos[1], mode) - al(c1, mode);
    }
    if (secondCounts) {
        // Equal travels go to the second position.
        const int i = firstCounts && std::fabs(t0) < std::fabs(t1) ? 0 : 1;
        const double t = i == 0 ? t0 : t1;
        segContact& k = segPairGlobals().current;
        setFirst(k, carriedBack(con[i], c1, pos[i]));
        setSecond(k, con[i]);
        if (std::fabs(t) <= eps) slotA = slotB = 0.0;
        else segSetGapBoth(t, slotA, slotB);
        return 1;
    }
    if (segGapArcCircleEnds(arc, circle, slotA, slotB, mode) == 1) return 1;
    // Only the first position lies on the arc, and the ends gave nothing. The ends call has reset
    // the slots, so t0 has to be written after it.
    if (firstCounts) {
        segSetGapBoth(t0, slotA, slotB);
        return 1;
    }
    return 0;
}

int segGapCircleCircle(const profileEntity& circle1, const profileEntity& circle2, double& slotA, double& slotB,
                       int mode)
{
    slotA = slotB = segNoContact;
    const Dpoint2 c1 = circle1.centre(), c2 = circle2.centre();
    const double r1 = circle1.radius(), r2 = circle2.radius();
    const double d = geomDistance(c1, c2);
    segContact& k = segPairGlobals().current;
    Dpoint2 pos[2], con[2];
    if (std::fabs(d - (r1 + r2)) <= eps) {
        // The circles touch side by side across the axis and can slide past each other, so this is
        // no contact and the slots stay at segNoContact.
        if (std::fabs(al(c1, mode) - al(c2, mode)) <= eps) return 0;
        slotA = slotB = 0.0;
        if (segCircleTangentPositions(c1, r1, c2, r2, pos, con, mode, 1) == 1) {
            setFirst(k, con[0]);
            setSecond(k, con[0]);
        }
        return 1;
    }
    if (std::fabs(d - std::fabs(r1 - r2)) <= eps) {
        slotA = slotB = 0.0;
        if (segCircleTangentPositions(c1, r1, c2, r2, pos, con, mode, 0) == 2) {
            setFirst(k, con[0]);
            setSecond(k, con[0]);
        }
        return 1;
    }
    if (d < r1 + r2) {
        // With centres (1, 3) and (0, 0) and radii 2 and 7, the centre can stop at 4 or -4 along
        // x. The travels are 3 and -5, so the gap is 3. No inner place exists when the centres are
        // too far apart across the axis or the radii are equal.
        if (segCircleTangentPositions(c1, r1, c2, r2, pos, con, mode, 0) == 0) return 0;
        // The shorter of the two inner tangent travels is the gap.
        int i = std::fabs(al(pos[0], mode) - al(c1, mode)) < std::fabs(al(pos[1], mode) - al(c1, mode)) ? 0 : 1;
        segSetGapBoth(al(pos[i], mode) - al(c1, mode), slotA, slotB);
        setFirst(k, carriedBack(con[i], c1, pos[i]));
        setSecond(k, con[i]);
        return 1;
    }
    // The circles are apart, so only contact from outside is left; 0 means that they pass each
    // other.
    if (segCircleTangentPositions(c1, r1, c2, r2, pos, con, mode, 1) != 1) return 0;
    segSetGapBoth(al(pos[0], mode) - al(c1, mode), slotA, slotB);
    setFirst(k, carriedBack(con[0], c1, pos[0]));
    setSecond(k, con[0]);
    return 1;
}

} // namespace zorafit
