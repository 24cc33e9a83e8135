#pragma once

// Status codes of the corner radius and corner loop operations (string-table ids).
namespace tarnex::part {

inline constexpr int kCornerLoopNotAdded = 757;
inline constexpr int kCornerLoopNotExterior = 758;
inline constexpr int kCornerLoopInsideCorner = 759;
inline constexpr int kCornerLoopNoIntersection = 760;
inline constexpr int kCornerLoopNotDeleted = 761;
inline constexpr int kCornerNothingDone = 762;

} // namespace tarnex::part
