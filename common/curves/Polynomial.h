#pragma once

// Root finders for the quadratics that arcs reduce to, the binomial table of the rational
// derivatives, and small array and interval helpers. Root finders answer the number of
// roots written (0, 1 or 2, ascending) or -1 when the polynomial vanishes identically;
// multiplicity arrays are cleared before any early answer.

namespace tarnex::curves {

// a*t + b = 0.
int SolveLinear(double a, double b, double* root, int* multiplicity);
// a*t^2 + b*t + c = 0, coefficients normalised to sum 1 first.
int QuadraticRoots(double a, double b, double c, double roots[2], int multiplicities[2]);
// The same without normalisation or multiplicities.
int QuadraticRootsPlain(double a, double b, double c, double roots[2]);
// a*(1-t)^2 + 2*b*t*(1-t) + c*t^2 = 0; roots outside 0..1 are returned too.
int BernsteinQuadraticRoots(double a, double b, double c, double roots[2], int multiplicities[2]);
// Stationary parameters of (a*t^2 + b*t + c) / (d*t^2 + e*t + f).
int RationalQuadraticStationary(double a, double b, double c, double d, double e, double f, double roots[2],
                                int multiplicities[2]);
// The stationary parameter in 0..1 with the smallest quotient; 0 when none lies there.
int RationalQuadraticMinimum(double a, double b, double c, double d, double e, double f, double* t);
// Rows 0..n-1 of the binomial coefficients, row i at offset i*n; right of the diagonal unwritten.
void BinomialTable(int n, double* table);
int IntervalsOverlap(double a0, double a1, double b0, double b1);
double* CopyDoubles(const double* source, int n, double* destination);
void ZeroDoubles(double* array, int n);
void SwapDoubles(double* x, double* y, int n);
// Largest magnitude; 0.0 for n = 0 and 1.0 for no array.
double MaxAbs(const double* array, int n);
void MinMax(double a, double b, double* low, double* high);

} // namespace tarnex::curves
