/*
 * Edits entity chains in place and builds filtered, moved or merged copies of profiles and
 * drawings. The filtering copies start a profile from dwgProfileSevenValues or dwgNewProfile, give
 * it an entity list of its own and then append it; those bound for a caller's drawing go through
 * dwgAppendProfileChecked, which guards the limits. Chain work compares end points by coordinate
 * differences, so an entity's stored direction matters to it.
 */
#include "engine/geometry/primitives/dwgProfileOps.h"

#include <cmath>
#include <utility>

#include "engine/base/nestError.h"
#include "engine/geometry/primitives/geomArcConstruct.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/geometry/primitives/geomOnEntity.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"

namespace zorafit {

// The tolerance is a square, not a circle: points 1e-6 apart on both axes still count as equal,
// though their distance is about 1.4e-6.
int geomXYEqual(const Dpoint2& p, const Dpoint2& q)
{
    return std::fabs(p.x - q.x) <= geomCoincidence && std::fabs(p.y - q.y) <= geomCoincidence;
}

int geomXYNear(const Dpoint2& p, const Dpoint2& q)
{
    double d = geomConnectingDistance();
    return std::fabs(p.x - q.x) <= d && std::fabs(p.y - q.y) <= d;
}

int geomEntityCentre(const profileEntity& e, Dpoint2& centre, double& radius)
{
    if (e.kind != entityCircle && e.kind != entityArc) return 0;
    centre = e.centre();
    radius = e.radius();
    return 1;
}

// Only the places change. Each entity keeps its own start and end, so a connected chain also needs
// its entities turned to run end to start again.
void dwgReverseEntityOrder(profileEntityList& list)
{
    for (int i = 0; i < list.count / 2; ++i) std::swap(*list.itemAt(i), *list.itemAt(list.count - 1 - i));
}

int dwgRotateEntitiesRight(profileEntityList& list)
{
    // The last entity is carried forward by neighbour swaps, the others keeping their order: A B C
    // becomes A C B, then C A B.
    for (int i = list.count - 1; i > 0; --i) std::swap(*list.itemAt(i), *list.itemAt(i - 1));
    return 1;
}

int dwgCloseProfileGap(profileEntityList& list, const Dpoint2& start, Dpoint2& end)
{
    // The gap is measured from the caller's end, not from the list; a gap of exactly the
    // connecting distance still closes.
    double gap = geomDistance(end, start);
    double connecting = geomConnectingDistance();
    if (gap > connecting) {
        nestReportMessage(nestMsgGapOverConnecting, nestSeverity::error, nestOutput::shown, gap, connecting);
        return 0;
    }
    if (list.count == 0) return 1;
    profileEntity* last = list.itemAt(list.count - 1);
    Dpoint2 current;
    geomEntityEndPoint(*last, current);
    // An end already coincident with start is left as stored. The end is then read back from the
    // entity, so the caller continues from what the list really holds.
    if (!geomXYEqual(current, start)) geomEntitySnapEndPoint(*last, start, 2);
    geomEntityEndPoint(*last, end);
    return 1;
}

int dwgMergeHalfArcs(profileEntityList& list)
{
    if (list.count != 2) return 1;
    profileEntity* a = list.itemAt(0);
    profileEntity* b = list.itemAt(1);
    if (a->kind != entityArc || b->kind != entityArc) return 1;
    Dpoint2 ca = a->centre();
    Dpoint2 cb = b->centre();
    if (geomDistance(ca, cb) > geomRadiusEquality || std::fabs(a->radius() - b->radius()) > geomRadiusEquality)
        return 1;
    // The first arc's centre and radius serve the circle, and lowering the count drops the second
    // arc. The return value is 1 whether or not anything merged; the count tells.
    a->kind = entityCircle;
    list.count = 1;
    return 1;
}

void dwgAppendEntities(profileEntityList& target, const profileEntityList& source)
{
    // The loop reads source.count afresh on each pass, so source must be a different list from
    // target.
    for (int i = 0; i < source.count; ++i) target.append(*source.at(i));
}

int dwgAppendProfiles(nestDrawing& target, const nestDrawing& source)
{
    // The total is checked before the first copy, so the append is all or nothing: 14990 + 9
    // passes, 14990 + 10 is refused.
    if (target.count + source.count > dwgAppendLimit) {
        nestReportMessage(nestMsgTooManyProfiles, nestSeverity::error, nestOutput::shown);
        return 0;
    }
    for (int i = 0; i < source.count; ++i) target.append(dwgCopyProfileWhole(*source.at(i)));
    return 1;
}

int dwgAppendProfileChecked(nestDrawing& drawing, nestPartProfile profile)
{
    // A drawing made with a smaller capacity is full before the general limit. The profile is
    // taken by value, so a refused one is released here.
    if (drawing.count >= dwgProfileLimit || drawing.count >= drawing.capacity()) {
        nestReportMessage(nestMsgTooManyProfiles, nestSeverity::error, nestOutput::shown);
        return 0;
    }
    drawing.append(std::move(profile));
    return 1;
}

int dwgSwapProfileToFront(int index, nestDrawing& drawing)
{
    // The former front profile lands at index and the rest stay put. An index of 0 or out of range
    // changes nothing and still gives 1.
    if (index > 0 && index < drawing.count) std::swap(*drawing.itemAt(index), *drawing.itemAt(0));
    return 1;
}

int dwgSetMemberNo(nestDrawing& drawing, int value)
{
    for (int i = 0; i < drawing.count; ++i) drawing.itemAt(i)->memberNo = value;
    return 1;
}

void dwgCopyAngleLeads(double dx, double dy, double angle, const nestDrawing& source, nestDrawing& target)
{
    for (int i = 0; i < source.count; ++i) {
        const nestPartProfile& p = *source.at(i);
        // Selection goes by inputType, not kind, and the angle is compared exactly: pass the
        // stored value, not one computed again.
        if (p.inputType != profileAngleLeads || p.leadAngle != angle || !p.entities) continue;
        nestPartProfile q = dwgProfileSevenValues(p);
        q.entities = dwgNewEntityList(p.entities->pageSize(), p.entities->capacity());
        for (int j = 0; j < p.entities->count; ++j) {
            profileEntity e = *p.entities->at(j);
            entityMoveGeometry(e, dx, dy);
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
        nestPartProfile q = dwgProfileSevenValues(p);
        if (p.entities) q.entities = dwgCopyEntities(*p.entities, p.entities->pageSize(), p.entities->capacity());
        dwgAppendProfileChecked(target, std::move(q));
    }
}

void geomRectangleLines(double x, double y, double w, double h, profileEntity out[4])
{
    // Each line starts where the one before ends and the last returns to (x, y): for a 2 by 1
    // rectangle at the origin, (0,0), (2,0), (2,1), (0,1), (0,0). The order is counter-clockwise
    // while w and h are positive.
    out[0] = geomMakeLine(x, y, x + w, y);
    out[1] = geomMakeLine(x + w, y, x + w, y + h);
    out[2] = geomMakeLine(x + w, y + h, x, y + h);
    out[3] = geomMakeLine(x, y + h, x, y);
}

int dwgAddRectangleProfile(const geomBox& box, nestDrawing& drawing)
{
    profileEntity lines[4];
    geomRectangleLines(box.xmin, box.ymin, box.xmax - box.xmin, box.ymax - box.ymin, lines);
    nestPartProfile p = dwgNewProfile();
    p.kind = profileBoundary;
    p.entities = dwgNewEntityList(4, 4);
    for (const profileEntity& e : lines) p.entities->append(e);
    return dwgAppendProfileChecked(drawing, std::move(p));
}

int geomPointOnEntity(const Dpoint2& p, const profileEntity& e)
{
    if (e.kind == entityLine) return geomPointOnSegment(e.lineStart(), e.lineEnd(), p);
    if (e.kind == entityCircle) return geomDistanceEquals(e.centre(), e.radius(), p);
    if (e.kind == entityArc) return geomPointOnArc(e.centre(), e.radius(), e.startAngle(), e.sweep(), p);
    return 0;
}

void geomEntityTangent(const profileEntity& e, int end, int sense, Dpoint2& tangent)
{
    if (e.kind == entityLine) {
        double dx = e.lineEnd().x - e.lineStart().x;
        double dy = e.lineEnd().y - e.lineStart().y;
        double length = std::hypot(dx, dy);
        // A line of no length gives the zero vector instead of a division by zero.
        tangent = length > 0.0 ? Dpoint2{dx / length, dy / length} : Dpoint2{0.0, 0.0};
    } else if (e.kind == entityArc) {
        Dpoint2 p;
        if (end == 1) geomEntityStartPoint(e, p);
        else geomEntityEndPoint(e, p);
        Dvector2 t;
        geomArcTangentAt(e, p, t);
        tangent = {t.x, t.y};
    } else {
        // Returning here also skips the turn below, which would otherwise negate the caller's old
        // value.
        return;
    }
    // Equal end and sense keep the direction of travel: the line from (0,0) to (3,4) gives (0.6,
    // 0.8), and (-0.6, -0.8) when they differ.
    if (end != sense) tangent = {-tangent.x, -tangent.y};
}

int dwgOrientChain(profileEntityList& list)
{
    // The first entity sets the direction. Each later one is compared with its predecessor as
    // already turned, so the walk must go forward.
    for (int i = 0; i + 1 < list.count; ++i) {
        Dpoint2 end, start;
        geomEntityEndPoint(*list.at(i), end);
        geomEntityStartPoint(*list.at(i + 1), start);
        if (std::fabs(end.x - start.x) > geomCoincidence || std::fabs(end.y - start.y) > geomCoincidence) {
            profileEntity turned;
            geomEntityReverse(*list.at(i + 1), turned);
            *list.itemAt(i + 1) = turned;
        }
    }
    return 1;
}

void dwgTranslateEntities(double dx, double dy, const profileEntityList& source, profileEntityList& target)
{
    for (int i = 0; i < source.count; ++i) {
        profileEntity e = *source.at(i);
        entityMoveGeometry(e, dx, dy);
        // Storing by index does not raise the count, hence the line below. The target must start
        // at count 0, or its entities are overwritten and the count ends too high.
        target.setAt(i, e);
        ++target.count;
    }
}

void dwgCopyEntityGeometry(const profileEntityList& source, profileEntityList& target)
{
    for (int i = 0; i < source.count; ++i) {
        const profileEntity& e = *source.at(i);
        profileEntity copy;
        copy.kind = e.kind;
        copy.unbounded = e.unbounded;
        for (int g = 0; g < 5; ++g) copy.geometry[g] = e.geometry[g]; // the stored slots, whatever the kind
        target.setAt(i, copy);
        ++target.count;
    }
}

nestPartProfile dwgCopyProfile(const nestPartProfile& source)
{
    // Unlike dwgCopyProfileWhole, this leaves elementIndex and grownCopy at their starting values.
    nestPartProfile p = dwgProfileSevenValues(source);
    p.sourceIndex = source.sourceIndex;
    p.ordinal = source.ordinal;
    if (source.entities) {
        p.entities = dwgNewEntityList(source.entities->pageSize(), source.entities->capacity());
        dwgCopyEntityGeometry(*source.entities, *p.entities);
    }
    return p;
}

void dwgInsertEntities(const profileEntity* entities, int n, int p, profileEntityList& list)
{
    // p equal to the count appends at the end; a position outside the list or no entities leaves
    // it unchanged.
    if (n <= 0 || p < 0 || p > list.count) return;
    // Moving from the last entity down keeps any from being overwritten before it has moved: with
    // 5 entities, p = 2 and n = 3, 4 goes to 7, 3 to 6 and 2 to 5, which frees 2 to 4.
    for (int i = list.count - 1; i >= p; --i) list.setAt(i + n, *list.at(i));
    for (int i = 0; i < n; ++i) list.setAt(p + i, entities[i]);
    list.count += n;
}

int dwgFindEntityAtPoint(const Dpoint2& p, const profileEntityList& list, int& index)
{
    // Where two entities share the point, the earlier in the list wins; index is untouched when
    // none is found.
    for (int i = 0; i < list.count; ++i)
        if (geomPointOnEntity(p, *list.at(i))) {
            index = i;
            return 1;
        }
    return 0;
}

nestPartProfile* dwgProfileAt(nestDrawing& drawing, int index) { return drawing.at(index); }

std::unique_ptr<nestDrawing> dwgCopyBoundariesAndLeads(const nestDrawing& source)
{
    auto out = dwgNewDrawing(source.pageSize(), source.capacity());
    for (int i = 0; i < source.count; ++i) {
        const nestPartProfile& p = *source.at(i);
        if (p.kind != profileBoundary && p.kind != profileLeads && p.kind != profileAngleLeads) continue;
        nestPartProfile q = dwgProfileSevenValues(p);
        if (p.entities) q.entities = dwgCopyEntities(*p.entities, p.entities->pageSize(), p.entities->capacity());
        out->append(std::move(q));
    }
    return out;
}

int dwgMergeBoundaries(const nestDrawing& source, std::unique_ptr<nestDrawing>& out)
{
    // The first profile's list gives the merged list its sizes, so a first profile without one
    // also gives 0, with out unchanged.
    if (source.count == 0 || !source.at(0)->entities) return 0;
    auto merged = dwgNewDrawing();
    nestPartProfile p;
    p.kind = profileBoundary;
    p.offset = 0.0;
    p.inputType = 0;
    p.leadAngle = 0.0;
    p.entities = dwgNewEntityList(source.at(0)->entities->pageSize(), source.at(0)->entities->capacity());
    for (int i = 0; i < source.count; ++i) {
        const nestPartProfile& q = *source.at(i);
        if (q.kind == profileBoundary && q.entities) dwgAppendEntities(*p.entities, *q.entities);
    }
    merged->append(std::move(p));
    out = std::move(merged);
    return 1;
}

int dwgEnvelopeDrawing(const nestDrawing& source, nestDrawing& out)
{
    geomBox box;
    dwgDrawingExtents(source, box);
    geomBox first;
    dwgFirstProfileBox(source, first);
    // A copy keeps only its kind and entities; the other fields start afresh. Its list is sized to
    // the entity count, and a profile without a list gets an empty one.
    auto copyAs = [&](const nestPartProfile& p, std::int16_t kind) {
        nestPartProfile q = dwgNewProfile();
        q.kind = kind;
        const int n = p.entities ? p.entities->count : 0;
        int page = 0, capacity = 0;
        nestPagedSizeForCount(n, page, capacity);
        q.entities = p.entities ? dwgCopyEntities(*p.entities, page, capacity) : dwgNewEntityListFor(0);
        dwgAppendProfileChecked(out, std::move(q));
    };
    for (int i = 0; i < source.count; ++i) {
        const nestPartProfile& p = *source.at(i);
        // A boundary at index 0 matches neither branch and is dropped, since the box takes its
        // place.
        if (i > 0 && p.kind == profileBoundary) {
            geomBox b;
            if (p.entities) geomProfileExtents(*p.entities, b);
            // The 1e-6 slack lets a boundary lying on the box's edge count as inside: with
            // first.xmax 100, a b.xmax of 100.0000005 still passes.
            if (first.xmin < b.xmin + 1e-6 && first.ymin < b.ymin + 1e-6 && first.xmax > b.xmax - 1e-6 &&
                first.ymax > b.ymax - 1e-6)
                copyAs(p, profileBoundary);
        } else if ((p.kind == profileHole && p.punch == 0) || p.kind == profileLeads || p.kind == profileAngleLeads) {
            // Holes with a punch value are left out; the holes and leads kept are not tested
            // against the box.
            copyAs(p, p.kind);
        }
    }
    dwgAddRectangleProfile(box, out);
    // The box is appended last and changes places with the front profile, so copies A, B and box R
    // end as R, B, A.
    dwgSwapProfileToFront(out.count - 1, out);
    return 1;
}

void dwgMoveLargestToFront(std::vector<profileEntityList*>& lists)
{
    std::size_t best = 0;
    // Starting below zero lets a null list, counted as area 0, be chosen when nothing is larger.
    // The strict comparison keeps the earliest of equals: areas 3, 9, 9 choose index 1.
    double largest = -1.0;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        double a = lists[i] ? geomProfileArea(*lists[i], 1) : 0.0;
        if (a > largest) {
            largest = a;
            best = i;
        }
    }
    if (best > 0) std::swap(lists[0], lists[best]);
}

} // namespace zorafit
