#pragma once

// The engine's geometry entity: a line, a circle or an arc with the machining data attached to
// it. It sits with the geometry kernel, the first engine layer that reads it.

#include <cstdint>

namespace zorafit {

// A point of the plane.
struct Dpoint2 {
    double x = 0.0;
    double y = 0.0;
};

inline constexpr std::uint8_t entityLine = 4;
inline constexpr std::uint8_t entityCircle = 5;
inline constexpr std::uint8_t entityArc = 6;

// geometry by kind: line start x, start y, end x, end y; circle centre x, centre y, radius;
// arc centre x, centre y, radius, start angle and signed sweep in degrees (positive
// counter-clockwise). A set unbounded byte makes a line its infinite line and an arc its full
// circle for the nearest-point routines.
struct profileEntity {
    std::int32_t twistFlag = 0;
    std::int32_t dwellFlag = 0;
    std::uint8_t kind = 0;
    std::uint8_t unbounded = 0;
    double cpgSecond = -1.0;
    double cpgFirst = -1.0;
    double geometry[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    double dwellX = 0.0;
    double dwellY = 0.0;
    double twistX = 0.0;
    double twistY = 0.0;
    double twistValue = 0.0;
    double dwellValue = 0.0;
};

// The entity's values copied out unchanged.
inline void geomLineEntityPoints(const profileEntity& e, Dpoint2& start, Dpoint2& end)
{
    start = {e.geometry[0], e.geometry[1]};
    end = {e.geometry[2], e.geometry[3]};
}

inline void geomCircleEntityFields(const profileEntity& e, Dpoint2& centre, double& radius)
{
    centre = {e.geometry[0], e.geometry[1]};
    radius = e.geometry[2];
}

inline void geomArcEntityFields(const profileEntity& e, Dpoint2& centre, double& radius, double& start, double& sweep)
{
    centre = {e.geometry[0], e.geometry[1]};
    radius = e.geometry[2];
    start = e.geometry[3];
    sweep = e.geometry[4];
}

} // namespace zorafit
