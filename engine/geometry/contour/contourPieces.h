#pragma once

// The order in which an entity passes a set of points: along a line from its start, around an
// arc in its own turning sense from its start, around a circle counter-clockwise from its point
// at angle 0. A point the tolerances let lie on an arc just outside its ends comes before its
// start or after its end, whichever it lies nearer. The entity reaches the comparison through a
// sort state passed along, never through shared state.

#include "engine/geometry/primitives/profileEntity.h"

namespace zorafit {

struct contourSortState {
    std::uint8_t kind = 0;
    Dpoint2 centre;
    int sense = 1; // -1 for an arc of negative sweep
    Dpoint2 reference;
    double extent = 360.0; // an arc's sweep in degrees, without its sign
};

contourSortState contourSortStateOf(const profileEntity& e);
// -1, 0 or 1 as a comes before, with or after b along the entity; 0 for another kind.
int contourComparePointsAlongEntity(const contourSortState& state, const Dpoint2& a, const Dpoint2& b);
// Where the point lies along an arc: -1 before its start, 1 after its end, 0 on it (or another kind).
int contourPointBeyondArc(const contourSortState& state, const Dpoint2& p);
// Sorts the n points in place along the entity; 1.
int contourSortPointsAlongEntity(const profileEntity& e, Dpoint2* points, int n);

} // namespace zorafit
