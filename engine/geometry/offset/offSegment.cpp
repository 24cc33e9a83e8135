/*
 * Moves a single line, arc or circle sideways by a distance, and manages the lists and records
 * that carry such segments. An offset first copies the source entity into a segment, then either
 * changes that copy or collapses the segment to a point when an arc has no radius left. The
 * segment's state decides which of its data counts afterwards: the box, start and end functions
 * read the entity of a kept segment and the stored point of a collapsed one. Lists are held by
 * unique pointers, so copying a record duplicates them.
 */
#include "engine/geometry/offset/offSegment.h"

#include "engine/geometry/primitives/geomEntityEdit.h"
#include "engine/geometry/primitives/geomIntersect.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"
#include "engine/geometry/primitives/geomVector2.h"

#include <algorithm>
#include <cmath>

namespace zorafit {

std::unique_ptr<offSegmentList> offSegmentListNew(int pageSize, int capacity)
{
    return std::make_unique<offSegmentList>(pageSize, capacity);
}

int offSegmentPageFor(int count) { return std::clamp(count, 1, offSegmentPageLimit); }

std::unique_ptr<offLinkList> offLinkListNew()
{
    return std::make_unique<offLinkList>(offResultPageSize, offResultCapacity);
}

std::unique_ptr<offLinkList> offLinkListNew(int pageSize, int capacity)
{
    return std::make_unique<offLinkList>(pageSize, capacity);
}

bool offSegmentListSet(offSegmentList& list, int index, const offSegment& segment)
{
    return list.setAt(index, segment) != nullptr;
}

// Holding both lists and holding neither give the same answer, 2, and current() then counts 0.
int profileHolder::kind() const
{
    if (entities && !segments) return 0;
    if (segments && !entities) return 1;
    return 2;
}

int profileHolder::current() const
{
    switch (kind()) {
    case 0:
        return entities->count;
    case 1:
        return segments->count;
    default:
        return 0;
    }
}

void profileHolder::clear()
{
    const int held = kind();
    if (held == 0) entities.reset();
    else if (held == 1) segments.reset();
}

namespace {

// The range is tested against the count, not the capacity, and out is left untouched when the
// answer is false.
template <class T> bool elementAt(const parray1<T>* list, int i, T& out)
{
    if (!list || i < 0 || i >= list->count) return false;
    const T* element = list->at(i);
    if (!element) return false;
    out = *element;
    return true;
}

template <class T> std::unique_ptr<parray1<T>> listCopy(const parray1<T>* list)
{
    if (!list) return nullptr;
    auto copy = std::make_unique<parray1<T>>(list->pageSize(), list->capacity());
    for (int i = 0; i < list->count; ++i)
        if (const T* element = list->at(i)) copy->setAt(i, *element);
    // Empty slots are skipped above, so the count is taken from the source to keep every index and
    // the length the same.
    copy->count = list->count;
    return copy;
}

} // namespace

bool profileHolder::entityAt(int i, profileEntity& out) const { return elementAt(entities.get(), i, out); }

bool profileHolder::segmentAt(int i, offSegment& out) const { return elementAt(segments.get(), i, out); }

void offLinkRecordInit(offLinkRecord& record) { record = offLinkRecord{}; }

void offLinkRecordCopy(offLinkRecord& target, const offLinkRecord& source)
{
    if (&target == &source) return;
    target.keep = source.keep;
    target.tag = source.tag;
    target.firstEntity = source.firstEntity;
    target.setSingle(listCopy(source.getSingle()));
    target.setList(listCopy(source.getList()));
    // The boxes are taken again from the copied entities when wanted.
    target.boxTaken = 0;
    // Goes together with boxTaken at 0, which makes resultMayMeet fill the boxes and their common
    // bounds again before it reads them.
    target.entityBoxes.clear();
}

// Expects a positive d; offOffsetProfile turns a negative one into the other side beforehand. On 0
// the segment already holds the source geometry, not an offset, and must not be used.
int offOffsetEntity(const profileEntity& entity, double d, offSide side, offSegment& segment)
{
    segment.entity = entity;
    segment.entity.unbounded = 0;
    segment.state = offStateKept;
    segment.origin = offOriginEntity;
    profileEntity& out = segment.entity;
    switch (entity.kind) {
    case entityLine: {
        Dpoint2 p = out.lineStart(), q = out.lineEnd();
        Dvector2 t;
        geomVectorFromPoints(p, q, t);
        // With d = 2 to the left, a line from (0,0) to (10,0) has angle 0, so it shifts along 90
        // degrees to (0,2) and (10,2).
        double a = geomVectorAngle(t) + (side == offSide::left ? 90.0 : -90.0);
        Dvector2 v;
        geomVectorFromPolarDeg(d, a, v);
        out.setLineStart({p.x + v.x, p.y + v.y});
        out.setLineEnd({q.x + v.x, q.y + v.y});
        break;
    }
    case entityCircle:
        // A circle has no sweep to give it a direction, so left is always inward, as for a
        // counter-clockwise arc.
        if (side == offSide::left) {
            if (out.radius() - d <= offZeroDistance) return 0;
            out.setRadius(out.radius() - d);
        } else {
            out.setRadius(out.radius() + d);
        }
        break;
    case entityArc: {
        double r = out.radius();
        // The centre lies to the left of a counter-clockwise arc and to the right of a clockwise
        // one. For a shrinking arc of radius 5, d = 3 leaves radius 2, d = 5 a point at the
        // centre, and d = 8 a point 3 beyond it.
        bool shrinks = (side == offSide::left) == (out.sweep() > 0.0);
        if (!shrinks) {
            out.setRadius(r + d);
        } else if (std::fabs(r - d) < offZeroDistance) {
            offSegmentCollapse(segment, out.centre());
        } else if (d < r) {
            out.setRadius(r - d);
        } else {
            // The arc turns inside out: what is left of it is a point beyond the centre.
            geomArc arc = geomArcOf(entity);
            Dpoint2 s, e, m;
            geomPointOnCircle(arc.c, r, arc.start, s);
            geomArcEndPoint(arc.c, r, arc.start, arc.sweep, e);
            geomMidPoint(s, e, m);
            Dpoint2 middle[2];
            Dpoint2 centre = arc.c;
            // The perpendicular through the chord's middle meets the arc at its own middle. A half
            // circle of radius 5 about (0,0), from 0 to 180 degrees, has it at (0,5); u is then
            // (0,-1), and d = 8 gives the point (0,-3).
            if (geomIntersectLineArc(m, geomLineAngle(s, e) + 90.0, arc, middle) > 0) {
                Dvector2 u;
                geomVectorFromPoints(middle[0], centre, u);
                geomVectorNormalize(u, u);
                offSegmentCollapse(segment, {centre.x + (d - r) * u.x, centre.y + (d - r) * u.y});
            } else {
                offSegmentCollapse(segment, centre);
            }
        }
        break;
    }
    default:
        break;
    }
    return 1;
}

// The box is stored and does not follow the entity, so this has to run again after a change of
// geometry or state.
void offSegmentUpdateBox(offSegment& segment)
{
    if (segment.state == offStateKept) {
        geomEntityExtents(segment.entity, segment.boxMin, segment.boxMax);
    } else if (segment.state == offStatePoint) {
        segment.boxMin = segment.point;
        segment.boxMax = segment.point;
    }
}

// Collapsed segments are left out. The result is 1 whether or not the segment was added; only the
// list's count shows it.
int offSegmentAppend(const offSegment& segment, offSegmentList& list)
{
    if (segment.state != offStateKept) return 1;
    // One copy into the slot, where append copies the segment into its argument first.
    if (offSegment* slot = list.itemAt(list.count)) {
        *slot = segment;
        ++list.count;
    }
    return 1;
}

Dpoint2 offSegmentStart(const offSegment& segment)
{
    if (segment.state == offStatePoint) return segment.point;
    Dpoint2 p;
    geomEntityStartPoint(segment.entity, p);
    return p;
}

Dpoint2 offSegmentEnd(const offSegment& segment)
{
    if (segment.state == offStatePoint) return segment.point;
    Dpoint2 p;
    geomEntityEndPoint(segment.entity, p);
    return p;
}

void offSegmentCollapse(offSegment& segment, const Dpoint2& p)
{
    // The entity keeps its former geometry, so readers must check the state before using it.
    segment.state = offStatePoint;
    segment.point = p;
}

} // namespace zorafit
