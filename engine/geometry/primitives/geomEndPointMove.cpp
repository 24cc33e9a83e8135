#include "engine/geometry/primitives/geomEndPointMove.h"

#include "engine/geometry/primitives/geomAngle.h"
#include "engine/geometry/primitives/geomArcConstruct.h"
#include "engine/geometry/primitives/geomEntityEdit.h"
#include "engine/geometry/primitives/geomTolerance.h"

namespace zorafit {

void geomArcTangentAt(const profileEntity& arc, const Dpoint2& p, Dvector2& out)
{
    Dvector2 radial;
    geomVectorFromPoints({arc.geometry[0], arc.geometry[1]}, p, radial);
    geomVectorNormalize(radial, radial);
    if (arc.geometry[4] > 0.0)
        out = {-radial.y, radial.x};
    else
        out = {radial.y, -radial.x};
}

int geomEntityMoveEndPoint(profileEntity& e, int which, const Dpoint2& p)
{
    if (e.kind == entityLine) {
        int at = which == 1 ? 0 : 2;
        int other = which == 1 ? 2 : 0;
        if (geomSamePerAxis({e.geometry[other], e.geometry[other + 1]}, p, geomCoincidence)) return 0;
        e.geometry[at] = p.x;
        e.geometry[at + 1] = p.y;
        return 1;
    }
    if (e.kind != entityArc) return 1;
    Dpoint2 c{e.geometry[0], e.geometry[1]};
    Dpoint2 s, t;
    geomEndsAfterMove(e, which, p, s, t);
    double radius = e.geometry[2], start = e.geometry[3], sweep = e.geometry[4];
    if (!geomArcRefitSweep(s, t, Dvector2{}, c, radius, start, sweep, which == 1 ? 1 : 2)) return 0;
    geomWrapAngle360(start);
    e.geometry[3] = start;
    e.geometry[4] = sweep;
    return 1;
}

} // namespace zorafit
