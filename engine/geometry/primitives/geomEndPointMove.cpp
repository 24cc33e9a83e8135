/*
 * Moves one end of a line or arc in place, leaving the sweep arithmetic to geomArcRefitSweep, and
 * derives arc tangents from the radial direction.
 */
#include "engine/geometry/primitives/geomEndPointMove.h"

#include "engine/geometry/primitives/geomAngle.h"
#include "engine/geometry/primitives/geomArcConstruct.h"
#include "engine/geometry/primitives/geomEntityEdit.h"
#include "engine/geometry/primitives/geomTolerance.h"

namespace zorafit {

void geomArcTangentAt(const profileEntity& arc, const Dpoint2& p, Dvector2& out)
{
    Dvector2 radial;
    geomVectorFromPoints(arc.centre(), p, radial);
    geomVectorNormalize(radial, radial);
    // The radial vector has unit length, so p need not lie on the circle; a sweep of 0 counts as
    // clockwise.
    if (arc.sweep() > 0.0) out = {-radial.y, radial.x};
    else out = {radial.y, -radial.x};
}

int geomEntityMoveEndPoint(profileEntity& e, int which, const Dpoint2& p)
{
    if (e.kind == entityLine) {
        if (geomSamePerAxis(which == 1 ? e.lineEnd() : e.lineStart(), p, geomCoincidence)) return 0;
        if (which == 1) e.setLineStart(p);
        else e.setLineEnd(p);
        return 1;
    }
    if (e.kind != entityArc) return 1;
    Dpoint2 c = e.centre();
    Dpoint2 s, t;
    geomEndsAfterMove(e, which, p, s, t);
    double radius = e.radius(), start = e.startAngle(), sweep = e.sweep();
    // Works on copies, so a refused move leaves the entity unchanged.
    if (!geomArcRefitSweep(s, t, Dvector2{}, c, radius, start, sweep, which == 1 ? 1 : 2)) return 0;
    // Moving the start can leave its angle below 0 or above 360, for example -10, which becomes
    // 350.
    geomWrapAngle360(start);
    e.setStartAngle(start);
    e.setSweep(sweep);
    return 1;
}

} // namespace zorafit
