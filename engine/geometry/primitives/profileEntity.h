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

    // The slots of geometry by name. A line's points are its stored ones; an arc's end points
    // are found from its angles (geomEntityStartPoint, geomEntityEndPoint).
    Dpoint2 lineStart() const { return {geometry[0], geometry[1]}; }
    Dpoint2 lineEnd() const { return {geometry[2], geometry[3]}; }
    Dpoint2 centre() const { return {geometry[0], geometry[1]}; }
    double radius() const { return geometry[2]; }
    double startAngle() const { return geometry[3]; }
    double sweep() const { return geometry[4]; }
    double endAngle() const { return geometry[3] + geometry[4]; }

    void setLineStart(const Dpoint2& p)
    {
        geometry[0] = p.x;
        geometry[1] = p.y;
    }
    void setLineEnd(const Dpoint2& p)
    {
        geometry[2] = p.x;
        geometry[3] = p.y;
    }
    void setCentre(const Dpoint2& p)
    {
        geometry[0] = p.x;
        geometry[1] = p.y;
    }
    void setRadius(double r) { geometry[2] = r; }
    void setStartAngle(double a) { geometry[3] = a; }
    void setSweep(double w) { geometry[4] = w; }
};

// Moves the geometry alone by (dx, dy); the twist and dwell points stay where they are.
inline void entityMoveGeometry(profileEntity& e, double dx, double dy)
{
    e.setCentre({e.centre().x + dx, e.centre().y + dy});
    if (e.kind == entityLine) e.setLineEnd({e.lineEnd().x + dx, e.lineEnd().y + dy});
}

// The entity's values copied out unchanged.
inline void geomLineEntityPoints(const profileEntity& e, Dpoint2& start, Dpoint2& end)
{
    start = e.lineStart();
    end = e.lineEnd();
}

inline void geomCircleEntityFields(const profileEntity& e, Dpoint2& centre, double& radius)
{
    centre = e.centre();
    radius = e.radius();
}

inline void geomArcEntityFields(const profileEntity& e, Dpoint2& centre, double& radius, double& start, double& sweep)
{
    centre = e.centre();
    radius = e.radius();
    start = e.startAngle();
    sweep = e.sweep();
}

} // namespace zorafit
