/*
 * Computes one signed move by rewriting the caller's point in the run frame, allowing for the
 * part's offset and taking off the current position. Along x the two sheet coordinates swap roles:
 * the vertical move reads the point's x and the horizontal one its y.
 */
#include "engine/modules/exact/exactManualPoint.h"

namespace zorafit {

double fitModule2ManualPointTravel(const Dpoint2& l, int axis, const manualPointFrame& f, const Dpoint2& p)
{
    const Dpoint2& o = f.partOffset;
    const Dpoint2& m = f.sheetOffset;
    const double w = f.partWidth;
    const double h = f.partHeight;
    const bool known = f.corner >= 1 && f.corner <= 4 && (f.direction == 1 || f.direction == 2);
    const int corner = known ? f.corner : 1;
    const bool alongX = known && f.direction == 1;
    if (axis == manualPointVertical) {
        switch (corner) {
        case 2:
            // Where the coordinate is negated, the height is taken off too, so the part's other
            // edge meets the point.
            return alongX ? -l.x - o.y - h - p.y : l.y - o.y - p.y;
        case 3:
            return alongX ? -l.x - o.y - h - p.y : -l.y - o.y - h - p.y;
        case 4:
            return alongX ? l.x - o.y - p.y : -l.y - o.y - h - p.y;
        default:
            return alongX ? l.x - o.y - p.y : l.y - o.y - p.y;
        }
    }
    // The width the set has beyond the part's own offset and width, such as 50 - 40 - 4 = 6.
    const double r = f.setWidth - w - o.x;
    const double x0 = f.sheetMin.x;
    const double y0 = f.sheetMin.y;
    switch (corner) {
    case 2:
        return alongX ? l.y - o.x - p.x : 2 * (x0 + f.usableLength) - 2 * m.x - l.x - w - r - p.x;
    case 3:
        return alongX ? 2 * (y0 + f.usableWidth) - 2 * m.x - l.y - w - r - p.x : -l.x - o.x - w - p.x;
    case 4:
        return alongX ? -l.y - o.x - w - p.x : l.x - r - 2 * x0 - 2 * (f.fullLength - f.usableLength + m.x) - p.x;
    default:
        return alongX ? l.y - r - 2 * y0 - 2 * (f.fullWidth - f.usableWidth + m.x) - p.x : l.x - o.x - p.x;
    }
}

} // namespace zorafit
