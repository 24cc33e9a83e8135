#pragma once

// Points: coincidence, distances, directions, points on circles and entities, and the equality
// of segments, circles and arcs.

#include "engine/geometry/primitives/geomTolerance.h"
#include "engine/geometry/primitives/profileEntity.h"

#include <cmath>

namespace zorafit {

// These two are inline: every kernel test and most contour loops take them, millions of times
// an operation.
inline double geomDistance(const Dpoint2& p, const Dpoint2& q)
{
    double dx = q.x - p.x;
    double dy = q.y - p.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Coincidence: both coordinate differences below 1e-6 and at most 1e-6 apart. Every "same point"
// of the kernel means this test.
inline int geomPointsEqual(const Dpoint2& p, const Dpoint2& q)
{
    double dx = std::fabs(q.x - p.x);
    double dy = std::fabs(q.y - p.y);
    if (!(dx < geomCoincidence && dy < geomCoincidence)) return 0;
    if (dx < geomFastAccept && dy < geomFastAccept) return 1;
    return geomDistance(p, q) <= geomCoincidence ? 1 : 0;
}
int geomSamePointAndValue(const Dpoint2& p, double a, const Dpoint2& q, double b);
int geomDistanceEquals(const Dpoint2& p, double d, const Dpoint2& q);
int geomWithinDistance(const Dpoint2& p, const Dpoint2& q, double d);
int geomBeyondDistance(const Dpoint2& p, const Dpoint2& q, double d);
void geomMidPoint(const Dpoint2& p, const Dpoint2& q, Dpoint2& out);
// 0 with p1 when it is strictly nearer to ref, else 1 with p2 (a tie goes to p2); out and
// outDistance may be null.
int geomNearerPoint(const Dpoint2& ref, const Dpoint2& p1, const Dpoint2& p2, Dpoint2* out, double* outDistance);
int geomPointsCollinear(const Dpoint2& p, const Dpoint2& q, const Dpoint2& r);
// The direction angle of the vector from p to q.
double geomLineAngle(const Dpoint2& p, const Dpoint2& q);

void geomPointOnCircle(const Dpoint2& c, double r, double a, Dpoint2& out);
void geomArcEndPoint(const Dpoint2& c, double r, double start, double sweep, Dpoint2& out);
// A line's or an arc's start or end point; a circle or another kind leaves out unchanged. Both return 1.
int geomEntityStartPoint(const profileEntity& e, Dpoint2& out);
int geomEntityEndPoint(const profileEntity& e, Dpoint2& out);
// The same as values; a circle gives the origin.
inline Dpoint2 geomEntityStart(const profileEntity& e)
{
    Dpoint2 p;
    geomEntityStartPoint(e, p);
    return p;
}
inline Dpoint2 geomEntityEnd(const profileEntity& e)
{
    Dpoint2 p;
    geomEntityEndPoint(e, p);
    return p;
}
// (cx + r, cy), (cx, cy + r), (cx - r, cy), (cx, cy - r).
void geomCircleAxisPoints(const Dpoint2& c, double r, Dpoint2 out[4]);

int geomSegmentsEqual(const Dpoint2& a1, const Dpoint2& a2, const Dpoint2& b1, const Dpoint2& b2);
int geomCirclesEqual(const Dpoint2& c1, double r1, const Dpoint2& c2, double r2);
// Arcs by value, each first turned to a positive sweep; a start of 370 is not reduced.
int geomArcsEqual(Dpoint2 c1, double r1, double s1, double w1, Dpoint2 c2, double r2, double s2, double w2);
int geomLineEntitiesParallel(const profileEntity& e1, const profileEntity& e2);

} // namespace zorafit
