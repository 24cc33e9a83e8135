#pragma once

// The pair of kind 10: two copies, each at its own angle, placed by the grid search of their
// maps, the pair's drawing, steps and work files following from where the second copy went.

#include "engine/profiles/prep/prepPartCellMaps.h"

namespace zorafit {

enum class prepPairGridResult { none = 0, pair = 1, single = 2 };

// The copies at angle1 and angle2 mapped through one copy-map cache (so an angle met twice is
// rasterised once) and searched as a pair grid. Found: element 0 takes both copies' placements
// and the pair is built, its work files written when writeFiles is set. Not found: the cluster's
// steps become 10000, and with grouping on and no single-part grid the part is prepared as a
// single element instead.
prepPairGridResult prepPairGridKind(partToBeNested& part, const cmapAnalysisParams& params, const nestDrawing& drawing,
                                    const nestDrawing& offset, double angle1, double angle2, bool writeFiles,
                                    bool grouping, cmapPrepGeometry& geometry, prepPairSteps& steps);

} // namespace zorafit
