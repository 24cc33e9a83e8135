/*
 * Rebuilds arcs from end points, tangents and sweeps, and works out two small displacement steps.
 * The calculating functions return 0 on refusal and hand their results back through references.
 * Only the end-point snap writes to an entity: it takes the ends as they will be, finds the start
 * tangent from the arc's old centre, solves for a new centre and stores the arc only if that
 * succeeds.
 */
#include "engine/geometry/primitives/geomArcConstruct.h"

#include "engine/geometry/primitives/geomAngle.h"
#include "engine/geometry/primitives/geomArcBuild.h"
#include "engine/geometry/primitives/geomEntityEdit.h"
#include "engine/geometry/primitives/geomIntersect.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"

#include <cmath>

namespace zorafit {

int geomArcFromTangent(const Dpoint2& s, const Dpoint2& e, const Dvector2& tangent, Dpoint2& centre, double& radius,
                       double& start, double& sweep)
{
    if (geomPointsEqual(s, e)) return 0;
    double h = geomLineAngle(s, e);
    Dpoint2 m;
    geomMidPoint(s, e, m);
    double t = geomVectorAngle(tangent);
    Dpoint2 x[1];
    // The centre lies both on the chord's perpendicular bisector and on the normal to the tangent
    // at s. A tangent along the chord makes these two lines parallel; the return comes before any
    // output is written.
    if (!geomIntersectLines(m, h + 90.0, s, t + 90.0, x)) return 0;
    centre = x[0];
    radius = geomDistance(centre, s);
    start = geomLineAngle(centre, s);
    double end = geomLineAngle(centre, e);
    Dvector2 ut, chord;
    geomVectorNormalize(tangent, ut);
    geomVectorFromPoints(s, e, chord);
    geomVectorNormalize(chord, chord);
    // A chord to the left of the tangent means a counter-clockwise arc. From (0,0) to (2,0) with
    // tangent (0,1) the chord lies to the right: centre (1,0), start 180, end 0, sweep -180.
    if (geomVectorCross(ut, chord) > 0.0) sweep = geomAngleSweep(start, end);
    else sweep = -geomAngleSweep(end, start);
    return 1;
}

void geomEntitySnapEndPoint(profileEntity& entity, const Dpoint2& p, int mode)
{
    if (entity.kind == entityLine) {
        if (mode == 1) entity.setLineStart(p);
        else entity.setLineEnd(p);
        return;
    }
    if (entity.kind != entityArc) return;
    Dpoint2 s, e;
    geomEndsAfterMove(entity, mode == 1 ? 1 : 2, p, s, e);
    Dvector2 tangent;
    // This must run before the entity is changed, since it reads the old centre and sweep. With
    // mode 1, s is already the moved point, so the tangent is square to the line from the old
    // centre to that point.
    geomArcTangentAt(entity, s, tangent);
    Dpoint2 centre;
    double radius = 0.0, start = 0.0, sweep = 0.0;
    if (!geomArcFromTangent(s, e, tangent, centre, radius, start, sweep)) return;
    geomSetArc(entity, centre, radius, start, sweep);
}

// Works from directions about the centre only, so a moved point off the circle counts by its
// angle. The tangent is not used and the radius is only read.
int geomArcRefitSweep(const Dpoint2& s, const Dpoint2& e, const Dvector2&, const Dpoint2& centre, double& radius,
                      double& start, double& sweep, int mode)
{
    Dpoint2 current;
    if (mode == 1) geomPointOnCircle(centre, radius, start, current);
    else geomArcEndPoint(centre, radius, start, sweep, current);
    const Dpoint2& moved = mode == 1 ? s : e;
    // A point that has not really moved leaves start and sweep exactly as they were, even when the
    // arc's ends coincide.
    if (std::fabs(moved.x - current.x) <= geomCoincidence && std::fabs(moved.y - current.y) <= geomCoincidence)
        return 1;
    double a1 = geomLineAngle(centre, s);
    double a2 = geomLineAngle(centre, e);
    if (geomPointsEqual(s, e)) return 0;
    double diff = a2 - a1;
    double oldSweep = sweep;
    double newSweep = sweep;
    auto signOf = [](double v) { return v / std::fabs(v); };
    // Zero is kept out because signOf divides by the magnitude of its argument. Equal directions
    // therefore keep the old sweep.
    if (diff != 0.0 && sweep != 0.0) {
        bool positive = std::fabs(signOf(sweep) - 1.0) <= geomCoincidence;
        bool negative = std::fabs(signOf(sweep) + 1.0) <= geomCoincidence;
        bool diffPositive = std::fabs(signOf(diff) - 1.0) <= geomCoincidence;
        bool diffNegative = std::fabs(signOf(diff) + 1.0) <= geomCoincidence;
        // The turning sense of the old sweep is kept. With directions 350 and 20 the difference is
        // -330: a positive sweep becomes 360 - 330 = 30, a negative one becomes -330.
        if (positive) newSweep = diffPositive ? diff : diffNegative ? 360.0 - std::fabs(diff) : sweep;
        else if (negative) newSweep = diffNegative ? diff : diffPositive ? -(360.0 - std::fabs(diff)) : sweep;
    }
    // Keeps the end direction, start + sweep, fixed. Start 10 and sweep 90 with the start moved to
    // 350 give sweep 110 and start 10 + 90 - 110 = -10, so the result can need wrapping.
    if (mode == 1) start = (start + oldSweep) - newSweep;
    sweep = newSweep;
    return 1;
}

int geomArcsThroughPoints(const Dpoint2& p1, const Dpoint2& p2, double sweep, Dpoint2 centres[2], double radii[2],
                          double starts[2], double sweeps[2])
{
    if (geomPointsEqual(p1, p2)) return 0;
    double h = geomLineAngle(p1, p2);
    Dpoint2 m;
    geomMidPoint(p1, p2, m);
    double half = geomDistance(p1, p2) / 2.0;
    // After these two lines a sweep within half a turn is positive and a larger one negative: 270
    // becomes -270, -90 becomes 90, and -270 stays.
    if (sweep > 180.0 && sweep < 360.0) sweep = -sweep;
    if (sweep > -180.0 && sweep < 0.0) sweep = -sweep;
    // No arc of a whole or empty turn passes through two distinct points.
    double tangentOfHalf = geomTanDeg(sweep / 2.0);
    if (std::fabs(tangentOfHalf) < 1e-12) return 0;
    // Distance from the chord's middle to either centre. For (0,0), (2,0) and sweep 90 it is 1 /
    // tan 45 = 1, which gives centres (1,1) and (1,-1). The tangent is negative beyond half a
    // turn, hence the absolute value.
    double e = std::fabs(half / tangentOfHalf);
    geomPointsAlongAngle(m, e, h + 90.0, centres);
    radii[0] = radii[1] = geomDistance(centres[0], p1);
    profileEntity arc;
    geomMakeArcCcw(centres[0], radii[0], p1, p2, arc);
    starts[0] = arc.startAngle();
    // The second arc runs from p2 to p1, as its centre lies on the other side of the chord. Only
    // the start is read from the temporary arc; its own sweep is dropped.
    geomMakeArcCcw(centres[1], radii[1], p2, p1, arc);
    starts[1] = arc.startAngle();
    sweeps[0] = sweeps[1] = sweep;
    return 2;
}

int geomPolarStep(const Dpoint2& p, const Dpoint2& q, double value, Dpoint2& start, double& length, double& direction,
                  double& valueOut)
{
    // This refusal leaves the outputs untouched, while the one for coinciding points has already
    // set start and sets length to 0. Direction and valueOut are written only on success.
    if (std::fabs(value - 360.0) < geomRangeSlack) return 0;
    start = p;
    length = geomDistance(p, q);
    if (length < geomCoincidence) {
        length = 0.0;
        return 0;
    }
    direction = geomLineAngle(p, q);
    valueOut = value;
    return 1;
}

int geomGapCloseMove(const Dpoint2& p, const Dpoint2& q1, const Dpoint2& q2, double a, double b, double c,
                     Dvector2& move, int alongDirection, double d)
{
    if (std::fabs(b - a) <= geomCoincidence) {
        move = {0.0, 0.0};
        return 1;
    }
    if (b > a - geomCoincidence) {
        move = {0.0, 0.0};
        return 0;
    }
    double step = a - b;
    double t = 0.0;
    double xo[2], yo[2], sx[2], sy[2];
    // Fills both signs of each component, a for locating the line and step for the move itself, so
    // one pair of indices picks matching values from both sets.
    auto normalOffsets = [&](double angle) {
        xo[0] = a * std::sin(angle), xo[1] = -a * std::sin(angle);
        yo[0] = a * std::cos(angle), yo[1] = -a * std::cos(angle);
        sx[0] = step * std::sin(angle), sx[1] = -step * std::sin(angle);
        sy[0] = step * std::cos(angle), sy[1] = -step * std::cos(angle);
    };
    if (!alongDirection) {
        t = geomDegToRad(c);
        normalOffsets(t);
    } else {
        t = geomDegToRad(std::fmod(c, 180.0));
        if (std::fabs(std::cos(t)) <= 0.001) {
            xo[0] = a, xo[1] = -a, yo[0] = yo[1] = 0.0;
            sx[0] = step, sx[1] = -step, sy[0] = sy[1] = 0.0;
        } else if (std::fabs(std::cos(t) - 1.0) <= 0.001) {
            xo[0] = xo[1] = 0.0, yo[0] = a, yo[1] = -a;
            sx[0] = sx[1] = 0.0, sy[0] = step, sy[1] = -step;
        } else {
            normalOffsets(t);
        }
    }
    // Tries the four sign combinations of the x and y offsets and keeps the first that carries p
    // onto the line through q1 and q2. If none does, move stays unset and the result is 0.
    int si = -1, sj = -1;
    for (int k = 0; k < 4 && si < 0; ++k) {
        int i = k / 2, j = k % 2;
        if (geomPointsCollinear({p.x + xo[i], p.y + yo[j]}, q1, q2)) si = i, sj = j;
    }
    if (si < 0) return 0;
    if (!alongDirection) {
        move = {sx[si], sy[sj]};
        return 1;
    }
    double o = geomDegToRad(std::fmod(d, 180.0));
    if (std::fabs(std::cos(o)) <= 0.001) {
        double tt = std::tan(t);
        move = {0.0, std::fabs(tt) <= 0.001 ? sy[sj] : sx[sj] / tt + sy[sj]};
        return 1;
    }
    if (std::fabs(std::cos(o) - 1.0) <= 0.001) {
        move = {sx[si], 0.0};
        return 1;
    }
    Dvector2 n{sx[si], sy[sj]};
    double w = geomDegToRad(std::fmod(geomVectorAngle(n), 180.0));
    // The length along o whose projection on the normal n equals step: step 2 at 60 degrees to n
    // needs 2 / 0.5 = 4. Close to a right angle the quotient would grow without bound, so the
    // plain step is used.
    double length = std::fabs(std::cos(o - w)) <= 0.001 ? step : step / std::cos(o - w);
    Dvector2 forward, backward;
    geomVectorFromPolar(length, o, forward);
    geomVectorFromPolar(length, o + geomPi, backward);
    double df = 0.0, db = 0.0;
    geomVectorDot(n, forward, df);
    geomVectorDot(n, backward, db);
    // Angles were reduced by 180, which loses the sense; the dot product with n picks the one of
    // the two opposite vectors that does not point against it.
    if (df > -geomCoincidence) move = forward;
    else if (db > -geomCoincidence) move = backward;
    return 1;
}

} // namespace zorafit
