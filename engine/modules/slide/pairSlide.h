#pragma once

// The exact slide of two drawings: how far the first must move along x or y to touch the second,
// measured on their outlines; and, for parts cut with common edges, the search for a move after
// which an edge of the moving part lies one cutting gap from a parallel edge of the fixed one.

#include <vector>

#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/placement/commonedge/commonEdgeState.h"

namespace zorafit {

inline constexpr int slideAxisX = 1;
inline constexpr int slideAxisY = 2;

// 1 and the signed distance by which a must move along the axis (1 x, 2 y) to touch b; 0 when
// nothing stops it. c and d are the offset drawings of a and b (may be null): the distance is
// measured on them in part-distance type 1, and the common-edge search runs on them when the
// run cuts common edges and tryCommonEdge is 1.
int pairSlideDistance(const nestDrawing& a, const nestDrawing& b, const nestDrawing* c, const nestDrawing* d, int axis,
                      int tryCommonEdge, double gap, double& distance, commonEdgeRecList* edges, int skipMarked);

// 1 and the move along the axis (1 or 2) after which the sets share at least one common edge, the
// edges recorded; else 0.
int commonEdgeSearch(const contourSet& moving, const contourSet& fixed, double gap, int axis, double& distance,
                     commonEdgeRecList* edges, int skipMarked);

} // namespace zorafit
