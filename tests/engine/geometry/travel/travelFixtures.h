#pragma once

// Contour sets for the sliding-travel tests: squares, discs and rounded outlines as drawings.

#include <vector>

#include "engine/geometry/travel/contourSet.h"
#include "engine/geometry/travel/segTravelBox.h"
#include "tests/engine/support/entityBuilders.h"

namespace travelTest {

using zorafit::profileEntity;

// Travel without limit, as the kernels report it.
inline constexpr double U = zorafit::travelUnlimited;

inline std::vector<profileEntity> square(double x, double y, double side)
{
    return {engineTest::line(x, y, x + side, y), engineTest::line(x + side, y, x + side, y + side),
            engineTest::line(x + side, y + side, x, y + side), engineTest::line(x, y + side, x, y)};
}

// A slot: two half circles of radius r joined by lines, centres (x, y) and (x + length, y).
inline std::vector<profileEntity> slot(double x, double y, double length, double r)
{
    return {engineTest::line(x, y - r, x + length, y - r), engineTest::arc(x + length, y, r, -90, 180),
            engineTest::line(x + length, y + r, x, y + r), engineTest::arc(x, y, r, 90, 180)};
}

// A drawing of one profile per entity list, the first a boundary, the others holes.
inline zorafit::nestDrawing drawingOf(const std::vector<std::vector<profileEntity>>& profiles)
{
    zorafit::nestDrawing drawing{10, 100};
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        auto list = std::make_unique<zorafit::profileEntityList>(50, 40000);
        for (const profileEntity& e : profiles[i]) list->append(e);
        drawing.append(engineTest::profile(i == 0 ? zorafit::profileBoundary : zorafit::profileHole, std::move(list)));
    }
    return drawing;
}

// The set of drawingOf's drawing.
inline zorafit::contourSet setOf(const std::vector<std::vector<profileEntity>>& profiles,
                                 std::int32_t kind = zorafit::contourSetPart, std::int32_t tag = 0)
{
    const zorafit::nestDrawing drawing = drawingOf(profiles);
    zorafit::contourSet set;
    zorafit::contourSetFromDrawing(drawing, set);
    set.kind = kind;
    set.tag = tag;
    return set;
}

} // namespace travelTest
