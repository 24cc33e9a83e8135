#pragma once

// Moving an entity's start or end onto a new point, and the tangent of an arc at a point. A moved
// arc keeps its centre and radius; the rebuild through the arc's tangent, for points off the arc,
// is the kernel's end-point snap (geomEntitySnapEndPoint).

#include "engine/geometry/primitives/geomVector2.h"
#include "engine/geometry/primitives/profileEntity.h"

namespace zorafit {

inline constexpr int geomStartEnd = 1; // "which" argument: 1 the start, anything else the end

// The unit vector from the centre to p, turned +90 degrees for a positive sweep, else -90.
void geomArcTangentAt(const profileEntity& arc, const Dpoint2& p, Dvector2& out);
// which 1 the start, 2 the end; 0 when refused (a line whose other end is the point, an arc
// whose ends would coincide). A circle stays and gives 1.
int geomEntityMoveEndPoint(profileEntity& e, int which, const Dpoint2& p);

} // namespace zorafit
