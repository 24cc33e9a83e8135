#pragma once

// The offsetter's working records: one element of an offset chain (offSegment), one piece or
// result profile (offLinkRecord), the paged lists that carry them, and the offset of one entity.

#include <memory>
#include <vector>

#include "engine/base/parray1.h"
#include "engine/geometry/primitives/geomVector2.h"
#include "engine/geometry/primitives/nestPartProfile.h"

namespace zorafit {

// Sides of the direction of travel.
enum class offSide { left = 1, right = 2 };

inline offSide offOtherSide(offSide side) { return side == offSide::left ? offSide::right : offSide::left; }

// Segment states and origins.
inline constexpr int offStateKept = 1;
inline constexpr int offStatePoint = 2;
inline constexpr int offOriginEntity = 1; // the offset of a source entity
inline constexpr int offOriginJoin = 2;   // made by a corner join
inline constexpr int offOriginBridge = 3; // the short line of a round join across a small gap

// Corner types, numbered as callers of the engine give them.
enum class offCornerType { round = 1, mitre = 2, chamfer = 3 };

// Distances this close to zero leave a profile as it is; the offsetter's own zero distance.
inline constexpr double offZeroDistance = 1e-4;

struct offSegment {
    profileEntity entity;
    Dpoint2 point; // where the entity collapsed, in the point state
    Dpoint2 boxMin;
    Dpoint2 boxMax;
    int state = offStateKept;
    int origin = offOriginEntity;
    int sourceIndex = 0;
    int nextIndex = 0; // for joins: the entity after the corner (0 when the corner closes the profile)
};

using offSegmentList = parray1<offSegment>;

// The loop a link record keeps: a segment list while the piece is built, an entity list once it is
// a result profile. It owns the list it holds.
struct profileHolder {
    std::unique_ptr<offSegmentList> segments;
    std::unique_ptr<profileEntityList> entities;

    // 0 an entity list alone, 1 a segment list alone, 2 both or neither.
    int kind() const;
    // The count of the list the kind names; 0 for kind 2.
    int current() const;
    void setList(std::unique_ptr<profileEntityList> list) { entities = std::move(list); }
    void setSingle(std::unique_ptr<offSegmentList> list) { segments = std::move(list); }
    profileEntityList* getList() const { return entities.get(); }
    offSegmentList* getSingle() const { return segments.get(); }
    // Releases the list the kind names; with both or neither held nothing changes.
    void clear();
    // Element i of the held list into out; false, out unchanged, when the list is not held or i is
    // not one of its elements.
    bool entityAt(int i, profileEntity& out) const;
    bool segmentAt(int i, offSegment& out) const;
};

// A piece under construction owns its segments; a finished result profile owns its entities.
struct offLinkRecord : profileHolder {
    int keep = 0;
    int tag = 0;
    int firstEntity = 0;
    // The entities' boxes and the box around them, taken when first wanted (the latter none when
    // one of them has no box).
    mutable int boxTaken = 0; // 0 not yet, 1 taken, -1 none
    mutable Dpoint2 boxLo, boxHi;
    mutable std::vector<geomBox> entityBoxes;
};

using offLinkList = parray1<offLinkRecord>;

// Most offsets give one to a few pieces and results: a page of eight records is made and zeroed
// for each list, where a page of a hundred cost more than the pieces themselves.
inline constexpr int offResultPageSize = 8;
inline constexpr int offResultCapacity = 15000;

std::unique_ptr<offSegmentList> offSegmentListNew(int pageSize, int capacity);
// The page of a working list of about count segments: one page where the count allows, since each
// page is an allocation of its own, and no larger than offSegmentPageLimit.
inline constexpr int offSegmentPageLimit = 512;
int offSegmentPageFor(int count);
std::unique_ptr<offLinkList> offLinkListNew();
std::unique_ptr<offLinkList> offLinkListNew(int pageSize, int capacity);
// Stores a copy of the segment at the index, making the pages up to it; false (reported to the
// list's error callback) at or past the capacity.
bool offSegmentListSet(offSegmentList& list, int index, const offSegment& segment);
// A link record emptied: its integers 0 and its holder without a list.
void offLinkRecordInit(offLinkRecord& record);
// The three integers and a copy of the held lists, which the target then owns by itself.
void offLinkRecordCopy(offLinkRecord& target, const offLinkRecord& source);

// 1, or 0 when a circle vanishes; a shrinking arc may collapse to a point (state 2).
int offOffsetEntity(const profileEntity& entity, double d, offSide side, offSegment& segment);
void offSegmentUpdateBox(offSegment& segment);
// Only kept segments are appended.
int offSegmentAppend(const offSegment& segment, offSegmentList& list);
// The segment's start and end point; a point segment's point for both.
Dpoint2 offSegmentStart(const offSegment& segment);
Dpoint2 offSegmentEnd(const offSegment& segment);
// Turns the segment into a point at p.
void offSegmentCollapse(offSegment& segment, const Dpoint2& p);

} // namespace zorafit
