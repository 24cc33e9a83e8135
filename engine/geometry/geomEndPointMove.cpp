/*
 * Moves one end of a line or arc to a given point. A line takes the coordinates directly; for an
 * arc, geomEntityMoveEndPoint gets a start tangent from geomArcTangentAt, and
 * geomArcFromStartTangentEnd builds a new arc through both ends from it. The result replaces the
 * entity only when that succeeds.
 */
#include "engine/geometry/geomEndPointMove.h"

#include <cmath>

#include "engine/geometry/geomPoint.h"
#include "engine/geometry/geomTolerance.h"

namespace zorafit {

void geomArcTangentAt(const profileEntity& arc, const Dpoint2& p, Dpoint2& tangent)
{
    double dx = p.x - arc.geometry[0];
    double dy = p.y - arc.geometry[1];
    double length = std::sqrt(dx * dx + dy * dy);
    // A point on the centre has no direction; the zero tangent it leaves makes the arc
    // construction return 0.
    if (length > 0.0) {
        dx /= length;
        dy /= length;
    }
    if (arc.geometry[4] > 0.0)
        tangent = {-dy, dx};
    else
        tangent = {dy, -dx};
}

int geomArcFromStartTangentEnd(const Dpoint2& s, const Dpoint2& t, const Dpoint2& e, profileEntity& arc)
{
    // The centre lies on the left normal n of the tangent, s + k n, as far from e as from s.
    const Dpoint2 n{-t.y, t.x};
    const double dx = s.x - e.x;
    const double dy = s.y - e.y;
    const double across = n.x * dx + n.y * dy;
    const double chord2 = dx * dx + dy * dy;
    if (chord2 <= geomCoincidence * geomCoincidence || std::fabs(across) <= geomCoincidence * std::sqrt(chord2)) return 0;
    // Equal distance from s and e gives chord2 + 2 k across = 0. For s (1, 0), t (0, 1), e (0, 1):
    // across is -1, chord2 is 2, so k is 1 and the centre (0, 0), with a sweep of 90.
    const double k = -chord2 / (2.0 * across);
    const Dpoint2 c{s.x + k * n.x, s.y + k * n.y};
    const double start = geomLineAngle(c, s);
    const double finish = geomLineAngle(c, e);
    double sweep;
    if (k > 0.0) { // centre on the left: counter-clockwise
        sweep = finish - start;
        if (sweep <= 0.0) sweep += 360.0;
    } else {
        sweep = finish - start;
        if (sweep >= 0.0) sweep -= 360.0;
    }
    arc.kind = entityArc;
    arc.geometry[0] = c.x;
    arc.geometry[1] = c.y;
    arc.geometry[2] = std::fabs(k);
    arc.geometry[3] = start;
    arc.geometry[4] = sweep;
    return 1;
}

int geomEntityMoveEndPoint(profileEntity& e, int end, double x, double y)
{
    if (e.kind == entityLine) {
        int moved = end == geomStartEnd ? 0 : 2;
        int other = end == geomStartEnd ? 2 : 0;
        e.geometry[moved] = x;
        e.geometry[moved + 1] = y;
        Dpoint2 p{x, y};
        Dpoint2 q{e.geometry[other], e.geometry[other + 1]};
        if (std::fabs(p.x - q.x) <= geomCoincidence && std::fabs(p.y - q.y) <= geomCoincidence) return 0;
        return 1;
    }
    if (e.kind != entityArc) return 1;
    Dpoint2 s, f;
    geomEntityStartPoint(e, s);
    geomEntityEndPoint(e, f);
    Dpoint2 tangent;
    // Starting from a copy keeps the fields that the construction does not set.
    profileEntity rebuilt = e;
    int ok;
    if (end == geomStartEnd) {
        Dpoint2 p{x, y};
        // The tangent at the new start is taken about the old centre, and the old end stays fixed.
        geomArcTangentAt(e, p, tangent);
        ok = geomArcFromStartTangentEnd(p, tangent, f, rebuilt);
    } else {
        // The direction at the start is kept, so radius and direction at the moved end may change.
        geomArcTangentAt(e, s, tangent);
        ok = geomArcFromStartTangentEnd(s, tangent, Dpoint2{x, y}, rebuilt);
    }
    if (!ok) return 0;
    e = rebuilt;
    return 1;
}

} // namespace zorafit
