#pragma once

// Offsetting a part's drawing: a user cluster whose members keep their own geometry is walked
// profile by profile, so that each member decides whether its holes grow; every other part goes
// through the ordinary drawing offset with the hole switch its hole mode gives.

#include "engine/geometry/offset/offDrawing.h"
#include "engine/profiles/parts/partToBeNested.h"

namespace zorafit {

// holeMode 0 leaves holes out when growing, 1 follows the part's hole-offset flag, 2 offsets
// them; any other value offsets nothing for an ordinary part. Returns 1.
int offOffsetPartDrawing(nestDrawing& drawing, double& dOther, double& dMain, int mode, int holeMode, int useOwnOffset,
                         nestDrawing& output, const partToBeNested& part);

} // namespace zorafit
