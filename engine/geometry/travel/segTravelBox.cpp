/*
 * Answers box questions for the slide searches: whether two boxes overlap, what area a slide
 * sweeps, and how far one box may go before another. Contacts count within geomCoincidence, while
 * segLoopBoxTravelStart asks for geomRangeSlack of clearance before it sets a bound. It and
 * segTravelTighten bracket the work on a contour pair: the first fills the pair's record, the
 * second merges that record into the caller's.
 */
#include "engine/geometry/travel/segTravelBox.h"

#include <climits>
#include <cmath>

#include "engine/geometry/primitives/geomTolerance.h"

namespace zorafit {

namespace {

// Whole values beyond the int32 range are held to it; a value that is not a number counts as 0.
std::int32_t toInt32(double whole)
{
    // Only a value that is not a number differs from itself. The limits are tested before the cast
    // because converting a double outside the int32 range is undefined.
    if (!(whole == whole)) return 0;
    if (whole <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    if (whole >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<std::int32_t>(whole);
}

} // namespace

// The tolerance is taken off first, so 5.0000005 gives 5 and not 6, while 5.1 still gives 6.
std::int32_t ceilTolerant(double x) { return toInt32(std::ceil(x - geomCoincidence)); }

std::int32_t floorTolerant(double x) { return toInt32(std::floor(x + geomCoincidence)); }

intBox intBoxFromBox(const geomBox& box)
{
    // Lower edges go down and upper edges up, so 0.2 to 9.7 becomes 0 to 10.
    return {floorTolerant(box.xmin), floorTolerant(box.ymin), ceilTolerant(box.xmax), ceilTolerant(box.ymax)};
}

namespace {

// a lies below b by more than 1e-6.
bool clearlyBelow(double a, double b) { return a < b && std::fabs(a - b) > geomCoincidence; }

// Two extents [aMin, aMax] and [bMin, bMax] overlap strictly, by more than 1e-6 at both ends.
bool extentsOverlapStrict(double aMin, double aMax, double bMin, double bMax)
{
    return std::fabs(aMin - bMax) > geomCoincidence && std::fabs(aMax - bMin) > geomCoincidence && bMax > aMin &&
           aMax > bMin;
}

} // namespace

int boxInteriorsOverlap(const geomBox& a, const geomBox& b)
{
    return clearlyBelow(a.xmin, b.xmax) && clearlyBelow(a.ymin, b.ymax) && clearlyBelow(b.xmin, a.xmax) &&
                   clearlyBelow(b.ymin, a.ymax)
               ? 1
               : 0;
}

int boxesOverlap(const intBox& a, const intBox& b)
{
    return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax ? 1 : 0;
}

int geomBoxGapInDirection(const geomBox& m, const geomBox& f, int direction, travelRange& range)
{
    const bool xOverlap = extentsOverlapStrict(m.xmin, m.xmax, f.xmin, f.xmax);
    const bool yOverlap = extentsOverlapStrict(m.ymin, m.ymax, f.ymin, f.ymax);
    // Overlap across the travel is asked first, since a box off to the side is never met. With
    // m.ymin 20 and f.ymax 15 negY becomes -5; when f is not ahead the slot stays as it was and
    // the answer is still 1.
    auto down = [&] {
        if (!xOverlap) return 0;
        if (std::fabs(m.ymin - f.ymax) <= geomCoincidence) range.negY = 0.0;
        else if (m.ymin > f.ymax) range.negY = f.ymax - m.ymin;
        return 1;
    };
    auto up = [&] {
        if (!xOverlap) return 0;
        if (std::fabs(m.ymax - f.ymin) <= geomCoincidence) range.posY = 0.0;
        else if (f.ymin > m.ymax) range.posY = f.ymin - m.ymax;
        return 1;
    };
    auto left = [&] {
        if (!yOverlap) return 0;
        if (std::fabs(m.xmin - f.xmax) <= geomCoincidence) range.negX = 0.0;
        else if (m.xmin > f.xmax) range.negX = f.xmax - m.xmin;
        return 1;
    };
    auto right = [&] {
        if (!yOverlap) return 0;
        if (std::fabs(m.xmax - f.xmin) <= geomCoincidence) range.posX = 0.0;
        else if (f.xmin > m.xmax) range.posX = f.xmin - m.xmax;
        return 1;
    };
    switch (direction) {
    case travelTowardsNegY:
        return down();
    case travelTowardsPosY:
        return up();
    case travelTowardsNegX:
        return left();
    case travelTowardsPosX:
        return right();
    case travelAllSides: {
        const int d = down();
        const int u = up();
        const int l = left();
        const int r = right();
        return d | u | l | r;
    }
    default:
        return 0;
    }
}

int geomGrowBoxSide(const geomBox& box, double distance, int direction, geomBox& out)
{
    // Working on a copy lets out be the same object as box, and an unknown direction returns
    // before out is written.
    geomBox grown = box;
    switch (direction) {
    case travelTowardsNegX:
        grown.xmin -= distance;
        break;
    case travelTowardsPosX:
        grown.xmax += distance;
        break;
    case travelTowardsPosY:
        grown.ymax += distance;
        break;
    case travelTowardsNegY:
        grown.ymin -= distance;
        break;
    case travelAllSides:
        grown.xmin -= distance;
        grown.ymin -= distance;
        grown.xmax += distance;
        grown.ymax += distance;
        break;
    default:
        return 1;
    }
    out = grown;
    return 1;
}

int segTravelTighten(const travelRange& source, travelRange& target)
{
    // The negative slots tighten upwards and the positive ones downwards: -3 replaces -10, and 8
    // replaces 12.
    if (source.negX > target.negX) target.negX = source.negX;
    if (source.posX < target.posX) target.posX = source.posX;
    if (source.negY > target.negY) target.negY = source.negY;
    if (source.posY < target.posY) target.posY = source.posY;
    return 1;
}

int segLoopBoxTravelStart(const geomBox& m, const geomBox& f, travelRange& out)
{
    out = travelRange{};
    auto notAbove = [](double a, double b) { return a <= b || std::fabs(a - b) <= geomCoincidence; };
    // A moving box within the fixed one is clear of it on no side, so the record stays unlimited.
    if (notAbove(m.xmax, f.xmax) && notAbove(m.ymax, f.ymax) && notAbove(f.xmin, m.xmin) && notAbove(f.ymin, m.ymin))
        return 1;
    // For a moving box at y 20 to 25 and a fixed one at 0 to 10, negY becomes 0 - 20 = -20. Sides
    // where the boxes overlap or lie closer than geomRangeSlack stay unlimited.
    if (m.ymin - f.ymax >= geomRangeSlack) out.negY = f.ymin - m.ymin;
    if (m.xmin - f.xmax >= geomRangeSlack) out.negX = f.xmin - m.xmin;
    if (f.ymin - m.ymax >= geomRangeSlack) out.posY = f.ymax - m.ymax;
    if (f.xmin - m.xmax >= geomRangeSlack) out.posX = f.xmax - m.xmax;
    return 1;
}

} // namespace zorafit
