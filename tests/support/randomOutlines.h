#pragma once

// Seeded random part outlines for the offsetter's property checks and benchmarks: star-shaped
// polygons whose edges are partly replaced by arcs bulging out or in, so that they stay simple
// in most cases (the checks skip the few that do not).

#include <cmath>
#include <memory>
#include <random>

#include "engine/geometry/primitives/nestPartProfile.h"

namespace offsetTest {

inline std::unique_ptr<zorafit::profileEntityList> randomOutline(std::mt19937& random, int vertices, double arcShare)
{
    const double pi = 3.141592653589793;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<zorafit::Dpoint2> p(static_cast<std::size_t>(vertices));
    for (int i = 0; i < vertices; ++i) {
        double angle = 2 * pi * (i + 0.8 * unit(random)) / vertices;
        double radius = 10.0 * (0.6 + 0.8 * unit(random));
        p[static_cast<std::size_t>(i)] = {radius * std::cos(angle), radius * std::sin(angle)};
    }
    auto list = std::make_unique<zorafit::profileEntityList>(50, 40000);
    for (int i = 0; i < vertices; ++i) {
        const zorafit::Dpoint2& a = p[static_cast<std::size_t>(i)];
        const zorafit::Dpoint2& b = p[static_cast<std::size_t>((i + 1) % vertices)];
        zorafit::profileEntity e;
        if (unit(random) < arcShare) {
            // Outward bulges up to 70 degrees, inward ones up to 40.
            double sweep = unit(random) < 0.6 ? 20 + 50 * unit(random) : -(15 + 25 * unit(random));
            double chord = std::hypot(b.x - a.x, b.y - a.y);
            double h = chord / 2 / std::tan(std::fabs(sweep) * pi / 360);
            double nx = -(b.y - a.y) / chord, ny = (b.x - a.x) / chord;
            double sign = sweep > 0 ? 1 : -1;
            zorafit::Dpoint2 c{(a.x + b.x) / 2 + sign * h * nx, (a.y + b.y) / 2 + sign * h * ny};
            e.kind = zorafit::entityArc;
            e.setCentre(c);
            e.setRadius(std::hypot(a.x - c.x, a.y - c.y));
            double start = std::atan2(a.y - c.y, a.x - c.x) * 180 / pi;
            e.setStartAngle(start < 0 ? start + 360 : start);
            e.setSweep(sweep);
        } else {
            e.kind = zorafit::entityLine;
            e.setLineStart(a);
            e.setLineEnd(b);
        }
        list->append(e);
    }
    return list;
}

} // namespace offsetTest
