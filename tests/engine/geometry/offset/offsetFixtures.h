/*
 * Builds closed polygons as entity lists and checks lists of entities for closure, kinds and
 * crossings. The crossing check flattens both entities into chords, drops pairs whose boxes lie
 * apart, and then tests chord against chord.
 */
#pragma once

// Profiles and checks shared by the offsetter's tests.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/offset/offSegment.h"
#include "tests/engine/support/entityBuilders.h"

namespace offsetTest {

// A closed polygon through the points, in their order.
inline std::unique_ptr<zorafit::profileEntityList> polygon(std::initializer_list<zorafit::Dpoint2> points)
{
    std::vector<zorafit::Dpoint2> p(points);
    auto list = std::make_unique<zorafit::profileEntityList>(50, 40000);
    for (std::size_t i = 0; i < p.size(); ++i) {
        const zorafit::Dpoint2& a = p[i];
        // The index wraps, so with four points the last side runs from point 3 back to point 0.
        const zorafit::Dpoint2& b = p[(i + 1) % p.size()];
        list->append(engineTest::line(a.x, a.y, b.x, b.y));
    }
    return list;
}

inline std::unique_ptr<zorafit::profileEntityList> unitSquare() { return polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}); }

// Consecutive entities meet end to start and the last meets the first.
inline bool closesWithin(const zorafit::profileEntityList& list, double tol)
{
    // An empty list counts as closed, and a single entity is compared with its own start.
    for (int i = 0; i < list.count; ++i) {
        zorafit::Dpoint2 e, s;
        zorafit::geomEntityEndPoint(*list.at(i), e);
        zorafit::geomEntityStartPoint(*list.at((i + 1) % list.count), s);
        // A circle closes on itself, so the gap from it to the next entity is not measured.
        if (list.at(i)->kind == zorafit::entityCircle) continue;
        if (zorafit::geomDistance(e, s) > tol) return false;
    }
    return true;
}

inline int countKind(const zorafit::profileEntityList& list, std::uint8_t kind)
{
    int n = 0;
    for (int i = 0; i < list.count; ++i)
        if (list.at(i)->kind == kind) ++n;
    return n;
}

// The entity as a polyline whose chords stray at most sagitta from it.
inline std::vector<zorafit::Dpoint2> chords(const zorafit::profileEntity& e, double sagitta)
{
    std::vector<zorafit::Dpoint2> p;
    if (e.kind == zorafit::entityLine) return {e.lineStart(), e.lineEnd()};
    double start = e.kind == zorafit::entityArc ? e.startAngle() : 0.0,
           sweep = e.kind == zorafit::entityArc ? e.sweep() : 360.0;
    zorafit::Dpoint2 c = e.centre();
    double r = e.radius();
    // A chord over the angle t strays r * (1 - cos(t / 2)) from its arc, solved here for t. The
    // clamp keeps acos in its domain when sagitta exceeds the diameter. For r = 1 and sagitta 1e-7
    // the step is about 0.000894 radians, which makes 7025 chords for a full circle.
    double step = 2.0 * std::acos(std::fmax(-1.0, 1.0 - sagitta / r));
    int n = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) * 0.017453292519943295 / step)));
    for (int k = 0; k <= n; ++k) {
        // A negative sweep makes the angle fall, so the points keep the arc's own direction.
        double a = (start + sweep * k / n) * 0.017453292519943295;
        p.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return p;
}

// Whether two entities cross, measured on fine polylines independently of the kernel's
// intersection routines.
inline bool crossByChords(const zorafit::profileEntity& a, const zorafit::profileEntity& b)
{
    // Positive when r lies left of the line from p to q, negative on the right, zero on it.
    auto side = [](const zorafit::Dpoint2& p, const zorafit::Dpoint2& q, const zorafit::Dpoint2& r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    std::vector<zorafit::Dpoint2> pa = chords(a, 1e-7), pb = chords(b, 1e-7);
    auto box = [](const std::vector<zorafit::Dpoint2>& p, zorafit::Dpoint2& lo, zorafit::Dpoint2& hi) {
        lo = hi = p[0];
        for (const auto& q : p)
            lo = {std::fmin(lo.x, q.x), std::fmin(lo.y, q.y)}, hi = {std::fmax(hi.x, q.x), std::fmax(hi.y, q.y)};
    };
    zorafit::Dpoint2 loA, hiA, loB, hiB;
    box(pa, loA, hiA);
    box(pb, loB, hiB);
    if (loA.x > hiB.x || loB.x > hiA.x || loA.y > hiB.y || loB.y > hiA.y) return false;
    for (std::size_t i = 0; i + 1 < pa.size(); ++i)
        for (std::size_t j = 0; j + 1 < pb.size(); ++j) {
            double d1 = side(pa[i], pa[i + 1], pb[j]), d2 = side(pa[i], pa[i + 1], pb[j + 1]);
            double d3 = side(pb[j], pb[j + 1], pa[i]), d4 = side(pb[j], pb[j + 1], pa[i + 1]);
            // Each chord must have the other's ends strictly on opposite sides. Zero fails both
            // tests, so lines that merely share an end point or overlap along one line do not
            // count as crossing.
            if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
        }
    return false;
}

} // namespace offsetTest
