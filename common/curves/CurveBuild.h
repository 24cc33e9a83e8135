#pragma once

#include "common/curves/Curve.h"

#include <memory>

// Constructors of 2D curve records. Each answers a new record owned by the caller, or null
// when memory fails or the data cannot be made. "dir" is +1 for counter-clockwise,
// anything else clockwise.

namespace tarnex::curves {

// A line record with no data, and the same as an arc record.
CurvePtr CurveNew();
CurvePtr CurveNewArc();

CurvePtr CurveMakeLine(const Point2& p0, const Point2& p1);
CurvePtr CurveMakeLineVector(const Point2& p, const Point2& v);
// From p in the direction of the angle, ModelScale long.
CurvePtr CurveMakeLineAngle(const Point2& p, double angle);
CurvePtr CurveMakeArc3P(const Point2& p0, const Point2& pm, const Point2& p1);
// Coincident start and end make the full circle through the start.
CurvePtr CurveMakeArcCenter(const Point2& centre, const Point2& start, const Point2& end, int dir);
// A sweep of 2*pi or more makes a full circle.
CurvePtr CurveMakeArcCenterAngles(const Point2& centre, double radius, double startAngle, double sweep, int dir);
CurvePtr CurveMakeArcBulge(const Point2& p0, const Point2& p1, double bulge);
CurvePtr CurveMakeArcStartTangent(const Point2& p0, const Point2& tangent, const Point2& p1);
CurvePtr CurveMakeArcEndTangent(const Point2& p0, const Point2& p1, const Point2& tangent);
CurvePtr CurveMakeArcTwoTangents(const Point2& p0, const Point2& p1, const Point2& t0, const Point2& t1);
CurvePtr CurveMakeCornerArc(const Point2& corner, double d, const Point2& incoming, const Point2& outgoing);
CurvePtr CurveMakeOffsetJoinArc(const Point2& a, const Point2& b, const Point2& ta, const Point2& tb, double d);
// Full circles over 0..2; a zero radius makes a degenerate circle that evaluates to the centre.
CurvePtr CurveMakeCircle(const Point2& centre, double radius);
// The data and the end of range of CurveMakeCircle's record, for a caller that keeps the record
// itself rather than taking one from the heap.
void CurveCircleData(const Point2& centre, double radius, BulgeArc* out);
CurveParam CurveArcEnd(double end);
CurvePtr CurveMakeCircleCenterPoint(const Point2& centre, const Point2& p);
CurvePtr CurveMakeCircleDir(const Point2& centre, const Point2& p, int dir);
// The rest of the circle of an arc record; null for other kinds and straight arcs.
CurvePtr CurveMakeComplement(const Curve* arc);
CurvePtr CurveMakePointTangents(const Point2& p, const Point2& tangentIn, const Point2& tangentOut);
// A composite record over the whole of the data; null for no data.
CurvePtr CurveMakeComposite(std::unique_ptr<Polyline> data);

} // namespace tarnex::curves
