#pragma once

// Feet of perpendiculars, nearest points of entities and point distances.

#include "engine/geometry/primitives/geomAngle.h"
#include "engine/geometry/primitives/profileEntity.h"

namespace zorafit {

// The foot of the perpendicular from p onto the line through q at the angle; q itself when p
// coincides with q. Returns 1.
int geomFootOnLineAtAngle(const Dpoint2& p, const Dpoint2& q, double angle, Dpoint2& out);
// The same with the angle's direction already taken.
int geomFootOnLineAlong(const Dpoint2& p, const Dpoint2& q, const geomDirection& u, Dpoint2& out);
int geomFootOnLine(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b, Dpoint2& out);
// The foot when it lies on the segment (1), else 0 with out unchanged.
int geomFootOnSegment(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b, Dpoint2& out);
// The foot when it lies on the segment, else the end nearer to the foot (a tie gives b).
void geomSegmentNearestPoint(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b, Dpoint2& out);
// Where along a-b the point nearest p lies, in [0, 1]; 0 for a degenerate segment.
double geomSegmentParamOfNearest(const Dpoint2& a, const Dpoint2& b, const Dpoint2& p);
// distance(a, p) / distance(a, b), negative when p lies behind a.
double geomPointRatioOnLine(const Dpoint2& a, const Dpoint2& b, const Dpoint2& p);
double geomDistanceToLineAtAngle(const Dpoint2& p, const Dpoint2& q, double angle);
double geomDistanceToLineAlong(const Dpoint2& p, const Dpoint2& q, const geomDirection& u);
double geomDistanceToLine(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b);

// The point of the circle in the direction of p (angle 0 when p is the centre).
void geomCirclePointTowards(const Dpoint2& p, const Dpoint2& c, double r, Dpoint2& out);
// The radial point when it lies on the arc, else the nearer end (a tie gives the end point).
void geomArcNearestPoint(const Dpoint2& p, const Dpoint2& c, double r, double start, double sweep, Dpoint2& out);
// By kind, with the unbounded byte taking a line as its line and an arc as its circle; another
// kind leaves out unchanged.
void geomEntityNearestPoint(const Dpoint2& p, const profileEntity& e, Dpoint2& out);
double geomPointEntityDistance(const profileEntity& e, const Dpoint2& p);
// Marks e1 unbounded (it stays so) and measures from it to e2's first point; returns 1.
int geomEntityCarrierDistance(profileEntity& e1, const profileEntity& e2, double& d);
// The signed sweep from the arc's start to the arc point nearest p.
double geomArcSweepToPoint(const Dpoint2& c, double r, double start, double sweep, const Dpoint2& p);

} // namespace zorafit
