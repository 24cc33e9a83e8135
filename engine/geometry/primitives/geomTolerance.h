#pragma once

#include <numbers>

// The numeric policy of the geometry kernel: every tolerance in one place. The values are the
// engine's own and its results depend on them, so they are reproduced exactly.

namespace zorafit {

inline constexpr double geomPi = std::numbers::pi;
inline constexpr double geomTwoPi = 2 * std::numbers::pi;
// Pi to twelve significant figures, as the offsetter's chamfer and the drawing dumps state it: their
// results are compared against values worked out with this figure.
inline constexpr double geomPiTwelveFigures = 3.14159265359;

// Coincidence of points, on-entity tests, zero lengths and zero angles.
inline constexpr double geomCoincidence = 1e-6;
// Fast accept of point coincidence: a box of coincidence / sqrt(2) lies inside the coincidence circle.
inline constexpr double geomFastAccept = 7.071067811865475e-07;
// Second chance of the point-on-arc radius test.
inline constexpr double geomArcRadiusSlack = 1e-5;
// Entities inside a touch window still cross at two points when these lie farther apart: nearly
// tangent offsets cross well away from their touch point, while rounding alone spreads the
// crossings of truly tangent circles below radius 100 by less than this.
inline constexpr double geomTouchSpread = 1e-4;
// Slack of range tests and near contacts, and the smallest sweep a constructed arc may have.
inline constexpr double geomRangeSlack = 1e-4;
// Two circles with radii this close are the same circle.
inline constexpr double geomRadiusEquality = 0.001;
// The sine of the angle between two directions below which they are parallel.
inline constexpr double geomParallelSine = 1.7e-6;
// The parametric segment test widens its ends by this much.
inline constexpr double geomParametricSlack = 1.1e-6;
// Every point the pair test gives lies within the widest tolerance above (two circles whose radii
// differ by geomRadiusEquality are the same circle) of both entities: entities whose boxes lie
// farther apart than this meet nowhere.
inline constexpr double geomMeetingSlack = 0.01;

} // namespace zorafit
