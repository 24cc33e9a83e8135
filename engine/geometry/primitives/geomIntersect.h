#pragma once

// Where lines, segments, rays, circles and arcs meet, and what two collinear segments or two arcs
// of one circle have in common. Counting routines write their points into the caller's array of
// two from the front and return how many they wrote; none writes more than two.

#include <cmath>

#include "engine/geometry/primitives/geomAngle.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"
#include "engine/geometry/primitives/profileEntity.h"

namespace zorafit {

// An arc by value: centre, radius, start angle and signed sweep in degrees.
struct geomArc {
    Dpoint2 c;
    double r = 0.0;
    double start = 0.0;
    double sweep = 0.0;
};

inline geomArc geomArcOf(const profileEntity& e) { return {e.centre(), e.radius(), e.startAngle(), e.sweep()}; }

// The common-stretch routines return this when they found a stretch, and 1 when they did not.
inline constexpr int geomOverlapFound = -2;
inline constexpr int geomOverlapNone = 1;
// The strict circle/arc kernel's answer for an arc lying on the circle: no single point exists.
inline constexpr int geomSameCircle = 3;

// Two lines through p1 and p2 along the directions u1 and u2, taken from their angles once by the
// caller (the parallel test is that of geomDirectionsParallel on the same values): the crossing
// every line, ray and segment kernel below takes. Inline: the inside test's rays call it for every
// side they pass.
inline int geomLinesAlong(const Dpoint2& p1, const geomDirection& u1, const Dpoint2& p2, const geomDirection& u2,
                          Dpoint2* out)
{
    const double u1x = u1.c, u1y = u1.s, u2x = u2.c, u2y = u2.s;
    if (std::fabs(u1x * u2y - u2x * u1y) < geomParallelSine) return 0;
    if (geomPointsEqual(p1, p2)) {
        out[0] = p1;
        return 1;
    }
    double vx = p2.x - p1.x, vy = p2.y - p1.y;
    double t = (u2x * vy - u2y * vx) / (u2x * u1y - u2y * u1x);
    out[0] = {p1.x + t * u1x, p1.y + t * u1y};
    return 1;
}

// Kernels of two objects. Lines and rays are a point and a direction angle.
int geomIntersectLines(const Dpoint2& p1, double a1, const Dpoint2& p2, double a2, Dpoint2* out);
int geomIntersectLineSegment(const Dpoint2& p, double a, const Dpoint2& s1, const Dpoint2& s2, Dpoint2* out);
int geomIntersectLineRay(const Dpoint2& p, double a, const Dpoint2& q, double b, Dpoint2* out);
int geomIntersectRays(const Dpoint2& p, double a, const Dpoint2& q, double b, Dpoint2* out);
int geomIntersectRaySegment(const Dpoint2& p, double a, const Dpoint2& s1, const Dpoint2& s2, Dpoint2* out);
int geomIntersectSegments(const Dpoint2& a1, const Dpoint2& a2, const Dpoint2& b1, const Dpoint2& b2, Dpoint2* out);
int geomIntersectLineCircle(const Dpoint2& p, double a, const Dpoint2& c, double r, Dpoint2* out);
int geomIntersectLineArc(const Dpoint2& p, double a, const geomArc& arc, Dpoint2* out);
int geomRayCircleIntersect(const Dpoint2& p, double a, const Dpoint2& c, double r, Dpoint2* out);
int geomIntersectRayArc(const Dpoint2& p, double a, const geomArc& arc, Dpoint2* out);
int geomIntersectSegmentCircle(const Dpoint2& s1, const Dpoint2& s2, const Dpoint2& c, double r, Dpoint2* out);
int geomIntersectSegmentCircleParametric(const Dpoint2& s1, const Dpoint2& s2, const Dpoint2& c, double r,
                                         Dpoint2* out);
int geomIntersectSegmentArc(const Dpoint2& s1, const Dpoint2& s2, const geomArc& arc, Dpoint2* out);
int geomIntersectSegmentArcStrict(const Dpoint2& s1, const Dpoint2& s2, const geomArc& arc, Dpoint2* out);
int geomIntersectCircles(const Dpoint2& c1, double r1, const Dpoint2& c2, double r2, Dpoint2* out);
int geomIntersectCircleArc(const Dpoint2& c, double r, const geomArc& arc, Dpoint2* out);
// geomSameCircle with no point when the arc lies on the circle.
int geomIntersectCircleArcStrict(const Dpoint2& c, double r, const geomArc& arc, Dpoint2* out);
int geomIntersectArcs(const geomArc& arc1, const geomArc& arc2, Dpoint2* out);
int geomIntersectArcsStrict(const geomArc& arc1, const geomArc& arc2, Dpoint2* out);
int geomSegmentOnRay(const Dpoint2& p1, const Dpoint2& p2, const Dpoint2& q, double a);

// Building blocks.
void geomPointsAlongAngle(const Dpoint2& m, double d, double a, Dpoint2* out);
void geomWeightedPoint(const Dpoint2& p, const Dpoint2& q, double wp, double wq, Dpoint2& out);
int geomCircleCircleCount(double d, double r1, double r2);
int geomCircleCircleAngles(double d, double r1, double r2, double& alpha, double& beta);
// 1 when a lies on b only, 2 when b lies on a only, 3 both, 0 neither.
int geomSegmentContainment(const Dpoint2& a1, const Dpoint2& a2, const Dpoint2& b1, const Dpoint2& b2);
// 1 a1=b1, 2 a2=b1, 3 a1=b2, 4 a2=b2 (the first that holds), 0 none or when one lies on the other.
int geomSegmentsSharedEnd(const Dpoint2& a1, const Dpoint2& a2, const Dpoint2& b1, const Dpoint2& b2, Dpoint2& out);
// 3 the same arc, 2 arc2 inside arc1, 1 arc1 inside arc2, 0 otherwise.
int geomArcsCoincide(const geomArc& arc1, const geomArc& arc2);
int geomAngleInRangeTol(double lo, double a, double hi);
// 1 S1=S2, 2 E1=S2, 3 S1=E2, 4 E1=E2, 5 two pairs, 0 otherwise; the points go to out.
int geomArcsSharedEnds(const geomArc& arc1, const geomArc& arc2, Dpoint2* out);

// With a reference point and two points, only the one nearer to ref (a tie takes the second).
// A count of geomSameCircle passes through with no point written.
int geomPickIntersection(int count, const Dpoint2* points, const Dpoint2* ref, Dpoint2* out);

// One object against an entity; ref may be null.
int geomIntersectLineEntity(const Dpoint2& p, double a, const profileEntity& e, const Dpoint2* ref, Dpoint2* out);
int geomIntersectSegmentEntity(const Dpoint2& s1, const Dpoint2& s2, const profileEntity& e, const Dpoint2* ref,
                               Dpoint2* out);
int geomIntersectRayEntity(const Dpoint2& p, double a, const profileEntity& e, const Dpoint2* ref, Dpoint2* out);
int geomIntersectCircleEntity(const Dpoint2& c, double r, const profileEntity& e, const Dpoint2* ref, Dpoint2* out);
int geomIntersectArcEntity(const geomArc& arc, const profileEntity& e, const Dpoint2* ref, Dpoint2* out);

int geomIntersectEntities(const profileEntity& e1, const profileEntity& e2, const Dpoint2* ref, Dpoint2* out);
int geomIntersectEntitiesStrict(const profileEntity& e1, const profileEntity& e2, const Dpoint2* ref, Dpoint2* out);

// Where two entities cross although the touch windows of the kernels above call them touching:
// a line, circle or arc nearly tangent to a circle or arc, whose two crossings lie more than
// geomTouchSpread apart. Writes the crossings that lie on both entities; 0 for any other pair.
int geomNearTangentCrossings(const profileEntity& e1, const profileEntity& e2, Dpoint2* out);

int geomSegmentOverlap(const Dpoint2& a1, const Dpoint2& a2, const Dpoint2& b1, const Dpoint2& b2, Dpoint2* out);
int geomSegmentOverlapParametric(const Dpoint2& a1, const Dpoint2& a2, const Dpoint2& b1, const Dpoint2& b2,
                                 Dpoint2* out);
int geomArcArcOverlap(geomArc arc1, geomArc arc2, Dpoint2* out);
int geomArcArcOverlapStrict(geomArc arc1, geomArc arc2, Dpoint2* out);

} // namespace zorafit
