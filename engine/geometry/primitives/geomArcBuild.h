#pragma once

// Constructions: the bisector point of a corner and arcs from a centre and two points.

#include "engine/geometry/primitives/profileEntity.h"

namespace zorafit {

// The point on the bisector of the counter-clockwise angle from c-a to c-b, as far from the
// corner c as a is; on the opposite side of c when side is negative.
void geomBisectorPoint(const Dpoint2& a, const Dpoint2& b, const Dpoint2& c, double side, Dpoint2& out);
// Fill an arc entity (kind, centre, radius, start, sweep) running from p1 to p2 counter-clockwise
// or clockwise; a sweep that would be below 1e-4 becomes a full turn. Other fields stay.
void geomMakeArcCcw(const Dpoint2& c, double r, const Dpoint2& p1, const Dpoint2& p2, profileEntity& e);
void geomMakeArcCw(const Dpoint2& c, double r, const Dpoint2& p1, const Dpoint2& p2, profileEntity& e);

} // namespace zorafit
