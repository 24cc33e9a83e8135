// Whether a straight rapid move passes over cut features, and the two measures of a cut order.

#include "partedit/sequencing/FeatureAvoidSequencer.h"

#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/Vector.h"

#include <cmath>

namespace tarnex::sequencing {

namespace {

// A line closer than this to vertical (in x) is taken as vertical.
constexpr double kVerticalX = 0.001;
// Slopes this close are parallel.
constexpr double kParallelSlope = 0.0005;
// Span tolerance of an intersection point.
constexpr double kSpanTolerance = 0.0005;
// A crossing this near (squared) to the move's own ends is a touch, not a crossing.
constexpr double kEndTouchSquared = 1e-6;
// Two crossings of the outline this close let the move leave and re-enter over a short stretch.
constexpr double kOutlineReentry = 0.75;

// A line in the form y = m * x + c. When vertical is set, m and c stay 0 and mean nothing, so test
// vertical before using them.
struct Line {
    double sx, sy, ex, ey;
    bool vertical;
    double m, c;
};

// From (0, 1) to (2, 5) the slope is 4 / 2 = 2 and c is 1 - 2 * 0 = 1. The vertical test comes
// first because it keeps the division away from a zero or tiny ex - sx.
Line MakeLine(double sx, double sy, double ex, double ey)
{
    Line l{sx, sy, ex, ey, std::fabs(ex - sx) < kVerticalX, 0, 0};
    if (!l.vertical) {
        l.m = (ey - sy) / (ex - sx);
        l.c = sy - l.m * sx;
    }
    return l;
}

bool InSpan(double a, double b, double v)
{
    // A horizontal or vertical edge has a span of no width on one axis. That axis then accepts
    // every v and the other axis decides.
    if (std::fabs(a - b) < kSpanTolerance)
        return true;
    const double lo = std::min(a, b) - kSpanTolerance, hi = std::max(a, b) + kSpanTolerance;
    return lo < v && v < hi;
}

// The point lies on both spans and is not one of the move's own ends.
bool AcceptIntersection(const Line& path, double ax, double ay, double bx, double by, double x, double y)
{
    if (!InSpan(path.sx, path.ex, x) || !InSpan(path.sy, path.ey, y) || !InSpan(ax, bx, x) || !InSpan(ay, by, y))
        return false;
    // Both distances are squared, so the limit of 1e-6 means 0.001 from an end. Without this test
    // a move would be blocked by the very contour point it leaves from or arrives at.
    const double ds = (x - path.sx) * (x - path.sx) + (y - path.sy) * (y - path.sy);
    const double de = (x - path.ex) * (x - path.ex) + (y - path.ey) * (y - path.ey);
    return ds > kEndTouchSquared && de > kEndTouchSquared;
}

// Solves for the crossing of the two endless lines, then lets AcceptIntersection cut the result
// down to the real spans. x and y may be written even when the result is false, so use them only
// after true.
bool IntersectLine(const Line& path, double sx, double sy, double ex, double ey, double& x, double& y)
{
    const Line e = MakeLine(sx, sy, ex, ey);
    if (path.vertical && e.vertical)
        return false;
    if (path.vertical) {
        x = path.sx;
        y = e.m * x + e.c;
    } else if (e.vertical) {
        x = sx;
        y = path.m * x + path.c;
    } else {
        if (std::fabs(path.m - e.m) < kParallelSlope)
            return false;
        // Follows from setting the two line equations equal. For a path y = x and an edge y = -x +
        // 6 it gives x = (6 - 0) / (1 + 1) = 3 and y = 3. The parallel test above keeps the
        // divisor away from zero.
        x = (e.c - path.c) / (path.m - e.m);
        y = path.m * x + path.c;
    }
    return AcceptIntersection(path, sx, sy, ex, ey, x, y);
}

// Puts the path's line into the circle equation and solves the quadratic, for y on a vertical path
// and for x otherwise. The radius comes from the distance between the arc's start and its centre.
// With centre (0, 0), radius 5 and the path x = 3, a = 1, b = 0 and c = 9 - 25 = -16, so y is 4 or
// -4.
bool IntersectArc(const Line& path, double sx, double sy, const CVector& v, double& x, double& y)
{
    const double cx = v.CX, cy = v.CY;
    const double r2 = (sx - cx) * (sx - cx) + (sy - cy) * (sy - cy);
    double a, b, c;
    if (path.vertical) {
        const double x0 = path.sx;
        a = 1;
        b = -2 * cy;
        c = cx * cx + cy * cy + x0 * x0 - 2 * x0 * cx - r2;
    } else {
        const double m = path.m, k = path.c;
        a = m * m + 1;
        b = 2 * (k * m - cx - cy * m);
        c = cx * cx + cy * cy + k * k - 2 * k * cy - r2;
    }
    const double disc = b * b - 4 * a * c;
    // A negative discriminant means that the endless line misses the whole circle.
    if (disc < 0)
        return false;
    const double root = std::sqrt(disc);
    // Both roots are tried, since the first may lie outside the spans while the second is a real
    // crossing.
    for (const double sign : {1.0, -1.0}) {
        const double t = (-b + sign * root) / (2 * a);
        if (path.vertical) {
            x = path.sx;
            y = t;
        } else {
            x = t;
            y = path.m * t + path.c;
        }
        if (AcceptIntersection(path, sx, sy, v.X, v.Y, x, y))
            return true;
    }
    return false;
}

// Touching boxes count as overlapping. This matters for horizontal and vertical moves, whose own
// box has no height or width.
bool BoxesOverlap(const CFloatBox& box, double minX, double minY, double maxX, double maxY)
{
    return box.MinX <= maxX && minX <= box.MaxX && box.MinY <= maxY && minY <= box.MaxY;
}

} // namespace

// Walks the contour from the feature's start point; each vector holds only its end point, so the
// start is carried along in sx and sy. Outside outline mode the first crossing decides.
int CFeatureAvoidSequencer::IntersectPathWithFeature(const CPartFeature& f, const CRapidPath& path,
                                                     bool outlineMode) const
{
    const Line line = MakeLine(path.StartX, path.StartY, path.EndX, path.EndY);
    int crossings = 0;
    double px[2] = {0, 0}, py[2] = {0, 0};
    double sx = f.X, sy = f.Y;
    for (const CVector* v : f.VectorList) {
        double x = 0, y = 0;
        const bool hit =
            v->IsArc() ? IntersectArc(line, sx, sy, *v, x, y) : IntersectLine(line, sx, sy, v->X, v->Y, x, y);
        // Must happen before the miss is skipped, or the next vector would start from the wrong
        // point.
        sx = v->X;
        sy = v->Y;
        if (!hit)
            continue;
        // In outline mode a third crossing blocks. The test also keeps the index into px and py
        // below 2.
        if (!outlineMode || crossings == 2)
            return kPathBlocked;
        px[crossings] = x;
        py[crossings] = y;
        ++crossings;
    }
    if (crossings == 0)
        return kPathClear;
    // A single crossing has no partner to measure a re-entry against, so it blocks.
    if (crossings == 1)
        return kPathBlocked;
    // Crossings at (10, 0) and (10.5, 0) are 0.5 apart and leave the path clear; at 1.0 apart they
    // block it.
    return std::hypot(px[1] - px[0], py[1] - py[0]) > kOutlineReentry ? kPathBlocked : kPathClear;
}

// Only order_[0] to order_[lastCut] are obstacles, because later features are not cut yet. A
// negative lastCut leaves just the preprocessed features and, on request, the outline.
int CFeatureAvoidSequencer::TestPathAgainstFeatures(const CRapidPath& path, int lastCut, bool testOutline) const
{
    const double minX = std::min(path.StartX, path.EndX), maxX = std::max(path.StartX, path.EndX);
    const double minY = std::min(path.StartY, path.EndY), maxY = std::max(path.StartY, path.EndY);
    for (int i = std::min(lastCut, int(order_.size()) - 1); i >= 0; --i) {
        const CSeqWork* w = order_[size_t(i)];
        if (!w || !w->Feature || w->NoObstacle || !BoxesOverlap(w->Feature->Extents, minX, minY, maxX, maxY))
            continue;
        if (IntersectPathWithFeature(*w->Feature, path, false) != kPathClear)
            return kPathBlocked;
    }
    if (!part_)
        return kPathClear;
    for (const CPartFeature* f : part_->PreProcessed) {
        if (f->Area <= settings_.MinHoleArea || !BoxesOverlap(f->Extents, minX, minY, maxX, maxY))
            continue;
        if (IntersectPathWithFeature(*f, path, false) != kPathClear)
            return kPathBlocked;
    }
    if (testOutline && part_->Outline && !part_->Outline->IsExcluded())
        return IntersectPathWithFeature(*part_->Outline, path, true);
    return kPathClear;
}

int CFeatureAvoidSequencer::TestPathClearance(const CRapidPath& path, int lastCut, bool testOutline) const
{
    // The centre line is tested first. The side paths are needed only when it is clear and the
    // buffer zone is wide enough to matter.
    const int r = TestPathAgainstFeatures(path, lastCut, testOutline);
    const double w = settings_.BufferZone;
    if (r != kPathClear || w <= 0.001)
        return r;
    const double dx = path.EndX - path.StartX, dy = path.EndY - path.StartY;
    // The side paths lose half the buffer at each end, so a move no longer than w would leave them
    // empty or reversed.
    if (std::hypot(dx, dy) <= w)
        return r;
    const double theta = std::atan2(dy, dx);
    // The diagonal of a square with side w / 2. Stepping h at 45 degrees from the start goes w / 2
    // forward and w / 2 sideways; 135 degrees at the end goes back by the same amount. With w = 2,
    // a move from (0, 0) to (10, 0) gets side paths from about (1, 1) to (9, 1) and from (1, -1)
    // to (9, -1).
    const double h = w * 0.5 * 1.414;
    for (const double side : {1.0, -1.0}) {
        const double a1 = theta + side * 0.785398, a2 = theta + side * 2.356193;
        const CRapidPath p{path.StartX + h * std::cos(a1), path.StartY + h * std::sin(a1), path.EndX + h * std::cos(a2),
                           path.EndY + h * std::sin(a2)};
        // The feature the move starts from is no obstacle for the side paths.
        if (TestPathAgainstFeatures(p, lastCut - 1, false) != kPathClear)
            return kPathBlocked;
    }
    return kPathClear;
}

// Tests the move from each feature's exit to the next one's entry, against the features cut up to
// then. Without countAll the result is only 0 or 1, and the search ends at the first blocked move.
int CFeatureAvoidSequencer::CountBlockedRapids(bool countAll) const
{
    int blocked = 0;
    const bool outlineCut = part_ && part_->Outline && !part_->Outline->IsExcluded();
    for (int i = 0; i < int(order_.size()) && order_[size_t(i)]; ++i) {
        const CSeqWork* w = order_[size_t(i)];
        const CSeqWork* next = i + 1 < int(order_.size()) ? order_[size_t(i) + 1] : nullptr;
        // After the last filled slot the next stop is the outline, unless there is none or it is
        // excluded.
        const bool toOutline = !next;
        if (toOutline) {
            if (!outlineCut)
                break;
            next = &outlineWork_;
        }
        const CRapidPath move{w->SeqExitX, w->SeqExitY, next->SeqEntryX, next->SeqEntryY};
        // The last move ends on the outline itself, so the outline is not tested for it.
        if (TestPathClearance(move, i, !toOutline) != kPathClear) {
            if (!countAll)
                return 1;
            ++blocked;
        }
    }
    return blocked;
}

// Adds up the moves between features only. The way to the first feature and the way to the outline
// are left out, so an order of one feature measures 0.
float CFeatureAvoidSequencer::TotalRapidLength() const
{
    float total = 0;
    for (size_t i = 0; i + 1 < order_.size() && order_[i] && order_[i + 1]; ++i) {
        const CSeqWork* a = order_[i];
        const CSeqWork* b = order_[i + 1];
        total += float(std::hypot(double(b->SeqEntryX) - a->SeqExitX, double(b->SeqEntryY) - a->SeqExitY));
    }
    return total;
}

} // namespace tarnex::sequencing
