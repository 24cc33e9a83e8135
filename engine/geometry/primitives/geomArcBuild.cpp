/*
 * Turns centre-to-point directions into a bisector point or an arc's start and signed sweep; both
 * arc makers share one writer, with counter-clockwise as a positive sweep and clockwise as a
 * negative one.
 */
#include "engine/geometry/primitives/geomArcBuild.h"

#include "engine/geometry/primitives/geomAngle.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"

#include <cmath>

namespace zorafit {

void geomBisectorPoint(const Dpoint2& a, const Dpoint2& b, const Dpoint2& c, double side, Dpoint2& out)
{
    double ta = geomLineAngle(c, a);
    double tb = geomLineAngle(c, b);
    // Directions of 350 and 20 give 360 - 330 = 30, so the bisector runs at 365, which is 5; equal
    // directions give a full 360 and not 0.
    double m = tb > ta ? tb - ta : 360.0 - (ta - tb);
    double d = geomDistance(a, c);
    out = {c.x + d * geomCosDeg(ta + m / 2.0), c.y + d * geomSinDeg(ta + m / 2.0)};
    if (side < 0.0) out = {2.0 * c.x - out.x, 2.0 * c.y - out.y};
}

namespace {

void fillArc(const Dpoint2& c, double r, double start, double sweep, profileEntity& e)
{
    e.kind = entityArc;
    e.setCentre(c);
    e.setRadius(r);
    e.setStartAngle(start);
    e.setSweep(sweep);
}

} // namespace

void geomMakeArcCcw(const Dpoint2& c, double r, const Dpoint2& p1, const Dpoint2& p2, profileEntity& e)
{
    double t1 = geomLineAngle(c, p1);
    double m = geomAngleSweep(t1, geomLineAngle(c, p2));
    fillArc(c, r, t1, std::fabs(m) < geomRangeSlack ? 360.0 : m, e);
}

void geomMakeArcCw(const Dpoint2& c, double r, const Dpoint2& p1, const Dpoint2& p2, profileEntity& e)
{
    double t1 = geomLineAngle(c, p1);
    // The clockwise sweep is what the counter-clockwise one leaves of the turn: 90 becomes -270.
    double sweep = -(360.0 - geomAngleSweep(t1, geomLineAngle(c, p2)));
    fillArc(c, r, t1, std::fabs(sweep) < geomRangeSlack ? -360.0 : sweep, e);
}

} // namespace zorafit
