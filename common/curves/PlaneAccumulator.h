#pragma once

#include "common/curves/Vector3.h"

// The search for a common plane of points fed one at a time: state 0 no point, 1 one point,
// 2 two distinct points, 3 a plane through three points that are not collinear (normal and
// offset written, offset never negative), 4 and more a point found off that plane.
namespace tarnex::curves {

struct PlaneAccumulator {
    int count = 0;
    Point3 first;
    Point3 second;
    Point3 normal;
    double offset = 0.0;
};

void PlaneAccumulate(PlaneAccumulator* acc, const Point3& p);
// 1 for fewer than three points that span a plane, 0 for one plane, 2 for points off it.
int PlaneAccumulatorResult(const PlaneAccumulator& acc);

} // namespace tarnex::curves
