/*
 * Works out where consecutive moves join: the path shifted sideways by the cutter offset, and the
 * arc that rounds a programmed corner. Both jobs run through the same intersection routine, once
 * with the real offsets of the moves and once with copies offset by the rounding radius to find
 * the arc's centre. Rounding rewrites the ends of the two moves and resets the junction to the
 * programmed path, so it has to come before the kerf junction of that corner is computed.
 */
#include "nc/interpreter/pmac/PmacPlanner.h"

#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/NcAngles.h"

#include <cmath>
#include <numbers>

namespace tarnex::nc {

namespace {

double Fold(double a)
{
    while (a > std::numbers::pi)
        a -= 2 * std::numbers::pi;
    while (a < -std::numbers::pi)
        a += 2 * std::numbers::pi;
    return a;
}

double Dist(const PmacPoint& a, const PmacPoint& b) { return Hypot(b.x - a.x, b.y - a.y); }

// A positive offset lies right of the travel direction, a negative one left: with tangent 0 and
// offset 0.1 the point moves by -0.1 in y.
PmacPoint Shifted(const PmacPoint& p, double tangent, double offset)
{
    return {p.x + offset * std::cos(tangent - std::numbers::pi / 2),
            p.y + offset * std::sin(tangent - std::numbers::pi / 2)};
}

// Intersections of the line through p along angle a with the circle (c, r); false when none.
bool LineCircle(const PmacPoint& p, double a, const PmacPoint& c, double r, PmacPoint& first, PmacPoint& second)
{
    const double ux = std::cos(a), uy = std::sin(a);
    const double wx = p.x - c.x, wy = p.y - c.y;
    const double b = ux * wx + uy * wy;
    const double disc = b * b - (wx * wx + wy * wy - r * r);
    if (disc < 0)
        return false;
    const double root = std::sqrt(disc);
    // The root is never negative, so `first` is the point met earlier when travelling along `a`.
    first = {p.x + (-b - root) * ux, p.y + (-b - root) * uy};
    second = {p.x + (-b + root) * ux, p.y + (-b + root) * uy};
    return true;
}

bool CircleCircle(const PmacPoint& c1, double r1, const PmacPoint& c2, double r2, PmacPoint& first, PmacPoint& second)
{
    const double d = Dist(c1, c2);
    // Rejects centres that coincide, circles too far apart and one circle inside the other; the
    // first test also keeps the division by d valid.
    if (d < 1e-12 || d > r1 + r2 || d < std::fabs(r1 - r2))
        return false;
    // Distance from c1 to the common chord, with h as half the chord: radii 5 and 5 at d = 6 give
    // a = 3 and h = 4. The max absorbs a slightly negative rounding result when the circles just
    // touch.
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
    const double ex = (c2.x - c1.x) / d, ey = (c2.y - c1.y) / d;
    const PmacPoint m{c1.x + a * ex, c1.y + a * ey};
    first = {m.x + h * ey, m.y - h * ex};
    second = {m.x - h * ey, m.y + h * ex};
    return true;
}

// The nearer of two points to `ref`, the second on equal distances.
const PmacPoint& Nearer(const PmacPoint& first, const PmacPoint& second, const PmacPoint& ref)
{
    return Dist(first, ref) < Dist(second, ref) ? first : second;
}

} // namespace

void CPmacPlanner::OffsetPoints(PmacMove& m)
{
    m.offsetStart = Shifted(m.start, StartTangent(m), m.offset);
    m.offsetEnd = Shifted(m.end, EndTangent(m), m.offset);
}

// Needs the offset points of both moves to be current. With `kerf` set it always returns true,
// falling back on a corner arc; without it, false means the offset paths do not meet, and m is
// left unchanged.
bool CPmacPlanner::IntersectOffsets(PmacMove& m, const PmacMove& n, bool kerf, PmacPoint& junction) const
{
    const double a0 = StartTangent(m);
    const double a1 = EndTangent(m);
    const double a2 = StartTangent(n);
    const double d = Fold(a2 - a1);
    const bool arcClockwise = m.arc ? m.clockwise : n.clockwise;
    const bool anArc = m.arc || n.arc;

    auto cornerArc = [&] {
        m.arcKerfCorner = true;
        m.wrap = true;
        junction = m.offsetEnd;
        m.cornerCentre = m.end;
        m.cornerEnd = n.offsetStart;
    };
    // Nearly parallel paths have an ill-conditioned intersection, so the middle of the two offset
    // points serves instead.
    if (kerf && std::fabs(d) < settings.alphaMin) {
        junction = {(m.offsetEnd.x + n.offsetStart.x) / 2, (m.offsetEnd.y + n.offsetStart.y) / 2};
        return true;
    }
    // Between two lines the angle alone decides; next to an arc the offset must also be on the
    // outer side of the turn, with the arc curving against the turn.
    if (kerf && std::fabs(d) > settings.alphaMax) {
        const bool outside = (d > 0 && m.offset > 0 && arcClockwise) || (d < 0 && m.offset < 0 && !arcClockwise);
        if (!anArc || outside) {
            cornerArc();
            return true;
        }
    }

    PmacPoint first, second;
    bool met = false;
    if (!anArc) {
        constexpr double kVertical = 0.0001;
        // The tangent of a vertical line is unusable as a slope, so x comes from the vertical line
        // and y from the other: x = 2 and a 45 degree line through (0, 1) give y = 3.
        const bool mVertical = std::fabs(m.offsetEnd.x - m.offsetStart.x) < kVertical;
        const bool nVertical = std::fabs(n.offsetEnd.x - n.offsetStart.x) < kVertical;
        if (mVertical && nVertical)
            met = false;
        else if (mVertical) {
            const double x = m.offsetEnd.x;
            first = second = {x, n.offsetStart.y + std::tan(a2) * (x - n.offsetStart.x)};
            met = true;
        } else if (nVertical) {
            const double x = n.offsetStart.x;
            first = second = {x, m.offsetStart.y + std::tan(a0) * (x - m.offsetStart.x)};
            met = true;
        } else {
            const double s0 = std::tan(a0), s2 = std::tan(a2);
            if (std::fabs(s0 - s2) > 1e-12) {
                const double x =
                    (n.offsetStart.y - m.offsetStart.y + s0 * m.offsetStart.x - s2 * n.offsetStart.x) / (s0 - s2);
                first = second = {x, m.offsetStart.y + s0 * (x - m.offsetStart.x)};
                met = true;
            }
        }
    } else if (m.arc && n.arc) {
        // Radii are measured to the offset points, so these are the circles of the shifted path,
        // not the programmed ones.
        met =
            CircleCircle(m.centre, Dist(m.centre, m.offsetEnd), n.centre, Dist(n.centre, n.offsetStart), first, second);
    } else if (m.arc) {
        met = LineCircle(n.offsetStart, a2, m.centre, Dist(m.centre, m.offsetEnd), first, second);
    } else {
        met = LineCircle(m.offsetStart, a0, n.centre, Dist(n.centre, n.offsetStart), first, second);
    }
    if (!met) {
        if (!kerf)
            return false;
        cornerArc();
        return true;
    }

    // When the path almost doubles back beside an arc, closeness to the programmed corner no
    // longer picks the right intersection, so the choice follows the travel along the moves. For
    // kerf this applies only when the offset points away from the arc's centre.
    const bool reversal = std::fabs(d) > std::numbers::pi - settings.roundOffCheck;
    const bool inside = (m.offset > 0 && !arcClockwise) || (m.offset < 0 && arcClockwise);
    if (anArc && reversal && (!kerf || inside)) {
        if (!m.arc) {
            junction = Nearer(first, second, m.offsetStart);
        } else if (!n.arc) {
            junction = Nearer(first, second, n.offsetEnd);
        } else {
            // The point met first along m's circle from its start in m's direction.
            auto turnTo = [&](const PmacPoint& p) {
                const double radial = Atan2(p.y - m.centre.y, p.x - m.centre.x);
                const double tangent = m.clockwise ? radial - std::numbers::pi / 2 : radial + std::numbers::pi / 2;
                // Turn from the start of m to p, brought into 0 to 2 pi; a counterclockwise arc
                // starting at tangent 90 degrees reaches tangent 180 degrees after a quarter turn.
                double t = std::fmod((tangent - a0) * (m.clockwise ? -1 : 1), 2 * std::numbers::pi);
                return t < 0 ? t + 2 * std::numbers::pi : t;
            };
            junction = turnTo(first) < turnTo(second) ? first : second;
        }
        return true;
    }
    junction = Nearer(first, second, m.end);
    return true;
}

// Sets m.junction, the point where the shifted m ends, and refreshes the offset points of each
// compensated move first.
int CPmacPlanner::OffsetCorner(PmacMove& m, PmacMove& n, bool stops) const
{
    if (m.compensated)
        OffsetPoints(m);
    if (n.compensated)
        OffsetPoints(n);
    m.arcKerfCorner = false;
    PmacPoint j = m.end;
    if (m.compensated) {
        // A stop, an uncompensated successor or a changed offset leaves no common corner to
        // intersect, so m runs to its own offset end.
        if (stops || !n.compensated || std::fabs(m.offset - n.offset) > 0.0001)
            j = m.offsetEnd;
        else
            IntersectOffsets(m, n, true, j);
    } else if (n.compensated) {
        // Compensation begins with n, so m already travels to the shifted start of n.
        j = n.offsetStart;
    } else if (m.arc && Dist(m.start, m.end) < 0.0001) {
        // A full circle keeps the junction it had.
        j = m.junction;
    }
    m.junction = j;
    // Sharp turns throw the intersection far out: two lines offset by 0.1 and turning 170 degrees
    // meet 0.1 / cos 85 = 1.15 away, which fails unless alphaMax already gave a corner arc.
    if (Dist(j, m.end) > 1)
        return kKerfJoinFailed;
    return kOk;
}

// For a move without a successor to intersect.
void CPmacPlanner::OffsetLastEnd(PmacMove& m)
{
    if (!m.compensated)
        return;
    OffsetPoints(m);
    m.arcKerfCorner = false;
    m.junction = m.offsetEnd;
}

} // namespace tarnex::nc

namespace tarnex::nc {

namespace {

// The foot of p on the move, when it lies on the move (lines within their extent, arcs within
// their sweep, both with a small tolerance).
bool FootOn(const PmacMove& m, const PmacPoint& p, PmacPoint& foot)
{
    if (!m.arc) {
        const double len = Dist(m.start, m.end);
        if (len <= 0)
            return false;
        const double ux = (m.end.x - m.start.x) / len, uy = (m.end.y - m.start.y) / len;
        const double t = (p.x - m.start.x) * ux + (p.y - m.start.y) * uy;
        foot = {m.start.x + t * ux, m.start.y + t * uy};
        return t >= -0.0001 && t <= len + 0.0001;
    }
    const double r = Dist(m.centre, m.start);
    const double a = Atan2(p.y - m.centre.y, p.x - m.centre.x);
    foot = {m.centre.x + r * std::cos(a), m.centre.y + r * std::sin(a)};
    auto sweepTo = [&](const PmacPoint& q) {
        double s = Atan2(q.y - m.centre.y, q.x - m.centre.x) - Atan2(m.start.y - m.centre.y, m.start.x - m.centre.x);
        if (m.clockwise)
            s = -s;
        s = std::fmod(s, 2 * std::numbers::pi);
        return s < 0 ? s + 2 * std::numbers::pi : s;
    };
    double total = sweepTo(m.end);
    // Start and end that coincide mean a full circle, not an empty sweep.
    if (total * r < 0.0001)
        total = 2 * std::numbers::pi;
    const double at = sweepTo(foot);
    // A foot a hair before the start reads as almost 2 pi, hence the second test.
    return at <= total + 0.0001 || at >= 2 * std::numbers::pi - 0.0001;
}

} // namespace

// From (0,0) to (10,0) and on to (10,10) with r = 2, the centre is (8,2) and the arc runs
// counterclockwise from (8,0) to (10,2). Turns up to about one degree return kOk with `made`
// false.
int CPmacPlanner::RoundCorner(PmacMove& m, double r, PmacMove& arc, PmacMove& n, bool& made) const
{
    made = false;
    const double d = Fold(StartTangent(n) - EndTangent(m));
    if (std::fabs(d) <= 0.01745329)
        return kOk;
    // The rounding centre lies on the inside of the turn; at a near-reversal next to an arc the
    // rounding runs against the arc's direction, its centre on that side.
    const PmacMove* roundArc = m.arc ? &m : (n.arc ? &n : nullptr);
    const bool byArc = roundArc && std::fabs(d) > std::numbers::pi - settings.roundOffCheck;
    const bool left = byArc ? roundArc->clockwise : d > 0;
    // Copies carry the trial offset, so m and n keep their own compensation.
    PmacMove mm = m, nn = n;
    mm.compensated = nn.compensated = true;
    mm.offset = nn.offset = left ? -r : r;
    OffsetPoints(mm);
    OffsetPoints(nn);
    PmacPoint centre;
    if (!IntersectOffsets(mm, nn, false, centre))
        return kCornerRadiusTooLarge;
    PmacPoint t1, t2;
    // Both tangent points must lie on the moves themselves; checking before any change leaves m
    // and n intact on failure.
    if (!FootOn(m, centre, t1) || !FootOn(n, centre, t2))
        return kCornerRadiusTooLarge;
    // The arc inherits the remaining settings of m, and must be copied and linked to it while m
    // still has to stay at its address.
    arc = m;
    arc.arc = true;
    arc.rapid = false;
    arc.radiusCommand = true;
    arc.start = t1;
    arc.end = t2;
    arc.junction = t2;
    arc.centre = centre;
    arc.clockwise = !left;
    arc.previous = &m;
    m.end = t1;
    m.junction = t1;
    n.start = t2;
    made = true;
    return kOk;
}

} // namespace tarnex::nc
