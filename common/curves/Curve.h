#pragma once

#include "common/curves/Box2.h"
#include "common/curves/Bulge.h"
#include "common/curves/LineSeg.h"
#include "common/curves/Vector2.h"

#include <memory>

// The 2D curve record: a kind, the kind's data (owned), the box of the range in use and
// the range itself. A line runs over 0..1, an arc over 0..1 and its complement over 1..2,
// a composite over 0..(vertex count - 1) across all of its chains.
//
// Functions take records and out-parameters and answer 1 for success and 0 for failure or
// a kind they do not serve.

namespace tarnex::curves {

struct Polyline;

enum CurveKind : int {
    CURVE_LINE = 0,
    CURVE_ARC = 1,
    CURVE_COMPOSITE = 2,
    CURVE_POINT = 6,
};

struct CurveParam {
    double t = 0.0;
    int piece = 0; // the integer part of t as each kind defines it
};

// A point with the directions in which a contour arrives (t = 0) and leaves (t = 1).
struct PointTangents {
    Point2 point;
    Point2 tangentIn;
    Point2 tangentOut;
};

struct Curve {
    int kind = CURVE_LINE;
    void* data = nullptr; // LineSeg, BulgeArc, Polyline or PointTangents by kind; owned
    Box2 box;
    CurveParam start;
    CurveParam end;
};

// Releases the data and returns the record to its pool; a null record is ignored.
int CurveRelease(Curve* curve);
// Releases only the data; the data pointer becomes null.
void CurveReleaseData(Curve* curve);

struct CurveDeleter {
    void operator()(Curve* curve) const { CurveRelease(curve); }
};
// A record owned by scope: constructors hand records out this way.
using CurvePtr = std::unique_ptr<Curve, CurveDeleter>;

// The kind's data, or null when the record is of another kind.
LineSeg* CurveLineData(const Curve* curve);
BulgeArc* CurveArcData(const Curve* curve);
Polyline* CurveCompositeData(const Curve* curve);
PointTangents* CurvePointData(const Curve* curve);

// Evaluation; out[0] is the point, out[k] the k-th derivative with respect to t.
int CurveEvaluate(const Curve* curve, double t, int n, Point2* out);
int CurvePointAt(const Curve* curve, double t, Point2* point);
// Either output may be null.
int CurvePointTangentAt(const Curve* curve, double t, Point2* point, Point2* tangent);
int CurveTangentAt(const Curve* curve, double t, Point2* tangent);
// 0..2*pi; 0.0 when the tangent is null or cannot be had.
double CurveTangentAngleAt(const Curve* curve, double t);
int CurveStartPoint(const Curve* curve, Point2* point);
int CurveEndPoint(const Curve* curve, Point2* point);
int CurveStartTangent(const Curve* curve, Point2* tangent);
int CurveEndTangent(const Curve* curve, Point2* tangent);
int CurveStartPointTangent(const Curve* curve, Point2* point, Point2* tangent);
int CurveEndPointTangent(const Curve* curve, Point2* point, Point2* tangent);
double CurveStartAngle(const Curve* curve);
double CurveEndAngle(const Curve* curve);
int CurveMidParam(const Curve* curve, CurveParam* out);
int CurveMidPoint(const Curve* curve, Point2* point);
// Sense -1 negates the tangent.
int CurveMidTangent(const Curve* curve, int sense, Point2* point, Point2* tangent);
// Point and n derivatives of the curve offset by d (positive to the right of travel).
int CurveOffsetEvaluate(const Curve* curve, double t, int n, double d, Point2* out);
int CurveOffsetPointAt(const Curve* curve, double t, double d, Point2* point);

// Steps of the offset evaluation, over derivative arrays c[0..n+1].
void SpeedDerivatives(const Point2* c, int n, double* s);
void UnitNormalDerivatives(const Point2* c, const double* s, int n, Point2* normal);
void OffsetDerivatives(const Point2* c, const Point2* normal, int n, double d, Point2* out);

// The point kind: the point for every t, tangentIn at 0 and tangentOut at 1; any other t
// has no tangent and answers 0 with the derivatives unwritten.
int PointTangentsEvaluate(const PointTangents& data, double t, int n, Point2* out);
int PointTangentsPointTangent(const PointTangents& data, double t, Point2* point, Point2* tangent);

// Parameter range; the setters recompute the box.
CurveParam* CurveNormalizeParam(const Curve* curve, CurveParam* param);
Curve* CurveSetStart(Curve* curve, const CurveParam& param);
Curve* CurveSetEnd(Curve* curve, const CurveParam& param);
Curve* CurveSetStartChecked(Curve* curve, const CurveParam& param);
Curve* CurveSetEndChecked(Curve* curve, const CurveParam& param);
Curve* CurveSetRange(Curve* curve, const CurveParam* start, const CurveParam* end);
Curve* CurveSetStartT(Curve* curve, double t);
Curve* CurveSetEndT(Curve* curve, double t);
Curve* CurveSetRangeT(Curve* curve, double t0, double t1);
int CurveCompareParam(const Curve* curve, double t);
int CurveParamInside(const Curve* curve, double t);
// Lines and arcs turn round in place; composite and point records are returned unchanged.
Curve* CurveReverse(Curve* curve);

} // namespace tarnex::curves
