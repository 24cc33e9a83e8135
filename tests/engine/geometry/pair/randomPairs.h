#pragma once

// Seeded random pairs of part drawings for the pair module's checks and benchmark: a boundary of
// star-shaped outline with arcs, often with a hole, and a second part placed near it, across it,
// or small inside its hole.

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/geometry/primitives/dwgDrawing.h"
#include "tests/engine/support/entityBuilders.h"

namespace pairTest {

struct randomPair {
    std::unique_ptr<zorafit::nestDrawing> first;
    std::unique_ptr<zorafit::nestDrawing> second;
};

// The outline scaled about the origin and moved by (dx, dy).
inline std::unique_ptr<zorafit::profileEntityList> placedOutline(const zorafit::profileEntityList& outline,
                                                                 double scale, double dx, double dy)
{
    auto out = std::make_unique<zorafit::profileEntityList>(50, 40000);
    auto at = [&](zorafit::Dpoint2 p) { return zorafit::Dpoint2{p.x * scale + dx, p.y * scale + dy}; };
    for (int i = 0; i < outline.count; ++i) {
        zorafit::profileEntity e = *outline.at(i);
        if (e.kind == zorafit::entityLine) {
            e.setLineStart(at(e.lineStart()));
            e.setLineEnd(at(e.lineEnd()));
        } else {
            e.setCentre(at(e.centre()));
            e.setRadius(e.radius() * scale);
        }
        out->append(e);
    }
    return out;
}

// A star-shaped counter-clockwise outline of radius about 10 about the origin, two in five edges
// arcs bulging out or in, mild enough that it stays simple.
inline std::unique_ptr<zorafit::profileEntityList> randomOutline(std::mt19937& random, int vertices)
{
    const double pi = 3.141592653589793;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<zorafit::Dpoint2> p(static_cast<std::size_t>(vertices));
    for (int i = 0; i < vertices; ++i) {
        double angle = 2 * pi * (i + 0.5 * unit(random)) / vertices;
        double radius = 10.0 * (0.8 + 0.4 * unit(random));
        p[static_cast<std::size_t>(i)] = {radius * std::cos(angle), radius * std::sin(angle)};
    }
    auto list = std::make_unique<zorafit::profileEntityList>(50, 40000);
    for (int i = 0; i < vertices; ++i) {
        const zorafit::Dpoint2& a = p[static_cast<std::size_t>(i)];
        const zorafit::Dpoint2& b = p[static_cast<std::size_t>((i + 1) % vertices)];
        if (unit(random) >= 0.4) {
            list->append(engineTest::line(a.x, a.y, b.x, b.y));
            continue;
        }
        double sweep = unit(random) < 0.6 ? 10 + 30 * unit(random) : -(10 + 15 * unit(random));
        double chord = std::hypot(b.x - a.x, b.y - a.y);
        double h = chord / 2 / std::tan(std::fabs(sweep) * pi / 360);
        // Outward bulges turn counter-clockwise, so their centre lies left of the chord.
        double nx = -(b.y - a.y) / chord, ny = (b.x - a.x) / chord;
        double sign = sweep > 0 ? 1 : -1;
        zorafit::Dpoint2 c{(a.x + b.x) / 2 + sign * h * nx, (a.y + b.y) / 2 + sign * h * ny};
        double start = std::atan2(a.y - c.y, a.x - c.x) * 180 / pi;
        list->append(
            engineTest::arc(c.x, c.y, std::hypot(a.x - c.x, a.y - c.y), start < 0 ? start + 360 : start, sweep));
    }
    return list;
}

inline std::unique_ptr<zorafit::nestDrawing> part(std::mt19937& random, int entities, double scale, double dx,
                                                  double dy, bool withHole)
{
    auto d = zorafit::dwgNewDrawing();
    auto outline = randomOutline(random, entities);
    d->append(engineTest::profile(zorafit::profileBoundary, placedOutline(*outline, scale, dx, dy)));
    if (withHole) {
        auto hole = randomOutline(random, std::max(8, entities / 4));
        d->append(engineTest::profile(zorafit::profileHole, placedOutline(*hole, 0.25 * scale, dx, dy)));
    }
    return d;
}

// Pair k of the seeded sequence: mostly outlines of radius 6 to 14 at a random offset, so that
// about half overlap; every fifth a small part in the first one's hole.
inline randomPair makeRandomPair(std::mt19937& random, int entities)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    randomPair pair;
    bool hole = unit(random) < 0.6;
    pair.first = part(random, entities, 1.0, 0.0, 0.0, hole);
    if (hole && unit(random) < 0.35) {
        // Each draw in a statement of its own: the order of a call's arguments is the compiler's.
        const double dx = 0.3 * (unit(random) - 0.5);
        const double dy = 0.3 * (unit(random) - 0.5);
        pair.second = part(random, entities, 0.08, dx, dy, false);
        return pair;
    }
    const double angle = 2 * 3.141592653589793 * unit(random);
    const double distance = 14.0 + 14.0 * unit(random);
    const bool secondHole = unit(random) < 0.5;
    pair.second = part(random, entities, 1.0, distance * std::cos(angle), distance * std::sin(angle), secondHole);
    return pair;
}

} // namespace pairTest
