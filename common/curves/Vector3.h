#pragma once

// Space points and vectors. Operations that make a point return it by value; those that
// can fail write an out-parameter and answer 1 or 0.

namespace tarnex::curves {

struct Point3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline Point3 Point3Zero() { return {0.0, 0.0, 0.0}; }
inline Point3 Point3Make(double x, double y, double z) { return {x, y, z}; }
inline Point3 Point3Copy(const Point3& p) { return p; }
inline Point3 Point3Add(const Point3& p, const Point3& q) { return {p.x + q.x, p.y + q.y, p.z + q.z}; }
inline Point3 Point3Subtract(const Point3& p, const Point3& q) { return {p.x - q.x, p.y - q.y, p.z - q.z}; }
inline Point3 Vector3Negate(const Point3& v) { return {-v.x, -v.y, -v.z}; }
inline Point3 Point3Scale(const Point3& v, double s) { return {s * v.x, s * v.y, s * v.z}; }
inline Point3 Point3AddScaled(const Point3& p, const Point3& v, double s)
{
    return {p.x + s * v.x, p.y + s * v.y, p.z + s * v.z};
}
inline Point3 Vector3Combine(const Point3& u, double a, const Point3& v, double b)
{
    return {a * u.x + b * v.x, a * u.y + b * v.y, a * u.z + b * v.z};
}
inline Point3 Point3AddTwoScaled(const Point3& p, const Point3& u, double a, const Point3& v, double b)
{
    return Point3Add(p, Vector3Combine(u, a, v, b));
}
inline Point3 Point3Lerp(const Point3& p, const Point3& q, double t) { return Vector3Combine(p, 1.0 - t, q, t); }
inline Point3 Point3Mid(const Point3& p, const Point3& q) { return Vector3Combine(p, 0.5, q, 0.5); }
inline double Vector3Dot(const Point3& a, const Point3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Point3 Vector3Cross(const Point3& a, const Point3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Vector3Triple(const Point3& a, const Point3& b, const Point3& c)
{
    return Vector3Dot(Vector3Cross(a, b), c);
}

double Vector3Length(const Point3& v);
double Vector3LengthSq(const Point3& v);
double Vector3NormL1(const Point3& v);
double Point3Distance(const Point3& p, const Point3& q);
double Point3DistanceSq(const Point3& p, const Point3& q);
double Point3DistanceL1(const Point3& p, const Point3& q);
int Vector3Normalize(const Point3& v, Point3* out);
int Vector3ScaleL1(const Point3& v, Point3* out);
int Vector3CrossUnit(const Point3& a, const Point3& b, Point3* out);
int Vector3IsNull(const Point3& v);
int Point3Equal(const Point3& p, const Point3& q);
int Vector3Parallel(const Point3& a, const Point3& b);
int Vector3Perpendicular(const Point3& a, const Point3& b);
// Equal lengths and perpendicular, relative to the squared lengths.
int Vector3Conformal(const Point3& u, const Point3& v);
double Vector3SinAngle(const Point3& a, const Point3& b);
double Vector3CosAngle(const Point3& a, const Point3& b);
// Angle between a and b in 0..pi.
double Vector3AngleBetween(const Point3& a, const Point3& b);
// Angle from the z axis.
double Vector3Polar(const Point3& v);
double Vector3Azimuth(const Point3& v);
void Vector3Spherical(const Point3& v, double* length, double* azimuth, double* polar);
Point3 Vector3FromSpherical(double r, double azimuth, double polar);
// Unit vectors u, v with (u, v, n) right-handed; n is normalised in place. 0 for a null n.
int Vector3Frame(Point3* n, Point3* u, Point3* v);
// Rodrigues rotation about the axis; 0 when the axis cannot be normalised.
int Vector3Rotate(const Point3& v, const Point3& axis, double angle, Point3* out);
int Vector3RotateCS(const Point3& v, const Point3& axis, double c, double s, Point3* out);
int Point3RotateAbout(const Point3& p, const Point3& centre, const Point3& axis, double angle, Point3* out);
int Point3RotateAboutCS(const Point3& p, const Point3& centre, const Point3& axis, double c, double s, Point3* out);
double Point3ProjectParam(const Point3& a, const Point3& b, const Point3& p, Point3* foot);
// Projection parameter of p on a-b; out = p minus the foot.
double Point3Perpendicular(const Point3& a, const Point3& b, const Point3& p, Point3* out);
// Planes n.x = d with a unit normal n.
Point3 Point3ProjectOnPlane(const Point3& p, const Point3& n, double d);
Point3 Point3ProjectOnPlaneOrigin(const Point3& p, const Point3& n);
Point3 Point3ReflectInPlane(const Point3& p, const Point3& n, double d);
Point3 Point3ReflectInPlaneOrigin(const Point3& p, const Point3& n);
// p moved along w onto the plane; 0 when w is parallel to the plane.
int Point3ProjectAlong(const Point3& p, const Point3& n, double d, const Point3& w, Point3* out);
int Point3ProjectAlongOrigin(const Point3& p, const Point3& n, const Point3& w, Point3* out);
int PlaneOriginAndFrame(const Point3& n, double d, Point3* point, Point3* u, Point3* v);
int Point3OnPlane(const Point3& p, const Point3& n, double d);
int PlaneFrom3Points(const Point3& p0, const Point3& p1, const Point3& p2, Point3* n, double* d);

} // namespace tarnex::curves
