#pragma once

// Entity services that the offsetter and the profile assembly share with the drawing input:
// boxes, reversing, moving end points, tangents, where two entities meet and the order of points
// along an entity.

#include <vector>

#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/geometry/primitives/geomEndPointMove.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "engine/geometry/primitives/geomVector2.h"
#include "engine/geometry/primitives/nestPartProfile.h"

namespace zorafit {

// The gap within which the drawing input and the offsetter take two points as one: the
// connecting distance of the current engine's parameter store.
double geomConnectingDistance();

// Both coordinate differences at most tol (limits included).
int geomPointsNear(double ax, double ay, double bx, double by, double tol);
inline bool geomSamePerAxis(const Dpoint2& p, const Dpoint2& q, double tol)
{
    return geomPointsNear(p.x, p.y, q.x, q.y, tol) != 0;
}
// Fills an arc entity (kind, unbounded 0, centre, radius, start, sweep); other fields stay.
void geomSetArc(profileEntity& e, const Dpoint2& c, double r, double start, double sweep);
// The start and end point an entity has once its start (which 1) or end moves to p.
void geomEndsAfterMove(const profileEntity& e, int which, const Dpoint2& p, Dpoint2& start, Dpoint2& end);

// 0 when the boxes are apart by more than 1e-5 on some side.
int geomBoxesMeet(const Dpoint2& minA, const Dpoint2& maxA, const Dpoint2& minB, const Dpoint2& maxB);

int geomEntityReverse(const profileEntity& e, profileEntity& out);
int dwgReverseProfile(profileEntityList& list);

// Where two entities meet: their crossing points (strict kernels) or, for two entities on one
// line or one circle, the ends of their common stretch with stretch 1. Returns the count.
int offEntityPairMeet(const profileEntity& a, const profileEntity& b, Dpoint2* points, int& count, int& stretch);
// The same with the plain kernels.
int dwgEntityPairMeet(const profileEntity& a, const profileEntity& b, Dpoint2* points, int& count);
// One of n points by its position along the entity: from 1 the first, otherwise the last. Without
// includeAll, points at the entity's start (from 1) or end within the connecting distance are
// passed over. 1 when includeAll was set or a point was passed over.
int offSortPointsAlongEntity(const profileEntity& e, const Dpoint2* points, int n, int from, int includeAll,
                             Dpoint2& chosen);
// 1 when the entity meets an entity of the list away from its own end points. boxes, when given,
// holds the box of each entity of the list as geomEntityExtents gives it (not a number where the
// entity has none), so that they are not taken again at every call.
int dwgEntityOverlapsList(const profileEntity& e, const profileEntityList& list, const geomBox* boxes = nullptr);
// The box of each entity of the list for dwgEntityOverlapsList.
void dwgEntityBoxes(const profileEntityList& list, std::vector<geomBox>& boxes);

} // namespace zorafit
