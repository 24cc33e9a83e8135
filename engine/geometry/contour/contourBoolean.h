#pragma once

// Intersection, difference and union of closed contours, and the waste regions of a part's box.
// Both contours are cut where they meet, each keeps the pieces that belong to the answer, and the
// kept pieces are traced into closed regions. A and B are never changed. Regions 0 .. count - 1
// of a region array are closed; an open rest after them stays in the array uncounted.

#include <memory>
#include <vector>

#include "engine/geometry/contour/contourList.h"

namespace zorafit {

class contourInsideTest;
struct contourBoxes;

// insideA, where given, is the inside test of A as it is: a caller that combines one contour with
// many others makes it once (the sweep test), and the answers are the same.
int contourIntersect(const contourList& a, const contourList& b, std::vector<contourList>& regions, int& count,
                     const contourInsideTest* insideA = nullptr);
// The regions of A outside B.
int contourDifference(const contourList& a, const contourList& b, std::vector<contourList>& regions, int& count,
                      const contourInsideTest* insideA = nullptr);
// outer (an empty list) receives the outer boundary, holes the enclosed openings, all
// counter-clockwise. insideB, where given, is B's inside test, as insideA is A's.
int contourUnion(const contourList& a, const contourList& b, contourList& outer, std::vector<contourList>& holes,
                 int& holeCount, const contourInsideTest* insideA = nullptr, const contourBoxes* boxesA = nullptr,
                 const contourInsideTest* insideB = nullptr);
// The regions of the box contour outside the contour, for a contour lying inside the box.
int contourBoxDifference(const contourList& box, const contourList& contour, std::vector<contourList>& regions,
                         int& count);
// The parts of the box that the profile does not cover, as new entity lists; 0 when the profile
// fills its box.
int contourBoxWasteRegions(const geomBox& box, const profileEntityList& profile,
                           std::vector<std::unique_ptr<profileEntityList>>& out, int& count);
int contourIntersectEntityLists(const profileEntityList& a, const profileEntityList& b,
                                std::vector<std::unique_ptr<profileEntityList>>& out, int& count);
// A copy of the contour moved so that the point goes to the origin.
std::unique_ptr<contourList> contourShiftedToOrigin(const contourList& contour, const Dpoint2& point);

} // namespace zorafit
