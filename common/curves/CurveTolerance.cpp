/*
 * Stores the two tolerances that the inline getters read, and offers setters and zero tests that
 * include the tolerance itself.
 */
#include "common/curves/CurveTolerance.h"

#include <cmath>

namespace tarnex::curves {

namespace detail {
double distanceTolerance = kDefaultDistanceTolerance;
double paramTolerance = kDefaultParamTolerance;
} // namespace detail

void SetParamTolerance(double x)
{
    // This needs the old parameter tolerance, so it must come first: going from 1e-12 to 1e-9
    // moves the distance tolerance from 1e-11 to 1e-8.
    detail::distanceTolerance = x / detail::paramTolerance * detail::distanceTolerance;
    detail::paramTolerance = x;
}

void SetDistanceToleranceFactor(double f) { detail::distanceTolerance = f * detail::paramTolerance; }

double GetParamTolerance() { return detail::paramTolerance; }

double ModelScale() { return detail::distanceTolerance / detail::paramTolerance; }

int IsZeroDistance(double x) { return std::fabs(x) <= DistanceTolerance() ? 1 : 0; }

int IsZeroParam(double x) { return std::fabs(x) <= ParamTolerance() ? 1 : 0; }

} // namespace tarnex::curves
