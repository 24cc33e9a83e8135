#pragma once

// Boxes of entities, profiles and drawings, and how two boxes lie to each other.

#include "engine/geometry/primitives/geomVector2.h"
#include "engine/geometry/primitives/nestPartProfile.h"

namespace zorafit {

using geomBoxList = parray1<geomBox>;

// Box containment classes.
inline constexpr int boxApart = 0;
inline constexpr int boxFirstInside = 1; // A inside B within 1e-4 (equal boxes too)
inline constexpr int boxOverlapping = 2;
inline constexpr int boxSecondInside = 3; // B strictly inside A

// The box of a line, circle or arc; 1 (another kind leaves the corners as they were).
int geomEntityExtents(const profileEntity& e, Dpoint2& minCorner, Dpoint2& maxCorner);
// The same box as a geomBox (another kind gives the box of unset corners).
inline geomBox geomEntityBox(const profileEntity& e)
{
    Dpoint2 lo, hi;
    geomEntityExtents(e, lo, hi);
    return {lo.x, lo.y, hi.x, hi.y};
}
// The union of the entities' boxes; an empty list leaves the box as it was.
int geomProfileExtents(const profileEntityList& list, geomBox& box);
// The drawing's box (a running union that takes values up to 1e-4 inside it); each profile's box
// goes into boxes at the profile's index when boxes is given.
int dwgDrawingExtents(const nestDrawing& drawing, geomBox& box, geomBoxList* boxes = nullptr);
int dwgFirstProfileBox(const nestDrawing& drawing, geomBox& box);

int geomBoxesOverlap(const geomBox& a, const geomBox& b);
int geomBoxesOverlapFine(const geomBox& a, const geomBox& b);
int geomBoxContainment(const geomBox& a, const geomBox& b);
int geomBoxContainmentFine(const geomBox& a, const geomBox& b);

} // namespace zorafit
