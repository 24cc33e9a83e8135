/*
 * Reverses, closes, merges, reorders, copies and appends entities and profiles, mostly in place on
 * the caller's lists. Reversing a profile combines the entity reversal with the order reversal,
 * and closing a gap relies on the end point move. Functions that build single profiles pass them
 * to dwgAppendProfileChecked, which holds the limit test and its message. The connecting distance
 * comes from the state shared through dwgInput(), so geomXYNear and dwgCloseProfileGap depend on
 * the settings of the current run.
 */
#include "engine/geometry/dwgProfileOps.h"

#include <cmath>
#include <utility>

#include "engine/api/base/nestError.h"
#include "engine/geometry/dwgInputState.h"
#include "engine/geometry/geomEndPointMove.h"
#include "engine/geometry/geomPoint.h"
#include "engine/geometry/geomTolerance.h"

namespace zorafit {

// Fields not assigned here keep what out already held, so a caller that needs the marks fills out
// from e first. For a line or arc, e and out must be different objects, because out is written
// while e is still being read.
int geomEntityReverse(const profileEntity& e, profileEntity& out)
{
    if (e.kind == entityCircle) {
        out = e;
        return 1;
    }
    out.kind = e.kind;
    out.unbounded = e.unbounded;
    out.cpgFirst = e.cpgFirst;
    out.cpgSecond = e.cpgSecond;
    if (e.kind == entityLine) {
        out.geometry[0] = e.geometry[2];
        out.geometry[1] = e.geometry[3];
        out.geometry[2] = e.geometry[0];
        out.geometry[3] = e.geometry[1];
    } else if (e.kind == entityArc) {
        // The old end angle becomes the new start: 350 with sweep 40 gives 390, brought back to
        // 30, and the sweep becomes -40. Exactly 360 stays 360.
        double start = e.geometry[3] + e.geometry[4];
        if (start > 360.0)
            start -= 360.0;
        else if (start < 0.0)
            start += 360.0;
        out.geometry[0] = e.geometry[0];
        out.geometry[1] = e.geometry[1];
        out.geometry[2] = e.geometry[2];
        out.geometry[3] = start;
        out.geometry[4] = -e.geometry[4];
    }
    return 1;
}

int geomXYEqual(const Dpoint2& p, const Dpoint2& q)
{
    return std::fabs(p.x - q.x) <= geomCoincidence && std::fabs(p.y - q.y) <= geomCoincidence;
}

int geomXYNear(const Dpoint2& p, const Dpoint2& q)
{
    double d = dwgInput().run.connectingDistance;
    return std::fabs(p.x - q.x) <= d && std::fabs(p.y - q.y) <= d;
}

int geomEntityCentre(const profileEntity& e, Dpoint2& centre, double& radius)
{
    if (e.kind != entityCircle && e.kind != entityArc) return 0;
    centre = {e.geometry[0], e.geometry[1]};
    radius = e.geometry[2];
    return 1;
}

void dwgReverseEntityOrder(profileEntityList& list)
{
    // Stopping at half the count keeps pairs from being swapped back; the middle entity of an odd
    // count stays in place.
    for (int i = 0; i < list.count / 2; ++i) std::swap(*list.itemAt(i), *list.itemAt(list.count - 1 - i));
}

int dwgReverseProfile(profileEntityList& list)
{
    for (int i = 0; i < list.count; ++i) {
        profileEntity* e = list.itemAt(i);
        if (!e) continue;
        profileEntity reversed = *e; // marks stay with the entity
        geomEntityReverse(*e, reversed);
        *e = reversed;
    }
    // Reversing the entities alone breaks the chain: A to B, B to C becomes B to A, C to B.
    // Swapping the order gives C to B, B to A, which connects again.
    dwgReverseEntityOrder(list);
    return 1;
}

int dwgRotateEntitiesRight(profileEntityList& list)
{
    // Neighbour swaps from the back carry the last entity forward and keep the order of the rest:
    // 1 2 3 becomes 1 3 2, then 3 1 2. Lists of none or one stay as they are.
    for (int i = list.count - 1; i > 0; --i) std::swap(*list.itemAt(i), *list.itemAt(i - 1));
    return 1;
}

int dwgCloseProfileGap(profileEntityList& list, const Dpoint2& start, Dpoint2& end)
{
    // The gap is measured from the end the caller passes in, not from the last entity in the list.
    double gap = geomDistance(end, start);
    double connecting = dwgInput().run.connectingDistance;
    if (gap > connecting) {
        nestReportMessage(1028, 1, 3, gap, connecting);
        return 0;
    }
    if (list.count == 0) return 1;
    profileEntity* last = list.itemAt(list.count - 1);
    Dpoint2 current;
    geomEntityEndPoint(*last, current);
    // An end already coincident with the start is left alone, which spares an arc a needless
    // rebuild. The 2 selects the end point.
    if (!geomXYEqual(current, start)) geomEntityMoveEndPoint(*last, 2, start.x, start.y);
    // Read back from the entity, so the caller gets where it really ends, even when an arc could
    // not be rebuilt and stayed as it was.
    geomEntityEndPoint(*last, end);
    return 1;
}

int dwgMergeHalfArcs(profileEntityList& list)
{
    if (list.count != 2) return 1;
    profileEntity* a = list.itemAt(0);
    profileEntity* b = list.itemAt(1);
    if (a->kind != entityArc || b->kind != entityArc) return 1;
    Dpoint2 ca{a->geometry[0], a->geometry[1]};
    Dpoint2 cb{b->geometry[0], b->geometry[1]};
    if (geomDistance(ca, cb) > geomRadiusEquality || std::fabs(a->geometry[2] - b->geometry[2]) > geomRadiusEquality) return 1;
    // Centre and radius sit in the same geometry slots for arc and circle, so changing the kind is
    // enough. The circle takes the first arc's values, and the shorter count drops the second.
    a->kind = entityCircle;
    list.count = 1;
    return 1;
}

void dwgAppendEntities(profileEntityList& target, const profileEntityList& source)
{
    for (int i = 0; i < source.count; ++i) target.append(*source.at(i));
}

int dwgAppendProfiles(nestDrawing& target, const nestDrawing& source)
{
    // The total is tested before the first append, so a refusal leaves the target unchanged.
    if (target.count + source.count > dwgAppendLimit) {
        nestReportMessage(1107, 1, 3);
        return 0;
    }
    for (int i = 0; i < source.count; ++i) target.append(dwgCopyProfileWhole(*source.at(i)));
    return 1;
}

int dwgAppendProfileChecked(nestDrawing& drawing, nestPartProfile profile)
{
    // Both the fixed limit and the drawing's own capacity apply, whichever is reached first. The
    // profile arrives by value, so a refused one that was moved in is released with its entities.
    if (drawing.count >= dwgProfileLimit || drawing.count >= drawing.capacity()) {
        nestReportMessage(1107, 1, 3);
        return 0;
    }
    drawing.append(std::move(profile));
    return 1;
}

int dwgSwapProfileToFront(int index, nestDrawing& drawing)
{
    // An index of 0 or outside the drawing changes nothing and still returns 1. Otherwise the
    // former first profile takes the vacated place.
    if (index > 0 && index < drawing.count) std::swap(*drawing.itemAt(index), *drawing.itemAt(0));
    return 1;
}

int dwgSetMemberNo(nestDrawing& drawing, int value)
{
    for (int i = 0; i < drawing.count; ++i) drawing.itemAt(i)->memberNo = value;
    return 1;
}

namespace {

// The seven values a profile copy carries; the entities are the caller's.
nestPartProfile carrySeven(const nestPartProfile& p)
{
    // Fields beyond the seven keep the values dwgNewProfile gives them.
    nestPartProfile q = dwgNewProfile();
    q.kind = p.kind;
    q.punch = p.punch;
    q.offset = p.offset;
    q.inputType = p.inputType;
    q.leadAngle = p.leadAngle;
    q.memberNo = p.memberNo;
    q.instanceNo = p.instanceNo;
    return q;
}

} // namespace

void dwgCopyAngleLeads(double dx, double dy, double angle, const nestDrawing& source, nestDrawing& target)
{
    for (int i = 0; i < source.count; ++i) {
        const nestPartProfile& p = *source.at(i);
        // The angle is compared exactly, so the caller must pass the stored value itself; one
        // recomputed with a rounding difference selects nothing.
        if (p.inputType != profileAngleLeads || p.leadAngle != angle || !p.entities) continue;
        nestPartProfile q = carrySeven(p);
        q.entities = dwgNewEntityList(p.entities->pageSize(), p.entities->capacity());
        for (int j = 0; j < p.entities->count; ++j) {
            profileEntity e = *p.entities->at(j);
            // The first pair is a line's start or an arc's or circle's centre. Only a line has a
            // second point to move; radius and angles do not change under a shift.
            e.geometry[0] += dx;
            e.geometry[1] += dy;
            if (e.kind == entityLine) {
                e.geometry[2] += dx;
                e.geometry[3] += dy;
            }
            q.entities->append(e);
        }
        dwgAppendProfileChecked(target, std::move(q));
    }
}

void dwgCopyWithoutAngleLeads(const nestDrawing& source, nestDrawing& target)
{
    for (int i = 0; i < source.count; ++i) {
        const nestPartProfile& p = *source.at(i);
        if (p.inputType == profileAngleLeads) continue;
        nestPartProfile q = carrySeven(p);
        // A profile without entities is still copied here, with none, whereas dwgCopyAngleLeads
        // passes over it.
        if (p.entities) q.entities = dwgCopyEntities(*p.entities, p.entities->pageSize(), p.entities->capacity());
        dwgAppendProfileChecked(target, std::move(q));
    }
}

void geomRectangleLines(double x, double y, double w, double h, profileEntity out[4])
{
    // Each line starts where the one before ends: 10 by 5 from (0, 0) runs through (10, 0), (10,
    // 5) and (0, 5) back to (0, 0). Negative sizes would change the corner order.
    out[0] = geomMakeLine(x, y, x + w, y);
    out[1] = geomMakeLine(x + w, y, x + w, y + h);
    out[2] = geomMakeLine(x + w, y + h, x, y + h);
    out[3] = geomMakeLine(x, y + h, x, y);
}

int dwgAddRectangleProfile(const geomBox& box, nestDrawing& drawing)
{
    profileEntity lines[4];
    geomRectangleLines(box.minX, box.minY, box.maxX - box.minX, box.maxY - box.minY, lines);
    nestPartProfile p = dwgNewProfile();
    p.kind = profileBoundary;
    p.entities = dwgNewEntityList(4, 4);
    for (const profileEntity& e : lines) p.entities->append(e);
    return dwgAppendProfileChecked(drawing, std::move(p));
}

} // namespace zorafit
