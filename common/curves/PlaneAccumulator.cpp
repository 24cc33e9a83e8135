/*
 * Decides point by point whether the input spans one plane, with count as a state that never goes
 * back.
 */
#include "common/curves/PlaneAccumulator.h"

#include "common/curves/CurveTolerance.h"

#include <cmath>

namespace tarnex::curves {

void PlaneAccumulate(PlaneAccumulator* acc, const Point3& p)
{
    const double tol = DistanceTolerance();
    switch (acc->count) {
    case 0:
        acc->first = p;
        acc->count = 1;
        return;
    case 1:
        // A repeat of the first point within tolerance on each axis is dropped, since it gives no
        // direction.
        if (std::fabs(p.x - acc->first.x) > tol || std::fabs(p.y - acc->first.y) > tol ||
            std::fabs(p.z - acc->first.z) > tol) {
            acc->second = p;
            acc->count = 2;
        }
        return;
    case 2: {
        Point3 n;
        if (!Vector3CrossUnit(Point3Subtract(acc->second, acc->first), Point3Subtract(p, acc->first), &n))
            return; // collinear so far
        double d = Vector3Dot(n, acc->first);
        // Negating both keeps the same plane: normal (0, 0, 1) with offset -5 becomes (0, 0, -1)
        // with 5.
        if (d < 0) {
            n = Vector3Negate(n);
            d = -d;
        }
        acc->normal = n;
        acc->offset = d;
        acc->count = 3;
        return;
    }
    default:
        // The plane stays fixed by the first three usable points.
        if (std::fabs(Vector3Dot(acc->normal, p) - acc->offset) > tol)
            ++acc->count;
        return;
    }
}

int PlaneAccumulatorResult(const PlaneAccumulator& acc)
{
    if (acc.count < 3)
        return 1;
    return acc.count == 3 ? 0 : 2;
}

} // namespace tarnex::curves
