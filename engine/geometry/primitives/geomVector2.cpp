/*
 * Does the kernel's plane vector arithmetic and, on top of it, the tests and measures of the angle
 * between two vectors. Results mostly go to an out parameter that is assigned from a finished
 * value, which is what lets it be one of the inputs. The direction tests compare unit vectors,
 * while the angle functions start from the cosine and take the side from the sign of the cross
 * product. Angles are in degrees unless the function name ends in Rad or Raw, or the parameter is
 * angleRad.
 */
#include "engine/geometry/primitives/geomVector2.h"

#include "engine/geometry/primitives/geomAngle.h"
#include "engine/geometry/primitives/geomTolerance.h"

#include <cmath>

namespace zorafit {

Dpoint2& geomPoint2Clear(Dpoint2& p)
{
    p = {0.0, 0.0};
    return p;
}

Dpoint2& geomPoint2Copy(Dpoint2& p, const Dpoint2& from)
{
    p = from;
    return p;
}

void geomVectorFromPoints(const Dpoint2& p, const Dpoint2& q, Dvector2& out) { out = {q.x - p.x, q.y - p.y}; }
void geomPointPlusVector(const Dpoint2& p, const Dvector2& v, Dpoint2& out) { out = {p.x + v.x, p.y + v.y}; }
void geomPointDifference(const Dpoint2& p, const Dpoint2& q, Dpoint2& out) { out = {p.x - q.x, p.y - q.y}; }
void geomPointSum(const Dpoint2& p, const Dpoint2& q, Dpoint2& out) { out = {p.x + q.x, p.y + q.y}; }
void geomVectorSubtract(const Dvector2& a, const Dvector2& b, Dvector2& out) { out = {a.x - b.x, a.y - b.y}; }
void geomVectorScale(double k, const Dvector2& v, Dvector2& out) { out = {k * v.x, k * v.y}; }
void geomVectorNegate(const Dvector2& v, Dvector2& out) { out = {-v.x, -v.y}; }
double geomVectorLength(const Dvector2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Dvector2& geomVectorNormalize(const Dvector2& v, Dvector2& out)
{
    double length = geomVectorLength(v);
    // A zero vector divides 0 by 0 and gives NaN in both parts; the direction tests below then
    // answer 0, since comparisons with NaN fail.
    out = {v.x / length, v.y / length};
    return out;
}

void geomVectorDot(const Dvector2& a, const Dvector2& b, double& d) { d = a.x * b.x + a.y * b.y; }
// Positive when b lies counter-clockwise of a: (1,0) and (0,1) give 1, and the other order gives
// -1.
double geomVectorCross(const Dvector2& a, const Dvector2& b) { return a.x * b.y - a.y * b.x; }
void geomVectorPerpendicular(const Dvector2& v, Dvector2& out) { out = {-v.y, v.x}; }
void geomVectorPerpendicularCw(const Dvector2& v, Dvector2& out) { out = {v.y, -v.x}; }

void geomVectorFromPolarDeg(double length, double angle, Dvector2& out)
{
    out = {length * geomCosDeg(angle), length * geomSinDeg(angle)};
}

void geomVectorFromPolar(double length, double angleRad, Dvector2& out)
{
    out = {length * std::cos(angleRad), length * std::sin(angleRad)};
}

void geomVectorFromAngle(double angle, Dvector2& out) { geomVectorFromPolarDeg(1.0, angle, out); }
void geomVectorFromAngleRad(double angleRad, Dvector2& out) { geomVectorFromPolar(1.0, angleRad, out); }
double geomVectorAngle(const Dvector2& v) { return geomDirectionAngle(v.x, v.y); }

double geomVectorAngleRad(const Dvector2& v)
{
    double a = std::atan2(v.y, v.x);
    // atan2 answers from -pi to pi, so the lower half plane needs a full turn added: (0,-1) goes
    // from -pi/2 to 3 pi/2.
    return a < 0.0 ? a + geomTwoPi : a;
}

int geomVectorIsZero(const Dvector2& v) { return geomVectorLength(v) <= geomCoincidence ? 1 : 0; }
int geomVectorIsUnit(const Dvector2& v) { return std::fabs(geomVectorLength(v) - 1.0) <= geomCoincidence ? 1 : 0; }
double geomBoxArea(const geomBox& box) { return (box.xmax - box.xmin) * (box.ymax - box.ymin); }
double geomBoxPerimeter(const geomBox& box) { return 2.0 * (box.xmax - box.xmin) + 2.0 * (box.ymax - box.ymin); }

namespace {

// The cosine of the angle, found by normalising each vector first. The function cosine divides
// once by the product of the lengths instead, so the two can differ in their last bits.
double unitDot(const Dvector2& a, const Dvector2& b)
{
    Dvector2 ua, ub;
    geomVectorNormalize(a, ua);
    geomVectorNormalize(b, ub);
    double d = 0.0;
    geomVectorDot(ua, ub, d);
    return d;
}

double cosine(const Dvector2& a, const Dvector2& b)
{
    double d = 0.0;
    geomVectorDot(a, b, d);
    return d / (geomVectorLength(a) * geomVectorLength(b));
}

} // namespace

int geomVectorsSameDirection(const Dvector2& a, const Dvector2& b)
{
    Dvector2 ua, ub, diff;
    geomVectorNormalize(a, ua);
    geomVectorNormalize(b, ub);
    geomVectorSubtract(ua, ub, diff);
    // The difference of two unit vectors at angle t has length 2 sin(t/2), nearly t itself for
    // small angles, so the tolerance allows about 1e-6 radians.
    return geomVectorLength(diff) <= geomCoincidence ? 1 : 0;
}

int geomVectorsOpposite(const Dvector2& a, const Dvector2& b)
{
    Dvector2 ua, ub;
    geomVectorNormalize(a, ua);
    geomVectorNormalize(b, ub);
    return geomVectorLength({ua.x + ub.x, ua.y + ub.y}) <= geomCoincidence ? 1 : 0;
}

// For non-zero vectors exactly one of this test, geomVectorsPointApart and
// geomVectorsPerpendicular gives 1, as they split the range of the dot product at plus and minus
// the same tolerance.
int geomVectorsPointSameWay(const Dvector2& a, const Dvector2& b) { return unitDot(a, b) > geomCoincidence ? 1 : 0; }
int geomVectorsPointApart(const Dvector2& a, const Dvector2& b) { return unitDot(a, b) < -geomCoincidence ? 1 : 0; }
int geomVectorsPerpendicular(const Dvector2& a, const Dvector2& b)
{
    return std::fabs(unitDot(a, b)) <= geomCoincidence ? 1 : 0;
}

double geomAngleBetweenVectors(const Dvector2& a, const Dvector2& b)
{
    double c = cosine(a, b);
    // Snapping keeps rounding from carrying the cosine past 1 or -1, where the arc cosine has no
    // value. The cosine is flat near 1, so this tolerance is coarse there: vectors up to about
    // 0.08 degrees apart give exactly 0, whereas near 90 degrees it covers only about 0.00006
    // degrees.
    if (std::fabs(c) <= geomCoincidence) c = 0.0;
    if (std::fabs(c - 1.0) <= geomCoincidence) c = 1.0;
    if (std::fabs(c + 1.0) <= geomCoincidence) c = -1.0;
    return geomAcosDeg(c);
}

double geomAngleBetweenVectorsRaw(const Dvector2& a, const Dvector2& b) { return std::acos(cosine(a, b)); }

double geomVectorTurnAngle(const Dvector2& a, const Dvector2& b)
{
    // Near 0 and 180 degrees the sign of the cross product is down to rounding. These two cases
    // are settled first, or a hair's difference could turn 0 into nearly 360.
    if (geomVectorsSameDirection(a, b)) return 0.0;
    if (geomVectorsOpposite(a, b)) return 180.0;
    double t = geomAcosDeg(cosine(a, b));
    // The arc cosine cannot tell the sides apart. For a = (1,0) and b = (0,-1) it gives 90, the
    // cross product is -1, and the turn is 270.
    return geomVectorCross(a, b) < 0.0 ? 360.0 - t : t;
}

double geomVectorTurnAngleRad(const Dvector2& a, const Dvector2& b)
{
    double t = std::acos(cosine(a, b));
    // Nothing is snapped here, so a b that lies a hair clockwise of a gives about 2 pi, not 0.
    return geomVectorCross(a, b) < 0.0 ? geomTwoPi - t : t;
}

} // namespace zorafit
