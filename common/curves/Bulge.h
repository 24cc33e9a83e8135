#pragma once

#include "common/curves/Vector2.h"

// Bulge-arc data and the arithmetic of the bulge form: b = tan(sweep / 4), positive
// counter-clockwise. An arc on 0..1 is a rational quadratic Bezier curve; its complement
// (the rest of the circle, bulge 1/b) continues it on 1..2.

namespace tarnex::curves {

// The five doubles share their layout with a polyline segment (vertex, bulge, next vertex).
struct BulgeArc {
    double x0 = 0.0;
    double y0 = 0.0;
    double bulge = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    int degenerate = 0; // 1 when the arc stands for a single point, its centre
};

inline Point2 BulgeArcStart(const BulgeArc& a) { return {a.x0, a.y0}; }
inline Point2 BulgeArcEnd(const BulgeArc& a) { return {a.x1, a.y1}; }
inline BulgeArc BulgeArcMake(const Point2& p0, double bulge, const Point2& p1, int degenerate = 0)
{
    return {p0.x, p0.y, bulge, p1.x, p1.y, degenerate};
}

// |4 b| <= ParamTolerance: the arc is its chord.
int BulgeIsStraight(double b);
int BulgeArcIsStraight(const BulgeArc& arc);

// Scalar bulge arithmetic.
double BulgeSweep(double b);
// Swept angle (0..2*pi) from the start to the point at parameter t.
double BulgeAngleAtParam(double t, double b);
// Parameter at which the swept angle phi is reached.
double BulgeParamAtAngle(double phi, double b);
// Bulge of the part between parameters u and v.
double BulgeSubArc(double b, double u, double v);
// Parent parameter of the point at fraction f of the part u..v.
double BulgeSubParam(double b, double u, double v, double f);
double BulgeHalf(double b);

// Derived quantities of one arc.
int BulgeArcCenter(const BulgeArc& arc, Point2* centre);
// -1 for a straight arc.
double BulgeArcRadius(const BulgeArc& arc);
int BulgeArcDirection(const BulgeArc& arc);
int BulgeArcIsDegenerate(const BulgeArc& arc);
double BulgeArcLength(const BulgeArc& arc);
// The rest of the circle, p1 back to p0; 0 for a straight arc.
int BulgeArcComplement(const BulgeArc& arc, BulgeArc* out);
void BulgeArcReverse(const BulgeArc& arc, BulgeArc* out);
void BulgeArcSubArc(const BulgeArc& arc, double u, double v, BulgeArc* out);

// Point (and first derivative when asked) on the arc data at t in 0..1.
void BulgeArcPointDeriv(const BulgeArc& arc, double t, Point2* point, Point2* deriv);
// Point and n derivatives on the arc data at t; 0 when a rational weight vanishes.
int BulgeArcDerivatives(const BulgeArc& arc, double t, int n, Point2* out);
// Homogeneous numerator (x, y) and weight of a rational quadratic with control points
// (x_i, y_i, w_i) and their derivatives 0..n at t.
void HomogeneousQuadraticEval(const double control[3][3], double t, int n, Point2* numerator, double* weight);
// Derivatives 0..n of numerator / weight by the quotient rule; 0 when |weight| <= ParamTolerance.
int RationalDerivatives(const Point2* numerator, const double* weight, int n, Point2* out);

// Point and n derivatives at t on 0..2 (clamped), the complement taking 1..2; a degenerate
// arc gives its centre and zero derivatives. 0 when a straight arc is asked beyond 1.
int BulgeArcEvaluate(const BulgeArc& arc, double t, int n, Point2* out);
// Point and tangent at t on 0..2 (either may be null); a degenerate arc answers its centre
// with the tangent of the circle it holds.
int BulgeArcPointTangent(const BulgeArc& arc, double t, Point2* point, Point2* tangent);

} // namespace tarnex::curves
