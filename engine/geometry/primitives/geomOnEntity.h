#pragma once

// Whether a point lies on a line, a segment, a ray or an arc, with the kernel's tolerances.

#include "engine/geometry/primitives/profileEntity.h"

namespace zorafit {

// p lies within 1e-6 of the line through q at the angle.
int geomPointOnLineAtAngle(const Dpoint2& q, double angle, const Dpoint2& p);
// p on the segment a-b, widened by 1e-6 of length at each end; a degenerate segment holds nothing.
int geomPointOnSegment(const Dpoint2& a, const Dpoint2& b, const Dpoint2& p);
int geomPointOnSegmentFirst(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b);
// The same question answered through the parameters along x and y.
int geomPointOnSegmentParametric(const Dpoint2& a, const Dpoint2& b, const Dpoint2& p);
int geomPointOnRay(const Dpoint2& q, double angle, const Dpoint2& p);

// The angular part of the arc tests: the direction of p from the centre lies on the arc.
int geomArcAngleContains(const Dpoint2& c, double r, double start, double sweep, const Dpoint2& p);
int geomArcAngleContainsStrict(const Dpoint2& c, double r, double start, double sweep, const Dpoint2& p);
// Radius within 1e-5 and the angular test; the strict form within 1e-6 and ends compared as points.
int geomPointOnArc(const Dpoint2& c, double r, double start, double sweep, const Dpoint2& p);
// geomPointOnArc for each of n points of one arc, the arc's range taken once: on[i] as
// geomPointOnArc answers for points[i].
void geomPointsOnArc(const Dpoint2& c, double r, double start, double sweep, const Dpoint2* points, int n, int* on);
int geomPointOnArcStrict(const Dpoint2& c, double r, double start, double sweep, const Dpoint2& p);

// The arc's points of largest x, largest y, smallest x and smallest y.
void geomArcExtremePoints(const Dpoint2& c, double r, double start, double sweep, Dpoint2 out[4]);

} // namespace zorafit
