#include "engine/geometry/geomExtents.h"

#include <algorithm>

#include "engine/geometry/geomOnEntity.h"
#include "engine/geometry/geomPoint.h"

namespace zorafit {

int geomEntityExtents(const profileEntity& e, geomExtentBox& box)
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
        box = {std::min(s.x, t.x), std::min(s.y, t.y), std::max(s.x, t.x), std::max(s.y, t.y)};
        // The axis points in the order 0, 90, 270, 180 degrees, each when it lies on the arc.
        const Dpoint2 axis[4] = {{c.x + r, c.y}, {c.x, c.y + r}, {c.x, c.y - r}, {c.x - r, c.y}};
        if (geomPointOnArc(c, r, g[3], g[4], axis[0])) box.maxX = axis[0].x;
        if (geomPointOnArc(c, r, g[3], g[4], axis[1])) box.maxY = axis[1].y;
        if (geomPointOnArc(c, r, g[3], g[4], axis[2])) box.minY = axis[2].y;
        if (geomPointOnArc(c, r, g[3], g[4], axis[3])) box.minX = axis[3].x;
    }
    return 1;
}

int geomProfileExtents(const profileEntityList& list, geomExtentBox& box)
{
    for (int i = 0; i < list.count; ++i) {
        const profileEntity* e = list.at(i);
        if (!e) continue;
        geomExtentBox b;
        geomEntityExtents(*e, b);
        if (i == 0) {
            box = b;
            continue;
        }
        if (b.minX <= box.minX) box.minX = b.minX;
        if (b.minY <= box.minY) box.minY = b.minY;
        if (b.maxX >= box.maxX) box.maxX = b.maxX;
        if (b.maxY >= box.maxY) box.maxY = b.maxY;
    }
    return 1;
}

int dwgDrawingExtents(const nestDrawing& drawing, geomExtentBox& box, geomExtentBoxList* boxes)
{
    constexpr double slack = 1e-4;
    for (int i = 0; i < drawing.count; ++i) {
        const nestPartProfile* p = drawing.at(i);
        geomExtentBox b;
        if (p && p->entities) geomProfileExtents(*p->entities, b);
        if (boxes) boxes->setAt(i, b);
        if (i == 0) {
            box = b;
            continue;
        }
        if (b.minX <= box.minX + slack) box.minX = b.minX;
        if (b.minY <= box.minY + slack) box.minY = b.minY;
        if (b.maxX >= box.maxX - slack) box.maxX = b.maxX;
        if (b.maxY >= box.maxY - slack) box.maxY = b.maxY;
    }
    if (boxes) boxes->count = drawing.count;
    return 1;
}

int dwgFirstProfileBox(const nestDrawing& drawing, geomExtentBox& box)
{
    const nestPartProfile* p = drawing.at(0);
    if (p && drawing.count > 0 && p->entities) geomProfileExtents(*p->entities, box);
    return 1;
}

namespace {

int overlap(const geomExtentBox& a, const geomExtentBox& b, double slack)
{
    if (a.minX > b.maxX + slack || a.minY > b.maxY + slack || a.maxX < b.minX - slack || a.maxY < b.minY - slack) return 0;
    return 1;
}

int containment(const geomExtentBox& a, const geomExtentBox& b, double overlapSlack)
{
    constexpr double slack = 1e-4;
    if (b.minX > a.minX && b.minY > a.minY && a.maxX > b.maxX && a.maxY > b.maxY) return boxSecondInside;
    if (a.minX >= b.minX - slack && a.minY >= b.minY - slack && a.maxX <= b.maxX + slack && a.maxY <= b.maxY + slack)
        return boxFirstInside;
    return overlap(a, b, overlapSlack) ? boxOverlapping : boxApart;
}

} // namespace

int geomBoxesOverlap(const geomExtentBox& a, const geomExtentBox& b) { return overlap(a, b, 1e-5); }
int geomBoxesOverlapFine(const geomExtentBox& a, const geomExtentBox& b) { return overlap(a, b, 1e-6); }
int geomBoxContainment(const geomExtentBox& a, const geomExtentBox& b) { return containment(a, b, 1e-5); }
int geomBoxContainmentFine(const geomExtentBox& a, const geomExtentBox& b) { return containment(a, b, 1e-6); }

} // namespace zorafit
