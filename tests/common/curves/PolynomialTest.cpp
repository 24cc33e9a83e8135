/*
 * Checks the root finders for linear and quadratic polynomials, the binomial table, the minimum of
 * a rational quadratic and small array helpers. The quadratic tests run tables of cases through
 * one comparison of count, roots and multiplicities. Many outputs are filled with marker values
 * first, which shows whether a call wrote them or left them alone.
 */
#include "common/curves/Polynomial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tarnex::curves;

namespace {

// The count is of distinct roots, in ascending order, so a double root counts once with
// multiplicity 2. Entries beyond the count are fillers and are not compared.
struct RootCase {
    const char* name;
    double a, b, c;
    int count;
    double r0, r1;
    int m0, m1;
};

void ExpectRoots(const RootCase& k, int n, const double* roots, const int* m)
{
    SCOPED_TRACE(k.name);
    // Stops here on a wrong count, so that roots the solver did not write are never read.
    ASSERT_EQ(n, k.count);
    if (n >= 1) {
        EXPECT_NEAR(roots[0], k.r0, 1e-12);
        EXPECT_EQ(m[0], k.m0);
    }
    if (n >= 2) {
        EXPECT_NEAR(roots[1], k.r1, 1e-12);
        EXPECT_EQ(m[1], k.m1);
    }
}

} // namespace

TEST(BernsteinQuadraticRoots, TableOfEdgeCases)
{
    // The coefficients weigh (1-t)^2, 2t(1-t) and t^2. For 0, 1, 1 this gives 2t - t^2 with roots
    // 0 and 2, so roots outside 0 to 1 are reported too.
    const RootCase cases[] = {
        {"no real roots", 1, 0, 1, 0, 0, 0, 0, 0},
        {"double root in the middle", 1, -1, 1, 1, 0.5, 0, 2, 0},
        {"double root at 0", 0, 0, 1, 1, 0, 0, 2, 0},
        {"roots 0 and 2", 0, 1, 1, 2, 0, 2, 1, 1},
        {"roots -1 and 1 ascending", 1, 1, 0, 2, -1, 1, 1, 1},
        {"two roots inside", 1, -2, 1, 2, 0.5 - std::sqrt(3.0) / 6, 0.5 + std::sqrt(3.0) / 6, 1, 1},
    };
    for (const auto& k : cases) {
        double roots[2];
        int m[2] = {9, 9};
        ExpectRoots(k, BernsteinQuadraticRoots(k.a, k.b, k.c, roots, m), roots, m);
    }
    double roots[2];
    int m[2] = {9, 9};
    // With all coefficients zero every t is a root; -1 tells this apart from having none, and the
    // multiplicity is cleared.
    EXPECT_EQ(BernsteinQuadraticRoots(0, 0, 0, roots, m), -1);
    EXPECT_EQ(m[0], 0);
}

TEST(QuadraticRoots, TableOfEdgeCases)
{
    // Here the coefficients belong to t^2, t and 1. A negative leading one must not swap the
    // order: -t^2 + 4 still gives -2 before 2.
    const RootCase cases[] = {
        {"symmetric", 2, 0, -8, 2, -2, 2, 1, 1},  {"symmetric with a < 0 stays ascending", -1, 0, 4, 2, -2, 2, 1, 1},
        {"double root", 1, -2, 1, 1, 1, 0, 2, 0}, {"negative discriminant", 1, 0, 1, 0, 0, 0, 0, 0},
        {"linear", 0, 2, -1, 1, 0.5, 0, 1, 0},    {"general, a < 0", -1, 3, -2, 2, 1, 2, 1, 1},
    };
    for (const auto& k : cases) {
        double roots[2];
        int m[2] = {9, 9};
        ExpectRoots(k, QuadraticRoots(k.a, k.b, k.c, roots, m), roots, m);
    }
}

TEST(QuadraticRootsPlain, NegativeDiscriminantHasNoRealRoots)
{
    double roots[2] = {7, 7};
    EXPECT_EQ(QuadraticRootsPlain(1, 0, 1, roots), 0);
    // Without real roots the output keeps its marker.
    EXPECT_EQ(roots[0], 7);
    ASSERT_EQ(QuadraticRootsPlain(1, -3, 2, roots), 2);
    EXPECT_DOUBLE_EQ(roots[0], 1);
    EXPECT_DOUBLE_EQ(roots[1], 2);
    EXPECT_EQ(QuadraticRootsPlain(0, 0, 0, roots), -1);
}

TEST(SolveLinear, IdentityAndNoRoot)
{
    double root = 0;
    int m = 9;
    // Solves a * t + b = 0. With a = 0 the answer depends on b: everything fits when b is 0,
    // nothing when it is not. For 2t + 1 the root is -0.5.
    EXPECT_EQ(SolveLinear(0, 0, &root, &m), -1);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(SolveLinear(0, 1, &root, &m), 0);
    EXPECT_EQ(SolveLinear(2, 1, &root, &m), 1);
    EXPECT_DOUBLE_EQ(root, -0.5);
}

TEST(BinomialTable, FillsPascalRowsUpToTheDiagonal)
{
    // Five rows of five, stored row by row, so entry j of row 4 is at 4 * 5 + j.
    std::vector<double> t(25, -1);
    BinomialTable(5, t.data());
    const double row4[] = {1, 4, 6, 4, 1};
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(t[4 * 5 + j], row4[j]);
    EXPECT_EQ(t[1 * 5 + 2], -1) << "right of the diagonal stays unwritten";
}

TEST(RationalQuadraticMinimum, FindsTheStationaryMinimumInTheUnitInterval)
{
    // Starts outside the unit interval, so a result that was never written would show.
    double t = -1;
    ASSERT_EQ(RationalQuadraticMinimum(1, -1, 1, 0, 0, 1, &t), 1);
    EXPECT_NEAR(t, 0.5, 1e-12);
    EXPECT_EQ(RationalQuadraticMinimum(0, 1, 0, 0, 0, 1, &t), 0) << "a monotone quotient has no stationary point";
}

TEST(NumericUtilities, IntervalsArraysAndOrder)
{
    // The ends belong to the intervals, so touching at 1 is an overlap.
    EXPECT_EQ(IntervalsOverlap(0, 1, 1, 2), 1);
    EXPECT_EQ(IntervalsOverlap(0, 1, 1.1, 2), 0);
    const double v[] = {1, -3, 2};
    EXPECT_EQ(MaxAbs(v, 3), 3);
    // A missing array gives 1, whereas an empty one gives 0.
    EXPECT_EQ(MaxAbs(nullptr, 3), 1);
    EXPECT_EQ(MaxAbs(v, 0), 0);
    double lo = 0;
    double hi = 0;
    MinMax(5, 2, &lo, &hi);
    EXPECT_EQ(lo, 2);
    EXPECT_EQ(hi, 5);
    double x[] = {1, 2};
    double y[] = {3, 4};
    SwapDoubles(x, y, 2);
    EXPECT_EQ(x[1], 4);
    // After the swap y holds 1 and 2, so the zero can only come from this call.
    ZeroDoubles(y, 2);
    EXPECT_EQ(y[0], 0);
}
