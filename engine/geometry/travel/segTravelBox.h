#pragma once

// How far one box may travel towards another, the box a slide sweeps, and the travel record that
// the sliding searches tighten. A travel is a signed displacement of the moving geometry from where
// it lies now.

#include <cstdint>

#include "engine/geometry/primitives/geomVector2.h"

namespace zorafit {

inline constexpr double travelUnlimited = 1000000.0;

// The free travel towards -x, +x, -y and +y: negX and negY are zero or negative, posX and posY
// zero or positive. The start values mean that nothing lies in the way.
struct travelRange {
    double negX = -travelUnlimited;
    double posX = travelUnlimited;
    double negY = -travelUnlimited;
    double posY = travelUnlimited;
};

// Direction codes of every sliding search.
inline constexpr int travelTowardsNegX = 1;
inline constexpr int travelTowardsPosX = 2;
inline constexpr int travelTowardsPosY = 3;
inline constexpr int travelTowardsNegY = 4;
inline constexpr int travelAllSides = 5;

// Whole-number boxes beside every entity for quick overlap tests.
struct intBox {
    std::int32_t xmin = 0;
    std::int32_t ymin = 0;
    std::int32_t xmax = 0;
    std::int32_t ymax = 0;
};

// The conversions of lengths and coordinates to whole units: a value within 1e-6 of a whole
// number counts as that number both ways.
std::int32_t ceilTolerant(double x);
std::int32_t floorTolerant(double x);
intBox intBoxFromBox(const geomBox& box);

// 1 when the interiors overlap by more than 1e-6 on every side; boxes that only touch give 0.
int boxInteriorsOverlap(const geomBox& a, const geomBox& b);
// 1 when two whole-number boxes overlap or touch.
int boxesOverlap(const intBox& a, const intBox& b);

// Writes the one slot of the direction (all four for direction 5) when the fixed box lies in the
// moving box's way: 0 when it touches, the gap when it is ahead. 1 when a test applied. The slot is
// overwritten, not tightened.
int geomBoxGapInDirection(const geomBox& moving, const geomBox& fixed, int direction, travelRange& range);
// The box swept by a slide of distance towards the direction (grown on all sides for 5); out may be
// box itself. Another code writes nothing. Returns 1.
int geomGrowBoxSide(const geomBox& box, double distance, int direction, geomBox& out);
// Each slot of target takes source's value when that is strictly tighter. Returns 1.
int segTravelTighten(const travelRange& source, travelRange& target);
// The starting record of one contour pair from the two boxes: unlimited, with each side on which
// the moving box is clear of the fixed one by 1e-4 bounded by the travel that brings its near edge
// onto the fixed box's far edge. Returns 1.
int segLoopBoxTravelStart(const geomBox& moving, const geomBox& fixed, travelRange& out);

} // namespace zorafit
