#pragma once

// What a part's fetched drawing tells the part record: whether it has punch profiles and lead
// profiles, and how many holes.

#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/profiles/parts/partToBeNested.h"

namespace zorafit {

// Sets the part's punch and lead flags (flags once set stay set) and its hole count; a part of a
// user cluster that is not hidden from the nested-part inquiry keeps none of them. Gives 1.
int prepScanDrawingFlags(partToBeNested& part, const nestDrawing& drawing);

} // namespace zorafit
