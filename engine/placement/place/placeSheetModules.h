#pragma once

// The sheet side of the fine-fit modules: the sheet map records of a run, the sheet outlines the
// modules fit against, and their release after a sheet, through the worker's modules (whose
// defaults do nothing, so the plain path needs none of them).

#include <vector>

#include "engine/geometry/primitives/geomVector2.h"
#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/placement/place/placeWorker.h"
#include "engine/profiles/parts/sheetRecord.h"

namespace zorafit {

// The sheet map records of a run: the plain map, then the common-edge map when common edges are
// on; with the alternate sheet mode the common-edge map alone. At least one, each empty.
std::vector<angularCmap> sheetMapRecordsCreate(int commonEdge, int alternateSheet);

// The usable box and the box clipped to the local area, as two closed sheet outlines, for
// module 3 and, in exact-distance mode, module 2 (both initialised first); 1.
int moduleSheetFromBoxes(placeWorker& worker, const geomBox& usable, const geomBox& clipped, const placeParams& params);
// A drawing sheet for modules 3 and 2, in exact-distance mode only, with the local area of the
// sheet record when given; 1.
int moduleSheetFromDrawing(placeWorker& worker, const nestDrawing& sheet, const placeParams& params,
                           const sheetRecord* localArea = nullptr);

// After a sheet: unless common punch is on, with common edges the edge module's lists and the
// contour sets of modules 3 and 2 are freed, else with exact distance module 2's list is reset
// and module 3's contour sets freed; module 3's records always go. 1.
int placeReleaseModuleData(placeWorker& worker, const placeParams& params);

// A drawn sheet's length, width and usable size along or across the nesting direction, and its
// map's origin and reference point, from the outline's box and the usable box.
void placeTakeDrawnSheetBoxes(sheetRecord& sheet, angularCmap& record, const geomBox& outer, const geomBox& usable,
                              bool across);
// The sheet's local-area box at the nesting angle, widened by the kerf on every side, cut into
// the box: 0 (the box unchanged) without a local area, else 1. The exact modules' sheet box keeps
// a side that lies outside the area by no more than localAreaClipSlack.
inline constexpr double localAreaClipSlack = 1e-5;
int clipBoxToLocalArea(const sheetRecord& sheet, double nestingAngle, geomBox& box);
int clipBoxToLocalAreaWithKerf(const sheetRecord& sheet, double nestingAngle, double kerf, geomBox& box);

// The local area at the nesting angle, widened by the kerf, appended to the drawing as one
// rectangular profile: 0 (nothing added) without a local area.
int addLocalAreaProfile(const sheetRecord& sheet, double nestingAngle, double kerf, nestDrawing& drawing);

// The common-edge sheet map at the nesting angle. A rectangular sheet (a quarter turn): the whole
// usable rectangle, inside per-side collars (collar, clearance and half the cutter) or the offset
// on every side, its box widened by half the cutter and cut to the local area for the edge
// module. A drawing sheet (the worker's sheet drawing): turned, offset by the offset into the
// map's outline, and offset by the offset less half the cutter, with the local area, for the
// edge module. Then the local-area window. 1 when the record was filled; 0 after message 707
// (no map), 710 (no drawing) or 719 (the sheet is not in the sheet list).
int prepareCommonEdgeSheetMap(placeWorker& worker, sheetRecord& sheet, const placeParams& params, double offset,
                              angularCmap& record);

} // namespace zorafit
