/*
 * Offsets one contour at a time through a session kept on the current engine and gives the results
 * back by number. The calls come in order: offProfileStart, the drawing input's entity calls,
 * offProfileEnd, offOffsetSingleProfile, then the functions that read results. The entered chain
 * lives from offProfileEnd until the offset is made, and held tells that results may be read.
 * offEndSession drops whatever is left.
 */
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
#include <numbers>

namespace zorafit {

namespace {

constexpr double radiansPerDegree = std::numbers::pi / 180;

const profileEntity* resultEntity(int i, int j)
{
    offSession& s = offCurrentSession();
    // Callers count from 1 and the lists from 0, so i = 1, j = 1 reads at(0) in both. Null stands
    // for a number out of range as well as for no held results.
    if (!s.held || !s.results || i <= 0 || i > s.results->count) return nullptr;
    const profileEntityList* list = s.results->at(i - 1)->entities.get();
    if (!list || j <= 0 || j > list->count) return nullptr;
    return list->at(j - 1);
}

} // namespace

offSession& offCurrentSession() { return nestCurrentEngine().layerState<offSession>(); }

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
    // The direction code must suit the contour: 3 is left and 4 is right when closed, 1 is left
    // and 2 is right when open. Any other pairing gives 0 before the session is changed.
    if (closed == 1 && (direction == 3 || direction == 4)) s.side = direction == 3 ? offSide::left : offSide::right;
    else if (closed == 0 && (direction == 1 || direction == 2))
        s.side = direction == 1 ? offSide::left : offSide::right;
    else return 0;
    s.closed = closed;
    // Negative distances become 0 too; the side comes from the direction code, not from a sign.
    s.distance = distance <= offZeroDistance ? 0.0 : distance;
    // A refusal from here on leaves side, closed and distance already overwritten, while earlier
    // results stay held.
    if (cornerType < static_cast<int>(offCornerType::round) || cornerType > static_cast<int>(offCornerType::chamfer))
        return 0;
    s.cornerType = static_cast<offCornerType>(cornerType);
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
    // Left of a contour is right of the same contour run backwards, so the side flips with the
    // chain to keep the offset where the caller asked for it.
    if (s.closed && reversed) s.side = offOtherSide(s.side);
    return 1;
}

int offOffsetSingleProfile()
{
    offSession& s = offCurrentSession();
    if (!s.entered) return 0;
    // These flags start from their defaults, not from the flags currently in force.
    offFlags flags;
    // Chamfer lines made by the assembly go in as they are.
    flags.mitreRounding = s.cornerType == offCornerType::chamfer ? 0 : 1;
    {
        offFlagsScope scope(flags);
        offFreeResults(s.results);
        offOffsetProfile(*s.entered, s.distance, s.side, s.closed, s.removeLoops, s.cornerType, s.results);
    }
    // The offset ran on the reversed chain, so each result is turned back to the sense in which
    // the contour was entered.
    if (s.closed && s.reversed) {
        for (int i = 0; i < s.results->count; ++i) {
            profileEntityList* list = s.results->at(i)->entities.get();
            if (!list) continue;
            dwgReverseProfile(*list);
            dwgRotateEntitiesRight(*list);
        }
    }
    s.held = 1;
    // With the chain gone, a second offset gives 0 until another contour has been entered.
    s.entered.reset();
    return 1;
}

int offResultCount(int& count)
{
    const offSession& s = offCurrentSession();
    // Without held results the count is 0 and the call still succeeds.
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
    x1 = e->lineStart().x, y1 = e->lineStart().y, x2 = e->lineEnd().x, y2 = e->lineEnd().y;
    return 1;
}

int offResultArc(int i, int j, double& cx, double& cy, double& sx, double& sy, double& sweep)
{
    const profileEntity* e = resultEntity(i, j);
    if (!e || e->kind != entityArc) return 0;
    Dpoint2 c = e->centre();
    double r = e->radius(), a = e->startAngle();
    cx = c.x, cy = c.y;
    // The start angle is stored in degrees and handed out as a point: centre (10,5), radius 2 and
    // start 90 give (10,7). The sweep goes out in radians with its sign kept, so -90 becomes about
    // -1.571.
    sx = c.x + r * std::cos(a * radiansPerDegree);
    sy = c.y + r * std::sin(a * radiansPerDegree);
    sweep = e->sweep() * radiansPerDegree;
    return 1;
}

int offResultCircle(int i, int j, double& cx, double& cy, double& r)
{
    const profileEntity* e = resultEntity(i, j);
    if (!e || e->kind != entityCircle) return 0;
    cx = e->centre().x, cy = e->centre().y, r = e->radius();
    return 1;
}

// Measures the entered contour, not the offset results, so it has to be called between
// offProfileEnd and offOffsetSingleProfile, which drops that contour.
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
    // This is the value from the last successful offProfileEnd; starting or ending a session does
    // not clear it.
    flag = offCurrentSession().reversed;
    return 1;
}

void offFreeResults(std::unique_ptr<offLinkList>& list) { list.reset(); }

} // namespace zorafit
