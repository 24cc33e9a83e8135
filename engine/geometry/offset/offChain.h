#pragma once

// The raw offset chain of one profile: every entity offset to one side, consecutive offsets
// trimmed to where they meet or joined by a round, mitre or chamfer corner.

#include "engine/geometry/offset/offSegment.h"
#include "engine/geometry/primitives/geomVector2.h"

namespace zorafit {

// Null when an entity cannot be offset (a vanishing circle) or a closed profile leaves nothing.
std::unique_ptr<offSegmentList> offBuildOffsetChain(const profileEntityList& source, double d, offSide side, int closed,
                                                    offCornerType joinType);
// offBuildOffsetChain into a list of the caller's, emptied first: false where that gives null. The
// list's pages are its own; with the capacity of offChainCapacity it refuses what the new list
// would refuse.
bool offBuildOffsetChainInto(offSegmentList& chain, const profileEntityList& source, double d, offSide side, int closed,
                             offCornerType joinType);
// The capacity of offBuildOffsetChain's list for the source.
int offChainCapacity(const profileEntityList& source);

// Up to three join segments into joins, their number into count; 0 when no join can be made.
int offCornerJoin(offSegment& prev, offSegment& next, const Dpoint2& corner, offSide side, offCornerType type,
                  offSegment* joins, int& count);
int offCornerRound(offSegment& prev, offSegment& next, const Dpoint2& corner, offSide side, offSegment& out);
int offCornerMitre(const offSegment& prev, const offSegment& next, const Dpoint2& corner, offSide side,
                   offSegment* out);
int offCornerChamfer(const offSegment& prev, const offSegment& next, const Dpoint2& corner, offSide side,
                     offSegment* out);

int offArcFromTangentRecord(const Dpoint2& start, const Dpoint2& end, const Dvector2& tangent, profileEntity& entity);
void offArcMirrorAcrossChord(const Dpoint2& start, const Dpoint2& end, profileEntity& arc);

} // namespace zorafit
