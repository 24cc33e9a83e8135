#pragma once

// A placed cluster written out as its members: every member copy's placement on the sheet from the
// cluster's placement, each stored under its member part in the sheet's placement list.

#include "engine/placement/place/placeWorker.h"

namespace zorafit {

// One member copy in the cluster's own frame: its offset from the cluster's origin and its angle,
// and the member element it is a copy of.
struct clusterMemberCopy {
    int element = 0;
    double u = 0.0;
    double v = 0.0;
    double angle = 0.0; // degrees
    int mirror = 0;
};

// The member copies of the cluster by its kind: two of element 0 for the pair kinds, every
// placement of every element for a user cluster, one or two per cell for a grid; none for other
// kinds.
std::vector<clusterMemberCopy> clusterMemberCopies(const partClusterInfo& cluster);

// The copy's sheet placement from the cluster's: its angle the cluster's plus its own, wrapped
// into 0..360, its position and reference point the cluster's moved by the offset turned by the
// cluster's angle; its box still the cluster's (clusterMemberBox gives its own).
partPosnOnSheet clusterMemberPlacement(const partPosnOnSheet& cluster, const clusterMemberCopy& copy);

// The copy's box from the member's drawing, mirrored when asked (before it is turned) and turned by its angle
// about its matrix point: the lower left corner and the sides. False, with the placement
// unchanged, for a drawing without entities.
bool clusterMemberBox(const nestDrawing& drawing, bool mirrored, partPosnOnSheet& placement);

// Stores every member copy of the placed cluster part under its member part, reporting each to the
// progress callback. 1, or 0 when the callback asked to stop (the copies stored before stay).
int placeClusterElements(placeWorker& worker, const partToBeNested& clusterPart, const partPosnOnSheet& placement,
                         const placeParams& params, placeSheetResult& result);

// Whether the part is a member of the cluster part: never for a part that is a cluster itself; a
// mirrored part also by its parent's name; names compared without regard to case.
bool nestIsClusterMember(const partToBeNested& clusterPart, const partToBeNested& part);

} // namespace zorafit
