#pragma once

// The common cut of two placed copies of a part: the second copy's outline slid onto the first's
// along x or y until they touch, and the pieces of line the two outlines then share. Two parts cut
// in common are cut along those pieces once.

#include <vector>

#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/geometry/travel/contourSet.h"

namespace zorafit {

inline constexpr int commonCutSideBySide = 1; // slide along x
inline constexpr int commonCutStacked = 2;    // slide along y

struct contourCommonCut {
    // How far the second copy moves towards the first along the slide's axis: its position there
    // is lowered by this (negative when the second copy lies before the first).
    double overlap = 0.0;
    double length = 0.0;               // of all pieces
    std::vector<contourEntity> pieces; // lines lying on both outlines after the move
};

// 1 when the outlines (lead profiles left out) meet in pieces of line after the second slid onto
// the first in the mode; 0 when nothing stops the slide or they meet only at points.
int contourSetBuildForPart(const nestDrawing& first, const nestDrawing& second, int mode, contourCommonCut& cut);

} // namespace zorafit
