#pragma once

// The kernel's two process-wide tolerances. Their defaults are absolute values tuned for
// drawings in inches: 1e-11 for coordinates, coincident points, radii and box margins, and
// 1e-12 for parameters, bulges, null vectors, denominators and range tests. Their ratio
// (10) is also the size the kernel gives made-up geometry (`ModelScale`). Nothing in the
// program changes them; the setters exist for the kernel's own tests.

namespace tarnex::curves {

namespace detail {
extern double distanceTolerance;
extern double paramTolerance;
} // namespace detail

// Default of DistanceTolerance: coordinates and distances in inches.
inline constexpr double kDefaultDistanceTolerance = 1e-11;
// Default of ParamTolerance: parameters, bulges and zero tests.
inline constexpr double kDefaultParamTolerance = 1e-12;
// The Bernstein quadratic solver works with ten times the parameter tolerance, so that
// coefficients normalised to sum 1 still count as zero after a few roundings.
inline constexpr double kBernsteinToleranceFactor = 10.0;

inline double DistanceTolerance() { return detail::distanceTolerance; }
inline double ParamTolerance() { return detail::paramTolerance; }

// Keeps the ratio of the two tolerances while setting the parameter tolerance to x.
void SetParamTolerance(double x);
// Sets the distance tolerance to f times the parameter tolerance.
void SetDistanceToleranceFactor(double f);
double GetParamTolerance();
// DistanceTolerance / ParamTolerance: the size of made-up geometry (10 by default).
double ModelScale();
int IsZeroDistance(double x);
int IsZeroParam(double x);

} // namespace tarnex::curves
