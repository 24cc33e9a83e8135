#pragma once

// Small line and box operations the common-edge steps share.

#include <cmath>

#include "engine/geometry/travel/contourSet.h"

namespace zorafit {

struct edgeLine {
    Dpoint2 a;
    Dpoint2 b;
};

// Two coordinates the common-edge steps take as the same.
inline bool edgeNear(double a, double b) { return std::fabs(a - b) <= 1e-6; }

inline edgeLine edgeLineOf(const profileEntity& e) { return {e.lineStart(), e.lineEnd()}; }
inline edgeLine edgeLineMoved(const edgeLine& l, double dx, double dy)
{
    return {{l.a.x + dx, l.a.y + dy}, {l.b.x + dx, l.b.y + dy}};
}
// The first point the lower one, or the left one when the two lie level within 1e-6.
edgeLine edgeLineOrdered(const edgeLine& l);
double edgeLineLength(const edgeLine& l);
// The facing length of two lines with the first line's direction; false when they do not face.
bool edgeFacing(const edgeLine& a, const edgeLine& b, double& length, double& direction);
double edgeSegmentDistance(const edgeLine& a, const edgeLine& b);
// p lies on the segment within 1e-6 of its line, between its ends.
bool edgePointCollinear(const Dpoint2& p, const edgeLine& l);
// The box grown by d on all sides.
nestBox edgeBoxGrown(const nestBox& b, double d);
nestBox edgeBoxOfInt(const intBox& b);
// Overlap by more than 1e-6 on both axes.
bool edgeBoxesOverlapOpen(const nestBox& a, const nestBox& b);
// A whole-number box from a box: floors of the minima, ceilings of the maxima, tolerant.
intBox edgeIntBoxOf(const nestBox& b);
// A line entity with its whole-number box, moved.
contourEntity edgeEntityMoved(const contourEntity& e, double dx, double dy);

} // namespace zorafit
