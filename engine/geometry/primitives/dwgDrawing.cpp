/*
 * Creates drawings, profiles and entity lists and copies them in depth. A copy runs from owner to
 * owned: dwgCopyDrawing hands each profile to dwgCopyProfileWhole, which takes the seven values,
 * adds the remaining numbers and has dwgCopyEntities rebuild the entity list. A copy shares no
 * list with its source, so either can be changed or released alone.
 */
#include "engine/geometry/primitives/dwgDrawing.h"

#include <cmath>

namespace zorafit {

int nestPagedSizeForCount(int n, int& pageSize, int& capacity)
{
    // A negative n counts as 0, so the root is always defined. The extra 1 makes side exceed
    // sqrt(n) / 4 and so keeps the capacity strictly above n: for 100, ceil(10 / 4) + 1 = 4 gives
    // capacity 256; for 0, side 1 gives 16.
    double root = std::sqrt(static_cast<double>(n > 0 ? n : 0));
    int side = static_cast<int>(std::ceil(root / 4.0)) + 1;
    pageSize = side;
    capacity = 16 * side * side;
    return 1;
}

std::unique_ptr<nestDrawing> dwgNewDrawing(int pageSize, int capacity)
{
    return std::make_unique<nestDrawing>(pageSize, capacity);
}

std::unique_ptr<profileEntityList> dwgNewEntityList(int pageSize, int capacity)
{
    return std::make_unique<profileEntityList>(pageSize, capacity);
}

std::unique_ptr<profileEntityList> dwgNewEntityListFor(int n)
{
    int page = 0, capacity = 0;
    nestPagedSizeForCount(n, page, capacity);
    return dwgNewEntityList(page, capacity);
}

const char* dwgProfileKindName(int kind)
{
    // Both lead kinds share one name, so the kind cannot be told back from it.
    switch (kind) {
    case profileHole:
        return "HOLES";
    case profileBoundary:
        return "BOUNDARIES";
    case profilePunch:
        return "PUNCHES";
    case profileLeads:
    case profileAngleLeads:
        return "LEADENTS";
    default:
        return nullptr;
    }
}

nestPartProfile dwgNewProfile()
{
    nestPartProfile p;
    p.kind = 0;
    p.punch = 0;
    p.offset = -1.0;
    p.inputType = 0;
    p.leadAngle = -1.0;
    return p;
}

profileEntity geomMakeLine(double x1, double y1, double x2, double y2)
{
    profileEntity e;
    e.kind = entityLine;
    e.setLineStart({x1, y1});
    e.setLineEnd({x2, y2});
    return e;
}

profileEntity geomMakeCircle(double cx, double cy, double r)
{
    profileEntity e;
    e.kind = entityCircle;
    e.setCentre({cx, cy});
    e.setRadius(r);
    return e;
}

std::unique_ptr<profileEntityList> dwgCopyEntities(const profileEntityList& source, int pageSize, int capacity)
{
    auto list = dwgNewEntityList(pageSize, capacity);
    for (int i = 0; i < source.count; ++i) {
        const profileEntity* e = source.at(i);
        // An empty slot is filled with a default entity, so every entity keeps its index in the
        // copy.
        list->append(e ? *e : profileEntity{});
    }
    return list;
}

nestPartProfile dwgProfileSevenValues(const nestPartProfile& source)
{
    nestPartProfile p = dwgNewProfile();
    p.kind = source.kind;
    p.punch = source.punch;
    p.offset = source.offset;
    p.inputType = source.inputType;
    p.leadAngle = source.leadAngle;
    p.memberNo = source.memberNo;
    p.instanceNo = source.instanceNo;
    return p;
}

nestPartProfile dwgCopyProfileWhole(const nestPartProfile& source)
{
    nestPartProfile p = dwgProfileSevenValues(source);
    p.sourceIndex = source.sourceIndex;
    p.ordinal = source.ordinal;
    p.elementIndex = source.elementIndex;
    p.grownCopy = source.grownCopy;
    // Without a source list the copy's stays null, as dwgProfileSevenValues left it.
    if (source.entities)
        p.entities = dwgCopyEntities(*source.entities, source.entities->pageSize(), source.entities->capacity());
    return p;
}

std::unique_ptr<nestDrawing> dwgCopyDrawing(const nestDrawing& source)
{
    auto drawing = dwgNewDrawing(source.pageSize(), source.capacity());
    for (int i = 0; i < source.count; ++i) {
        const nestPartProfile* p = source.at(i);
        drawing->append(p ? dwgCopyProfileWhole(*p) : dwgNewProfile());
    }
    return drawing;
}

} // namespace zorafit
