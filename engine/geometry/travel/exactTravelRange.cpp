/*
 * Measures how far one contour set can travel along x or y before it meets another. The search
 * descends from set boxes to profile pairs, then to a moving entity against a whole fixed profile,
 * then to entity pairs, and only pairs that survive the box tests reach the exact calculation. One
 * range is carried through the whole descent, so each contact found narrows it and helps to
 * discard later pairs. Travel towards larger coordinates is positive and towards smaller ones
 * negative, which is why limits are compared by magnitude.
 */
#include "engine/geometry/travel/exactTravelRange.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/primitives/geomTolerance.h"

namespace zorafit {

namespace {

// One axis of a box: its extent along the travel and across it.
struct axisView {
    double lo;
    double hi;
    double acrossLo;
    double acrossHi;
};

// Turning the box into along and across values lets the tests below serve both axes with one piece
// of code.
axisView viewOf(const nestBox& b, bool alongX)
{
    return alongX ? axisView{b.xmin, b.xmax, b.ymin, b.ymax} : axisView{b.ymin, b.ymax, b.xmin, b.xmax};
}

// v lies strictly inside [lo, hi], at least 1e-4 from each end.
bool wellInside(double v, double lo, double hi) { return v - lo >= geomRangeSlack && hi - v >= geomRangeSlack; }

// Boxes that only touch sideways do not count as overlapping. The last test, on b's middle, is
// needed for equal extents: with both 0 to 10 no end lies well inside the other, but 5 does.
bool acrossOverlap(const axisView& a, const axisView& b)
{
    return wellInside(a.acrossHi, b.acrossLo, b.acrossHi) || wellInside(a.acrossLo, b.acrossLo, b.acrossHi) ||
           wellInside(b.acrossLo, a.acrossLo, a.acrossHi) || wellInside(b.acrossHi, a.acrossLo, a.acrossHi) ||
           wellInside((b.acrossLo + b.acrossHi) / 2, a.acrossLo, a.acrossHi);
}

bool within(const nestBox& inner, const nestBox& outer)
{
    // The tolerance makes equal boxes count as nested in each other.
    const double c = geomCoincidence;
    return inner.xmin >= outer.xmin - c && inner.ymin >= outer.ymin - c && inner.xmax <= outer.xmax + c &&
           inner.ymax <= outer.ymax + c;
}

nestBox boxOf(const intBox& b)
{
    return {static_cast<double>(b.xmin), static_cast<double>(b.ymin), static_cast<double>(b.xmax),
            static_cast<double>(b.ymax)};
}

int axisOfDirection(int direction)
{
    // Every direction other than the two x codes is taken as y.
    return direction == travelTowardsNegX || direction == travelTowardsPosX ? travelRangeAxisX : travelRangeAxisY;
}

} // namespace

int boxTravelLimits(const nestBox& moving, const nestBox& fixed, int axis, travelRange& range, int& overlap)
{
    if (axis != travelRangeAxisX && axis != travelRangeAxisY) return 0;
    const bool alongX = axis == travelRangeAxisX;
    // The limits are assigned, not compared with what range held, and a side not reached keeps its
    // old value. Callers do the tightening themselves.
    double& pos = alongX ? range.posX : range.posY;
    double& neg = alongX ? range.negX : range.negY;
    const axisView a = viewOf(moving, alongX);
    const axisView b = viewOf(fixed, alongX);
    overlap = 0;
    // The fixed box lies ahead, so only the positive side is limited: moving 0 to 10 against fixed
    // 15 to 20 gives 5.
    if (b.lo >= a.hi - geomCoincidence) {
        if (!acrossOverlap(a, b)) return 0;
        pos = std::fabs(b.lo - a.hi);
        return 1;
    }
    // The mirror case: moving 0 to 10 against fixed -8 to -3 gives -3.
    if (b.hi <= a.lo + geomCoincidence) {
        if (!acrossOverlap(a, b)) return 0;
        neg = -std::fabs(a.lo - b.hi);
        return 1;
    }
    overlap = 1;
    // Moving 2 to 4 within fixed 0 to 10 gives 8 and -4, which put it at 10 to 12 and at -2 to 0.
    if (within(moving, fixed) || within(fixed, moving)) {
        // Nested boxes: the travel that takes the moving box clear of the fixed one either way.
        pos = b.hi - a.lo;
        neg = -(a.hi - b.lo);
        return 1;
    }
    // The boxes pass beside each other, so there is no limit, though overlap stays 1.
    if (b.acrossHi - geomCoincidence <= a.acrossLo || a.acrossHi <= b.acrossLo + geomCoincidence) return 0;
    // For a partial overlap the boxes give no distance to contact, so the span of both serves as a
    // wide bound either way: 0 to 10 and 6 to 20 give 20 and -20.
    double span = 0.0;
    boxUnionSpan(moving, fixed, axis, span);
    pos = span;
    neg = -span;
    return 1;
}

int travelRangeWorthChecking(const travelRange& candidate, const travelRange& current)
{
    const double s = geomRangeSlack;
    // Near ties count as worth checking, so that rounding cannot discard a pair that might decide
    // the range.
    if (std::fabs(candidate.negX - current.negX) < s && std::fabs(candidate.posX - current.posX) < s &&
        std::fabs(candidate.negY - current.negY) < s && std::fabs(candidate.posY - current.posY) < s)
        return 1;
    // Refused only when no side is narrower: posX 12 against a current 8, the rest being equal,
    // returns 0, while posX 5 returns 1.
    if (candidate.posX >= current.posX && std::fabs(candidate.negX) >= std::fabs(current.negX) &&
        candidate.posY >= current.posY && std::fabs(candidate.negY) >= std::fabs(current.negY))
        return 0;
    return 1;
}

int boxUnionSpan(const nestBox& a, const nestBox& b, int axis, double& span)
{
    if (axis != travelRangeAxisX && axis != travelRangeAxisY) return 0;
    const bool alongX = axis == travelRangeAxisX;
    const axisView va = viewOf(a, alongX);
    const axisView vb = viewOf(b, alongX);
    // Any gap between the boxes is included: 0 to 10 and 15 to 20 give 20.
    span = std::fabs(std::min(va.lo, vb.lo) - std::max(va.hi, vb.hi));
    return 1;
}

int contourProfileTravelRange(const contourProfile& moving, const contourProfile& fixed, int direction,
                              travelRange& range, const segTravelSettings& settings)
{
    const int axis = axisOfDirection(direction);
    int result = 0;
    travelRange pair;
    for (const contourEntity& e : moving.entities) {
        const nestBox eb = boxOf(e.box);
        travelRange local;
        int overlap = 0;
        if (!boxTravelLimits(eb, fixed.box, axis, local, overlap)) continue;
        // Overlapping boxes are not discarded by this comparison, because their limits are wide
        // bounds and the real contact may come much sooner.
        if (!travelRangeWorthChecking(local, range) && overlap == 0) continue;
        for (const contourEntity& f : fixed.entities) {
            if (!boxTravelLimits(eb, boxOf(f.box), axis, local, overlap)) continue;
            if (!travelRangeWorthChecking(local, range) && overlap == 0) continue;
            if (segEntityPairDispatch(e.entity, f.entity, pair, direction, settings) == 1) {
                segTravelTighten(pair, range);
                // Reset after use, so that one contact's travel is not carried into the next pair.
                pair = travelRange{};
                result = 1;
            }
        }
    }
    return result;
}

int contourSetTravelRange(const contourSet& moving, const contourSet& fixed, int direction, travelRange& range,
                          const travelRangeFilter& filter, const segTravelSettings& settings)
{
    // Reset before the box test, so a return of 0 from it leaves the range unlimited.
    range = travelRange{};
    travelRange boxes;
    int overlap = 0;
    // The set boxes serve only as a gate and their limits are dropped; both must be up to date or
    // contacts are missed.
    if (!boxTravelLimits(moving.box, fixed.box, axisOfDirection(direction), boxes, overlap)) return 0;
    int result = 0;
    for (const auto& p : moving.profiles) {
        for (const auto& q : fixed.profiles) {
            if (filter.on != 0) {
                // With the filter on, two nonzero classes are never compared, and class 5 on
                // either side rules a pair out. Two zero classes are compared unless
                // partDistanceType is 1, which leaves only pairs of zero with a nonzero class
                // other than 5.
                if (p->subType != 0 && q->subType != 0) continue;
                if (filter.partDistanceType == 1 && p->subType == 0 && q->subType == 0) continue;
                if (p->subType == 5 || q->subType == 5) continue;
            }
            if (contourProfileTravelRange(*p, *q, direction, range, settings)) result = 1;
        }
    }
    return result;
}

} // namespace zorafit
