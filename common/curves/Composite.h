#pragma once

#include "common/curves/ArcData.h"
#include "common/curves/Polyline.h"

#include <memory>
#include <vector>

// The data of a composite curve as one range: the first chain's segments come first, then
// those of each further chain in order, so that a composite of c vertices (counted over all
// chains) runs over 0..c-1. A parameter below 0 is taken as 0 and one past the end gives
// the end point.

namespace tarnex::curves {

std::unique_ptr<Polyline> CompositeNew(int count, int capacity);
std::unique_ptr<Polyline> CompositeCopy(const Polyline& composite);
std::unique_ptr<Polyline> CompositeFromPoints(const Point2* points, int n);
// The part u..v: the first chain's part, then the non-empty parts of the further chains.
std::unique_ptr<Polyline> CompositeSubRange(const Polyline& composite, double u, double v);

// One more than the total number of segments.
int CompositeVertexCount(const Polyline& composite);
int CompositeSegmentCount(const Polyline& composite);
// A copy of global segment i; 0 when there is none.
int CompositeSegmentAt(const Polyline& composite, int i, BulgeArc* out);
int CompositeSegmentEnds(const Polyline& composite, int i, Point2* start, Point2* end, double* bulge);
// End point first, then 0 for a straight segment; else radius, start angle, signed sweep, direction.
int CompositeSegmentGeometry(const Polyline& composite, int i, Point2* centre, Point2* end, double* radius,
                             double* startAngle, double* sweep, int* direction);

// Point and n derivatives at t; 0 for a negative t (the point at 0 is still written) and
// when the composite has no vertex.
int CompositeEvaluate(const Polyline& composite, double t, int n, Point2* out);
int CompositePointTangent(const Polyline& composite, double t, Point2* point, Point2* tangent);
double CompositeCurvatureAt(const Polyline& composite, double t);

double CompositeLength(const Polyline& composite, double u, double v);
// Box of the window u..v; 0 when no chain has a part of it.
int CompositeBox(const Polyline& composite, double u, double v, Box2* box);
int CompositeFindPoint(const Polyline& composite, double u, double v, const Point2& p, double tol, double* t,
                       double* distance);
int CompositeClosestPoint(const Polyline& composite, double u, double v, const Point2& p, double* t, Point2* nearest);
int CompositeAxisExtremes(const Polyline& composite, double u, double v, int axis, std::vector<CurveExtreme>* list);

int CompositeFirstPoint(const Polyline& composite, Point2* out);
int CompositeLastPoint(const Polyline& composite, Point2* out);
int CompositeIsClosed(const Polyline& composite);
// The last segment of the last further chain that has one, else of the first chain.
int CompositeLastSegmentData(const Polyline& composite, BulgeArc* out);
// The first chain when it has vertices, else the first further chain.
PolylineChain* CompositeFirstChain(Polyline* composite);
// The last further chain with vertices, else the first chain with vertices, else null.
PolylineChain* CompositeLastChain(Polyline* composite);
int CompositeSetStartPoint(Polyline* composite, const Point2& p);
Polyline* CompositeClose(Polyline* composite);

// The chain appends applied to the last chain; the composite, or null on failure.
Polyline* CompositeAppendPoint(Polyline* composite, const Point2& p, double bulge);
Polyline* CompositeAppendStraight(Polyline* composite, const Point2& p);
Polyline* CompositeAppendArc(Polyline* composite, const BulgeArc* arc);
Polyline* CompositeAppendArc3P(Polyline* composite, const Point2& middle, const Point2& end);
Polyline* CompositeAppendArcCentre(Polyline* composite, const Point2& centre, const Point2& end);
Polyline* CompositeAppendTangentArc(Polyline* composite, const Point2& end);
Polyline* CompositeAppendArcWithTangent(Polyline* composite, const Point2& end, const Point2& tangent);
Polyline* CompositeAppendTangentFoot(Polyline* composite, const Point2& p);
Polyline* CompositeAppendJoined(Polyline* composite, const Point2& p, const Point2& q, double bulge, double tol);
Polyline* CompositeRemoveLast(Polyline* composite);

} // namespace tarnex::curves
