#pragma once

// The sheet side of the fine-fit modules: the sheet map records of a run, the sheet outlines the
// modules fit against, and their release after a sheet, through the worker's modules (whose
// defaults do nothing, so the plain path needs none of them).

#include <vector>

#include "engine/geometry/primitives/geomVector2.h"
#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/placement/place/placeWorker.h"

namespace zorafit {

// The sheet map records of a run: the plain map, then the common-edge map when common edges are
// on; with the alternate sheet mode the common-edge map alone. At least one, each empty.
std::vector<angularCmap> sheetMapRecordsCreate(int commonEdge, int alternateSheet);

// The usable box and the box clipped to the local area, as two closed sheet outlines, for
// module 3 and, in exact-distance mode, module 2 (both initialised first); 1.
int moduleSheetFromBoxes(placeWorker& worker, const geomBox& usable, const geomBox& clipped, const placeParams& params);
// A drawing sheet for modules 3 and 2, in exact-distance mode only; 1.
int moduleSheetFromDrawing(placeWorker& worker, const nestDrawing& sheet, const placeParams& params);

// After a sheet: unless common punch is on, with common edges the edge module's lists and the
// contour sets of modules 3 and 2 are freed, else with exact distance module 2's list is reset
// and module 3's contour sets freed; module 3's records always go. 1.
int placeReleaseModuleData(placeWorker& worker, const placeParams& params);

} // namespace zorafit
