#include "engine/geometry/pair/segPairRecords.h"

#include "engine/base/nestEngine.h"
#include "engine/geometry/primitives/geomEntityDistance.h"
#include "engine/geometry/primitives/geomExtents.h"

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

segEntity segEntityPrepared(const profileEntity& e)
{
    segEntity s;
    s.entity = e;
    Dpoint2 lo, hi;
    geomEntityExtents(e, lo, hi);
    s.box = {lo.x, lo.y, hi.x, hi.y};
    return s;
}

std::unique_ptr<segEntityList> segNewEntityList()
{
    return std::make_unique<segEntityList>(segEntityPage, segEntityCapacity);
}

int segOutlinePrepare(const nestDrawing& drawing, segOutline& outline)
{
    outline.box = {};
    dwgDrawingExtents(drawing, outline.box);
    outline.profiles = std::make_unique<segProfileList>(segProfilePage, segProfileCapacity);
    outline.order.clear();
    for (int i = 0; i < drawing.count; ++i) {
        const nestPartProfile* source = drawing.at(i);
        segProfile p;
        p.type = source ? source->kind : profileHole;
        p.entities = segNewEntityList();
        if (source && source->entities) {
            geomProfileExtents(*source->entities, p.box);
            for (int j = 0; j < source->entities->count; ++j)
                if (const profileEntity* e = source->entities->at(j)) p.entities->append(segEntityPrepared(*e));
        }
        if (segProfile* stored = outline.profiles->append(std::move(p))) outline.order.push_back(stored);
    }
    return 1;
}

} // namespace zorafit
