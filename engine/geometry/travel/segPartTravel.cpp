/*
 * Finds how far a set of contours can slide before it meets the placed sets. Both part searches
 * share partTravel, which sweeps each moving contour's box and hands the placed sets it reaches to
 * a contour loop; loopPairs then filters entity pairs and segEntityPairDispatch picks the kernel.
 * Distances come back only through the caller's travelRange, which the part searches tighten and
 * never reset, so it must hold its starting values before the first call. The int results merely
 * say whether a pair counted.
 */
#include "engine/geometry/travel/segPartTravel.h"

namespace zorafit {

namespace {

using kernelFn = int (*)(const profileEntity&, const profileEntity&, double&, double&, int);

// The curved pairs: 0 unless every axis run gives 1.
int curvedByDirection(kernelFn kernel, const profileEntity& a, const profileEntity& b, travelRange& r, int direction)
{
    // Both slots of an axis go to the kernel even when one direction is asked for, since the sign
    // of a contact decides which slot it lands in. An unknown direction runs no kernel and still
    // gives 1.
    switch (direction) {
    case travelTowardsNegX:
    case travelTowardsPosX:
        return kernel(a, b, r.posX, r.negX, travelAxisX) == 1 ? 1 : 0;
    case travelTowardsPosY:
    case travelTowardsNegY:
        return kernel(a, b, r.posY, r.negY, travelAxisY) == 1 ? 1 : 0;
    case travelAllSides:
        if (kernel(a, b, r.posX, r.negX, travelAxisX) != 1) return 0;
        return kernel(a, b, r.posY, r.negY, travelAxisY) == 1 ? 1 : 0;
    default:
        return 1;
    }
}

// Runs the pair with the roles exchanged on the flipped record, and flips it back.
template <class Run> int flipped(travelRange& range, Run run)
{
    // Moving the fixed entity by t equals moving the other by -t, so the slots trade places with
    // their signs changed. With negX -7 and posX 12 the run sees -12 and 7; a gap of 5 it puts
    // into posX comes back as negX -5. Without the second call the record would stay in the
    // exchanged frame for the next pair.
    segTravelMirror(range);
    const int result = run();
    segTravelMirror(range);
    return result;
}

constexpr double doubleOf(std::int32_t v) { return static_cast<double>(v); }

// The entity's whole-number box swept by the slide, and the same rounded outward.
void sweptEntityBoxes(const contourEntity& e, double distance, int direction, nestBox& swept, intBox& rounded)
{
    swept = {doubleOf(e.box.xmin), doubleOf(e.box.ymin), doubleOf(e.box.xmax), doubleOf(e.box.ymax)};
    // swept is input and output at once, which works because geomGrowBoxSide builds its result in
    // a copy. An xmax of 10 slid by 2.5 towards +x becomes 12.5, and 13 in rounded.
    geomGrowBoxSide(swept, distance, direction, swept);
    rounded = {floorTolerant(swept.xmin), floorTolerant(swept.ymin), ceilTolerant(swept.xmax),
               ceilTolerant(swept.ymax)};
}

template <class Filter>
int loopPairs(const contourProfile& moving, const contourProfile& fixed, int direction, double distance,
              travelRange& range, const segTravelSettings& settings, Filter filter)
{
    travelRange local;
    // All pairs share this record, which starts from the two contour boxes. It is merged into
    // range only after a pair gives 1, so contours whose pairs all give 0 leave range as it was,
    // box bounds included.
    segLoopBoxTravelStart(moving.box, fixed.box, local);
    int result = 0;
    for (const contourEntity& e : moving.entities) {
        nestBox swept;
        intBox rounded;
        sweptEntityBoxes(e, distance, direction, swept, rounded);
        if (!filter.entity(swept, fixed)) continue;
        for (const contourEntity& f : fixed.entities) {
            if (!filter.pair(rounded, f)) continue;
            if (segEntityPairDispatch(e.entity, f.entity, local, direction, settings) == 1) {
                segTravelTighten(local, range);
                result = 1;
            }
        }
    }
    return result;
}

// Drops pairs whose boxes stay apart during the slide: first whole entities against the fixed
// contour's box, then single pairs by whole-number boxes. Setting accurate to 1 lifts just the
// first test.
struct boxFilters {
    int accurate;
    bool entity(const nestBox& swept, const contourProfile& fixed) const
    {
        return accurate == 1 || boxInteriorsOverlap(swept, fixed.box);
    }
    // Boxes that merely touch pass, so a pair already in contact still gets to its kernel, where a
    // travel of 0 can be set.
    static bool pair(const intBox& rounded, const contourEntity& f) { return boxesOverlap(rounded, f.box) != 0; }
};

struct noFilters {
    static bool entity(const nestBox&, const contourProfile&) { return true; }
    static bool pair(const intBox&, const contourEntity&) { return true; }
};

// Outer loops of both part searches. What loop finds leaves through the variables it captured,
// since its return is ignored and this gives 0 in any case.
template <class LoopFn>
int partTravel(const contourSet& moving, const contourSetList& placed, double distance, int direction, LoopFn loop)
{
    for (const auto& c : moving.profiles) {
        nestBox swept;
        geomGrowBoxSide(c->box, distance, direction, swept);
        for (const contourSet* p : placed) {
            if (p != nullptr && boxInteriorsOverlap(swept, p->box)) loop(*c, *p, swept);
        }
    }
    return 0;
}

} // namespace

int segTravelLineLineByDirection(const profileEntity& a, const profileEntity& b, travelRange& r, int direction,
                                 int mirrored)
{
    switch (direction) {
    case travelTowardsNegX:
    case travelTowardsPosX:
        return segTravelLineLineX(a, b, r.posX, r.negX, mirrored) == 0 ? 0 : 1;
    case travelTowardsPosY:
    case travelTowardsNegY:
        return segTravelLineLineY(a, b, r.posY, r.negY) == 0 ? 0 : 1;
    case travelAllSides:
        segTravelLineLineY(a, b, r.posY, r.negY);
        segTravelLineLineX(a, b, r.posX, r.negX, mirrored);
        return 1;
    default:
        return 1;
    }
}

int segTravelLineCircleByDirection(const profileEntity& a, const profileEntity& b, travelRange& r, int direction)
{
    if (direction == travelTowardsNegX || direction == travelTowardsPosX || direction == travelAllSides)
        segTravelLineCircle(a, b, r.posX, r.negX, travelAxisX);
    if (direction == travelTowardsPosY || direction == travelTowardsNegY || direction == travelAllSides)
        segTravelLineCircle(a, b, r.posY, r.negY, travelAxisY);
    // Gives 1 whatever the kernel answered, so loopPairs merges its record after every line and
    // circle pair, along with the bounds taken from the contour boxes.
    return 1;
}

int segTravelLineArcByDirection(const profileEntity& a, const profileEntity& b, travelRange& r, int direction)
{
    switch (direction) {
    case travelTowardsNegX:
    case travelTowardsPosX:
        return segTravelLineArc(a, b, r.posX, r.negX, travelAxisX) == 1 ? 1 : 0;
    case travelTowardsPosY:
    case travelTowardsNegY:
        return segTravelLineArc(a, b, r.posY, r.negY, travelAxisY) == 1 ? 1 : 0;
    case travelAllSides:
        if (segTravelLineArc(a, b, r.posX, r.negX, travelAxisX) == 1) return 1;
        return segTravelLineArc(a, b, r.posY, r.negY, travelAxisY) == 1 ? 1 : 0;
    default:
        return 0;
    }
}

int segTravelCircleCircleByDirection(const profileEntity& a, const profileEntity& b, travelRange& r, int direction)
{
    return curvedByDirection(segTravelCircleCircle, a, b, r, direction);
}

int segTravelArcCircleByDirection(const profileEntity& a, const profileEntity& b, travelRange& r, int direction)
{
    return curvedByDirection(segTravelArcCircle, a, b, r, direction);
}

int segTravelArcArcByDirection(const profileEntity& a, const profileEntity& b, travelRange& r, int direction)
{
    return curvedByDirection(segTravelArcArc, a, b, r, direction);
}

// The mixed kernels used here take a line before an arc and an arc before a circle. Pairs that
// come the other way round run through flipped with the arguments exchanged. A kind outside the
// three gives 0 and leaves r alone.
int segEntityPairDispatch(const profileEntity& m, const profileEntity& f, travelRange& r, int direction,
                          const segTravelSettings& settings)
{
    switch (m.kind) {
    case entityLine:
        switch (f.kind) {
        case entityLine:
            return segTravelLineLineByDirection(m, f, r, direction, settings.mirroredLayout);
        case entityCircle:
            return segTravelLineCircleByDirection(m, f, r, direction);
        case entityArc:
            return segTravelLineArcByDirection(m, f, r, direction);
        default:
            return 0;
        }
    case entityCircle:
        switch (f.kind) {
        case entityLine:
            // Exchanging f and m and mirroring the record belong together; with just one of them
            // the gap would land in the slot of the opposite direction.
            return flipped(r, [&] { return segTravelLineCircleByDirection(f, m, r, direction); });
        case entityCircle:
            return segTravelCircleCircleByDirection(m, f, r, direction);
        case entityArc:
            return flipped(r, [&] { return segTravelArcCircleByDirection(f, m, r, direction); });
        default:
            return 0;
        }
    case entityArc:
        switch (f.kind) {
        case entityLine:
            return flipped(r, [&] { return segTravelLineArcByDirection(f, m, r, direction); });
        case entityCircle:
            return segTravelArcCircleByDirection(m, f, r, direction);
        case entityArc:
            return segTravelArcArcByDirection(m, f, r, direction);
        default:
            return 0;
        }
    default:
        return 0;
    }
}

int segLoopPairTravel(const contourProfile& moving, const contourProfile& fixed, int direction, double distance,
                      travelRange& range, const segTravelSettings& settings)
{
    return loopPairs(moving, fixed, direction, distance, range, settings, boxFilters{settings.accurateNest});
}

int segLoopPairTravelAll(const contourProfile& moving, const contourProfile& fixed, int direction, double distance,
                         travelRange& range, const segTravelSettings& settings)
{
    return loopPairs(moving, fixed, direction, distance, range, settings, noFilters{});
}

int segLoopTravelAgainstSet(const contourProfile& moving, const contourSet& placed, int direction, double distance,
                            const nestBox& swept, travelRange& range, const segTravelSettings& settings)
{
    int result = 0;
    for (const auto& l : placed.profiles) {
        if (!boxInteriorsOverlap(swept, l->box)) continue;
        const int r = segLoopPairTravel(moving, *l, direction, distance, range, settings);
        // The first 1 is kept while the loop goes on, since each further contour under the swept
        // box may tighten range more.
        if (result == 0) result = r;
    }
    return result;
}

int segLoopTravelAgainstSetByClass(const contourProfile& moving, const contourSet& placed, int direction,
                                   double distance, const nestBox& swept, travelRange& range, int classFlag,
                                   const segTravelSettings& settings)
{
    int result = 0;
    for (const auto& l : placed.profiles) {
        if (!boxInteriorsOverlap(swept, l->box)) continue;
        // With the flag set, a pair is skipped when both subTypes are non-zero, or when a moving 0
        // meets a placed 5. So 3 against 2 and 0 against 5 are skipped, while 0 against 3 and 3
        // against 0 are tested.
        if (classFlag != 0 && ((moving.subType != 0 && l->subType != 0) || (moving.subType == 0 && l->subType == 5)))
            continue;
        // Contours that pass use the unfiltered form, so the kernel calls grow with the product of
        // the two entity counts.
        const int r = segLoopPairTravelAll(moving, *l, direction, distance, range, settings);
        if (result == 0) result = r;
    }
    return result;
}

int segPartTravel(const contourSet& moving, const contourSetList& placed, double distance, travelRange& range,
                  int direction, const segTravelSettings& settings)
{
    return partTravel(moving, placed, distance, direction,
                      [&](const contourProfile& c, const contourSet& p, const nestBox& s) {
                          segLoopTravelAgainstSet(c, p, direction, distance, s, range, settings);
                      });
}

int segPartTravelByClass(const contourSet& moving, const contourSetList& placed, double distance, travelRange& range,
                         int direction, int classFilter, const segTravelSettings& settings)
{
    return partTravel(moving, placed, distance, direction,
                      [&](const contourProfile& c, const contourSet& p, const nestBox& s) {
                          // This skip comes before classFilter is looked at, so it holds for any
                          // of its values.
                          if (c.subType == 5 && p.kind == 2 && p.tag == 1) return;
                          // The class rules need both tag 1 and classFilter 1; other sets take the
                          // box-filtered path.
                          if (p.tag == 1 && classFilter == 1)
                              segLoopTravelAgainstSetByClass(c, p, direction, distance, s, range, 1, settings);
                          else segLoopTravelAgainstSet(c, p, direction, distance, s, range, settings);
                      });
}

} // namespace zorafit
