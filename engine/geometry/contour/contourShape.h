#pragma once

// Profiles turned into contours, the merging of runs of entities that continue one another, and
// shape tests: a plain rectangle (which the grid nesting asks of a part), a full circle, level
// and upright entities, and a least size and area.

#include <memory>

#include "engine/geometry/contour/contourList.h"

namespace zorafit {

// Copies of the elements in index order; null for an empty list.
std::unique_ptr<contourList> contourFromEntityList(const profileEntityList& list);
// Merges runs of collinear lines and of arcs on one circle, the run around the start last; 1, or
// 0 when two neighbouring entities are circles (the contour stays as merged so far).
int contourMergeRuns(contourList& list);
// Merges first; then four lines, opposite sides and the diagonals equal within 1e-6.
int contourIsRectangle(contourList& list);
// The rectangle test on a copy of the profile; 0 for an empty one.
int contourListCheck(const profileEntityList& list);
// Merges first; arcs of one centre whose sweeps add up to 360.
int contourIsFullCircle(contourList& list);
int contourEntityListIsCircle(const profileEntityList& list);
int contourEntityIsHorizontal(const profileEntity& e);
int contourEntityIsVertical(const profileEntity& e);
// The box is at least minSize wide and high and the area at least minArea.
int contourFitsSizeAndArea(contourList& list, double minSize, double minArea);

} // namespace zorafit
