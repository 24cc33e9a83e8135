#pragma once

// Contours and checks shared by the contour operations' tests.

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/geometry/contour/contourList.h"
#include "engine/geometry/contour/contourUtil.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "tests/engine/support/entityBuilders.h"

namespace contourTest {

inline void add(zorafit::contourList& list, const zorafit::profileEntity& e) { list.appendCopy(e); }

// A closed polygon of lines through the points, in their order.
inline zorafit::contourList polygon(std::initializer_list<zorafit::Dpoint2> points)
{
    std::vector<zorafit::Dpoint2> p(points);
    zorafit::contourList list;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const zorafit::Dpoint2& a = p[i];
        const zorafit::Dpoint2& b = p[(i + 1) % p.size()];
        list.appendCopy(engineTest::line(a.x, a.y, b.x, b.y));
    }
    return list;
}

inline zorafit::contourList polygon(const std::vector<zorafit::Dpoint2>& p)
{
    zorafit::contourList list;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const zorafit::Dpoint2& a = p[i];
        const zorafit::Dpoint2& b = p[(i + 1) % p.size()];
        list.appendCopy(engineTest::line(a.x, a.y, b.x, b.y));
    }
    return list;
}

// The counter-clockwise rectangle from (x0, y0) to (x1, y1), starting at its lower left corner.
inline zorafit::contourList rectangle(double x0, double y0, double x1, double y1)
{
    return polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// The start points of the entities, in list order.
inline std::vector<zorafit::Dpoint2> starts(const zorafit::contourList& list)
{
    std::vector<zorafit::Dpoint2> out;
    for (const zorafit::contourNode* n = list.head(); n; n = n->next())
        out.push_back(zorafit::geomEntityStart(*n->entity()));
    return out;
}

inline bool samePoints(const std::vector<zorafit::Dpoint2>& a, std::initializer_list<zorafit::Dpoint2> b)
{
    if (a.size() != b.size()) return false;
    std::size_t i = 0;
    for (const zorafit::Dpoint2& p : b)
        if (!zorafit::contourPointsEqual(a[i++], p)) return false;
    return true;
}

// Each entity starts where the one before it ends, the first where the last ends.
inline bool closedHeadToTail(const zorafit::contourList& list)
{
    if (list.empty()) return false;
    for (const zorafit::contourNode* n = list.head(); n; n = n->next()) {
        const zorafit::contourNode* after = n->next() ? n->next() : list.head();
        if (n->entity()->kind == zorafit::entityCircle) continue;
        if (zorafit::geomDistance(zorafit::geomEntityEnd(*n->entity()), zorafit::geomEntityStart(*after->entity())) >
            1e-6)
            return false;
    }
    return true;
}

// The enclosed area, positive counter-clockwise.
inline double area(zorafit::contourList& list) { return -zorafit::contourSignedArea(list); }

// The counted nodes are the ones reachable from the head, the links agree both ways.
inline bool linksConsistent(const zorafit::contourList& list)
{
    int n = 0;
    const zorafit::contourNode* before = nullptr;
    for (const zorafit::contourNode* node = list.head(); node; node = node->next(), ++n) {
        if (node->prev() != before) return false;
        before = node;
    }
    return n == list.count() && before == list.tail();
}

// The same kinds and geometry, bit for bit, in the same order.
inline bool sameRecords(const zorafit::contourList& a, const zorafit::contourList& b)
{
    if (a.count() != b.count()) return false;
    for (const zorafit::contourNode *p = a.head(), *q = b.head(); p && q; p = p->next(), q = q->next())
        if (p->entity()->kind != q->entity()->kind ||
            std::memcmp(p->entity()->geometry, q->entity()->geometry, sizeof p->entity()->geometry) != 0)
            return false;
    return true;
}

} // namespace contourTest
