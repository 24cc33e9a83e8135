#pragma once

// One orientation's map read back from a part's map work file, as a placement record.

#include "engine/placement/place/placeWorker.h"

namespace zorafit {

// The part's map of the angle (within 1e-4) from its work file of the code (2 ".ext", 5 ".exc",
// 7 ".exp", ...), mirrored across its columns in mirrored nesting; false when the file or the
// angle's map is missing.
bool placeReadWorkFileMap(const partToBeNested& part, double angle, const placeParams& params, int fileCode,
                          placeEntry& out);

} // namespace zorafit
