/*
 * Evaluates, measures and splits circular arcs stored as two chord ends and a bulge b, the tangent
 * of a quarter of the signed sweep. The parameter t is that of a rational quadratic, so equal
 * steps in t are not equal angles, and separate functions convert between the two. Evaluation on
 * 0..2 first picks the arc or its complement, then uses closed forms up to the first derivative
 * and the homogeneous quotient rule above that. A straight arc can still be evaluated on 0..1 but
 * has no centre or complement, and functions needing those answer 0.
 */
#include "common/curves/Bulge.h"

#include "common/curves/CurveTolerance.h"
#include "common/curves/Polynomial.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tarnex::curves {

// For small b the sweep 4 atan(b) is close to 4b, so the tolerance is in effect compared with an
// angle in radians.
int BulgeIsStraight(double b) { return std::fabs(4.0 * b) <= ParamTolerance() ? 1 : 0; }

int BulgeArcIsStraight(const BulgeArc& arc) { return BulgeIsStraight(arc.bulge); }

double BulgeSweep(double b) { return 4.0 * std::atan(b); }

// Forms the sine and cosine of the swept angle directly from t and leaves the angle to Angle2. For
// b = 1 and t = 0.5, m is 0 and g is 2, giving sine 1 and cosine 0: a quarter turn, half of the
// semicircle.
double BulgeAngleAtParam(double t, double b)
{
    const double b2 = b * b;
    const double m = 1.0 - 2.0 * t;
    const double g = (1.0 + b2) * (1.0 + b2 * m * m);
    const double sine = 4.0 * b * t * (1.0 + b2 * m) / g;
    const double cosine = 1.0 - 8.0 * b2 * t * t / g;
    return Angle2(sine, cosine);
}

// Inverse of BulgeAngleAtParam; b must not be 0 because it divides. For b = 1 and phi = pi/2, s
// equals c and the result is 0.5.
double BulgeParamAtAngle(double phi, double b)
{
    const double s = std::sin(phi / 2.0);
    const double c = std::cos(phi / 2.0);
    return (1.0 + b * b) / 2.0 * s / (b * (b * s + c));
}

// Bulge of the window u..v, from the half-angle form sin / (1 + cos), which avoids calling atan
// and tan. The window 0..1 gives b back, an empty one gives 0, and u > v gives the opposite sign.
double BulgeSubArc(double b, double u, double v)
{
    const double e = 2.0 * u - 1.0;
    const double g = 2.0 * v - 1.0;
    const double b2 = b * b;
    return b * (g - e) / (std::sqrt((1.0 + b2 * e * e) * (1.0 + b2 * g * g)) + 1.0 + b2 * e * g);
}

double BulgeSubParam(double b, double u, double v, double f)
{
    const double b2 = b * b;
    const double e = 2.0 * u - 1.0;
    const double g = 2.0 * v - 1.0;
    const double su = std::sqrt(1.0 + b2 * e * e);
    const double sv = std::sqrt(1.0 + b2 * g * g);
    return (u * (1.0 - f) / su + v * f / sv) / ((1.0 - f) / su + f / sv);
}

// Bulge of half the sweep, written so that b = 0 needs no special case; b = 1 gives about 0.414.
double BulgeHalf(double b) { return b / (1.0 + std::sqrt(1.0 + b * b)); }

int BulgeArcCenter(const BulgeArc& arc, Point2* centre)
{
    if (BulgeArcIsStraight(arc))
        return 0;
    const double b = arc.bulge;
    const double dx = arc.x1 - arc.x0;
    const double dy = arc.y1 - arc.y0;
    // Signed distance from chord to centre, per unit of chord length. It is 0 for a semicircle and
    // changes sign once |b| exceeds 1, moving the centre to the other side of the chord.
    const double k = (1.0 - b * b) / (4.0 * b);
    *centre = {(arc.x0 + arc.x1) / 2.0 - k * dy, (arc.y0 + arc.y1) / 2.0 + k * dx};
    return 1;
}

// The negative answer marks a straight arc and must be tested before the value is used as a
// length.
double BulgeArcRadius(const BulgeArc& arc)
{
    if (BulgeArcIsStraight(arc))
        return -1.0;
    const double b = arc.bulge;
    const double len = std::hypot(arc.x1 - arc.x0, arc.y1 - arc.y0);
    return len * (1.0 + b * b) / (4.0 * std::fabs(b));
}

int BulgeArcDirection(const BulgeArc& arc) { return arc.bulge > 0.0 ? 1 : -1; }

int BulgeArcIsDegenerate(const BulgeArc& arc) { return arc.degenerate; }

double BulgeArcLength(const BulgeArc& arc)
{
    const double len = std::hypot(arc.x1 - arc.x0, arc.y1 - arc.y0);
    if (BulgeArcIsStraight(arc))
        return len;
    const double b = arc.bulge;
    // Radius times sweep with the factors of 4 cancelled; chord 2 and b = 1 give pi. The straight
    // case has returned earlier, so b is not 0 here.
    return len * (1.0 + b * b) * std::atan(b) / b;
}

// The rest of the same circle, travelled in the same turning sense from the arc's end back to its
// start. The sweeps add up to a full turn because the bulges are reciprocal: 0.5 pairs with 2.
int BulgeArcComplement(const BulgeArc& arc, BulgeArc* out)
{
    if (BulgeArcIsStraight(arc))
        return 0;
    *out = {arc.x1, arc.y1, 1.0 / arc.bulge, arc.x0, arc.y0, arc.degenerate};
    return 1;
}

// Same points travelled the other way: both the ends and the sign of the bulge must change, since
// swapping the ends alone would give a different arc.
void BulgeArcReverse(const BulgeArc& arc, BulgeArc* out)
{
    *out = {arc.x1, arc.y1, -arc.bulge, arc.x0, arc.y0, arc.degenerate};
}

void BulgeArcSubArc(const BulgeArc& arc, double u, double v, BulgeArc* out)
{
    Point2 p;
    Point2 q;
    BulgeArcPointDeriv(arc, u, &p, nullptr);
    BulgeArcPointDeriv(arc, v, &q, nullptr);
    *out = BulgeArcMake(p, BulgeSubArc(arc.bulge, u, v), q, arc.degenerate);
}

namespace {

// The middle control point is kept multiplied by its weight, because at b = 1 the weight is 0 and
// the unweighted point would lie at infinity.
struct RationalForm {
    double w;  // cos(sweep / 2), weight of the middle control point
    double s;  // sin(sweep / 2)
    Point2 wc; // weighted middle control point
};

RationalForm RationalFormOf(const BulgeArc& arc)
{
    const double b = arc.bulge;
    const double q = 1.0 + b * b;
    RationalForm f;
    f.w = (1.0 - b * b) / q;
    f.s = 2.0 * b / q;
    const double dx = arc.x1 - arc.x0;
    const double dy = arc.y1 - arc.y0;
    f.wc = {f.w * (arc.x0 + arc.x1) / 2.0 + f.s / 2.0 * dy, f.w * (arc.y0 + arc.y1) / 2.0 - f.s / 2.0 * dx};
    return f;
}

} // namespace

// Point and first derivative with respect to t; either output may be null. On 0..1 the denominator
// stays positive even for |b| > 1, where w is negative but still above -1.
void BulgeArcPointDeriv(const BulgeArc& arc, double t, Point2* point, Point2* deriv)
{
    const RationalForm f = RationalFormOf(arc);
    const double A = (1.0 - t) * (1.0 - t);
    const double B = t * t;
    const double E = 2.0 * t * (1.0 - t);
    const double den = A + E * f.w + B;
    if (point) {
        *point = {(A * arc.x0 + E * f.wc.x + B * arc.x1) / den, (A * arc.y0 + E * f.wc.y + B * arc.y1) / den};
    }
    if (deriv) {
        const double dx = arc.x1 - arc.x0;
        const double dy = arc.y1 - arc.y0;
        const double C = E + f.w * (A + B);
        const double k = f.s * (B - A);
        const double den2 = den * den;
        *deriv = {(C * dx - k * dy) / den2, (C * dy + k * dx) / den2};
    }
}

// Expects rows of weighted x, weighted y and weight, and fills n + 1 entries with the value and
// derivatives of each.
void HomogeneousQuadraticEval(const double control[3][3], double t, int n, Point2* numerator, double* weight)
{
    double a[3][3];
    for (int k = 0; k < 3; ++k) {
        // Change from Bernstein to power form, so the derivatives below can be read off the
        // coefficients; those above the second are 0.
        a[0][k] = control[0][k];
        a[1][k] = 2.0 * (control[1][k] - control[0][k]);
        a[2][k] = control[2][k] - 2.0 * control[1][k] + control[0][k];
    }
    for (int j = 0; j <= n; ++j) {
        double v[3];
        for (int k = 0; k < 3; ++k) {
            if (j == 0)
                v[k] = a[0][k] + a[1][k] * t + a[2][k] * t * t;
            else if (j == 1)
                v[k] = a[1][k] + 2.0 * a[2][k] * t;
            else if (j == 2)
                v[k] = 2.0 * a[2][k];
            else
                v[k] = 0.0;
        }
        numerator[j] = {v[0], v[1]};
        weight[j] = v[2];
    }
}

// Quotient rule by recursion: numerator = weight * point is differentiated k times and solved for
// the k-th derivative of the point. Order matters, as each step uses the lower derivatives already
// in out. A weight near 0 answers 0 before anything is written.
int RationalDerivatives(const Point2* numerator, const double* weight, int n, Point2* out)
{
    if (std::fabs(weight[0]) <= ParamTolerance())
        return 0;
    std::vector<double> binomial(static_cast<size_t>((n + 1) * (n + 1)));
    BinomialTable(n + 1, binomial.data());
    for (int k = 0; k <= n; ++k) {
        Point2 p = numerator[k];
        for (int j = 1; j <= k; ++j) {
            const double c = binomial[static_cast<size_t>(k * (n + 1) + j)] * weight[j];
            p = Point2AddScaled(p, out[k - j], -c);
        }
        out[k] = Point2Scale(p, 1.0 / weight[0]);
    }
    return 1;
}

// The output needs n + 1 slots, point first. A negative n writes nothing and still counts as
// success.
int BulgeArcDerivatives(const BulgeArc& arc, double t, int n, Point2* out)
{
    if (n < 0)
        return 1;
    if (n <= 1) {
        BulgeArcPointDeriv(arc, t, &out[0], n == 1 ? &out[1] : nullptr);
        return 1;
    }
    const RationalForm f = RationalFormOf(arc);
    const double control[3][3] = {{arc.x0, arc.y0, 1.0}, {f.wc.x, f.wc.y, f.w}, {arc.x1, arc.y1, 1.0}};
    std::vector<Point2> numerator(static_cast<size_t>(n + 1));
    std::vector<double> weight(static_cast<size_t>(n + 1));
    HomogeneousQuadraticEval(control, t, n, numerator.data(), weight.data());
    return RationalDerivatives(numerator.data(), weight.data(), n, out);
}

namespace {

// The arc data or its complement, and the local parameter there, for t on 0..2.
int PieceAt(const BulgeArc& arc, double t, BulgeArc* piece, double* local)
{
    // Values outside 0..2 stick to the nearest end instead of wrapping. The joint t = 1 belongs to
    // the arc itself, and t = 1.4 becomes 0.4 on the complement, which fails for a straight arc.
    t = std::clamp(t, 0.0, 2.0);
    if (t <= 1.0) {
        *piece = arc;
        *local = t;
        return 1;
    }
    *local = t - 1.0;
    return BulgeArcComplement(arc, piece);
}

} // namespace

int BulgeArcEvaluate(const BulgeArc& arc, double t, int n, Point2* out)
{
    // A degenerate arc stands for its centre at every t, so its derivatives are 0; with a straight
    // bulge there is no centre and the call fails.
    if (arc.degenerate) {
        if (n < 0)
            return 1;
        Point2 centre;
        if (!BulgeArcCenter(arc, &centre))
            return 0;
        out[0] = centre;
        for (int k = 1; k <= n; ++k)
            out[k] = Point2Zero();
        return 1;
    }
    BulgeArc piece;
    double local = 0.0;
    if (!PieceAt(arc, t, &piece, &local))
        return 0;
    return BulgeArcDerivatives(piece, local, n, out);
}

int BulgeArcPointTangent(const BulgeArc& arc, double t, Point2* point, Point2* tangent)
{
    BulgeArc piece;
    double local = 0.0;
    if (!PieceAt(arc, t, &piece, &local))
        return 0;
    BulgeArcPointDeriv(piece, local, point, tangent);
    // Only the point moves to the centre; the tangent still comes from the arc data, unlike the
    // zero derivatives BulgeArcEvaluate gives for a degenerate arc.
    if (arc.degenerate && point)
        BulgeArcCenter(arc, point);
    return 1;
}

} // namespace tarnex::curves
