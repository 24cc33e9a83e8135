/*
 * Evaluates, measures, searches and builds circular arcs in space, given as two end points and a
 * bulge vector. Evaluation starts in TermsOf, which turns that data into a weight and a scaled
 * bulge vector; points, derivatives, extremes and the nearest-point search are formed from those
 * terms as a rational quadratic over 0..1. Where parameters over 1 are accepted, they lie on the
 * complement, the rest of the same circle. Constructions from points, tangents or centres end in
 * Arc3Make, which leaves the degenerate flag as it was. No state is kept between calls.
 */
#include "common/curves/Arc3.h"

#include "common/curves/Bulge.h"
#include "common/curves/CurveTolerance.h"
#include "common/curves/Polynomial.h"

#include <cmath>
#include <memory>
#include <new>

namespace tarnex::curves {

namespace {

// The quantities every formula of the arc starts from.
struct Arc3Terms {
    Point3 d;  // chord
    double l2; // squared chord length
    double l;  // chord length
    double b;  // bulge
    double g;  // 2 / (1 + b^2)
    double w;  // g - 1
    Point3 u;  // g * L * W
};

// With b = tan(sweep/4), w = (1 - b^2) / (1 + b^2) is the cosine of half the sweep and u has
// length l * sin(sweep/2). A straight arc gives w = 1, a half circle 0, a longer arc a negative
// value.
Arc3Terms TermsOf(const BulgeArc3& arc)
{
    Arc3Terms k;
    k.d = Point3Subtract(arc.p1, arc.p0);
    k.l2 = Vector3LengthSq(k.d);
    k.l = std::sqrt(k.l2);
    k.b = Vector3Length(arc.w);
    const double den = k.l2 + k.l2 * k.b * k.b;
    // l2 cancels out of the quotient; a null chord takes the form without it, so g stays finite
    // when the ends coincide.
    k.g = den > 0.0 ? 2.0 * k.l2 / den : 2.0 / (1.0 + k.b * k.b);
    k.w = k.g - 1.0;
    k.u = Point3Scale(arc.w, k.g * k.l);
    return k;
}

// Rational quadratic with weights 1, w, 1. mid is twice the middle control point already
// multiplied by w, so nothing is divided by w and a half circle, whose control point lies at
// infinity, evaluates like other arcs. At t = 0.5 the result is the chord's middle plus W * l/2.
Point3 PointAt(const BulgeArc3& arc, const Arc3Terms& k, double t)
{
    const double a = (1.0 - t) * (1.0 - t), b = t * t, e = t * (1.0 - t);
    const Point3 mid = Point3Add(Point3Scale(Point3Add(arc.p0, arc.p1), k.w), k.u);
    const Point3 num = Point3Add(Point3Add(Point3Scale(arc.p0, a), Point3Scale(arc.p1, b)), Point3Scale(mid, e));
    return Point3Scale(num, 1.0 / (a + b + 2.0 * e * k.w));
}

Point3 PointOf(const BulgeArc3& arc, double t) { return PointAt(arc, TermsOf(arc), t); }

// A point of 0..2: beyond 1 on the complement.
Point3 PointOnRecord(const BulgeArc3& arc, double t)
{
    BulgeArc3 rest;
    // A straight arc has no complement and is evaluated as it stands, so t = 1.5 lies half a chord
    // beyond p1.
    if (t > 1.0 && Arc3Complement(arc, &rest))
        return PointOf(rest, t - 1.0);
    return PointOf(arc, t);
}

double Coord(const Point3& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

bool AllWithin(const Point3& v, double tol)
{
    return std::fabs(v.x) <= tol && std::fabs(v.y) <= tol && std::fabs(v.z) <= tol;
}

} // namespace

// The quotient rule reduces to a quadratic over the squared weight, with start, d and end as
// Bernstein coefficients. As W is perpendicular to the chord, the speed at both ends equals the
// chord length.
int Arc3PointDeriv(const BulgeArc3& arc, double t, Point3* point, Point3* deriv)
{
    const Arc3Terms k = TermsOf(arc);
    if (point)
        *point = PointAt(arc, k, t);
    if (deriv) {
        const double a = (1.0 - t) * (1.0 - t), b = t * t, e = t * (1.0 - t);
        const double den = a + b + 2.0 * e * k.w;
        const Point3 start = Point3Add(Point3Scale(k.d, k.w), k.u);
        const Point3 end = Point3Subtract(Point3Scale(k.d, k.w), k.u);
        const Point3 num = Point3Add(Point3Add(Point3Scale(start, a), Point3Scale(k.d, 2.0 * e)), Point3Scale(end, b));
        *deriv = Point3Scale(num, 1.0 / (den * den));
    }
    return 1;
}

// out must hold n + 1 entries, the point first. For n over 1, each order comes from the product
// rule on numerator = weight * curve, solved for the curve's highest derivative, so an entry needs
// the ones before it to be final.
int Arc3Derivatives(const BulgeArc3& arc, double t, int n, Point3* out)
{
    if (n <= 1)
        return Arc3PointDeriv(arc, t, &out[0], n == 1 ? &out[1] : nullptr);
    const Arc3Terms k = TermsOf(arc);
    // Homogeneous control points and their power coefficients.
    const Point3 h1 = Point3Scale(Point3Add(Point3Scale(Point3Add(arc.p0, arc.p1), k.w), k.u), 0.5);
    const Point3 a1 = Point3Scale(Point3Subtract(h1, arc.p0), 2.0);
    const Point3 a2 = Point3Add(Point3Subtract(arc.p1, Point3Scale(h1, 2.0)), arc.p0);
    const double w1 = 2.0 * (k.w - 1.0), w2 = 2.0 - 2.0 * k.w;
    Point3 num[3] = {Point3Add(Point3Add(arc.p0, Point3Scale(a1, t)), Point3Scale(a2, t * t)),
                     Point3Add(a1, Point3Scale(a2, 2.0 * t)), Point3Scale(a2, 2.0)};
    const double weight[3] = {1.0 + w1 * t + w2 * t * t, w1 + 2.0 * w2 * t, 2.0 * w2};
    // The weight is smallest at t = 0.5, where it is 1 / (1 + b^2), so only a very large bulge can
    // fail here. Both failure exits leave out untouched.
    if (weight[0] <= ParamTolerance())
        return 0;
    std::unique_ptr<double[]> binomial(new (std::nothrow) double[size_t(n + 1) * size_t(n + 1)]);
    if (!binomial)
        return 0;
    BinomialTable(n + 1, binomial.get());
    for (int order = 0; order <= n; ++order) {
        Point3 value = order <= 2 ? num[order] : Point3Zero();
        for (int j = 0; j < order; ++j) {
            const int m = order - j;
            if (m > 2)
                continue;
            value = Point3AddScaled(value, out[j], -binomial[size_t(order * (n + 1) + j)] * weight[m]);
        }
        out[order] = Point3Scale(value, 1.0 / weight[0]);
    }
    return 1;
}

void Arc3StartDirection(const BulgeArc3& arc, Point3* out)
{
    const Arc3Terms k = TermsOf(arc);
    *out = Point3Add(Point3Scale(k.d, k.w), k.u);
}

void Arc3EndDirection(const BulgeArc3& arc, Point3* out)
{
    const Arc3Terms k = TermsOf(arc);
    *out = Point3Subtract(Point3Scale(k.d, k.w), k.u);
}

void Arc3MidPoint(const BulgeArc3& arc, Point3* out)
{
    const double l = Point3Distance(arc.p0, arc.p1);
    *out = Point3AddScaled(Point3Mid(arc.p0, arc.p1), arc.w, l / 2.0);
}

void Arc3Weights(const BulgeArc3& arc, double* w, double* g)
{
    const Arc3Terms k = TermsOf(arc);
    if (w)
        *w = k.w;
    if (g)
        *g = k.g;
}

double Arc3Bulge(const BulgeArc3& arc) { return Vector3Length(arc.w); }

Point3* Arc3BulgeVectorOf(BulgeArc3* arc) { return &arc->w; }

double Arc3Height(const BulgeArc3& arc) { return Point3Distance(arc.p0, arc.p1) / 2.0 * Arc3Bulge(arc); }

// Radius l * (1 + b^2) / (4b) times sweep 4 * atan(b). For l = 2 and b = 1 this is 2 * 2 * pi/4 =
// pi, the half circle of radius 1.
double Arc3Length(const BulgeArc3& arc)
{
    const double l = Point3Distance(arc.p0, arc.p1);
    const double b = Arc3Bulge(arc);
    if (std::fabs(4.0 * b) <= ParamTolerance())
        return l;
    return l * (1.0 + b * b) * std::atan(b) / b;
}

double Arc3Curvature(const BulgeArc3& arc)
{
    const Arc3Terms k = TermsOf(arc);
    const double den = k.l2 + k.b * k.b * k.l2;
    return den > 0.0 ? 4.0 * k.b * k.l / den : 0.0;
}

// The centre lies on the line of W, l * (1 - b^2) / (4b) from the chord's middle: opposite the
// bulge for b < 1, on the chord for a half circle, on the bulge's side for longer arcs.
double Arc3CentreRadius(const BulgeArc3& arc, Point3* centre)
{
    const Arc3Terms k = TermsOf(arc);
    // Both sides carry l2, so the test is on b^2 whatever the arc's size, and a null chord also
    // ends here as 0 <= 0.
    if (k.l2 * k.b * k.b <= ParamTolerance() * k.l2)
        return -1.0;
    if (centre)
        *centre = Point3AddScaled(Point3Mid(arc.p0, arc.p1), arc.w, -(k.l / 4.0) * (1.0 / (k.b * k.b) - 1.0));
    return (k.l2 + k.l2 * k.b * k.b) / (4.0 * k.l * k.b);
}

double Arc3Radius(const BulgeArc3& arc) { return Arc3CentreRadius(arc, nullptr); }

int Arc3Centre(const BulgeArc3& arc, Point3* centre)
{
    Point3 c;
    if (Arc3CentreRadius(arc, &c) == -1.0)
        return 0;
    *centre = c;
    return 1;
}

int Arc3Normal(const BulgeArc3& arc, Point3* normal)
{
    return Vector3Normalize(Vector3Cross(arc.w, Point3Subtract(arc.p1, arc.p0)), normal);
}

int Arc3Plane(const BulgeArc3& arc, Point3* normal, double* offset)
{
    Point3 n;
    if (!Arc3Normal(arc, &n))
        return 1;
    *normal = n;
    *offset = Vector3Dot(n, arc.p0);
    return 0;
}

// end is written before the tests and so is set even when the answer is 0; the other outputs are
// written only once the tests have passed.
int Arc3Info(const BulgeArc3& arc, Point3* centre, Point3* end, double* radius, Point3* normal, double* sweep)
{
    if (end)
        *end = arc.p1;
    if (AllWithin(arc.w, ParamTolerance()))
        return 0;
    Point3 c;
    const double r = Arc3CentreRadius(arc, &c);
    if (r < 0.0)
        return 0;
    Point3 n;
    if (normal && !Arc3Normal(arc, &n))
        return 0;
    if (centre)
        *centre = c;
    if (radius)
        *radius = r;
    if (normal)
        *normal = n;
    if (sweep)
        *sweep = BulgeSweep(Arc3Bulge(arc));
    return 1;
}

int Arc3OnPlane(const BulgeArc3& arc, const Point3& n, double offset)
{
    Point3 m;
    Arc3MidPoint(arc, &m);
    const double tol = DistanceTolerance();
    for (const Point3& p : {arc.p0, arc.p1, m})
        if (std::fabs(Vector3Dot(n, p) - offset) > tol)
            return 0;
    return 1;
}

int Arc3InPlane(const BulgeArc3& arc, const Point3& n)
{
    if (AllWithin(arc.w, DistanceTolerance()))
        return 1;
    const Point3 d = Point3Subtract(arc.p1, arc.p0);
    return std::fabs(Vector3Dot(d, n)) <= DistanceTolerance() && std::fabs(Vector3Dot(arc.w, n)) <= ParamTolerance()
               ? 1
               : 0;
}

// The complement has bulge 1/b because tan(pi/2 - x) = 1 / tan(x), with x a quarter of the sweep.
// Its angle is added to the arc's full sweep.
double Arc3AngleAtParam(const BulgeArc3& arc, double t)
{
    const double b = Arc3Bulge(arc);
    if (t <= 1.0)
        return BulgeAngleAtParam(t, b);
    return BulgeSweep(b) + BulgeAngleAtParam(t - 1.0, 1.0 / b);
}

double Arc3ParamAtAngle(const BulgeArc3& arc, double phi)
{
    const double b = Arc3Bulge(arc);
    const double sweep = BulgeSweep(b);
    if (phi <= sweep)
        return BulgeParamAtAngle(phi, b);
    return 1.0 + BulgeParamAtAngle(phi - sweep, 1.0 / b);
}

void Arc3PlaneAccumulate(const BulgeArc3& arc, PlaneAccumulator* acc)
{
    Point3 m;
    Arc3MidPoint(arc, &m);
    PlaneAccumulate(acc, arc.p0);
    PlaneAccumulate(acc, arc.p1);
    PlaneAccumulate(acc, m);
}

// Finds where one coordinate of the derivative vanishes. For the half circle from (1,0,0) to
// (-1,0,0) over (0,1,0), the y coefficients are 2, 0, -2 and the root is 0.5, the top of the arc.
int Arc3ExtremeParams(const BulgeArc3& arc, int axis, double out[2])
{
    const Arc3Terms k = TermsOf(arc);
    if (std::fabs(k.l2 + k.b * k.b * k.l2) <= DistanceTolerance())
        return 0;
    const double dk = Coord(k.d, axis), uk = Coord(k.u, axis);
    double roots[2];
    int mult[2];
    const int n = BernsteinQuadraticRoots(k.w * dk + uk, dk, k.w * dk - uk, roots, mult);
    const double tol = ParamTolerance();
    int kept = 0;
    for (int i = 0; i < n; ++i)
        if (roots[i] >= -tol && roots[i] <= 1.0 + tol)
            out[kept++] = roots[i];
    return kept;
}

void Arc3WindowBox(const BulgeArc3& arc, double t0, double t1, Box3* box)
{
    if (AllWithin(Point3Subtract(arc.p1, arc.p0), DistanceTolerance())) {
        Box3FromPoint(box, arc.p1);
        return;
    }
    Box3FromPoint(box, PointOf(arc, t0));
    Arc3WindowBoxAdd(arc, t0, t1, box);
}

// The point at t0 is not added, so the box must already hold it. Between the window's ends a
// coordinate can peak only where its derivative vanishes. The window must lie in 0..1, since roots
// are sought on the arc alone.
void Arc3WindowBoxAdd(const BulgeArc3& arc, double t0, double t1, Box3* box)
{
    Box3AddPoint(box, PointOf(arc, t1));
    const double tol = ParamTolerance();
    for (int axis = 0; axis < 3; ++axis) {
        double ts[2];
        const int n = Arc3ExtremeParams(arc, axis, ts);
        for (int i = 0; i < n; ++i)
            if (ts[i] >= t0 - tol && ts[i] <= t1 + tol)
                Box3AddPoint(box, PointOf(arc, ts[i]));
    }
}

int Arc3ClosestParam(const BulgeArc3& arc, const Point3& q, double* t, Point3* point)
{
    const Arc3Terms k = TermsOf(arc);
    const Point3 a = Point3Subtract(arc.p0, q), c = Point3Subtract(arc.p1, q);
    // The squared distance to q is a quotient of two quadratics, because the weight divides the
    // squared numerator. aa, g and cc are the Bernstein coefficients of the upper one.
    const double g = k.w * Vector3Dot(a, c) + (k.g / 2.0) * k.l * Vector3Dot(Point3Add(a, c), arc.w);
    const double aa = Vector3LengthSq(a), cc = Vector3LengthSq(c);
    // The lower quadratic is the weight times l2 * (1 + b^2) / 4, a positive factor that does not
    // move the minimum.
    const double lb = k.l2 * k.b * k.b;
    double found = 0.0;
    if (!RationalQuadraticMinimum(aa - 2.0 * g + cc, 2.0 * (g - aa), aa, lb, -lb, (k.l2 + lb) / 4.0, &found))
        return 0;
    *t = found;
    if (point)
        *point = PointAt(arc, k, found);
    return 1;
}

// u and v may run over 0..2. The point at the middle parameter need not be the middle by angle, as
// any point between the ends fixes the circle. Coinciding end points give a null W.
void Arc3SubArc(const BulgeArc3& arc, double u, double v, BulgeArc3* out)
{
    Arc3Through3Points(PointOnRecord(arc, u), PointOnRecord(arc, (u + v) / 2.0), PointOnRecord(arc, v), out);
}

void Arc3BulgeSegment(const BulgeArc3& arc, double u, double v, Point3* p, Point3* q, Point3* w)
{
    BulgeArc3 part = arc;
    // The full window hands back the stored values, with no rounding from a rebuild through three
    // points.
    if (!(std::fabs(u) <= DistanceTolerance() && std::fabs(v - 1.0) <= DistanceTolerance()))
        Arc3SubArc(arc, u, v, &part);
    *p = part.p0;
    *q = part.p1;
    *w = part.w;
}

void Arc3Halves(const BulgeArc3& arc, BulgeArc3* first, BulgeArc3* second)
{
    const Arc3Terms k = TermsOf(arc);
    // Points and ends are read before the first write, so either output may be the source arc
    // itself.
    const Point3 half = PointAt(arc, k, 0.5);
    const Point3 quarter = PointAt(arc, k, 0.25), threeQuarters = PointAt(arc, k, 0.75);
    const Point3 p0 = arc.p0, p1 = arc.p1;
    Arc3Through3Points(p0, quarter, half, first);
    Arc3Through3Points(half, threeQuarters, p1, second);
}

int Arc3Complement(const BulgeArc3& arc, BulgeArc3* out)
{
    const double b2 = Vector3LengthSq(arc.w);
    if (b2 <= ParamTolerance() * ParamTolerance())
        return 0;
    const BulgeArc3 source = arc;
    out->p0 = source.p1;
    // Dividing by b^2 turns length b into 1/b, and the minus sign points it to the other side:
    // (0,0.5,0) becomes (0,-2,0). The exchanged ends make the complement start where the arc
    // stops.
    out->w = Point3Scale(source.w, -1.0 / b2);
    out->p1 = source.p0;
    out->degenerate = source.degenerate;
    return 1;
}

void Arc3Reverse(const BulgeArc3& source, BulgeArc3* destination)
{
    const BulgeArc3 s = source;
    destination->p0 = s.p1;
    destination->w = s.w;
    destination->p1 = s.p0;
    destination->degenerate = s.degenerate;
}

void Arc3Get(const BulgeArc3& arc, Point3* p0, Point3* p1, Point3* w)
{
    if (p0)
        *p0 = arc.p0;
    if (p1)
        *p1 = arc.p1;
    if (w)
        *w = arc.w;
}

void Arc3Make(const Point3& p0, const Point3& p1, const Point3& w, BulgeArc3* out)
{
    // The inputs may refer to members of out, as when ends are exchanged in place, so they are
    // copied before the first write.
    const Point3 a = p0, b = p1, c = w;
    out->p0 = a;
    out->w = c;
    out->p1 = b;
}

void Arc3Straight(const Point3& p0, const Point3& p1, BulgeArc3* out) { Arc3Make(p0, p1, Point3Zero(), out); }

BulgeArc3* Arc3Copy(const BulgeArc3* source, BulgeArc3* destination)
{
    if (!source || !destination)
        return nullptr;
    *destination = *source;
    return destination;
}

void Arc3ThreePointBulge(const Point3& p0, const Point3& m, const Point3& p1, Point3* w)
{
    const Point3 d = Point3Subtract(p1, p0);
    const double l2 = Vector3LengthSq(d);
    if (l2 <= 0.0) {
        *w = Point3Zero();
        return;
    }
    const double s = Vector3Dot(d, Point3Subtract(m, p0)) / l2;
    const Point3 h = Point3Subtract(m, Point3AddScaled(p0, d, s));
    if (AllWithin(h, DistanceTolerance())) {
        *w = Point3Zero();
        return;
    }
    const double q = Vector3LengthSq(h);
    // k is the dot product of the vectors from m to the two ends, and l * |h| the size of their
    // cross product. The inscribed angle at m then gives tan(sweep/4) as the length of W. The
    // divisor is positive because q is not zero. Ends (0,0,0) and (2,0,0) with m = (1,1,0) give k
    // = 0 and W = (0,1,0).
    const double k = q - s * (1.0 - s) * l2;
    const double l = std::sqrt(l2);
    *w = Point3Scale(h, l / (std::sqrt(k * k + l2 * q) - k));
}

void Arc3Through3Points(const Point3& p0, const Point3& m, const Point3& p1, BulgeArc3* out)
{
    Point3 w;
    Arc3ThreePointBulge(p0, m, p1, &w);
    Arc3Make(p0, p1, w, out);
}

// A positive x puts the apex to the right of the chord, seen with n towards the viewer, and so
// turns counter-clockwise about n; a negative x turns clockwise.
int Arc3FromChordBulge(const Point3& p0, const Point3& p1, const Point3& n, double x, BulgeArc3* out)
{
    const Point3 d = Point3Subtract(p1, p0);
    Point3 e;
    if (!Vector3CrossUnit(d, n, &e))
        return 0;
    const Point3 apex = Point3AddScaled(Point3Mid(p0, p1), e, Vector3Length(d) * x / 2.0);
    Arc3Through3Points(p0, apex, p1, out);
    return 1;
}

// The start tangent makes half the sweep with the chord, and tan(a/2) = sin(a) / (1 + cos(a))
// turns that angle into the bulge. The tangent may have any length. A zero divisor, from a null or
// straight-back tangent, leaves a straight arc.
void Arc3FromStartTangent(const Point3& p0, const Point3& tangent, const Point3& p1, BulgeArc3* out)
{
    const Point3 d = Point3Subtract(p1, p0);
    const double l = Vector3Length(d);
    const double dt = Vector3Dot(d, tangent);
    const double den = dt + l * Vector3Length(tangent);
    Point3 w = Point3Zero();
    if (l > 0.0 && den != 0.0)
        w = Point3Scale(Point3Subtract(Point3Scale(tangent, l), Point3Scale(d, dt / l)), 1.0 / den);
    Arc3Make(p0, p1, w, out);
}

int Arc3HalfCircle(const Point3& c, double r, const Point3& n, BulgeArc3* out)
{
    Point3 axis = n, e1, e2;
    if (!Vector3Frame(&axis, &e1, &e2))
        return 0;
    Arc3Make(Point3AddScaled(c, e1, r), Point3AddScaled(c, e1, -r), e2, out);
    return 1;
}

int Arc3AboutCentre(const Point3& p0, const Point3& p1, const Point3& c, BulgeArc3* out)
{
    const Point3 d = Point3Subtract(p1, p0);
    const double l2 = Vector3LengthSq(d);
    if (l2 <= 0.0)
        return 0;
    const double s = Vector3Dot(d, Point3Subtract(c, p0)) / l2;
    // A centre equally far from both ends projects onto the middle of the chord.
    if (std::fabs(s - 0.5) > DistanceTolerance())
        return 0;
    const Point3 h = Point3Subtract(c, Point3AddScaled(p0, d, s));
    // A centre on the chord leaves the plane of the half circle open.
    if (AllWithin(h, DistanceTolerance()))
        return 0;
    const double q = Vector3LengthSq(h);
    const double l = std::sqrt(l2);
    // The bulge is (l/2) / (radius + |h|), below 1, so this is the shorter arc, bulging away from
    // c. For l = 8 and |h| = 3 the divisor is 30 + 18 = 48 and the bulge 3 * 8/48 = 0.5.
    Arc3Make(p0, p1, Point3Scale(h, -l / (std::sqrt(q * (4.0 * q + l2)) + 2.0 * q)), out);
    return 1;
}

// n follows the shorter turn from p0 to p1, so dir 1 takes the arc below half a turn and other
// values the long way round. Points in line with c give no n. Only the start tangent comes from c,
// which is the arc's centre just when both ends are equally far from it.
int Arc3FromCentreDir(const Point3& p0, const Point3& p1, const Point3& c, int dir, BulgeArc3* out)
{
    const Point3 a = Point3Subtract(p0, c), e = Point3Subtract(p1, c);
    const Point3 n = Vector3Cross(a, e);
    if (Vector3Length(n) < ParamTolerance())
        return 0;
    const Point3 t = dir == 1 ? Vector3Cross(n, a) : Vector3Cross(a, n);
    Arc3FromStartTangent(p0, t, p1, out);
    return 1;
}

int CurvatureCentre3(const CurvatureInput3& in, double* curvature, Point3* centre)
{
    const double speed = Vector3Length(in.u);
    if (speed <= DistanceTolerance())
        return 0;
    const double k = Vector3Length(Vector3Cross(in.u, in.v)) / (speed * speed * speed);
    *curvature = k;
    if (k <= DistanceTolerance())
        return -1;
    // The part of v across u points to the centre, at distance 1/k. For a = (2,0,0), u = (0,2,0),
    // v = (-2,0,0), k is 4/8 = 0.5 and the centre is the origin.
    Point3 n;
    if (!Vector3Normalize(Point3AddScaled(in.v, in.u, -Vector3Dot(in.u, in.v) / (speed * speed)), &n))
        return -1;
    *centre = Point3AddScaled(in.a, n, 1.0 / k);
    return 1;
}

} // namespace tarnex::curves
