/*
 * Builds, applies and takes apart transforms whose fourth column is the translation, and copies a
 * point only when its length counts.
 */
#include "engine/modules/exact/geomTransform.h"

#include <cmath>

#include "engine/geometry/primitives/geomAngle.h"
#include "engine/geometry/primitives/geomTolerance.h"

namespace zorafit {

void geomTransformFromRotation(double tx, double ty, double tz, double angle, double a, double b, double c,
                               geomTransform& out)
{
    const double r = geomDegToRad(angle);
    // Reset first, since m[2][0] and m[2][1] aren't assigned below.
    out = geomTransform{};
    out.m[0][0] = std::cos(r);
    out.m[0][1] = -std::sin(r);
    // With a, b and c as 0, 0 and 1 this is a plain rotation: at 90 degrees and tx = 5 the point
    // (1, 0, 0) lands at x = 5 and y = 1 + ty.
    out.m[0][2] = a;
    out.m[0][3] = tx;
    out.m[1][0] = std::sin(r);
    out.m[1][1] = std::cos(r);
    out.m[1][2] = b;
    out.m[1][3] = ty;
    out.m[2][2] = c;
    out.m[2][3] = tz;
}

void geomTransformApply(const geomTransform& t, const geomVector3& p, geomVector3& out)
{
    // The copy lets out be the same object as p; otherwise the new x would enter the y and z rows.
    const geomVector3 in = p;
    out.x = t.m[0][0] * in.x + t.m[0][1] * in.y + t.m[0][2] * in.z + t.m[0][3];
    out.y = t.m[1][0] * in.x + t.m[1][1] * in.y + t.m[1][2] * in.z + t.m[1][3];
    out.z = t.m[2][0] * in.x + t.m[2][1] * in.y + t.m[2][2] * in.z + t.m[2][3];
}

void geomTransformCopy(const geomTransform& source, geomTransform& target) { target = source; }

void geomTransformDecompose(const geomTransform& t, geomVector3& translation, double angles[2], double scales[3])
{
    translation = {t.m[0][3], t.m[1][3], t.m[2][3]};
    geomVector3 axes[3];
    geomUnitX3(axes[0]);
    geomUnitY3(axes[1]);
    geomUnitZ3(axes[2]);
    geomVector3 images[3];
    for (int k = 0; k < 3; ++k) {
        geomMatrix3Apply(t, axes[k], images[k]);
        scales[k] = geomVector3Length(images[k]);
    }
    const geomVector3& x = images[0];
    // The scales are already filled at this point; only the angles have no direction to be read
    // from.
    if (geomVector3IsZero(x)) {
        angles[0] = 0.0;
        angles[1] = 0.0;
        return;
    }
    angles[0] = geomAtan2Deg(x.y, x.x);
    angles[1] = geomAtan2Deg(x.z, std::hypot(x.x, x.y));
}

int pointCopyIfNonZero(const Dpoint2& point, double length, Dpoint2& outPoint, double& outLength)
{
    // Below the limit, negative lengths included, both outputs keep their old values.
    if (length < geomRangeSlack) return 0;
    outPoint = point;
    outLength = length;
    return 1;
}

} // namespace zorafit
