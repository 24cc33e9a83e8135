/*
 * Measures axis-parallel boxes from the bottom up, from entity to profile to drawing, and
 * classifies how two boxes lie to each other. The public comparisons are thin calls of overlap and
 * containment, and the fine forms differ only in a smaller overlap slack.
 */
#include "engine/geometry/geomExtents.h"

#include <algorithm>

#include "engine/geometry/geomOnEntity.h"
#include "engine/geometry/geomPoint.h"

namespace zorafit {

int geomEntityExtents(const profileEntity& e, geomBox& box)
{
    const double* g = e.geometry;
    if (e.kind == entityLine) {
        box = {std::min(g[0], g[2]), std::min(g[1], g[3]), std::max(g[0], g[2]), std::max(g[1], g[3])};
    } else if (e.kind == entityCircle) {
        box = {g[0] - g[2], g[1] - g[2], g[0] + g[2], g[1] + g[2]};
    } else if (e.kind == entityArc) {
        Dpoint2 c{g[0], g[1]};
        double r = g[2];
        Dpoint2 s, t;
        geomPointOnCircle(c, r, g[3], s);
        geomPointOnCircle(c, r, g[3] + g[4], t);
        // The two ends give a first box, which the axis points on the arc then widen. Radius 10
        // about the origin from 45 by 90 has both ends at y 7.07; the point at 90 degrees lifts
        // the top to 10.
        box = {std::min(s.x, t.x), std::min(s.y, t.y), std::max(s.x, t.x), std::max(s.y, t.y)};
        // The axis points in the order 0, 90, 270, 180 degrees, each when it lies on the arc.
        const Dpoint2 axis[4] = {{c.x + r, c.y}, {c.x, c.y + r}, {c.x, c.y - r}, {c.x - r, c.y}};
        // Plain assignment is enough, because an axis point is the extreme of the whole circle and
        // neither end can lie beyond it.
        if (geomPointOnArc(c, r, g[3], g[4], axis[0])) box.xmax = axis[0].x;
        if (geomPointOnArc(c, r, g[3], g[4], axis[1])) box.ymax = axis[1].y;
        if (geomPointOnArc(c, r, g[3], g[4], axis[2])) box.ymin = axis[2].y;
        if (geomPointOnArc(c, r, g[3], g[4], axis[3])) box.xmin = axis[3].x;
    }
    return 1;
}

int geomProfileExtents(const profileEntityList& list, geomBox& box)
{
    for (int i = 0; i < list.count; ++i) {
        const profileEntity* e = list.at(i);
        if (!e) continue;
        geomBox b;
        geomEntityExtents(*e, b);
        // The first box replaces what the caller's box held, so old values do not enter the union.
        if (i == 0) {
            box = b;
            continue;
        }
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
        // With a left edge of 0, a later profile at 0.00005 moves it to 0.00005, so the result can
        // depend on the profile order.
        if (b.xmin <= box.xmin + slack) box.xmin = b.xmin;
        if (b.ymin <= box.ymin + slack) box.ymin = b.ymin;
        if (b.xmax >= box.xmax - slack) box.xmax = b.xmax;
        if (b.ymax >= box.ymax - slack) box.ymax = b.ymax;
    }
    // Entries were stored by index, so the count is set once at the end and matches the drawing.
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
    // Touching boxes, and boxes apart by no more than the slack, count as overlapping.
    if (a.xmin > b.xmax + slack || a.ymin > b.ymax + slack || a.xmax < b.xmin - slack || a.ymax < b.ymin - slack) return 0;
    return 1;
}

int containment(const geomBox& a, const geomBox& b, double overlapSlack)
{
    constexpr double slack = 1e-4;
    // The strict test comes first and decides near-equal boxes: with A from 0 to 10 and B from
    // 0.00005 to 9.99995 on both axes both tests hold, and the answer is boxSecondInside. Equal
    // boxes fail it and fall to boxFirstInside.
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
