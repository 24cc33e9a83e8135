/*
 * Measures, compares, rotates, reflects and projects plane vectors, with Angle2 turning sine-like
 * and cosine-like values into angles. Point functions mostly subtract a base point and hand the
 * difference to vector arithmetic, and rotations by an angle reduce to the forms taking a cosine
 * and sine. No state is kept here; cut-offs are read from DistanceTolerance and ParamTolerance
 * during the call.
 */
#include "common/curves/Vector2.h"

#include "common/curves/CurveTolerance.h"

#include <cmath>
#include <numbers>

namespace tarnex::curves {

namespace {
// The axis angles that the angle function has always answered for near-vertical vectors,
// two units in the last place above pi/2 and 3*pi/2; kept so that results match old data.
constexpr double kAngleUp = 1.570796326794897;
constexpr double kAngleDown = 4.7123889803846915;
} // namespace

double Angle2(double y, double x)
{
    // The tolerance is absolute, so how readily a direction snaps to an axis depends on the scale
    // of the arguments.
    const double tol = DistanceTolerance();
    if (std::fabs(x) <= tol) {
        if (std::fabs(y) > tol)
            return y > 0.0 ? kAngleUp : kAngleDown;
        return 0.0;
    }
    // x is beyond the tolerance here, so its sign alone picks the axis: (-1, 0) gives pi.
    if (std::fabs(y) <= tol)
        return x <= 0.0 ? std::numbers::pi : 0.0;
    double a = std::atan2(y, x);
    // atan2 answers -pi..pi, so (1, -1) gives -pi/4 and becomes 7*pi/4. A negative angle no lower
    // than -ParamTolerance stays as it is, near 0 instead of near 2*pi.
    if (a < -ParamTolerance())
        a += 2.0 * std::numbers::pi;
    return a;
}

double Vector2Length(const Point2& v) { return std::hypot(v.x, v.y); }
double Vector2LengthSq(const Point2& v) { return v.x * v.x + v.y * v.y; }
double Vector2NormL1(const Point2& v) { return std::fabs(v.x) + std::fabs(v.y); }
double Point2Distance(const Point2& p, const Point2& q) { return std::hypot(p.x - q.x, p.y - q.y); }
double Point2DistanceSq(const Point2& p, const Point2& q) { return Vector2LengthSq(Point2Subtract(p, q)); }
double Point2DistanceL1(const Point2& p, const Point2& q) { return Vector2NormL1(Point2Subtract(p, q)); }

int Vector2Normalize(const Point2& v, Point2* out)
{
    const double l1 = Vector2NormL1(v);
    if (l1 <= ParamTolerance())
        return 0;
    // Scaling by the L1 norm first keeps the squares finite for huge and tiny vectors.
    const Point2 s = {v.x / l1, v.y / l1};
    // For v = (3, 4), l1 is 7 and len is 5/7, which gives (0.6, 0.8).
    const double len = std::sqrt(s.x * s.x + s.y * s.y);
    *out = {s.x / len, s.y / len};
    return 1;
}

int Vector2ScaleL1(const Point2& v, Point2* out)
{
    const double l1 = Vector2NormL1(v);
    if (l1 <= DistanceTolerance())
        return 0;
    *out = {v.x / l1, v.y / l1};
    return 1;
}

// Tests a square box, not a circle, so a vector up to sqrt(2) tolerances long can still count as
// null.
int Vector2IsNull(const Point2& v)
{
    return std::fabs(v.x) <= DistanceTolerance() && std::fabs(v.y) <= DistanceTolerance() ? 1 : 0;
}

int Point2Equal(const Point2& p, const Point2& q) { return Vector2IsNull(Point2Subtract(p, q)); }

int Vector2Parallel(const Point2& u, const Point2& v)
{
    // Scaling the bound by both norms makes the test independent of length. Opposite directions
    // pass, and so does a null vector, since 0 <= 0.
    return std::fabs(Vector2Cross(u, v)) <= ParamTolerance() * Vector2NormL1(u) * Vector2NormL1(v) ? 1 : 0;
}

// Signed: positive when v lies counter-clockwise of u. A null vector makes this 0/0.
double Vector2SinAngle(const Point2& u, const Point2& v)
{
    return Vector2Cross(u, v) / (Vector2Length(u) * Vector2Length(v));
}

double Vector2CosAngle(const Point2& u, const Point2& v)
{
    return Vector2Dot(u, v) / (Vector2Length(u) * Vector2Length(v));
}

double Vector2AngleBetween(const Point2& u, const Point2& v) { return Angle2(Vector2Cross(u, v), Vector2Dot(u, v)); }

double Vector2Angle(const Point2& v)
{
    Point2 n;
    if (!Vector2Normalize(v, &n))
        return 0.0;
    // Working on the unit vector makes the axis snapping in Angle2 independent of the length of v.
    return Angle2(n.y, n.x);
}

int Vector2InWedge(const Point2& u, const Point2& v, const Point2& w)
{
    // The sign tells which way the wedge opens, and w must turn that way from u and v that way
    // from w. With u = (1, 0) and v = (0, 1), w = (1, 1) gives crosses 1 and 1 and is inside; w =
    // u gives 0 and is not.
    const double uv = Vector2Cross(u, v);
    if (uv > 0.0)
        return Vector2Cross(u, w) > 0.0 && Vector2Cross(w, v) > 0.0 ? 1 : 0;
    if (uv < 0.0)
        return Vector2Cross(u, w) < 0.0 && Vector2Cross(w, v) < 0.0 ? 1 : 0;
    return 1;
}

Point2 Vector2Rotate(const Point2& v, double angle) { return Vector2RotateCS(v, std::cos(angle), std::sin(angle)); }

// A pure rotation only while c*c + s*s is 1; otherwise the vector is scaled too.
Point2 Vector2RotateCS(const Point2& v, double c, double s) { return {v.x * c - v.y * s, v.x * s + v.y * c}; }

Point2 Point2RotateAbout(const Point2& p, const Point2& centre, double angle)
{
    return Point2RotateAboutCS(p, centre, std::cos(angle), std::sin(angle));
}

Point2 Point2RotateAboutCS(const Point2& p, const Point2& centre, double c, double s)
{
    return Point2Add(centre, Vector2RotateCS(Point2Subtract(p, centre), c, s));
}

Point2 Point2Reflect(const Point2& p, const Point2& q, const Point2& n)
{
    return Point2AddScaled(p, n, -2.0 * Vector2Dot(Point2Subtract(p, q), n));
}

Point2 Vector2Reflect(const Point2& v, const Point2& n) { return Point2AddScaled(v, n, -2.0 * Vector2Dot(v, n)); }

// Positive when a, b, c run counter-clockwise: (0, 0), (1, 0), (0, 1) gives 1.
double Point2Orientation(const Point2& a, const Point2& b, const Point2& c)
{
    return Vector2Cross(Point2Subtract(b, a), Point2Subtract(c, a));
}

double Point2ProjectParam(const Point2& a, const Point2& b, const Point2& p, Point2* foot)
{
    const Point2 d = Point2Subtract(b, a);
    // a and b must differ, or this divides by zero. For a = (0, 0), b = (4, 0), p = (1, 3), t is
    // 4/16 = 0.25 and the foot is (1, 0).
    const double t = Vector2Dot(d, Point2Subtract(p, a)) / Vector2LengthSq(d);
    if (foot)
        *foot = Point2AddScaled(a, d, t);
    return t;
}

int Point2SideOfLine(const Point2& p, const Point2& q, const Point2& n)
{
    const double h = Vector2Cross(Point2Subtract(p, q), n);
    if (h > DistanceTolerance())
        return 1;
    if (h < -DistanceTolerance())
        return -1;
    return 0;
}

void Point2ComplexRatio(const Point2& c, const Point2& p, const Point2& q, double* re, double* im)
{
    const Point2 a = Point2Subtract(p, c);
    const Point2 b = Point2Subtract(q, c);
    // Dividing b by a multiplies by the conjugate of a over its squared length, which leaves the
    // dot and cross products as the two parts. p must differ from c. With c at the origin, p = (2,
    // 0) and q = (0, 2), the quotient is 0 + 1i, a quarter turn.
    const double n = Vector2LengthSq(a);
    *re = Vector2Dot(a, b) / n;
    *im = Vector2Cross(a, b) / n;
}

} // namespace tarnex::curves
