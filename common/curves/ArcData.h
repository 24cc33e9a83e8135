#pragma once

#include "common/curves/Box2.h"
#include "common/curves/Bulge.h"

#include <vector>

// Operations on one bulge arc: the parameter of a point, extreme points and boxes, offsets,
// directions and curvature, lengths and sweeps of parameter windows, point searches.
// Windows u..v run over 0..2, the complement taking 1..2, unless a function says 0..1.

namespace tarnex::curves {

// A point of a range where x or y is extreme.
struct CurveExtreme {
    double t = 0.0;
    int piece = 0; // arcs: 1 on the complement; composites: the global segment index
    double coordinate = 0.0;
    int side = 1; // +1 maximum, -1 minimum (composites always report +1)
};

// Parameter (and arc point) of P's radial projection; 1 when it lies in 0..1.
int BulgeArcParamOfPoint(const BulgeArc& arc, const Point2& p, double* t, Point2* projected);
// Parameters in 0..1 where x (axis 0) or y (axis 1) is extreme.
int BulgeArcExtremeParams(const BulgeArc& arc, int axis, double out[2]);
// Box of the arc data between t0 and t1 (both in 0..1).
void BulgeArcDataBox(const BulgeArc& arc, double t0, double t1, Box2* box);
void BulgeArcDataBoxAdd(const BulgeArc& arc, double t0, double t1, Box2* box);
// Same bulge, ends moved by x to the right of travel; 0 when the chord would not stay positive.
int BulgeArcOffset(const BulgeArc& arc, double x, BulgeArc* out);
// Ends moved radially so that the radius becomes |x| (x taken against the turning sense).
int BulgeArcRadiusOffset(const BulgeArc& arc, double x, BulgeArc* out);
int BulgeArcInfo(const BulgeArc& arc, Point2* centre, Point2* end, double* radius, double* startAngle, double* sweep,
                 int* direction);
double BulgeArcHeight(const BulgeArc& arc);
void BulgeArcBulgeVector(const BulgeArc& arc, Point2* out);
void BulgeArcGet(const BulgeArc& arc, Point2* start, Point2* end, double* bulge);
double BulgeArcBulge(const BulgeArc& arc);
// Tangent directions at p0 and p1, each of the chord's length.
void BulgeArcStartDirection(const BulgeArc& arc, Point2* out);
void BulgeArcEndDirection(const BulgeArc& arc, Point2* out);
// Signed 1 / radius; 0.0 for a chord shorter than DistanceTolerance.
double BulgeArcChordCurvature(const BulgeArc& arc);
void BulgeArcHalves(const BulgeArc& arc, BulgeArc* first, BulgeArc* second);
int BulgeArcSubEnds(const BulgeArc& arc, double u, double v, Point2* pu, Point2* pv, double* bulge);
int BulgeArcExtend(const BulgeArc& arc, double u, double v, BulgeArc* out);
// Centre of the circle through P and Q with tangent T at P; 0 when none exists.
int CircleCentreFromTangent(const Point2& p, const Point2& tangent, const Point2& q, Point2* centre);
void BulgeArcFlipBulge(BulgeArc* arc);

// Unsigned angle swept from the start to the point at t, and its inverse, on 0..2.
double BulgeArcAngleAtParam(const BulgeArc& arc, double t);
double BulgeArcParamAtAngle(const BulgeArc& arc, double phi);
double BulgeArcSweepBetween(const BulgeArc& arc, double u, double v);
double BulgeArcLengthBetween(const BulgeArc& arc, double u, double v);
// Radial projection on the arc data within tol (|dx| + |dy|), with the Euclidean distance.
int BulgeArcLocatePoint(const BulgeArc& arc, const Point2& p, double tol, double* t, double* distance);
int BulgeArcFindPoint(const BulgeArc& arc, double u, double v, const Point2& p, double tol, double* t,
                      double* distance);
// The radial projection of P inside the window u..v; the centre answers the middle of the window.
int BulgeArcClosestPoint(const BulgeArc& arc, double u, double v, const Point2& p, double* t, Point2* nearest);
int BulgeArcCurvature(const BulgeArc& arc, double* k);
// Appends the extreme points of the window along the axis; answers how many, -1 when memory fails.
int BulgeArcAxisExtremes(const BulgeArc& arc, double u, double v, int axis, std::vector<CurveExtreme>* list);

} // namespace tarnex::curves
