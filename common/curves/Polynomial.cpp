/*
 * Finds the real roots of linear, power-basis and Bernstein quadratics, and uses them to locate
 * where a quotient of two quadratics is flat or smallest. The stationary search reduces its
 * quotient to one power-basis quadratic, and QuadraticRoots passes on to the linear solver once
 * the leading coefficient is negligible. Coefficients are compared with shared tolerances rather
 * than with exact zero, which is why QuadraticRoots and BernsteinQuadraticRoots scale them first.
 * The binomial, interval and array helpers stand apart from the root finders and keep no state.
 */
#include "common/curves/Polynomial.h"

#include "common/curves/CurveTolerance.h"

#include <cmath>
#include <utility>

namespace tarnex::curves {

namespace {

void ClearMultiplicities(int* m)
{
    if (m) {
        m[0] = 0;
        m[1] = 0;
    }
}

// Callers may pass the roots in formula order, which is descending when the divisor is negative;
// each multiplicity follows its root through the swap.
void SetRoots(double r0, int m0, double r1, int m1, double* roots, int* m)
{
    if (r1 < r0) {
        std::swap(r0, r1);
        std::swap(m0, m1);
    }
    roots[0] = r0;
    roots[1] = r1;
    if (m) {
        m[0] = m0;
        m[1] = m1;
    }
}

// Clears the multiplicities and scales the coefficients to sum 1 in magnitude; false when
// they all vanish, that is when every t is a root.
bool Normalise(double* a, double* b, double* c, int* multiplicities)
{
    ClearMultiplicities(multiplicities);
    const double s = std::fabs(*a) + std::fabs(*b) + std::fabs(*c);
    if (s <= DistanceTolerance())
        return false;
    *a /= s;
    *b /= s;
    *c /= s;
    return true;
}

} // namespace

// The root is written only with the answer 1. A negligible a beside a larger b, as in 0*t + 5, has
// no solution and gives 0.
int SolveLinear(double a, double b, double* root, int* multiplicity)
{
    if (multiplicity)
        *multiplicity = 0;
    if (std::fabs(a) <= DistanceTolerance())
        return std::fabs(b) <= DistanceTolerance() ? -1 : 0;
    *root = -b / a;
    if (multiplicity)
        *multiplicity = 1;
    return 1;
}

// Works with half the linear coefficient, so the roots are (-f -+ sqrt(f^2 - a*c)) / a. For t^2 -
// 3t + 2 the scaled coefficients are 1/6, -1/2, 1/3, giving f = -1/4, D = 1/144 and the roots 1
// and 2.
int QuadraticRoots(double a, double b, double c, double roots[2], int multiplicities[2])
{
    if (!Normalise(&a, &b, &c, multiplicities))
        return -1;
    const double tol = ParamTolerance();
    if (std::fabs(a) <= tol)
        return SolveLinear(b, c, roots, multiplicities);
    const double f = b / 2.0;
    const double D = f * f - a * c;
    // Without a linear term the roots lie symmetrically about 0 and exist only when a and c differ
    // in sign: t^2 - 4 gives -2 and 2.
    if (std::fabs(b) <= tol) {
        if (std::fabs(c) <= tol) {
            roots[0] = 0.0;
            if (multiplicities)
                multiplicities[0] = 2;
            return 1;
        }
        if ((c > 0.0 && a > 0.0) || (c <= 0.0 && a <= 0.0))
            return 0;
        const double r = std::sqrt(-c / a);
        SetRoots(-r, 1, r, 1, roots, multiplicities);
        return 2;
    }
    // Has to precede the sign test: a discriminant this near zero, even a slightly negative one,
    // is answered as one double root at the vertex -f / a.
    if (std::fabs(a) * 0.5 * tol > std::fabs(D)) {
        roots[0] = -f / a;
        if (multiplicities)
            multiplicities[0] = 2;
        return 1;
    }
    if (D < 0.0)
        return 0;
    const double r = std::sqrt(D);
    SetRoots((-f - r) / a, 1, (-f + r) / a, 1, roots, multiplicities);
    return 2;
}

// A zero discriminant is not merged here: t^2 - 2t + 1 answers 2 with both roots equal to 1. The
// tolerances apply to the coefficients as given.
int QuadraticRootsPlain(double a, double b, double c, double roots[2])
{
    if (std::fabs(a) + std::fabs(b) + std::fabs(c) <= DistanceTolerance())
        return -1;
    if (std::fabs(a) <= DistanceTolerance())
        return SolveLinear(b, c, roots, nullptr);
    const double f = b / 2.0;
    const double D = f * f - a * c;
    // A negative discriminant means no real roots, not a double root at the vertex.
    if (D < 0.0)
        return 0;
    const double r = std::sqrt(D);
    SetRoots((-f - r) / a, 1, (-f + r) / a, 1, roots, nullptr);
    return 2;
}

// A vanishing end coefficient puts a root exactly at that end, so it is factored out and the other
// root comes from the linear remainder. This keeps the end root free of rounding.
int BernsteinQuadraticRoots(double a, double b, double c, double roots[2], int multiplicities[2])
{
    if (!Normalise(&a, &b, &c, multiplicities))
        return -1;
    const double e = kBernsteinToleranceFactor * ParamTolerance();
    if (std::fabs(a) <= e) {
        // t = 0 is a root.
        if (std::fabs(b) <= e) {
            roots[0] = 0.0;
            if (multiplicities)
                multiplicities[0] = 2;
            return 1;
        }
        // Dividing out t leaves 2b - g*t. For (0, 1, -1), scaled to (0, 1/2, -1/2), g is 3/2 and
        // the second root 2/3; a negligible g leaves no second root.
        const double g = 2.0 * b - c;
        if (std::fabs(g) <= e) {
            roots[0] = 0.0;
            if (multiplicities)
                multiplicities[0] = 1;
            return 1;
        }
        SetRoots(0.0, 1, 2.0 * b / g, 1, roots, multiplicities);
        return 2;
    }
    // Neither end is a root, so the polynomial is expanded into powers of t.
    if (std::fabs(c) > e)
        return QuadraticRoots(a - 2.0 * b + c, 2.0 * (b - a), a, roots, multiplicities);
    // t = 1 is a root.
    if (std::fabs(b) <= e) {
        roots[0] = 1.0;
        if (multiplicities)
            multiplicities[0] = 2;
        return 1;
    }
    // Dividing out 1 - t leaves a - g*t, hence the second root a / g.
    const double g = a - 2.0 * b;
    if (std::fabs(g) <= e) {
        roots[0] = 1.0;
        if (multiplicities)
            multiplicities[0] = 1;
        return 1;
    }
    SetRoots(1.0, 1, a / g, 1, roots, multiplicities);
    return 2;
}

// The cubic terms of the quotient rule's numerator cancel, leaving a quadratic, passed here with
// its sign reversed. Scaling numerator and denominator separately moves no stationary point.
int RationalQuadraticStationary(double a, double b, double c, double d, double e, double f, double roots[2],
                                int multiplicities[2])
{
    const double sn = std::fabs(a) + std::fabs(b) + std::fabs(c);
    const double sd = std::fabs(d) + std::fabs(e) + std::fabs(f);
    a /= sn;
    b /= sn;
    c /= sn;
    d /= sd;
    e /= sd;
    f /= sd;
    return QuadraticRoots(b * d - a * e, 2.0 * (d * c - a * f), e * c - b * f, roots, multiplicities);
}

// Only stationary points compete, so the caller must compare the ends 0 and 1 itself, and a lone
// maximum is returned too. The parameter is not clamped and may lie outside 0..1 by the tolerance.
int RationalQuadraticMinimum(double a, double b, double c, double d, double e, double f, double* t)
{
    double roots[2];
    int m[2];
    const int n = RationalQuadraticStationary(a, b, c, d, e, f, roots, m);
    const double tol = ParamTolerance();
    int found = 0;
    double best = 0.0;
    for (int i = 0; i < n; ++i) {
        const double x = roots[i];
        if (x < -tol || x > 1.0 + tol)
            continue;
        const double r = (a * x * x + b * x + c) / (d * x * x + e * x + f);
        if (!found || r < best) {
            found = 1;
            best = r;
            *t = x;
        }
    }
    return found;
}

// The table needs n * n doubles. Each row is computed up to its middle from the row above and
// mirrored: row 4 gets 1 + 3 = 4 and 3 + 3 = 6, giving 1 4 6 4 1.
void BinomialTable(int n, double* table)
{
    for (int i = 0; i < n; ++i) {
        double* row = table + i * n;
        row[0] = 1.0;
        row[i] = 1.0;
        for (int j = 1; j <= i / 2; ++j) {
            const double* prev = table + (i - 1) * n;
            row[j] = prev[j - 1] + prev[j];
            row[i - j] = row[j];
        }
    }
}

// Expects each interval in ascending order; intervals that touch, or are apart by no more than the
// tolerance, count as overlapping.
int IntervalsOverlap(double a0, double a1, double b0, double b1)
{
    const double tol = DistanceTolerance();
    return (b0 - tol > a1 || a0 - tol > b1) ? 0 : 1;
}

double* CopyDoubles(const double* source, int n, double* destination)
{
    for (int i = 0; i < n; ++i)
        destination[i] = source[i];
    return destination;
}

void ZeroDoubles(double* array, int n)
{
    for (int i = 0; i < n; ++i)
        array[i] = 0.0;
}

void SwapDoubles(double* x, double* y, int n)
{
    for (int i = 0; i < n; ++i)
        std::swap(x[i], y[i]);
}

double MaxAbs(const double* array, int n)
{
    if (!array)
        return 1.0;
    double m = 0.0;
    for (int i = 0; i < n; ++i)
        m = std::fmax(m, std::fabs(array[i]));
    return m;
}

void MinMax(double a, double b, double* low, double* high)
{
    if (b > a) {
        *low = a;
        *high = b;
    } else {
        *low = b;
        *high = a;
    }
}

} // namespace tarnex::curves
