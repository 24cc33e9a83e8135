#include "engine/geometry/contour/contourContain.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/contour/contourSplit.h"
#include "engine/geometry/contour/contourUtil.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "engine/geometry/primitives/geomIntersect.h"
#include "engine/geometry/primitives/geomPoint.h"

namespace zorafit {

namespace {

// The tests take every entity as bounded, whatever its unbounded byte says: they work on a copy
// with the byte cleared, so the caller's record is never touched.
profileEntity bounded(const profileEntity& e)
{
    profileEntity c = e;
    c.unbounded = 0;
    return c;
}

bool meet(const geomBox& a, const geomBox& b) { return geomBoxContainmentFine(a, b) != boxApart; }

} // namespace

int contourEntityBoxesMeet(const profileEntity& a, const profileEntity& b)
{
    return meet(geomEntityBox(a), geomEntityBox(b)) ? 1 : 0;
}

int contourBoxesMeet(const contourList& a, const contourList& b)
{
    geomBox boxA, boxB;
    contourExtents(a, boxA);
    contourExtents(b, boxB);
    return meet(boxA, boxB) ? 1 : 0;
}

int contourBoxMeetsEntity(const contourList& a, const profileEntity& b)
{
    geomBox boxA;
    contourExtents(a, boxA);
    return meet(boxA, geomEntityBox(b)) ? 1 : 0;
}

contourInsideTest::contourInsideTest(const contourList& contour)
{
    sides_.reserve(static_cast<std::size_t>(contour.count()));
    for (const contourNode* n = contour.head(); n; n = n->next()) {
        const profileEntity* e = n->entity();
        if (!e) continue;
        side& d = sides_.emplace_back();
        d.entity = e;
        d.bounded = bounded(*e);
        d.start = geomEntityStart(d.bounded);
        d.end = geomEntityEnd(d.bounded);
    }
}

const geomBox& contourInsideTest::sideBox(const side& d)
{
    if (!d.boxed) {
        d.box = geomEntityBox(d.bounded);
        d.boxed = true;
    }
    return d.box;
}

int contourPointInside(const Dpoint2& point, const contourList& contour, int& code)
{
    return contourInsideTest(contour).pointInside(point, code);
}

int contourInsideTest::pointInside(const Dpoint2& point, int& code) const
{
    code = contourInsideByRay;
    for (const side& d : sides_)
        if ((d.entity->kind == entityLine || d.entity->kind == entityArc) && contourPointsEqual(d.start, point)) {
            code = contourInsideVertex;
            return 1;
        }
    double xmax = -1e50;
    for (const side& d : sides_) {
        const profileEntity& e = *d.entity;
        if (contourPointOnEntity(e, point)) {
            code = contourInsideOnEntity;
            return 1;
        }
        if (e.kind == entityLine || e.kind == entityArc) {
            xmax = std::fmax(xmax, std::fmax(d.start.x, d.end.x));
            if (e.kind == entityArc) xmax = std::fmax(xmax, e.centre().x + e.radius());
        } else if (e.kind == entityCircle) {
            // The first circle decides alone.
            if (e.radius() > geomDistance(point, e.centre())) {
                code = contourInsideCircle;
                return 1;
            }
            return 0;
        }
    }
    double xend = xmax + 1.0;
    // A ray that would run through an end point is moved up a little past the point tolerance.
    double shifted = point.y + 1e-6 + 1e-7;
    int inside = 0;
    std::vector<Dpoint2>& counted = counted_;
    counted.clear();
    for (const side& d : sides_) {
        // An arc or circle whose whole circle lies well above, below or behind the ray (farther
        // than the box test's slacks and the ray's shift) meets no ray: its box test would fail.
        if (const profileEntity& f = *d.entity; f.kind == entityArc || f.kind == entityCircle) {
            const Dpoint2 c = f.centre();
            const double r = f.radius();
            if (r >= 0.0 && (std::fabs(point.y - c.y) > r + 1e-3 || c.x + r < point.x - 1e-3)) continue;
        } else if (f.kind == entityLine) {
            // So does a line whose box lies wholly above the shifted ray, below the ray or behind
            // its start by more than the box test's widest slack (the box as its extents take it).
            const Dpoint2 p = f.lineStart(), q = f.lineEnd();
            if (std::min(p.y, q.y) > shifted + 1e-4 || std::max(p.y, q.y) < point.y - 1e-4 ||
                std::max(p.x, q.x) < point.x - 1e-4)
                continue;
        }
        const profileEntity& e = d.bounded;
        const Dpoint2 s = d.start, t = d.end;
        double y = std::fabs(point.y - s.y) <= 1e-6 || std::fabs(point.y - t.y) <= 1e-6 ? shifted : point.y;
        profileEntity ray = contourLine({point.x, y}, {xend, y});
        geomBox rayBox{point.x, y, xend, y};
        const geomBox& box = sideBox(d);
        int h = 0;
        if (geomBoxContainmentFine(rayBox, box) > 0) {
            Dpoint2 x[2];
            h = geomIntersectEntities(ray, e, nullptr, x);
            if (h < 0 || h > 2) h = 0;
            // A ray touching an arc at its top or bottom counts twice, leaving the parity alone.
            bool touch = e.kind == entityArc && h == 1 &&
                         (std::fabs(x[0].y - box.ymax) <= 1e-6 || std::fabs(x[0].y - box.ymin) <= 1e-6);
            if (touch) {
                h = 2;
            } else {
                // The shifted ray passes a vertex by less than the arcs' end tolerance, so the two
                // arcs of one circle that meet there can both report its one crossing: once only.
                int fresh = 0;
                for (int i = 0; i < h; ++i) {
                    bool seen = false;
                    for (const Dpoint2& q : counted) seen = seen || contourPointsNear(q, x[i], 1e-9);
                    if (seen) continue;
                    counted.push_back(x[i]);
                    ++fresh;
                }
                h = fresh;
            }
        }
        if (h % 2) inside = !inside;
    }
    return inside;
}

int contourInsideTest::entityInside(const profileEntity& e) const
{
    int code = 0;
    if (e.kind == entityCircle) return pointInside(e.centre(), code) ? 1 : 0;
    if (e.kind != entityLine && e.kind != entityArc) return 0;
    if (!pointInside(geomEntityStart(e), code)) return 0;
    if (!pointInside(geomEntityEnd(e), code)) return 0;
    Dpoint2 middle;
    contourEntityMidPoint(e, middle);
    return pointInside(middle, code) ? 1 : 0;
}

int contourEntityCrosses(const profileEntity& entity, const contourList& contour)
{
    return contourInsideTest(contour).entityCrosses(entity);
}

int contourInsideTest::entityCrosses(const profileEntity& entity) const
{
    profileEntity e = bounded(entity);
    geomBox box = geomEntityBox(e);
    Dpoint2 s, t;
    if (e.kind != entityCircle) {
        s = geomEntityStart(e);
        t = geomEntityEnd(e);
    }
    for (const side& d : sides_) {
        const profileEntity& f = d.bounded;
        if (!meet(box, sideBox(d))) continue;
        Dpoint2 x[2];
        int k = geomIntersectEntities(f, e, nullptr, x);
        if (k < 0 || k > 2) k = 0;
        if (k == 0) continue;
        if (e.kind == entityCircle) return 1;
        for (int i = 0; i < k; ++i)
            if (!contourPointsEqual(x[i], s) && !contourPointsEqual(x[i], t)) return 1;
    }
    return 0;
}

int contourEntityInside(const profileEntity& e, const contourList& contour, int mode)
{
    if (mode == 1 && contourEntityCrosses(e, contour)) return 0;
    if (e.kind != entityLine && e.kind != entityArc && e.kind != entityCircle) return 0;
    return contourInsideTest(contour).entityInside(e);
}

int contourInsideContour(const contourList& a, const contourList& b, int mode)
{
    for (const contourNode* n = a.head(); n; n = n->next())
        if (!contourEntityInside(*n->entity(), b, mode)) return 0;
    return 1;
}

int contourRemoveCoincident(contourList& a, const contourList& b, std::vector<const profileEntity*>& matches,
                            int& count)
{
    count = 0;
    int result = 0;
    geomBox boxB;
    contourExtents(b, boxB);
    contourNode* node = a.head();
    while (node) {
        contourNode* following = node->next();
        const profileEntity& e = *node->entity();
        if (meet(boxB, geomEntityBox(e))) {
            for (const contourNode* m = b.head(); m; m = m->next()) {
                const profileEntity& f = *m->entity();
                if (f.kind != e.kind || !contourEntitiesEqual(e, f, 0)) continue;
                matches.push_back(&f);
                ++count;
                result = 1;
                a.remove(node);
                break;
            }
        }
        node = following;
    }
    return result;
}

int contourRemoveOverlapping(contourList& a, const contourList& b, std::vector<int>& positions, int& count)
{
    count = 0;
    std::vector<contourNode*> marked;
    for (contourNode* node = a.head(); node; node = node->next()) {
        int position = 0;
        for (const contourNode* m = b.head(); m; m = m->next(), ++position) {
            Dpoint2 stretch[2];
            if (contourEntityOverlap(*node->entity(), *m->entity(), stretch)) {
                marked.push_back(node);
                positions.push_back(position);
                ++count;
                break;
            }
        }
    }
    for (contourNode* node : marked) a.remove(node);
    return marked.empty() ? 0 : 1;
}

} // namespace zorafit
