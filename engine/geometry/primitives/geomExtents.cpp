/*
 * Computes axis-parallel boxes from the bottom up and classifies how two boxes lie to each other.
 * Entity boxes are merged into a profile box, and profile boxes into a drawing box, each union
 * starting from its first member rather than from what the caller passed in. The box comparisons
 * work on finished boxes and come in two versions that differ only in the overlap slack, 1e-5 or
 * 1e-6.
 */
#include "engine/geometry/primitives/geomExtents.h"

#include <algorithm>

#include "engine/geometry/primitives/geomOnEntity.h"
#include "engine/geometry/primitives/geomPoint.h"

namespace zorafit {

int geomEntityExtents(const profileEntity& e, Dpoint2& lo, Dpoint2& hi)
{
    switch (e.kind) {
    case entityLine: {
        Dpoint2 p = e.lineStart(), q = e.lineEnd();
        lo = {std::min(p.x, q.x), std::min(p.y, q.y)};
        hi = {std::max(p.x, q.x), std::max(p.y, q.y)};
        break;
    }
    case entityCircle: {
        Dpoint2 c = e.centre();
        double r = e.radius();
        lo = {c.x - r, c.y - r};
        hi = {c.x + r, c.y + r};
        break;
    }
    case entityArc: {
        Dpoint2 c = e.centre();
        double r = e.radius(), a = e.startAngle(), w = e.sweep();
        Dpoint2 s, t;
        geomPointOnCircle(c, r, a, s);
        geomArcEndPoint(c, r, a, w, t);
        // The two ends give a first box, which is right only if the arc passes no extreme point of
        // its circle. For centre (0,0), radius 10, start 0 and sweep 180 the ends give a height of
        // 0; the arc passes the top, so hi.y is raised to 10.
        lo = {std::min(s.x, t.x), std::min(s.y, t.y)};
        hi = {std::max(s.x, t.x), std::max(s.y, t.y)};
        int on[4];
        geomArcRange(c, r, a, w).onAxes(on);
        if (on[0]) hi.x = c.x + r;
        if (on[1]) hi.y = c.y + r;
        if (on[2]) lo.x = c.x - r;
        if (on[3]) lo.y = c.y - r;
        break;
    }
    default:
        break;
    }
    return 1;
}

int geomProfileExtents(const profileEntityList& list, geomBox& box)
{
    for (int i = 0; i < list.count; ++i) {
        const profileEntity* e = list.at(i);
        if (!e) continue;
        Dpoint2 lo, hi;
        geomEntityExtents(*e, lo, hi);
        const geomBox b{lo.x, lo.y, hi.x, hi.y};
        if (i == 0) {
            box = b;
            continue;
        }
        // With <= and >= an equal value is written again, which changes nothing; the box can only
        // grow here.
        if (b.xmin <= box.xmin) box.xmin = b.xmin;
        if (b.ymin <= box.ymin) box.ymin = b.ymin;
        if (b.xmax >= box.xmax) box.xmax = b.xmax;
        if (b.ymax >= box.ymax) box.ymax = b.ymax;
    }
    return 1;
}

int dwgDrawingExtents(const nestDrawing& drawing, geomBox& box, geomBoxList* boxes)
{
    constexpr double slack = 1e-4;
    for (int i = 0; i < drawing.count; ++i) {
        const nestPartProfile* p = drawing.at(i);
        geomBox b;
        if (p && p->entities) geomProfileExtents(*p->entities, b);
        if (boxes) boxes->setAt(i, b);
        if (i == 0) {
            box = b;
            continue;
        }
        // The slack makes the result depend on the order: xmin 0 followed by 0.00005 ends as
        // 0.00005, while the reverse order ends as 0.
        if (b.xmin <= box.xmin + slack) box.xmin = b.xmin;
        if (b.ymin <= box.ymin + slack) box.ymin = b.ymin;
        if (b.xmax >= box.xmax - slack) box.xmax = b.xmax;
        if (b.ymax >= box.ymax - slack) box.ymax = b.ymax;
    }
    if (boxes) boxes->count = drawing.count;
    return 1;
}

int dwgFirstProfileBox(const nestDrawing& drawing, geomBox& box)
{
    const nestPartProfile* p = drawing.at(0);
    if (p && drawing.count > 0 && p->entities) geomProfileExtents(*p->entities, box);
    return 1;
}

namespace {

int overlap(const geomBox& a, const geomBox& b, double slack)
{
    // Boxes that share just an edge or a corner count as overlapping.
    if (a.xmin > b.xmax + slack || a.ymin > b.ymax + slack || a.xmax < b.xmin - slack || a.ymax < b.ymin - slack)
        return 0;
    return 1;
}

int containment(const geomBox& a, const geomBox& b, double overlapSlack)
{
    constexpr double slack = 1e-4;
    // Strict containment is asked first, so equal boxes fail it and fall to boxFirstInside. If A
    // spans 0 to 10 and B 0 to 5 on both axes, the common edge fails the strict test, A does not
    // fit in B, and the answer is boxOverlapping.
    if (b.xmin > a.xmin && b.ymin > a.ymin && a.xmax > b.xmax && a.ymax > b.ymax) return boxSecondInside;
    if (a.xmin >= b.xmin - slack && a.ymin >= b.ymin - slack && a.xmax <= b.xmax + slack && a.ymax <= b.ymax + slack)
        return boxFirstInside;
    return overlap(a, b, overlapSlack) ? boxOverlapping : boxApart;
}

} // namespace

int geomBoxesOverlap(const geomBox& a, const geomBox& b) { return overlap(a, b, 1e-5); }
int geomBoxesOverlapFine(const geomBox& a, const geomBox& b) { return overlap(a, b, 1e-6); }
int geomBoxContainment(const geomBox& a, const geomBox& b) { return containment(a, b, 1e-5); }
int geomBoxContainmentFine(const geomBox& a, const geomBox& b) { return containment(a, b, 1e-6); }

} // namespace zorafit
