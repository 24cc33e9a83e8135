#pragma once

// Boxes of entities, profiles and drawings, and how two boxes lie to each other.

#include "engine/geometry/nestPartProfile.h"

namespace zorafit {

struct geomExtentBox {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
};
using geomExtentBoxList = parray1<geomExtentBox>;

// Box containment classes.
inline constexpr int boxApart = 0;
inline constexpr int boxFirstInside = 1;   // A inside B within 1e-4 (equal boxes too)
inline constexpr int boxOverlapping = 2;
inline constexpr int boxSecondInside = 3;  // B strictly inside A

// The box of a line, circle or arc; 1 (another kind leaves the box as it was).
int geomEntityExtents(const profileEntity& e, geomExtentBox& box);
// The union of the entities' boxes; an empty list leaves the box as it was.
int geomProfileExtents(const profileEntityList& list, geomExtentBox& box);
// The drawing's box (a running union that takes values up to 1e-4 inside it); each profile's box
// goes into boxes at the profile's index when boxes is given.
int dwgDrawingExtents(const nestDrawing& drawing, geomExtentBox& box, geomExtentBoxList* boxes = nullptr);
int dwgFirstProfileBox(const nestDrawing& drawing, geomExtentBox& box);

int geomBoxesOverlap(const geomExtentBox& a, const geomExtentBox& b);
int geomBoxesOverlapFine(const geomExtentBox& a, const geomExtentBox& b);
int geomBoxContainment(const geomExtentBox& a, const geomExtentBox& b);
int geomBoxContainmentFine(const geomExtentBox& a, const geomExtentBox& b);

} // namespace zorafit
