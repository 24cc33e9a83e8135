/*
 * Moves a part from its raster position towards its neighbours, in steps down, left and down.
 * settlePass holds that order and the running displacement, and its callers give it the slide:
 * module 2's, module 4's or the move onto a given point. Both fine fits gather the sets whose
 * boxes lie in the way, measure the exact travel to them and search again with a longer reach when
 * the first result doesn't settle the matter. Travels to the left and down are negative, and
 * -1000000 stands for nothing met.
 */
#include "engine/modules/exact/exactSettle.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/primitives/geomTolerance.h"
#include "engine/modules/exact/exactManualPoint.h"

namespace zorafit {

namespace {

// Returns a reference, so a fine fit can reset the value and read it again after each measurement.
// A direction outside the first three cases gets negY.
double& valueOf(travelRange& r, int direction)
{
    switch (direction) {
    case travelTowardsNegX:
        return r.negX;
    case travelTowardsPosX:
        return r.posX;
    case travelTowardsPosY:
        return r.posY;
    default:
        return r.negY;
    }
}

bool near(double a, double b) { return std::fabs(a - b) < geomRangeSlack; }

// A travel that moves the part: neither nothing met nor a touch.
bool moves(double t) { return !near(t, -travelUnlimited) && !near(t, 0.0); }

bool slidesLeftOrDown(int direction) { return direction == travelTowardsNegX || direction == travelTowardsNegY; }

void pairTravel(const contourSet& moving, double window, int direction, travelRange& range,
                const contourSetList& placed, const segTravelSettings& settings, int skip)
{
    contourSetList candidates;
    fitModule2CollectCandidates(moving, window, placed, direction, candidates, skip);
    segPartTravel(moving, candidates, window, range, direction, settings);
}

// The contact lies beyond the reach searched: nothing met within it.
void forgetBeyond(travelRange& range, int direction, double reach, double t)
{
    // A contact past the reach proves little, since a set outside the grown box may stand nearer.
    // With a reach of 50, -50.0000005 is kept and -50.1 becomes -1000000.
    if (slidesLeftOrDown(direction) && reach <= std::fabs(t) - geomCoincidence)
        valueOf(range, direction) = -travelUnlimited;
}

void translated(const contourSet& source, double dx, double dy, contourSet& target)
{
    contourSetTranslateCopy(source, {0, 0}, {dx, dy}, target);
    // Set here explicitly so that each moved copy keeps the source's identity for the next slide
    // and for the placed list.
    target.tag = source.tag;
    target.kind = source.kind;
    target.angle = source.angle;
    target.halfGap = source.halfGap;
}

} // namespace

void fitModule2CollectCandidates(const contourSet& moving, double window, const contourSetList& placed, int direction,
                                 contourSetList& candidates, int skip)
{
    candidates.clear();
    nestBox grown = moving.box;
    if (direction != travelTowardsPosY) geomGrowBoxSide(moving.box, window, direction, grown);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        // The index is the one in placed, so null entries still count towards skip.
        if (static_cast<int>(i) == skip || placed[i] == nullptr) continue;
        if (boxInteriorsOverlap(grown, placed[i]->box)) candidates.push_back(placed[i]);
    }
}

double fitModule2NearestBoxGap(const contourSet& moving, const contourSetList& placed, int direction)
{
    double v = travelUnlimited;
    for (const contourSet* p : placed) {
        if (p == nullptr || boxInteriorsOverlap(moving.box, p->box)) continue;
        travelRange gap;
        if (!geomBoxGapInDirection(moving.box, p->box, direction, gap)) continue;
        const double g = std::fabs(direction == travelTowardsNegX ? gap.negX : gap.negY);
        if (g < v && std::fabs(g - v) > geomCoincidence) v = g;
    }
    return v;
}

int fitModule2FineFit(const contourSet& moving, double window, int direction, travelRange& range,
                      const contourSetList& placed, const segTravelSettings& settings, int skip)
{
    if (direction == travelTowardsNegX || direction == travelTowardsPosX)
        range = {-travelUnlimited, travelUnlimited, 0, 0};
    else range = {0, 0, -travelUnlimited, travelUnlimited};
    double& value = valueOf(range, direction);
    pairTravel(moving, window, direction, range, placed, settings, skip);
    // t keeps the raw measurement even if the next line forgets it in range; the test for a wider
    // search needs it.
    double t = value;
    forgetBeyond(range, direction, window, t);
    if (moves(t) && std::fabs(window - std::fabs(t)) >= geomRangeSlack && std::fabs(window) < std::fabs(t)) {
        // With a window of 50 and a contact at -62.3 the search is repeated at 63, which takes in
        // the sets whose boxes begin before that contact.
        const double wider = std::ceil(std::fabs(t));
        pairTravel(moving, wider, direction, range, placed, settings, skip);
        t = value;
        if (slidesLeftOrDown(direction) && wider <= std::fabs(t) - geomCoincidence) {
            value = -travelUnlimited;
            t = -travelUnlimited;
        }
    }
    if (near(t, -travelUnlimited)) {
        // A nearest box 200 away and a window of 50 give a reach of 250. The window is added
        // because an outline may lie further in than the edge of its box.
        double v = fitModule2NearestBoxGap(moving, placed, direction) + window;
        pairTravel(moving, v, direction, range, placed, settings, skip);
        t = value;
        forgetBeyond(range, direction, v, t);
        // The contact may still lie deeper than v; the search is then repeated as far as the
        // contact, to include sets that stand before it.
        if (!near(t, -travelUnlimited) && std::fabs(v) < std::fabs(t)) {
            v = std::fabs(t);
            pairTravel(moving, v, direction, range, placed, settings, skip);
            forgetBeyond(range, direction, v, t);
        }
    }
    return 1;
}

namespace {

// One pass down, left, down; slide(set, direction, range) is the module's fine fit.
template <class Slide>
int settlePass(const contourSet& atRaster, Slide slide, contourSet& settled, double& dx, double& dy)
{
    dx = 0.0;
    dy = 0.0;
    travelRange r;
    contourSet current;
    // Works on a copy: atRaster isn't touched, and settled is written only at the end.
    translated(atRaster, 0, 0, current);
    auto down = [&] {
        slide(current, travelTowardsNegY, r);
        // Neither a touch nor an open way moves the set, so -1000000 is never added to dy.
        if (!moves(r.negY)) return;
        dy += r.negY;
        contourSet moved;
        translated(current, 0, r.negY, moved);
        current = std::move(moved);
    };
    down();
    slide(current, travelTowardsNegX, r);
    if (moves(r.negX)) {
        dx += r.negX;
        contourSet left;
        translated(current, r.negX, 0, left);
        current = std::move(left);
        // Going left may open a new way down. Slides of -12, -30 and -4 end with dx = -30 and dy =
        // -16; without a move left the second slide down is left out.
        down();
    }
    settled = std::move(current);
    return 1;
}

// The common-punch aware pair travel of module 4, its boxes grown by reach.
void classTravel(const contourSet& moving, double collect, double reach, int direction, travelRange& range,
                 const contourSetList& placed, const segTravelSettings& settings, contourSetList& candidates)
{
    // The list is handed back because fitModule4FineFit compares its size with a wider one.
    fitModule2CollectCandidates(moving, collect, placed, direction, candidates);
    segPartTravelByClass(moving, candidates, reach, range, direction, 1, settings);
}

} // namespace

int fitModule2Settle(const contourSet& atRaster, double window, const contourSetList& placed,
                     const segTravelSettings& settings, contourSet& settled, double& dx, double& dy, int skip)
{
    return settlePass(
        atRaster,
        [&](const contourSet& set, int direction, travelRange& r) {
            fitModule2FineFit(set, window, direction, r, placed, settings, skip);
        },
        settled, dx, dy);
}

double fitModule2ShiftClear(const contourSet& moving, double shift, const contourSetList& placed,
                            const segTravelSettings& settings)
{
    if (shift <= geomRangeSlack) return 0.0;
    travelRange range;
    pairTravel(moving, shift, travelTowardsPosX, range, placed, settings, -1);
    // A contact within a rounding error of the whole move still lets it be made up to the contact.
    if (range.posX < shift - geomCoincidence) return 0.0;
    // For a shift of 8, a contact at 7.9999995 gives 7.9999995 and one at 20 gives 8; one at 7.5
    // has already returned 0.
    return std::min(shift, range.posX);
}

int fitModule2SettleOntoPoint(const contourSet& atRaster, const std::function<double(int, double, double)>& move,
                              contourSet& settled, double& dx, double& dy)
{
    // The set itself isn't looked at here, so no outline on the sheet stops the move; it may also
    // go up or right if the point lies there.
    return settlePass(
        atRaster,
        [&](const contourSet&, int direction, travelRange& r) {
            // settlePass keeps its running displacement in dx and dy.
            if (direction == travelTowardsNegY) r.negY = move(manualPointVertical, dx, dy);
            else r.negX = move(manualPointHorizontal, dx, dy);
        },
        settled, dx, dy);
}

int fitModule4FineFit(const contourSet& moving, double window, int direction, travelRange& range,
                      const contourSetList& placed, const segTravelSettings& settings, const nestBox& sheetBox)
{
    if (direction == travelTowardsNegX || direction == travelTowardsPosX) {
        range.negX = -travelUnlimited;
        range.posX = travelUnlimited;
    } else {
        range.negY = -travelUnlimited;
        range.posY = travelUnlimited;
    }
    double& value = valueOf(range, direction);
    // A slide reaches across the sheet along its own direction: its height down, its width sideways.
    const bool vertical = direction == travelTowardsNegY || direction == travelTowardsPosY;
    const double span = vertical ? sheetBox.ymax - sheetBox.ymin : sheetBox.xmax - sheetBox.xmin;
    contourSetList candidates;
    classTravel(moving, window, span, direction, range, placed, settings, candidates);
    double t = value;
    if (moves(t) && std::fabs(window - std::fabs(t)) >= geomRangeSlack && std::fabs(window) < std::fabs(t)) {
        const std::size_t before = candidates.size();
        contourSetList wider;
        fitModule2CollectCandidates(moving, std::ceil(std::fabs(t)), placed, direction, wider);
        // The wider box contains the first, so an equal count means the same sets and the result
        // stands: that measurement already reached across the whole span.
        if (wider.size() > before) segPartTravelByClass(moving, wider, span, range, direction, 1, settings);
    }
    // This excludes the branch above, which needs a contact: here the first slide met nothing.
    if (near(t, -travelUnlimited)) {
        double v = fitModule2NearestBoxGap(moving, placed, direction) + window;
        classTravel(moving, v, v, direction, range, placed, settings, candidates);
        t = value;
        if (!near(t, -travelUnlimited) && std::fabs(v) < std::fabs(t)) {
            v = std::fabs(t);
            classTravel(moving, v, v, direction, range, placed, settings, candidates);
        }
    }
    return 1;
}

int fitModule4Settle(const contourSet& atRaster, double window, const contourSetList& placed,
                     const segTravelSettings& settings, const nestBox& sheetBox, contourSet& settled, double& dx,
                     double& dy)
{
    // Unlike module 2's settle this one takes no skip index, so no set in placed is left out by
    // position.
    return settlePass(
        atRaster,
        [&](const contourSet& set, int direction, travelRange& r) {
            fitModule4FineFit(set, window, direction, r, placed, settings, sheetBox);
        },
        settled, dx, dy);
}

} // namespace zorafit
