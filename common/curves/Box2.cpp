/*
 * Builds and tests axis-aligned boxes in two and three dimensions, the 3D half mirroring the 2D
 * half with z added. Growing a box by a point comes down to a union with the zero-size box at that
 * point, so the min/max logic sits in the two union functions alone. A union needs a box that
 * already holds real corners, which is why the builders seed it from a first point before adding
 * others. The overlap tests share one margin-based comparison, and the short forms only choose the
 * margin.
 */
#include "common/curves/Box2.h"

#include "common/curves/CurveTolerance.h"

#include <algorithm>
#include <cmath>

namespace tarnex::curves {

Box2 BoxNew(const Point2& p, const Point2& q) { return {p.x, p.y, q.x, q.y}; }

Box2* BoxFromPoint(Box2* box, const Point2& p)
{
    *box = {p.x, p.y, p.x, p.y};
    return box;
}

// The first point seeds the box and is read whatever n is, so at least one point is required.
// Without the seed, old contents of the box would take part in the union.
Box2* BoxFromPoints(const Point2* points, int n, Box2* box)
{
    BoxFromPoint(box, points[0]);
    for (int i = 1; i < n; ++i)
        BoxAddPoint(box, points[i]);
    return box;
}

Box2* BoxFromCenter(Box2* box, const Point2* centre, double width, double height)
{
    const Point2 c = centre ? *centre : Point2Zero();
    // The absolute value keeps the corners ordered for negative sizes: width -4 and height 2 about
    // the origin give -2, -1, 2, 1.
    const double hw = std::fabs(width) / 2.0;
    const double hh = std::fabs(height) / 2.0;
    *box = {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
    return box;
}

Box2* BoxAddPoint(Box2* box, const Point2& p) { return BoxUnion(box, Box2{p.x, p.y, p.x, p.y}); }

Box2* BoxUnion(Box2* box, const Box2& other)
{
    box->xmin = std::min(box->xmin, other.xmin);
    box->ymin = std::min(box->ymin, other.ymin);
    box->xmax = std::max(box->xmax, other.xmax);
    box->ymax = std::max(box->ymax, other.ymax);
    return box;
}

// The result takes a first and then grows by b, so out may be the same box as a.
Box2* BoxUnionOf(const Box2& a, const Box2& b, Box2* out)
{
    const Box2 copy = a;
    *out = copy;
    return BoxUnion(out, b);
}

Box2* BoxCopy(const Box2& box, Box2* out)
{
    *out = box;
    return out;
}

// A negative margin shrinks the box, and nothing here checks that the minimum stays below the
// maximum.
Box2* BoxInflate(Box2* box, double margin)
{
    box->xmin -= margin;
    box->ymin -= margin;
    box->xmax += margin;
    box->ymax += margin;
    return box;
}

// The absolute value gives a usable size even when BoxNew was handed its corners in reverse order.
double BoxWidth(const Box2& box) { return std::fabs(box.xmax - box.xmin); }
double BoxHeight(const Box2& box) { return std::fabs(box.ymax - box.ymin); }
double BoxExtent(const Box2* box) { return box ? BoxWidth(*box) + BoxHeight(*box) : 0.0; }
Point2 BoxCenter(const Box2& box) { return {(box.xmin + box.xmax) / 2.0, (box.ymin + box.ymax) / 2.0}; }

// Looks for a gap wider than the margin on either axis. The margin counts once, not once per box,
// and a gap equal to it still overlaps: 0..1 and 1.5..2 with margin 0.5 meet, because 1.5 - 0.5 is
// not greater than 1.
int BoxOverlapTol(const Box2& a, const Box2& b, double margin)
{
    if (b.xmin - margin > a.xmax || a.xmin - margin > b.xmax)
        return 0;
    if (b.ymin - margin > a.ymax || a.ymin - margin > b.ymax)
        return 0;
    return 1;
}

int BoxOverlap(const Box2& a, const Box2& b) { return BoxOverlapTol(a, b, DistanceTolerance()); }

// The distance tolerance comes on top of m, so m = 0 answers the same as BoxOverlap.
int BoxOverlapMargin(const Box2& a, const Box2& b, double m) { return BoxOverlapTol(a, b, m + DistanceTolerance()); }

// Edges count as inside, and the margin widens the box on all four sides.
int BoxContainsPoint(const Box2& box, const Point2& p, double margin)
{
    return box.xmin - margin <= p.x && p.x <= box.xmax + margin && box.ymin - margin <= p.y && p.y <= box.ymax + margin
               ? 1
               : 0;
}

Box3* Box3FromPoint(Box3* box, const Point3& p)
{
    *box = {p.x, p.y, p.z, p.x, p.y, p.z};
    return box;
}

Box3* Box3FromPoints(const Point3* points, int n, Box3* box)
{
    Box3FromPoint(box, points[0]);
    for (int i = 1; i < n; ++i)
        Box3AddPoint(box, points[i]);
    return box;
}

Box3* Box3AddPoint(Box3* box, const Point3& p) { return Box3Union(box, Box3{p.x, p.y, p.z, p.x, p.y, p.z}); }

Box3* Box3Union(Box3* box, const Box3& other)
{
    box->xmin = std::min(box->xmin, other.xmin);
    box->ymin = std::min(box->ymin, other.ymin);
    box->zmin = std::min(box->zmin, other.zmin);
    box->xmax = std::max(box->xmax, other.xmax);
    box->ymax = std::max(box->ymax, other.ymax);
    box->zmax = std::max(box->zmax, other.zmax);
    return box;
}

Box3* Box3UnionOf(const Box3& a, const Box3& b, Box3* out)
{
    const Box3 copy = a;
    *out = copy;
    return Box3Union(out, b);
}

Box3* Box3Copy(const Box3& box, Box3* out)
{
    *out = box;
    return out;
}

Box3* Box3Inflate(Box3* box, double margin)
{
    box->xmin -= margin;
    box->ymin -= margin;
    box->zmin -= margin;
    box->xmax += margin;
    box->ymax += margin;
    box->zmax += margin;
    return box;
}

// Sum of the three side lengths, not the diagonal; 0.0 when there is no box.
double Box3Extent(const Box3* box)
{
    if (!box)
        return 0.0;
    return std::fabs(box->xmax - box->xmin) + std::fabs(box->ymax - box->ymin) + std::fabs(box->zmax - box->zmin);
}

// Boxes are apart as soon as one axis separates them, so all three axes must pass before the
// answer is 1.
int Box3OverlapTol(const Box3& a, const Box3& b, double margin)
{
    if (b.xmin - margin > a.xmax || a.xmin - margin > b.xmax)
        return 0;
    if (b.ymin - margin > a.ymax || a.ymin - margin > b.ymax)
        return 0;
    if (b.zmin - margin > a.zmax || a.zmin - margin > b.zmax)
        return 0;
    return 1;
}

int Box3Overlap(const Box3& a, const Box3& b) { return Box3OverlapTol(a, b, DistanceTolerance()); }

int Box3OverlapMargin(const Box3& a, const Box3& b, double m) { return Box3OverlapTol(a, b, m + DistanceTolerance()); }

int Box3ContainsPoint(const Box3& box, const Point3& p, double margin)
{
    return box.xmin - margin <= p.x && p.x <= box.xmax + margin && box.ymin - margin <= p.y &&
                   p.y <= box.ymax + margin && box.zmin - margin <= p.z && p.z <= box.zmax + margin
               ? 1
               : 0;
}

Box3* Box3AroundPoint(Box3* box, const Point3& p, double h)
{
    *box = {p.x - h, p.y - h, p.z - h, p.x + h, p.y + h, p.z + h};
    return box;
}

// The four corners p, p + u, p + v and p + u + v are enough, since a parallelogram lies within the
// extremes of its corners.
Box3* Box3OfParallelogram(Box3* box, const Point3& p, const Point3& u, const Point3& v)
{
    Box3FromPoint(box, p);
    Box3AddPoint(box, Point3Add(p, u));
    Box3AddPoint(box, Point3Add(p, v));
    return Box3AddPoint(box, Point3Add(Point3Add(p, u), v));
}

// Only adds corners and never seeds, so a default all-zero box would drag the origin into the
// result.
Box3* Box3AddCenteredParallelogram(Box3* box, const Point3& c, const Point3& u, const Point3& v)
{
    Box3AddPoint(box, Point3AddTwoScaled(c, u, 1.0, v, 1.0));
    Box3AddPoint(box, Point3AddTwoScaled(c, u, 1.0, v, -1.0));
    Box3AddPoint(box, Point3AddTwoScaled(c, u, -1.0, v, 1.0));
    return Box3AddPoint(box, Point3AddTwoScaled(c, u, -1.0, v, -1.0));
}

// Takes the box of the square c +- ru +- rv in the circle's plane instead of the circle's own
// extremes, so the result depends on how the frame's axes are turned. The box is left untouched
// when no frame can be made.
int Box3OfCircle(Box3* box, const Point3& c, double r, const Point3& n)
{
    // Vector3Frame takes a pointer to a modifiable normal, so it works on a copy and the caller's
    // n stays as it was.
    Point3 normal = n;
    Point3 u;
    Point3 v;
    if (!Vector3Frame(&normal, &u, &v))
        return 0;
    const Point3 ru = Point3Scale(u, r);
    const Point3 rv = Point3Scale(v, r);
    // This corner is added again in the next call; here it replaces the old contents of the box,
    // which the next call would otherwise keep.
    Box3FromPoint(box, Point3AddTwoScaled(c, ru, 1.0, rv, 1.0));
    Box3AddCenteredParallelogram(box, c, ru, rv);
    return 1;
}

} // namespace tarnex::curves
