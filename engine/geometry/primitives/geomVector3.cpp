/*
 * Provides the 3D vector operations: axis vectors, length, normalising, the linear part of a
 * matrix, and the angle between two vectors. The angle comes from the length of the cross product,
 * and the same call reports on which side the second vector lies. The functions share no state.
 */
#include "engine/geometry/primitives/geomVector3.h"

#include "engine/geometry/primitives/geomAngle.h"
#include "engine/geometry/primitives/geomTolerance.h"

#include <algorithm>
#include <cmath>

namespace zorafit {

void geomUnitX3(geomVector3& v) { v = {1.0, 0.0, 0.0}; }
void geomUnitY3(geomVector3& v) { v = {0.0, 1.0, 0.0}; }
void geomUnitZ3(geomVector3& v) { v = {0.0, 0.0, 1.0}; }

double geomVector3Length(const geomVector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

int geomVector3IsZero(const geomVector3& v) { return geomVector3Length(v) <= geomCoincidence ? 1 : 0; }

int geomVector3Normalize(const geomVector3& v, geomVector3& out)
{
    double length = geomVector3Length(v);
    out = {v.x / length, v.y / length, v.z / length};
    return 1;
}

int geomMatrix3Apply(const geomMatrix34& m, const geomVector3& v, geomVector3& out)
{
    const geomVector3 in = v;
    out = {m.m[0][0] * in.x + m.m[0][1] * in.y + m.m[0][2] * in.z,
           m.m[1][0] * in.x + m.m[1][1] * in.y + m.m[1][2] * in.z,
           m.m[2][0] * in.x + m.m[2][1] * in.y + m.m[2][2] * in.z};
    return 1;
}

void geomVector3Cross(const geomVector3& a, const geomVector3& b, double& length, int& flag)
{
    geomVector3 c{a.y * b.z - b.y * a.z, b.x * a.z - a.x * b.z, a.x * b.y - b.x * a.y};
    length = std::sqrt(std::pow(c.x, 2) + std::pow(c.y, 2) + std::pow(c.z, 2));
    // Only the z part decides the side: x then y gives z = 1 and flag 1, y then x gives z = -1 and
    // flag 0. Parallel vectors have z near 0 and also give 1. The slack applies to the unscaled
    // product, so it depends on the lengths of a and b.
    flag = c.z >= -geomRangeSlack ? 1 : 0;
}

double geomVector3Angle(const geomVector3& a, const geomVector3& b, int& flag)
{
    double length = 0.0;
    geomVector3Cross(a, b, length, flag);
    // Rounding can carry the sine of perpendicular vectors just past 1, where asin has no value.
    double sine = std::min(length / (geomVector3Length(a) * geomVector3Length(b)), 1.0);
    // The sine is the same for an angle and its supplement, so vectors 120 degrees apart give 60.
    return geomAsinDeg(sine);
}

} // namespace zorafit
