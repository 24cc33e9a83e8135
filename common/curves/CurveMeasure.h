#pragma once

#include "common/curves/Curve.h"

// Measures and queries of curve records, computed within the record's range.

namespace tarnex::curves {

// Length of the range; 0.0 for kinds without one.
double CurveLength(const Curve* curve);
// n points at equal parameter steps from start to end (null: the record's own), with the
// tangents at both ends; 0 for n <= 1 or at the first point that cannot be had.
int CurveSamplePoints(const Curve* curve, const CurveParam* start, const CurveParam* end, int n, Point2* points,
                      Point2* startTangent, Point2* endTangent);

// Arc records only. Outputs may be null in ArcCurveGeometry; it answers 1 when every
// requested value was obtained.
int ArcCurveGeometry(const Curve* curve, Point2* centre, double* radius, double* startAngle, double* sweep,
                     int* direction);
int ArcCurveCenter(const Curve* curve, Point2* centre);
// 0.0 for a degenerate arc, -1 for a straight one.
int ArcCurveRadius(const Curve* curve, double* radius);
// +1 counter-clockwise, -1 clockwise, 0 degenerate.
int ArcCurveDirection(const Curve* curve, int* direction);
// Polar angle about the centre of the point at the start parameter.
int ArcCurveStartAngle(const Curve* curve, double* angle);
// Unsigned angle swept over the range.
int ArcCurveSweep(const Curve* curve, double* sweep);
int ArcCurveAngleAtParam(const Curve* curve, double t, double* angle);
int ArcCurveParamAtAngle(const Curve* curve, double angle, CurveParam* param);

// The range as one bulge segment; 0 for a degenerate arc, a whole circle and other kinds.
int CurveBulgeSegment(const Curve* curve, Point2* start, Point2* end, double* bulge);
// 1 when the point lies on the range within tol, with its parameter and distance.
int CurveFindPoint(const Curve* curve, const Point2& p, double tol, CurveParam* param, double* distance);

// Composite records only.
int CompositeCurveVertexCount(const Curve* curve);
// 1 for a valid index, with the segment's own answer in result.
int CompositeCurveSegmentGeometry(const Curve* curve, int i, int* result, Point2* centre, Point2* end, double* radius,
                                  double* startAngle, double* sweep, int* direction);
int CompositeCurveSegmentEnds(const Curve* curve, int i, Point2* start, Point2* end, double* bulge);
// Replaces the data by its part t0..t1 (null: the range's own ends) and resets the range.
int CompositeCurveTrim(Curve* curve, const double* t0, const double* t1);

} // namespace tarnex::curves
