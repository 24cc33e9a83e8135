#pragma once

// The affine transform record of the profile copies and the cut sequencing, and a guarded point
// copy. geomMatrix34 holds three rows of four: the coefficients applied to x, y and z, then the
// translation of the output coordinate.

#include "engine/geometry/primitives/geomVector3.h"
#include "engine/geometry/primitives/profileEntity.h"

namespace zorafit {

using geomTransform = geomMatrix34;

// A rotation by angle degrees about z with the translation (tx, ty, tz); a, b and c fill the third
// column of the three rows.
void geomTransformFromRotation(double tx, double ty, double tz, double angle, double a, double b, double c,
                               geomTransform& out);
void geomTransformApply(const geomTransform& t, const geomVector3& point, geomVector3& out);
void geomTransformCopy(const geomTransform& source, geomTransform& target);
// The translation, the azimuth and elevation of the image of the x axis (degrees; 0 for a zero
// image) and the lengths of the images of the three unit axes.
void geomTransformDecompose(const geomTransform& t, geomVector3& translation, double angles[2], double scales[3]);
// Copies point and length when the length is at least 1e-4; 1 when copied.
int pointCopyIfNonZero(const Dpoint2& point, double length, Dpoint2& outPoint, double& outLength);

} // namespace zorafit
