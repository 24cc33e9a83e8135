#pragma once

// Preparing primitives that may cross (too short and duplicate ones dropped) and rebuilding the
// profiles chained from them: closed loops become counter-clockwise boundaries, open ones and
// the dangling primitives become lead entities unless open pieces are to be dropped.

#include <memory>

#include "engine/geometry/dwgInputState.h"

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
// Replaces the target drawing by the rebuilt one; 1.
int dwgRebuildPrimitiveProfiles();

} // namespace zorafit
