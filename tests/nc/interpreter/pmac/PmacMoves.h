#pragma once

#include "nc/interpreter/pmac/PmacMove.h"
#include "part/ops/EndOfCutServices.h"

// Small moves for the planner's tests.
namespace tarnex::nc::test {

inline PmacMove Line(double x0, double y0, double x1, double y1, int feed = 300, double offset = 0)
{
    PmacMove m;
    m.start = {x0, y0};
    m.end = {x1, y1};
    m.feed = feed;
    m.compensated = offset != 0;
    m.offset = offset;
    return m;
}

inline PmacMove Arc(double x0, double y0, double x1, double y1, double cx, double cy, bool clockwise, int feed = 300,
                    double offset = 0)
{
    PmacMove m = Line(x0, y0, x1, y1, feed, offset);
    m.arc = true;
    m.clockwise = clockwise;
    m.centre = {cx, cy};
    return m;
}

// The part model's records of a right-angle corner at 300 in/min: 5 inches along x, then 5 along y.
inline void RightAngleCorner(tarnex::part::CMotionRecord& a, tarnex::part::CMotionRecord& b)
{
    a.EndX = 5;
    a.Feed = 300;
    b.StartX = 5;
    b.EndX = 5;
    b.EndY = 5;
    b.Feed = 300;
    b.Previous = &a;
}

} // namespace tarnex::nc::test
