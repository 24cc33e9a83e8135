#pragma once

// The offset a part is grown by for its common cuts in a common-edge run, one rule for the single
// part's analysis, the pair and grid members and the clusters' common-cut maps.

#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/profiles/prep/cmapPartBuild.h"

namespace zorafit {

// The part's own cutter allowance from the drawing's first profile offset less half the
// clearance, -1 when it has none.
double prepOwnCutter(const nestDrawing& drawing, const cmapPrepParams& run);

enum class commonCutRole {
    ordinary, // kept clear of its neighbours: 1.5 cutters + clearance
    gridPart, // a grid part without common edges: the part offset, clearance / 2 + cutter
    halfCut,  // cut on its common edge: half the cutter, so its copies lie one cutter apart
};

// The common-cut offset of a part in the role, from its own cutter m (below -1e-4: none, the
// run's cutter takes its place): ordinary 1.5 m + clearance, grid part clearance / 2 + m (the
// run's part offset without one), half cut m / 2.
double prepCommonCutOffset(double ownCutter, commonCutRole role, const cmapPrepParams& run);

// Whether the offset keeps the distances an outline names for itself (the offsetter's own-offset
// flag): only for a grid part, whose first outline's own distance is clearance / 2 + m already,
// so its other outlines keep theirs. A part cut on its common edge is grown by half its cutter;
// an ordinary part by 1.5 m + clearance, which an outline's own distance (m + clearance / 2)
// would undercut, leaving its copies closer than the run's other parts.
int prepCommonCutOffsetFlag(commonCutRole role);

} // namespace zorafit
