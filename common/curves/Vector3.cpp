/*
 * Provides the spatial vector operations: norms, tolerance tests, angles, spherical coordinates,
 * frames, rotations about an axis, and projections and reflections in planes. A plane is a normal
 * n and a number d, holding the points x with n.x = d; the Origin variants take d as 0.
 * Vector3Normalize is the common gate for frames, rotations and planes through three points, so a
 * too short vector makes those answer 0. Angles go through the plane function Angle2 and share its
 * snapping to the axes.
 */
#include "common/curves/Vector3.h"

#include "common/curves/CurveTolerance.h"
#include "common/curves/Vector2.h"

#include <cmath>

namespace tarnex::curves {

double Vector3Length(const Point3& v) { return std::sqrt(Vector3LengthSq(v)); }
double Vector3LengthSq(const Point3& v) { return Vector3Dot(v, v); }
double Vector3NormL1(const Point3& v) { return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z); }
double Point3Distance(const Point3& p, const Point3& q) { return Vector3Length(Point3Subtract(p, q)); }
double Point3DistanceSq(const Point3& p, const Point3& q) { return Vector3LengthSq(Point3Subtract(p, q)); }
double Point3DistanceL1(const Point3& p, const Point3& q) { return Vector3NormL1(Point3Subtract(p, q)); }

int Vector3Normalize(const Point3& v, Point3* out)
{
    const double l1 = Vector3NormL1(v);
    if (l1 <= ParamTolerance())
        return 0;
    // After this scaling the length lies between 1/sqrt(3) and 1, so the squares taken by
    // Vector3Length cannot overflow. Because s is a separate copy, out may be v itself, as
    // Vector3Frame relies on.
    const Point3 s = Point3Scale(v, 1.0 / l1);
    *out = Point3Scale(s, 1.0 / Vector3Length(s));
    return 1;
}

int Vector3ScaleL1(const Point3& v, Point3* out)
{
    const double l1 = Vector3NormL1(v);
    if (l1 <= DistanceTolerance())
        return 0;
    *out = Point3Scale(v, 1.0 / l1);
    return 1;
}

// Answers 0 for parallel vectors, but also for very short ones, because the cut-off applies to the
// product, which shrinks with both lengths.
int Vector3CrossUnit(const Point3& a, const Point3& b, Point3* out)
{
    return Vector3Normalize(Vector3Cross(a, b), out);
}

int Vector3IsNull(const Point3& v)
{
    const double tol = DistanceTolerance();
    return std::fabs(v.x) <= tol && std::fabs(v.y) <= tol && std::fabs(v.z) <= tol ? 1 : 0;
}

int Point3Equal(const Point3& p, const Point3& q) { return Vector3IsNull(Point3Subtract(p, q)); }

int Vector3Parallel(const Point3& a, const Point3& b)
{
    const Point3 c = Vector3Cross(a, b);
    // The bound grows with both vectors, so only direction matters; a null vector counts as
    // parallel to anything.
    const double h = ParamTolerance() * Vector3NormL1(a) * Vector3NormL1(b);
    return std::fabs(c.x) <= h && std::fabs(c.y) <= h && std::fabs(c.z) <= h ? 1 : 0;
}

int Vector3Perpendicular(const Point3& a, const Point3& b)
{
    // The bound scales with a but not with b, so it measures the angle alone when b is a unit
    // vector.
    return std::fabs(Vector3Dot(a, b)) <= ParamTolerance() * Vector3NormL1(a) ? 1 : 0;
}

// Tests that u and v are equally long and at right angles, relative to their summed squares.
// Lengths 2 and 2 at a right angle pass; 2 and 3 give 4 against 9 and fail. Two null vectors pass.
int Vector3Conformal(const Point3& u, const Point3& v)
{
    const double U = Vector3LengthSq(u);
    const double V = Vector3LengthSq(v);
    const double h = (U + V) * ParamTolerance();
    return std::fabs(U - V) <= h && std::fabs(Vector3Dot(u, v)) <= h ? 1 : 0;
}

double Vector3SinAngle(const Point3& a, const Point3& b)
{
    return Vector3Length(Vector3Cross(a, b)) / (Vector3Length(a) * Vector3Length(b));
}

double Vector3CosAngle(const Point3& a, const Point3& b)
{
    return Vector3Dot(a, b) / (Vector3Length(a) * Vector3Length(b));
}

// The sine comes from a length and is never negative, so the angle lies in 0..pi and carries no
// turning sense. Neither vector may be null.
double Vector3AngleBetween(const Point3& a, const Point3& b)
{
    return Angle2(Vector3SinAngle(a, b), Vector3CosAngle(a, b));
}

// Measured from the positive z axis, 0..pi; a null vector makes the quotient 0/0.
double Vector3Polar(const Point3& v) { return std::acos(v.z / Vector3Length(v)); }

double Vector3Azimuth(const Point3& v)
{
    // A vector along the z axis has no azimuth, so 0 stands for it.
    if (std::fabs(v.x) <= DistanceTolerance() && std::fabs(v.y) <= DistanceTolerance())
        return 0.0;
    return Angle2(v.y, v.x);
}

void Vector3Spherical(const Point3& v, double* length, double* azimuth, double* polar)
{
    if (length)
        *length = Vector3Length(v);
    if (azimuth)
        *azimuth = Vector3Azimuth(v);
    if (polar)
        *polar = Vector3Polar(v);
}

Point3 Vector3FromSpherical(double r, double azimuth, double polar)
{
    return {r * std::sin(polar) * std::cos(azimuth), r * std::sin(polar) * std::sin(azimuth), r * std::cos(polar)};
}

// Normalises n in place and builds unit vectors u and v so that u, v, n are right-handed. v may be
// null; u may not, and must not be the same object as n.
int Vector3Frame(Point3* n, Point3* u, Point3* v)
{
    if (!Vector3Normalize(*n, n))
        return 0;
    // Using |n.z| keeps the divisor at least 1, so no direction of n needs a special case; the
    // sign choice for the third component of u keeps it perpendicular to n. For n = (0, 0, 1), a
    // is 0 and u = (1, 0, 0); for n = (1, 0, 0), a is 1 and u = (0, 0, -1).
    const double a = n->x / (std::fabs(n->z) + 1.0);
    *u = {1.0 - n->x * a, -a * n->y, n->z >= 0.0 ? -n->x : n->x};
    if (v)
        *v = Vector3Cross(*n, *u);
    return 1;
}

int Vector3Rotate(const Point3& v, const Point3& axis, double angle, Point3* out)
{
    return Vector3RotateCS(v, axis, std::cos(angle), std::sin(angle), out);
}

int Vector3RotateCS(const Point3& v, const Point3& axis, double c, double s, Point3* out)
{
    Point3 k;
    if (!Vector3Normalize(axis, &k))
        return 0;
    // Rodrigues' formula: c*v + (1 - c)*(v.k)*k + s*(k x v). It holds only for a unit k, hence the
    // normalising above. Turning (1, 0, 0) about (0, 0, 2) with c = 0, s = 1 gives (0, 1, 0).
    const Point3 r =
        Point3Add(Vector3Combine(v, c, k, (1.0 - c) * Vector3Dot(v, k)), Point3Scale(Vector3Cross(k, v), s));
    *out = r;
    return 1;
}

int Point3RotateAbout(const Point3& p, const Point3& centre, const Point3& axis, double angle, Point3* out)
{
    return Point3RotateAboutCS(p, centre, axis, std::cos(angle), std::sin(angle), out);
}

int Point3RotateAboutCS(const Point3& p, const Point3& centre, const Point3& axis, double c, double s, Point3* out)
{
    Point3 r;
    if (!Vector3RotateCS(Point3Subtract(p, centre), axis, c, s, &r))
        return 0;
    *out = Point3Add(r, centre);
    return 1;
}

double Point3ProjectParam(const Point3& a, const Point3& b, const Point3& p, Point3* foot)
{
    const Point3 d = Point3Subtract(b, a);
    const double t = Vector3Dot(d, Point3Subtract(p, a)) / Vector3LengthSq(d);
    if (foot)
        *foot = Point3AddScaled(a, d, t);
    return t;
}

// out is the vector from the foot to p, not a point, so its length is the distance to the line.
// For a = (0, 0, 0), b = (2, 0, 0), p = (1, 3, 0) it is (0, 3, 0) and t is 0.5. a and b must
// differ.
double Point3Perpendicular(const Point3& a, const Point3& b, const Point3& p, Point3* out)
{
    Point3 foot;
    const double t = Point3ProjectParam(a, b, p, &foot);
    *out = Point3Subtract(p, foot);
    return t;
}

// n must be a unit vector, since the shift along it is taken as a distance. For p = (1, 2, 5), n =
// (0, 0, 1), d = 2 the shift is -3, giving (1, 2, 2); reflection doubles it, giving (1, 2, -1).
Point3 Point3ProjectOnPlane(const Point3& p, const Point3& n, double d)
{
    return Point3AddScaled(p, n, d - Vector3Dot(n, p));
}

Point3 Point3ProjectOnPlaneOrigin(const Point3& p, const Point3& n) { return Point3AddScaled(p, n, -Vector3Dot(p, n)); }

Point3 Point3ReflectInPlane(const Point3& p, const Point3& n, double d)
{
    return Point3AddScaled(p, n, 2.0 * (d - Vector3Dot(n, p)));
}

Point3 Point3ReflectInPlaneOrigin(const Point3& p, const Point3& n)
{
    return Point3AddScaled(p, n, -2.0 * Vector3Dot(p, n));
}

int Point3ProjectAlong(const Point3& p, const Point3& n, double d, const Point3& w, Point3* out)
{
    // Solves n.(p + s*w) = d for s, so n need not be a unit vector. A product near 0 means w runs
    // along the plane and never meets it in a single point.
    const double nw = Vector3Dot(n, w);
    if (std::fabs(nw) <= DistanceTolerance())
        return 0;
    *out = Point3AddScaled(p, w, (d - Vector3Dot(n, p)) / nw);
    return 1;
}

int Point3ProjectAlongOrigin(const Point3& p, const Point3& n, const Point3& w, Point3* out)
{
    return Point3ProjectAlong(p, n, 0.0, w, out);
}

int PlaneOriginAndFrame(const Point3& n, double d, Point3* point, Point3* u, Point3* v)
{
    const double tol = ParamTolerance();
    // Once a component exceeds the tolerance, so does the L1 norm, and Vector3Frame below accepts
    // the normal. That matters because point is written before that call.
    if (std::fabs(n.x) <= tol && std::fabs(n.y) <= tol && std::fabs(n.z) <= tol)
        return 0;
    *point = Point3Scale(n, d / Vector3LengthSq(n));
    // Vector3Frame overwrites its normal, so it gets a copy. The point above uses the original n:
    // n = (0, 0, 2), d = 6 gives (0, 0, 3).
    Point3 unit = n;
    return Vector3Frame(&unit, u, v);
}

int Point3OnPlane(const Point3& p, const Point3& n, double d)
{
    // The difference is a true distance only for a unit n.
    return std::fabs(Vector3Dot(n, p) - d) <= DistanceTolerance() ? 1 : 0;
}

int PlaneFrom3Points(const Point3& p0, const Point3& p1, const Point3& p2, Point3* n, double* d)
{
    Point3 unit;
    if (!Vector3CrossUnit(Point3Subtract(p1, p0), Point3Subtract(p2, p0), &unit))
        return 0;
    double dist = Vector3Dot(unit, p0);
    // Flipping both keeps the same plane but makes d non-negative, so the normal need not follow
    // the winding of the points. (0, 0, -1), (1, 0, -1), (0, 1, -1) first give (0, 0, 1) with -1,
    // then (0, 0, -1) with 1.
    if (dist < 0.0) {
        unit = Vector3Negate(unit);
        dist = -dist;
    }
    *n = unit;
    *d = dist;
    return 1;
}

} // namespace tarnex::curves
