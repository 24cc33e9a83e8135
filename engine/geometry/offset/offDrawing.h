#pragma once

// Offsetting whole drawings: every profile by its type, closed and with loop removal, into an
// output drawing whose profiles own new entity lists.

#include <functional>

#include "engine/geometry/offset/offSegment.h"

namespace zorafit {

// Mode 1 shrinks the material (boundaries to their inside, holes to their outside), 2 grows it.
inline constexpr int offModeShrink = 1;
inline constexpr int offModeGrow = 2;

// dMain is the boundaries' distance in mode 1, dOther that of holes, leads and boundaries in mode
// 2 (a boundary's own offset used in mode 2 is written back into it). Returns 1.
int offOffsetDrawing(nestDrawing& drawing, double& dOther, double& dMain, int mode, int holeSwitch, int useOwnOffset,
                     nestDrawing& output);
// The walk of a cluster part's drawing: as offOffsetDrawing, except that in mode 2 a hole is
// offset only when offsetHoles says so for the member it belongs to (its member index).
int offOffsetMemberDrawing(nestDrawing& drawing, double& dOther, double& dMain, int mode, int useOwnOffset,
                           nestDrawing& output, const std::function<bool(int member)>& offsetHoles);
// The variant of the parallelogram grid, with the caller's corner type.
int offOffsetDrawingProfiles(nestDrawing& drawing, double& dOther, double& dMain, int mode, int holeSwitch,
                             int useOwnOffset, nestDrawing& output, offCornerType cornerType);
// One closed profile with loop removal: side 1 for sideFlag 0, side 2 for 1.
int offOffsetDrawingProfile(const profileEntityList& source, double d, int sideFlag, offCornerType cornerType,
                            std::unique_ptr<offLinkList>& results);
int offOffsetProfileForward(const profileEntityList& source, double d, offSide side, offCornerType cornerType,
                            std::unique_ptr<offLinkList>& results);
// The closed outline around one entity at distance d on both sides, counter-clockwise.
int offOffsetEntitySlot(const profileEntity& entity, double d, std::unique_ptr<profileEntityList>& list);
int offSplitDistance(double d, double& first, double& second);

} // namespace zorafit
