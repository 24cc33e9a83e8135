#pragma once

// Plane points and vectors, and the kernel's angle function. Operations that make a point
// return it by value; those that can fail write an out-parameter and answer 1 or 0.

namespace tarnex::curves {

struct Point2 {
    double x = 0.0;
    double y = 0.0;
};

// Direction angle of (x, y) in 0..2*pi; near-axis directions snap to the axis angles.
double Angle2(double y, double x);

inline Point2 Point2Zero() { return {0.0, 0.0}; }
inline Point2 Point2Make(double x, double y) { return {x, y}; }
inline Point2 Point2Copy(const Point2& p) { return p; }
inline Point2 Point2Add(const Point2& p, const Point2& q) { return {p.x + q.x, p.y + q.y}; }
inline Point2 Point2Subtract(const Point2& p, const Point2& q) { return {p.x - q.x, p.y - q.y}; }
inline Point2 Vector2Negate(const Point2& v) { return {-v.x, -v.y}; }
inline Point2 Point2Scale(const Point2& v, double s) { return {s * v.x, s * v.y}; }
inline Point2 Point2AddScaled(const Point2& p, const Point2& v, double s) { return {p.x + s * v.x, p.y + s * v.y}; }
inline Point2 Vector2Combine(const Point2& u, double a, const Point2& v, double b)
{
    return {a * u.x + b * v.x, a * u.y + b * v.y};
}
inline Point2 Point2AddTwoScaled(const Point2& p, const Point2& u, double a, const Point2& v, double b)
{
    return {p.x + a * u.x + b * v.x, p.y + a * u.y + b * v.y};
}
// p + s * (v turned clockwise).
inline Point2 Point2AddScaledPerp(const Point2& p, const Point2& v, double s) { return {p.x + s * v.y, p.y - s * v.x}; }
inline Point2 Point2Lerp(const Point2& p, const Point2& q, double t)
{
    return {(1.0 - t) * p.x + t * q.x, (1.0 - t) * p.y + t * q.y};
}
inline Point2 Point2Mid(const Point2& p, const Point2& q) { return {(p.x + q.x) / 2.0, (p.y + q.y) / 2.0}; }
// v turned clockwise by a right angle.
inline Point2 Vector2PerpRight(const Point2& v) { return {v.y, -v.x}; }
inline double Vector2Dot(const Point2& u, const Point2& v) { return u.x * v.x + u.y * v.y; }
inline double Vector2Cross(const Point2& u, const Point2& v) { return u.x * v.y - u.y * v.x; }

double Vector2Length(const Point2& v);
double Vector2LengthSq(const Point2& v);
double Vector2NormL1(const Point2& v);
double Point2Distance(const Point2& p, const Point2& q);
double Point2DistanceSq(const Point2& p, const Point2& q);
double Point2DistanceL1(const Point2& p, const Point2& q);

// Unit vector of v; 0 and out untouched when |x| + |y| <= ParamTolerance.
int Vector2Normalize(const Point2& v, Point2* out);
// v / (|x| + |y|); 0 when that sum is at most DistanceTolerance.
int Vector2ScaleL1(const Point2& v, Point2* out);
int Vector2IsNull(const Point2& v);
int Point2Equal(const Point2& p, const Point2& q);
int Vector2Parallel(const Point2& u, const Point2& v);
double Vector2SinAngle(const Point2& u, const Point2& v);
double Vector2CosAngle(const Point2& u, const Point2& v);
// Counter-clockwise angle from u to v in 0..2*pi.
double Vector2AngleBetween(const Point2& u, const Point2& v);
// Angle of v; 0.0 when v cannot be normalised.
double Vector2Angle(const Point2& v);
// 1 when w lies strictly inside the wedge of less than pi between u and v (1 when u, v are parallel).
int Vector2InWedge(const Point2& u, const Point2& v, const Point2& w);
Point2 Vector2Rotate(const Point2& v, double angle);
Point2 Vector2RotateCS(const Point2& v, double c, double s);
Point2 Point2RotateAbout(const Point2& p, const Point2& centre, double angle);
Point2 Point2RotateAboutCS(const Point2& p, const Point2& centre, double c, double s);
// Mirror image of p in the line through q with unit normal n.
Point2 Point2Reflect(const Point2& p, const Point2& q, const Point2& n);
Point2 Vector2Reflect(const Point2& v, const Point2& n);
// Twice the signed area of the triangle a, b, c.
double Point2Orientation(const Point2& a, const Point2& b, const Point2& c);
// Unclamped parameter of the foot of p on the line a-b; the foot when asked.
double Point2ProjectParam(const Point2& a, const Point2& b, const Point2& p, Point2* foot);
// 1 left of, -1 right of, 0 on the line through q along n (within DistanceTolerance).
int Point2SideOfLine(const Point2& p, const Point2& q, const Point2& n);
// The complex quotient (q - c) / (p - c).
void Point2ComplexRatio(const Point2& c, const Point2& p, const Point2& q, double* re, double* im);

} // namespace tarnex::curves
