#include "engine/geometry/pair/segPairRecords.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/nestEngine.h"
#include "engine/geometry/primitives/geomEntityDistance.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "engine/geometry/primitives/geomPoint.h"

namespace zorafit {

segPairState& segPairGlobals() { return nestCurrentEngine().layerState<segPairState>(); }

void segPairLastGapPoints(double& x1, double& y1, double& x2, double& y2)
{
    const segContact& c = segPairGlobals().pairBest;
    x1 = c.x1;
    y1 = c.y1;
    x2 = c.x2;
    y2 = c.y2;
}

void segPairLastDistancePoints(double& x1, double& y1, double& x2, double& y2)
{
    const geomDistanceValues& v = geomDistanceState();
    x1 = v.keptFirst.x;
    y1 = v.keptFirst.y;
    x2 = v.keptSecond.x;
    y2 = v.keptSecond.y;
}

void segContactCurrentClear() { segPairGlobals().current = {}; }
void segContactProfileBestClear() { segPairGlobals().profileBest = {}; }

void segContactKeepProfileBest()
{
    segPairState& s = segPairGlobals();
    s.profileBest = s.current;
}

void segContactKeepPairBest()
{
    segPairState& s = segPairGlobals();
    s.pairBest = s.profileBest;
}

void segDistancePointsSet(double x1, double y1, double x2, double y2)
{
    geomDistanceValues& v = geomDistanceState();
    v.keptFirst = {x1, y1};
    v.keptSecond = {x2, y2};
}

void segPairClearAll()
{
    segPairGlobals() = segPairState{};
    segDistanceReset();
}

namespace {

// An arc's box from its end points and the axis directions its sweep passes, the latter taken a
// hair wider than the on-arc test does: the box only ever prunes, so it may be larger, never
// smaller. Far cheaper than testing the four axis points on the arc.
geomBox arcBox(const profileEntity& e)
{
    const Dpoint2 c = e.centre();
    const double r = e.radius();
    double start = e.startAngle(), sweep = e.sweep();
    if (sweep < 0) {
        start += sweep;
        sweep = -sweep;
    }
    const Dpoint2 s = geomEntityStart(e), t = geomEntityEnd(e);
    geomBox b{std::min(s.x, t.x), std::min(s.y, t.y), std::max(s.x, t.x), std::max(s.y, t.y)};
    const double slack = r > 0 ? 1e-5 / r * 180.0 / std::numbers::pi + 1e-9 : 360.0;
    start = std::fmod(start, 360.0);
    if (start < 0) start += 360.0;
    for (int k = 0; k < 4; ++k) {
        // With start in [0, 360] the value lies in [360, 990]: less one or two turns it is the
        // remainder bit for bit (each difference exact), and a value not a number takes fmod.
        const double turns = 90.0 * k - start + 720.0;
        double from = turns >= 720.0 ? turns - 720.0 : turns >= 360.0 ? turns - 360.0 : std::fmod(turns, 360.0);
        bool passes = sweep >= 360.0 || from <= sweep + slack || from >= 360.0 - slack;
        if (!passes) continue;
        if (k == 0) b.xmax = std::max(b.xmax, c.x + r);
        if (k == 1) b.ymax = std::max(b.ymax, c.y + r);
        if (k == 2) b.xmin = std::min(b.xmin, c.x - r);
        if (k == 3) b.ymin = std::min(b.ymin, c.y - r);
    }
    return b;
}

} // namespace

geomBox segEntityBox(const profileEntity& e)
{
    if (e.kind == entityArc) return arcBox(e);
    Dpoint2 lo, hi;
    geomEntityExtents(e, lo, hi);
    return {lo.x, lo.y, hi.x, hi.y};
}

segEntity segEntityPrepared(const profileEntity& e)
{
    segEntity s;
    s.entity = e;
    s.box = segEntityBox(e);
    return s;
}

std::unique_ptr<segEntityList> segNewEntityList()
{
    return std::make_unique<segEntityList>(segEntityPage, segEntityCapacity);
}

int segOutlinePrepare(const nestDrawing& drawing, segOutline& outline)
{
    outline.box = {};
    outline.profiles = std::make_unique<segProfileList>(segProfilePage, segProfileCapacity);
    outline.order.clear();
    // Each entity's box is made once; the profile and drawing boxes follow from them by the rules
    // of geomProfileExtents and dwgDrawingExtents (the drawing's takes a bound up to 1e-4 inside).
    constexpr double drawingSlack = 1e-4;
    for (int i = 0; i < drawing.count; ++i) {
        const nestPartProfile* source = drawing.at(i);
        segProfile p;
        p.type = source ? source->kind : profileHole;
        // A profile shorter than a page gets a page of its own length: every slot of a page is
        // built when the page is made.
        const int count = source && source->entities ? source->entities->count : 0;
        p.entities = std::make_unique<segEntityList>(std::clamp(count, 1, segEntityPage), segEntityCapacity);
        if (source && source->entities) {
            for (int j = 0; j < source->entities->count; ++j) {
                const profileEntity* e = source->entities->at(j);
                if (!e) continue;
                const segEntity* stored = p.entities->append(segEntityPrepared(*e));
                if (!stored) continue;
                const geomBox& b = stored->box;
                if (j == 0) {
                    p.box = b;
                    continue;
                }
                if (b.xmin <= p.box.xmin) p.box.xmin = b.xmin;
                if (b.ymin <= p.box.ymin) p.box.ymin = b.ymin;
                if (b.xmax >= p.box.xmax) p.box.xmax = b.xmax;
                if (b.ymax >= p.box.ymax) p.box.ymax = b.ymax;
            }
        }
        const geomBox b = p.box;
        if (i == 0) {
            outline.box = b;
        } else {
            if (b.xmin <= outline.box.xmin + drawingSlack) outline.box.xmin = b.xmin;
            if (b.ymin <= outline.box.ymin + drawingSlack) outline.box.ymin = b.ymin;
            if (b.xmax >= outline.box.xmax - drawingSlack) outline.box.xmax = b.xmax;
            if (b.ymax >= outline.box.ymax - drawingSlack) outline.box.ymax = b.ymax;
        }
        if (segProfile* stored = outline.profiles->append(std::move(p))) outline.order.push_back(stored);
    }
    return 1;
}

} // namespace zorafit
