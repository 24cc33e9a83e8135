#pragma once

// Moving an entity's start or end onto a new point: a line takes the point, an arc is rebuilt
// from its start, its tangent there and its end so that it stays smooth where it was joined.

#include "engine/geometry/profileEntity.h"

namespace zorafit {

inline constexpr int geomStartEnd = 1; // "end" argument: 1 the start, anything else the end

// Unit vector from the centre to the point, turned +90 degrees for a positive sweep, else -90.
void geomArcTangentAt(const profileEntity& arc, const Dpoint2& p, Dpoint2& tangent);
// The arc from start s with unit tangent t through end e: centre, radius, start angle, sweep
// (degrees, signed by the turn); 0 when e lies on the tangent line or on s.
int geomArcFromStartTangentEnd(const Dpoint2& s, const Dpoint2& t, const Dpoint2& e, profileEntity& arc);
// 1, or 0 when a line becomes degenerate (it keeps the moved point) or an arc cannot be rebuilt
// (it stays as it was). A circle does not change.
int geomEntityMoveEndPoint(profileEntity& e, int end, double x, double y);

} // namespace zorafit
