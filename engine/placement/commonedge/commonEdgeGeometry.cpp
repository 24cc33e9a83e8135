/*
 * Stateless helpers that compare, measure and move lines and boxes for the search, the check and
 * the recording. Comparisons made here use a tolerance of 1e-6, while distances and facing lengths
 * come from the shared geometry primitives.
 */
#include "engine/placement/commonedge/commonEdgeGeometry.h"

#include <algorithm>

#include "engine/geometry/primitives/geomEntityDistance.h"
#include "engine/geometry/primitives/geomPoint.h"

namespace zorafit {

edgeLine edgeLineOrdered(const edgeLine& l)
{
    // A level line is ordered by x, any other by y: (5, 0)-(2, 0) is level and 5 > 2, so its ends
    // are swapped.
    const bool level = std::fabs(l.a.y - l.b.y) <= 1e-6;
    const bool swap = level ? l.a.x > l.b.x - 1e-6 : l.a.y > l.b.y - 1e-6;
    return swap ? edgeLine{l.b, l.a} : l;
}

double edgeLineLength(const edgeLine& l) { return geomDistance(l.a, l.b); }

bool edgeFacing(const edgeLine& a, const edgeLine& b, double& length, double& direction)
{
    return geomParallelOverlapLength(a.a, a.b, b.a, b.b, length, direction) == 1;
}

double edgeSegmentDistance(const edgeLine& a, const edgeLine& b)
{
    double d = 0.0;
    geomSegmentSegmentDistance(a.a, a.b, b.a, b.b, d);
    return d;
}

bool edgePointCollinear(const Dpoint2& p, const edgeLine& l) { return geomPointsCollinear(p, l.a, l.b) == 1; }

nestBox edgeBoxGrown(const nestBox& b, double d) { return {b.xmin - d, b.ymin - d, b.xmax + d, b.ymax + d}; }

nestBox edgeBoxOfInt(const intBox& b)
{
    return {static_cast<double>(b.xmin), static_cast<double>(b.ymin), static_cast<double>(b.xmax),
            static_cast<double>(b.ymax)};
}

// Boxes that merely share a side do not overlap: for 0..10 and 10..20 the test 10 > 10 + 1e-6
// fails.
bool edgeBoxesOverlapOpen(const nestBox& a, const nestBox& b)
{
    return a.xmin < b.xmax - 1e-6 && a.ymin < b.ymax - 1e-6 && a.xmax > b.xmin + 1e-6 && a.ymax > b.ymin + 1e-6;
}

intBox edgeIntBoxOf(const nestBox& b) { return intBoxFromExtents({b.xmin, b.ymin}, {b.xmax, b.ymax}); }

contourEntity edgeEntityMoved(const contourEntity& e, double dx, double dy)
{
    contourEntity out = e;
    entityMoveGeometry(out.entity, dx, dy);
    const edgeLine l = edgeLineOf(out.entity);
    // The box is rebuilt from the moved ends, since a fractional shift changes its rounding: 0..10
    // moved by 0.5 becomes 0..11.
    out.box = intBoxFromExtents({std::min(l.a.x, l.b.x), std::min(l.a.y, l.b.y)},
                                {std::max(l.a.x, l.b.x), std::max(l.a.y, l.b.y)});
    return out;
}

} // namespace zorafit
