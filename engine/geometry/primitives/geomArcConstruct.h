#pragma once

// Arcs rebuilt from points: from a start tangent, after an end point moved along the circle, and
// the two arcs of a sweep through two points; moving an entity's end point onto a point; and two
// small step constructions.

#include "engine/geometry/primitives/geomVector2.h"
#include "engine/geometry/primitives/profileEntity.h"

namespace zorafit {

// The arc from s to e whose direction at s is tangent; 0 when the points coincide or the tangent
// runs along the chord.
int geomArcFromTangent(const Dpoint2& s, const Dpoint2& e, const Dvector2& tangent, Dpoint2& centre, double& radius,
                       double& start, double& sweep);
// Mode 1 moves the start point onto p, mode 2 the end point; an arc keeps its direction at the
// start and passes through both points, or stays as it was when no arc fits.
void geomEntitySnapEndPoint(profileEntity& entity, const Dpoint2& p, int mode);
// The start (mode 1) or end (mode 2) was moved to s or e; centre and radius stay.
int geomArcRefitSweep(const Dpoint2& s, const Dpoint2& e, const Dvector2& tangent, const Dpoint2& centre,
                      double& radius, double& start, double& sweep, int mode);
// 2, or 0 for coinciding points. A sweep of 0 or 360 has no such arcs and also gives 0.
int geomArcsThroughPoints(const Dpoint2& p1, const Dpoint2& p2, double sweep, Dpoint2 centres[2], double radii[2],
                          double starts[2], double sweeps[2]);
int geomPolarStep(const Dpoint2& p, const Dpoint2& q, double value, Dpoint2& start, double& length, double& direction,
                  double& valueOut);
int geomGapCloseMove(const Dpoint2& p, const Dpoint2& q1, const Dpoint2& q2, double a, double b, double c,
                     Dvector2& move, int alongDirection, double d);

} // namespace zorafit
