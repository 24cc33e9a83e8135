#pragma once

// The drawing of a user-defined cluster: its members' drawings at their placements (each copy
// mirrored and turned as placed, its box minimum on the placement's position), tagged with
// their element index, and the cluster's own lead geometry from the caller.

#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/profiles/parts/partToBeNested.h"

namespace zorafit {

// Fills drawing (empty on entry). With unified geometry the cluster's own drawing is fetched
// under its name and its flags set on the part. Each placement's leading offsets become minus
// the turned copy's box minimum and each element's base offset minus its member's box minimum.
// 1, or 0 when a drawing cannot be fetched (609 reported by the fetch).
int cluBuildUserClusterDrawing(partToBeNested& part, nestDrawing& drawing);

} // namespace zorafit
