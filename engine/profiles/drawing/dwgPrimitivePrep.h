#pragma once

// Preparing primitives that may cross (too short and duplicate ones dropped) and rebuilding the
// profiles chained from them: closed loops become counter-clockwise boundaries, open ones and
// the dangling primitives become lead entities unless open pieces are to be dropped.

#include <memory>
#include <vector>

#include "engine/profiles/drawing/dwgInputState.h"
#include "engine/geometry/offset/offSegment.h"

namespace zorafit {

// The records whose entity is at least the connecting distance long, in order.
std::unique_ptr<dwgPrimitiveList> dwgDropShortPrimitives(std::unique_ptr<dwgPrimitiveList> list, double connecting);
// Of identical lines (either direction) and arcs (either sense) the first stays; circles stay.
std::unique_ptr<dwgPrimitiveList> dwgDropDuplicatePrimitives(std::unique_ptr<dwgPrimitiveList> list);
// 1 when every start and end of the list has a partner within 0.05 per axis.
int dwgProfileIsClosed(const profileEntityList& list);
// Makes the engine's assembly buffer when there is none, and releases it.
void dwgEnsureAssemblyBuffer();
void dwgFreeAssemblyBuffer();
// Moves the assembly buffer's entities into a new list sized for them (for crossing primitives
// at least the number of primitives of the block) and empties the buffer.
std::unique_ptr<profileEntityList> dwgTakeAssemblyBuffer();
// Replaces the target drawing by the rebuilt one: each profile loses its dangling pieces, is cut
// at its crossings into loops (counter-clockwise boundaries; open ones lead entities) and the
// pieces taken off become one lead-entities profile; with the split flag open pieces are dropped.
// Gives 1.
int dwgRebuildPrimitiveProfiles();

// ---- The steps of the rebuild.
// 1 when the value is not among the indices.
int dwgIndexAbsent(int value, const std::vector<int>& indices);
// 1 when the point lies on a segment's entity away (beyond the connecting distance) from its ends.
int dwgPointInsideSegment(const offSegmentList& segments, const Dpoint2& p);
// The listed segments that meet the others only at their own ends; the entry of every listed
// segment that stays is set to -1.
std::unique_ptr<profileEntityList> dwgSplitOffFreeSegments(const offSegmentList& segments, std::vector<int>& indices);
// Takes the free-ended segments out of the list and gives their entities.
std::unique_ptr<profileEntityList> dwgPruneFreeSegments(std::unique_ptr<offSegmentList>& segments);
// One profile per loop with the source's offset, then the leftovers as lead entities; 1.
int dwgProfilesFromLinks(offLinkList& links, nestDrawing& drawing, std::unique_ptr<profileEntityList> leftovers,
                         double offset, int split);

} // namespace zorafit
