#include "engine/profiles/offset/offService.h"

#include "engine/base/nestEngine.h"
#include "engine/base/nestError.h"
#include "engine/profiles/drawing/dwgInput.h"
#include "engine/geometry/primitives/dwgProfileOps.h"
#include "engine/geometry/primitives/geomAngle.h"
#include "engine/geometry/primitives/geomArcConstruct.h"
#include "engine/geometry/primitives/geomEntityEdit.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"
#include "engine/geometry/offset/offProfile.h"

#include <cmath>

namespace zorafit {

namespace {

constexpr double radiansPerDegree = 0.017453292519943295;

const profileEntity* resultEntity(int i, int j)
{
    offSession& s = offCurrentSession();
    if (!s.held || !s.results || i <= 0 || i > s.results->count) return nullptr;
    const profileEntityList* list = s.results->at(i - 1)->entities.get();
    if (!list || j <= 0 || j > list->count) return nullptr;
    return list->at(j - 1);
}

} // namespace

offSession& offCurrentSession()
{
    nestEngine& engine = nestCurrentEngine();
    if (!engine.offsetSession) engine.offsetSession = std::make_shared<offSession>();
    return *static_cast<offSession*>(engine.offsetSession.get());
}

int offStartSession()
{
    offSession& s = offCurrentSession();
    offFreeResults(s.results);
    s.held = 0;
    return 1;
}

int offProfileStart(int closed, double distance, int direction, int cornerType, int removeLoops)
{
    offSession& s = offCurrentSession();
    if (closed == 1 && (direction == 3 || direction == 4))
        s.side = direction == 3 ? offSideLeft : offSideRight;
    else if (closed == 0 && (direction == 1 || direction == 2))
        s.side = direction == 1 ? offSideLeft : offSideRight;
    else
        return 0;
    s.closed = closed;
    s.distance = distance <= offZeroDistance ? 0.0 : distance;
    if (cornerType < offCornerTypeRound || cornerType > offCornerTypeChamfer) return 0;
    s.cornerType = cornerType;
    if (removeLoops != 0 && removeLoops != 1) return 0;
    s.removeLoops = removeLoops;
    offFreeResults(s.results);
    s.held = 0;
    s.entered.reset();
    // The contour's entities come in through the drawing input's entity calls.
    dwgOffsetChainStart();
    return 1;
}

int offProfileEnd()
{
    offSession& s = offCurrentSession();
    std::unique_ptr<profileEntityList> closedList;
    int reversed = 0;
    if (!dwgCloseEntityChain(s.closed, dwgInput().profileEntities, closedList, reversed)) return 0;
    s.entered = std::move(closedList);
    s.reversed = reversed;
    if (s.closed && reversed) s.side = s.side == offSideLeft ? offSideRight : offSideLeft;
    return 1;
}

int offOffsetSingleProfile()
{
    offSession& s = offCurrentSession();
    if (!s.entered) return 0;
    offFlags flags;
    // Chamfer lines made by the assembly go in as they are.
    flags.mitreRounding = s.cornerType == offCornerTypeChamfer ? 0 : 1;
    {
        offFlagsScope scope(flags);
        offFreeResults(s.results);
        offOffsetProfile(*s.entered, s.distance, s.side, s.closed, s.removeLoops, s.cornerType, s.results);
    }
    if (s.closed && s.reversed) {
        for (int i = 0; i < s.results->count; ++i) {
            profileEntityList* list = s.results->at(i)->entities.get();
            if (!list) continue;
            dwgReverseProfile(*list);
            dwgRotateEntitiesRight(*list);
        }
    }
    s.held = 1;
    s.entered.reset();
    return 1;
}

int offResultCount(int& count)
{
    const offSession& s = offCurrentSession();
    count = s.held && s.results ? s.results->count : 0;
    return 1;
}

int offResultProfileInfo(int i, int& entityCount, int& firstEntity, int& constantOne)
{
    offSession& s = offCurrentSession();
    if (!s.held || !s.results || i <= 0 || i > s.results->count) return 0;
    const offLinkRecord& r = *s.results->at(i - 1);
    entityCount = r.entities ? r.entities->count : 0;
    firstEntity = r.firstEntity;
    constantOne = 1;
    return 1;
}

int offResultEntityAt(int i, int j, profileEntity& entity)
{
    const profileEntity* e = resultEntity(i, j);
    if (!e) return 0;
    entity = *e;
    return 1;
}

int offResultEntityType(int i, int j, int& kind)
{
    const profileEntity* e = resultEntity(i, j);
    if (!e || (e->kind != entityLine && e->kind != entityCircle && e->kind != entityArc)) return 0;
    kind = e->kind;
    return 1;
}

int offResultLine(int i, int j, double& x1, double& y1, double& x2, double& y2)
{
    const profileEntity* e = resultEntity(i, j);
    if (!e || e->kind != entityLine) return 0;
    x1 = e->geometry[0], y1 = e->geometry[1], x2 = e->geometry[2], y2 = e->geometry[3];
    return 1;
}

int offResultArc(int i, int j, double& cx, double& cy, double& sx, double& sy, double& sweep)
{
    const profileEntity* e = resultEntity(i, j);
    if (!e || e->kind != entityArc) return 0;
    const double* g = e->geometry;
    cx = g[0], cy = g[1];
    sx = g[0] + g[2] * std::cos(g[3] * radiansPerDegree);
    sy = g[1] + g[2] * std::sin(g[3] * radiansPerDegree);
    sweep = g[4] * radiansPerDegree;
    return 1;
}

int offResultCircle(int i, int j, double& cx, double& cy, double& r)
{
    const profileEntity* e = resultEntity(i, j);
    if (!e || e->kind != entityCircle) return 0;
    cx = e->geometry[0], cy = e->geometry[1], r = e->geometry[2];
    return 1;
}

int offResultMeasures(double& area, double& perimeter, double& cx, double& cy)
{
    const profileEntityList* list = offCurrentSession().entered.get();
    if (!list) return 0;
    area = geomProfileArea(*list, 0);
    perimeter = geomProfileLength(*list);
    geomProfileCentroid(*list, area, cx, cy);
    return 1;
}

int offEndSession()
{
    offSession& s = offCurrentSession();
    offFreeResults(s.results);
    s.held = 0;
    s.entered.reset();
    return 1;
}

int offInputWasReversed(int& flag)
{
    flag = offCurrentSession().reversed;
    return 1;
}

void offFreeResults(std::unique_ptr<offLinkList>& list) { list.reset(); }

} // namespace zorafit
