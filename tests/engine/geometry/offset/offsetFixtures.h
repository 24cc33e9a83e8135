#pragma once

// Profiles and checks shared by the offsetter's tests.

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/geometry/geomMeasure.h"
#include "engine/geometry/geomPoint.h"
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
        const zorafit::Dpoint2& b = p[(i + 1) % p.size()];
        list->append(engineTest::line(a.x, a.y, b.x, b.y));
    }
    return list;
}

inline std::unique_ptr<zorafit::profileEntityList> unitSquare() { return polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}); }

// Consecutive entities meet end to start and the last meets the first.
inline bool closesWithin(const zorafit::profileEntityList& list, double tol)
{
    for (int i = 0; i < list.count; ++i) {
        zorafit::Dpoint2 e, s;
        zorafit::geomEntityEndPoint(*list.at(i), e);
        zorafit::geomEntityStartPoint(*list.at((i + 1) % list.count), s);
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

} // namespace offsetTest
