#pragma once

// The shortest distance between two profile entities with a code that says how they meet:
// geomDistanceApart (the distance was measured), geomDistanceTouch (one common point that is an
// end point or the tangent point of two circles), geomDistanceCross (they cross, or touch away
// from an end), 0 for an unrecognised kind (the distance is not written). The keeping form also
// keeps the two points of the smallest distance found since the last segDistanceReset.

#include "engine/geometry/primitives/profileEntity.h"

namespace zorafit {

inline constexpr int geomDistanceApart = 1;
inline constexpr int geomDistanceTouch = 2;
inline constexpr int geomDistanceCross = 3;

// Running values of the distance routines, one record per engine.
struct geomDistanceValues {
    // The contact direction left by the last point-segment distance, in degrees, not wrapped;
    // -1000 until the first one.
    double lastContactDirection = -1000.0;
    // The pair kept by the keeping form and the smallest distance it has seen.
    Dpoint2 keptFirst;
    Dpoint2 keptSecond;
    double runningMin = 10000.0;
};
// The current engine's record.
geomDistanceValues& geomDistanceState();

void segDistanceReset();
int offLastCornerAngle(double& out);

int geomEntityDistance(const profileEntity& e1, const profileEntity& e2, double& d);
int geomSegmentEntityDistance(const Dpoint2& p1, const Dpoint2& p2, const profileEntity& e, double& d);
int geomCircleEntityDistance(const Dpoint2& c, double r, const profileEntity& e, double& d);
int geomArcEntityDistance(const Dpoint2& c, double r, double start, double sweep, const profileEntity& e, double& d);
int geomSegmentSegmentDistance(const Dpoint2& p1, const Dpoint2& p2, const Dpoint2& q1, const Dpoint2& q2, double& d);
int geomSegmentCircleDistance(const Dpoint2& p1, const Dpoint2& p2, const Dpoint2& c, double r, double& d);
int geomSegmentArcDistance(const Dpoint2& p1, const Dpoint2& p2, const Dpoint2& c, double r, double start, double sweep,
                           double& d);
int geomCircleCircleDistance(const Dpoint2& c1, double r1, const Dpoint2& c2, double r2, double& d);
int geomCircleArcDistance(const Dpoint2& c, double r, const Dpoint2& ca, double ra, double start, double sweep,
                          double& d);
int geomArcArcDistance(const Dpoint2& c1, double r1, double s1, double w1, const Dpoint2& c2, double r2, double s2,
                       double w2, double& d);
// Sets the contact direction.
double geomPointSegmentDistance(const Dpoint2& p, const Dpoint2& q1, const Dpoint2& q2);
// 1 with the length over which two parallel segments face each other, 0 when they are not
// parallel or do not face each other; dir always gets the direction of p1-p2.
int geomParallelOverlapLength(const Dpoint2& p1, const Dpoint2& p2, const Dpoint2& q1, const Dpoint2& q2, double& len,
                              double& dir);

int geomEntityDistanceKeep(const profileEntity& e1, const profileEntity& e2, double& d);
int geomSegmentEntityDistanceKeep(const Dpoint2& p1, const Dpoint2& p2, const profileEntity& e, double& d);
int geomCircleEntityDistanceKeep(const Dpoint2& c, double r, const profileEntity& e, double& d);
int geomArcEntityDistanceKeep(const Dpoint2& c, double r, double start, double sweep, const profileEntity& e,
                              double& d);
int geomSegmentSegmentDistanceKeep(const Dpoint2& p1, const Dpoint2& p2, const Dpoint2& q1, const Dpoint2& q2,
                                   double& d);
int geomSegmentCircleDistanceKeep(const Dpoint2& p1, const Dpoint2& p2, const Dpoint2& c, double r, double& d);
int geomSegmentArcDistanceKeep(const Dpoint2& p1, const Dpoint2& p2, const Dpoint2& c, double r, double start,
                               double sweep, double& d);
int geomCircleCircleDistanceKeep(const Dpoint2& c1, double r1, const Dpoint2& c2, double r2, double& d);
int geomCircleArcDistanceKeep(const Dpoint2& c, double r, const Dpoint2& ca, double ra, double start, double sweep,
                              double& d);
int geomArcArcDistanceKeep(const Dpoint2& c1, double r1, double s1, double w1, const Dpoint2& c2, double r2, double s2,
                           double w2, double& d);
// Keeps its own pair; leaves the contact direction alone.
double geomPointSegmentDistanceKeep(const Dpoint2& p, const Dpoint2& q1, const Dpoint2& q2);
// The direction of the vector from q to p in radians, given their distance.
double geomPointDirectionRad(const Dpoint2& p, const Dpoint2& q, double dist);

} // namespace zorafit
