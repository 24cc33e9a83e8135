#pragma once

// The kernel's 2D vector and its operations. Points stay plain pairs (Dpoint2); a vector becomes
// a point only through the conversions below.

#include "engine/geometry/primitives/profileEntity.h"

namespace zorafit {

class Dvector2 {
public:
    // Every local vector of the kernel starts as (1, 1) and is then overwritten.
    Dvector2() = default;
    Dvector2(double xValue, double yValue) : x(xValue), y(yValue) {}
    Dvector2(const Dvector2&) = default;
    Dvector2& operator=(const Dvector2&) = default;

    double x = 1.0;
    double y = 1.0;
};

struct geomBox {
    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
};

Dpoint2& geomPoint2Clear(Dpoint2& p);
Dpoint2& geomPoint2Copy(Dpoint2& p, const Dpoint2& from);

// Outputs may be the same object as an input.
void geomVectorFromPoints(const Dpoint2& p, const Dpoint2& q, Dvector2& out); // q - p
void geomPointPlusVector(const Dpoint2& p, const Dvector2& v, Dpoint2& out);
void geomPointDifference(const Dpoint2& p, const Dpoint2& q, Dpoint2& out); // p - q
void geomPointSum(const Dpoint2& p, const Dpoint2& q, Dpoint2& out);
void geomVectorSubtract(const Dvector2& a, const Dvector2& b, Dvector2& out);
void geomVectorScale(double k, const Dvector2& v, Dvector2& out);
void geomVectorNegate(const Dvector2& v, Dvector2& out);
double geomVectorLength(const Dvector2& v);
// No guard against a zero vector: the kernel's callers never pass one.
Dvector2& geomVectorNormalize(const Dvector2& v, Dvector2& out);
void geomVectorDot(const Dvector2& a, const Dvector2& b, double& d);
double geomVectorCross(const Dvector2& a, const Dvector2& b);
void geomVectorPerpendicular(const Dvector2& v, Dvector2& out);   // turned +90 degrees
void geomVectorPerpendicularCw(const Dvector2& v, Dvector2& out); // turned -90 degrees
void geomVectorFromPolarDeg(double length, double angle, Dvector2& out);
void geomVectorFromPolar(double length, double angleRad, Dvector2& out);
void geomVectorFromAngle(double angle, Dvector2& out);
void geomVectorFromAngleRad(double angleRad, Dvector2& out);
double geomVectorAngle(const Dvector2& v);    // [0, 360) by the kernel's direction rule
double geomVectorAngleRad(const Dvector2& v); // [0, 2 pi), no zero-length rule
int geomVectorIsZero(const Dvector2& v);
int geomVectorIsUnit(const Dvector2& v);
double geomBoxArea(const geomBox& box);
double geomBoxPerimeter(const geomBox& box);

// Direction tests on the unit vectors of two non-zero vectors.
int geomVectorsSameDirection(const Dvector2& a, const Dvector2& b);
int geomVectorsOpposite(const Dvector2& a, const Dvector2& b);
int geomVectorsPointSameWay(const Dvector2& a, const Dvector2& b);
int geomVectorsPointApart(const Dvector2& a, const Dvector2& b);
int geomVectorsPerpendicular(const Dvector2& a, const Dvector2& b);

// Angle between two vectors in [0, 180], the cosine snapped to 0, 1 and -1.
double geomAngleBetweenVectors(const Dvector2& a, const Dvector2& b);
double geomAngleBetweenVectorsRaw(const Dvector2& a, const Dvector2& b); // radians, no snapping
// Counter-clockwise angle from a to b in degrees, and in radians.
double geomVectorTurnAngle(const Dvector2& a, const Dvector2& b);
double geomVectorTurnAngleRad(const Dvector2& a, const Dvector2& b);

} // namespace zorafit
