#pragma once

// 3D vectors and the 3 x 4 transform matrix, used to take a placement transform apart.

namespace zorafit {

struct geomVector3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// Three rows of four: the linear 3 x 3 part and the translation column m[i][3].
struct geomMatrix34 {
    double m[3][4] = {};
};

void geomUnitX3(geomVector3& v);
void geomUnitY3(geomVector3& v);
void geomUnitZ3(geomVector3& v);
double geomVector3Length(const geomVector3& v);
int geomVector3IsZero(const geomVector3& v);
// Outputs may be the same object as the input. A zero vector is outside the domain.
int geomVector3Normalize(const geomVector3& v, geomVector3& out);
// The linear part applied; the translation column is not added.
int geomMatrix3Apply(const geomMatrix34& m, const geomVector3& v, geomVector3& out);
// The length of a x b, and flag 1 when b lies counter-clockwise of a seen from +z (within 1e-4).
void geomVector3Cross(const geomVector3& a, const geomVector3& b, double& length, int& flag);
// The angle between the lines of a and b, 0 to 90 degrees.
double geomVector3Angle(const geomVector3& a, const geomVector3& b, int& flag);

} // namespace zorafit
