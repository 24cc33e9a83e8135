#pragma once

// Dividing one closed contour into closed contours: cut by an entity into the regions on either
// side of every piece of it that runs inside, and decomposed into rectangles by repeated splits
// along the shortest inward extension of a line (contourList::splitAtShortestExtension).

#include <memory>
#include <vector>

#include "engine/geometry/contour/contourList.h"

namespace zorafit {

// 1 with the regions (count of them), or 0 with none when the cutter and the contour have fewer
// than two common points or no piece of the cutter lies inside. Contour and cutter stay as they are.
int contourCutByEntity(const contourList& contour, const profileEntity& cutter,
                       std::vector<std::unique_ptr<contourList>>& regions, int& count);
// The rectangles that the splits leave are appended to out; always 1. A contour that admits no
// split, a rectangle among them, adds nothing.
int contourSplitIntoRectangles(const contourList& contour, contourArray& out);

} // namespace zorafit
