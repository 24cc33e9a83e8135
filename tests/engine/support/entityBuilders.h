/*
 * Builds lines, circles and arcs as values, gathers them into an owned entity list and wraps that
 * list in a profile, so a geometry test can state its input in one nested expression. Nothing
 * checks that the entities join up or form a closed outline.
 */
#pragma once

// Entities and entity lists for geometry tests.

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/geometry/primitives/nestPartProfile.h"

namespace engineTest {

inline zorafit::profileEntity line(double x1, double y1, double x2, double y2)
{
    zorafit::profileEntity e;
    e.kind = zorafit::entityLine;
    e.setLineStart({x1, y1});
    e.setLineEnd({x2, y2});
    return e;
}

inline zorafit::profileEntity circle(double cx, double cy, double r)
{
    zorafit::profileEntity e;
    e.kind = zorafit::entityCircle;
    e.setCentre({cx, cy});
    e.setRadius(r);
    return e;
}

// The extent is given as a start angle and a sweep from it, not as an end angle.
inline zorafit::profileEntity arc(double cx, double cy, double r, double start, double sweep)
{
    zorafit::profileEntity e;
    e.kind = zorafit::entityArc;
    e.setCentre({cx, cy});
    e.setRadius(r);
    e.setStartAngle(start);
    e.setSweep(sweep);
    return e;
}

// The entities are copied into the list, and the caller owns the result.
inline std::unique_ptr<zorafit::profileEntityList> entities(std::initializer_list<zorafit::profileEntity> all)
{
    auto list = std::make_unique<zorafit::profileEntityList>(50, 40000);
    for (const zorafit::profileEntity& e : all) list->append(e);
    return list;
}

// Takes over the list, leaving the caller's pointer empty after the move.
inline zorafit::nestPartProfile profile(std::int16_t kind, std::unique_ptr<zorafit::profileEntityList> list,
                                        std::int16_t punch = 0)
{
    zorafit::nestPartProfile p;
    p.kind = kind;
    p.punch = punch;
    p.entities = std::move(list);
    return p;
}

// An L: w by h with its top right corner of cw by ch cut away, counter-clockwise.
inline std::vector<zorafit::profileEntity> lShape(double x, double y, double w, double h, double cw, double ch)
{
    // Each line starts where the one before ended, and the last returns to (x, y). With w = 10, h
    // = 8, cw = 4, ch = 3 at the origin the corners are (0, 0), (10, 0), (10, 5), (6, 5), (6, 8)
    // and (0, 8). The cut must be smaller than the rectangle both ways to keep six real sides.
    return {line(x, y, x + w, y),
            line(x + w, y, x + w, y + h - ch),
            line(x + w, y + h - ch, x + w - cw, y + h - ch),
            line(x + w - cw, y + h - ch, x + w - cw, y + h),
            line(x + w - cw, y + h, x, y + h),
            line(x, y + h, x, y)};
}

} // namespace engineTest
